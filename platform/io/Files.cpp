#include "platform/io/Files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace platform::files {
namespace fs = std::filesystem;

std::optional<std::string> ReadAll(const std::string& path) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream out;
  out << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return std::move(out).str();
}

std::optional<std::string> ReadAll(const std::string& path, size_t maxBytes, std::string* error) {
  std::error_code ec;
  const auto size = fs::is_regular_file(path, ec) ? fs::file_size(path, ec) : 0;
  if (!ec && size > maxBytes) {
    if (error != nullptr) {
      *error = path + " holds " + std::to_string(size) + " bytes, more than the limit of " + std::to_string(maxBytes);
    }
    return std::nullopt;
  }
  auto bytes = ReadAll(path);
  if (!bytes) {
    if (error != nullptr) *error = "cannot read " + path;
  } else if (bytes->size() > maxBytes) {  // it grew while being read
    if (error != nullptr) *error = path + " grew beyond the limit of " + std::to_string(maxBytes) + " bytes";
    return std::nullopt;
  }
  return bytes;
}

namespace {

FaultInjector& Injector() {
  static FaultInjector injector;
  return injector;
}

// errno of an injected failure of `op` on `path`, else 0.
int Injected(FileOp op, const std::string& path) {
  const FaultInjector& injector = Injector();
  return injector ? injector(op, path) : 0;
}

bool Fail(std::string* error, std::string_view step, const std::string& path, int code) {
  if (error != nullptr) *error = std::string(step) + " " + path + ": " + std::strerror(code);
  return false;
}

// Runs `call` unless a failure is injected; the errno of the failure, else 0.
template <class Call>
int Step(FileOp op, const std::string& path, Call call) {
  if (const int injected = Injected(op, path)) return injected;
  return call() ? 0 : errno;
}

int WriteFully(int fd, const std::string& path, std::string_view bytes) {
  size_t written = 0;
  while (written < bytes.size()) {
    if (const int injected = Injected(FileOp::Write, path)) return injected;
    const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    written += static_cast<size_t>(n);
  }
  return 0;
}

// A name beside `path` for a temporary file: `path` + "." + a random part + ".tmp".
std::string TemporaryName(const std::string& path) {
  static std::mt19937_64 random{std::random_device{}() ^ static_cast<uint64_t>(::getpid())};
  static constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  std::string name = path + ".";
  for (int i = 0; i < 10; ++i) name += kDigits[random() % 36];
  return name + ".tmp";
}

constexpr int kNameAttempts = 16;

// Writes `bytes` to a new temporary file beside `path` (created exclusively, so nothing planted
// under that name is followed or truncated), syncs it and names it in `temp`; removes it on failure.
bool WriteSynced(const std::string& path, std::string_view bytes, std::string& temp, std::string* error) {
  int fd = -1;
  int e = 0;
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    temp = TemporaryName(path);
    e = Step(FileOp::Open, temp, [&] {
      fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
      return fd >= 0;
    });
    if (e != EEXIST) break;
  }
  if (e != 0) return Fail(error, "open", temp, e);
  const auto abandon = [&](std::string_view step, int code) {
    ::close(fd);
    ::unlink(temp.c_str());
    return Fail(error, step, temp, code);
  };
  if (const int w = WriteFully(fd, temp, bytes)) return abandon("write", w);
  if (const int y = Step(FileOp::Sync, temp, [&] { return ::fsync(fd) == 0; })) return abandon("sync", y);
  if (const int c = Step(FileOp::Close, temp, [&] { return ::close(fd) == 0; })) {
    ::unlink(temp.c_str());
    return Fail(error, "close", temp, c);
  }
  return true;
}

// Keeps the current `path` as `backup` without ever leaving `backup` torn: a hard link (or,
// where links are not supported, a synced copy) under a new temporary name, renamed over `backup`.
bool KeepPrevious(const std::string& path, const std::string& backup, std::string* error) {
  std::string temp;
  int linked = 0;
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    temp = TemporaryName(backup);
    linked = Step(FileOp::Link, temp, [&] { return ::link(path.c_str(), temp.c_str()) == 0; });
    if (linked != EEXIST) break;
  }
  if (linked != 0) {
    if (linked != EXDEV && linked != EPERM && linked != ENOTSUP && linked != EMLINK) {
      return Fail(error, "link", temp, linked);
    }
    const auto old = ReadAll(path);
    if (!old) return Fail(error, "read", path, EIO);
    if (!WriteSynced(backup, *old, temp, error)) return false;
  }
  if (const int e = Step(FileOp::Rename, backup, [&] { return std::rename(temp.c_str(), backup.c_str()) == 0; })) {
    ::unlink(temp.c_str());
    return Fail(error, "rename", backup, e);
  }
  return true;
}

std::string ParentOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

void SetFaultInjector(FaultInjector injector) { Injector() = std::move(injector); }

ScopedFault::ScopedFault(FileOp op, int error, std::string pathSuffix) {
  SetFaultInjector([op, error, suffix = std::move(pathSuffix)](FileOp step, const std::string& path) {
    const bool matches = path.size() >= suffix.size() && path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0;
    return step == op && matches ? error : 0;
  });
}

ScopedFault::~ScopedFault() { SetFaultInjector(nullptr); }

bool WriteAtomic(const std::string& path, std::string_view bytes) { return WriteAtomic(path, bytes, {}, nullptr); }

bool WriteAtomic(const std::string& path, std::string_view bytes, const WriteOptions& options,
                 std::string* error) {
  std::string temp;
  if (!WriteSynced(path, bytes, temp, error)) return false;
  if (!options.keepPrevious.empty() && Exists(path) &&
      !KeepPrevious(path, path + std::string(options.keepPrevious), error)) {
    ::unlink(temp.c_str());
    return false;
  }
  if (const int e = Step(FileOp::Rename, path, [&] { return std::rename(temp.c_str(), path.c_str()) == 0; })) {
    ::unlink(temp.c_str());
    return Fail(error, "rename", path, e);
  }
  if (options.syncDirectory) {
    const std::string folder = ParentOf(path);
    const int e = Step(FileOp::SyncDirectory, folder, [&] {
      const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      if (dir < 0) return false;
      const bool synced = ::fsync(dir) == 0;
      const int saved = errno;
      ::close(dir);
      errno = saved;
      return synced;
    });
    if (e != 0) return Fail(error, "sync folder", folder, e);
  }
  return true;
}

bool Exists(const std::string& path) {
  std::error_code ec;
  return fs::exists(path, ec);
}

bool IsDirectory(const std::string& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

bool CreateDirectories(const std::string& path) {
  std::error_code ec;
  fs::create_directories(path, ec);
  return fs::is_directory(path, ec);
}

bool RemoveAll(const std::string& path) {
  std::error_code ec;
  fs::remove_all(path, ec);
  return !ec;
}

bool MoveAside(const std::string& path, std::string_view suffix, int keep) {
  const std::string aside = path + std::string(suffix);
  auto numbered = [&aside](int n) { return n == 0 ? aside : aside + "." + std::to_string(n); };
  std::error_code ec;
  // The oldest kept one makes room; each newer one moves up a number.
  fs::remove(numbered(std::max(keep, 1) - 1), ec);
  for (int n = std::max(keep, 1) - 2; n >= 0; --n) {
    if (fs::exists(fs::symlink_status(numbered(n), ec))) fs::rename(numbered(n), numbered(n + 1), ec);
  }
  fs::rename(path, aside, ec);
  return !ec;
}

std::string Join(std::string_view base, std::string_view name) {
  std::string out(base);
  if (!out.empty() && out.back() != '/' && !name.empty() && name.front() != '/') out += '/';
  out += name;
  return out;
}

FolderLock::~FolderLock() { Release(); }

FolderLock::Result FolderLock::Acquire(const std::string& folder, std::string* error) {
  Release();
  const std::string path = Join(folder, kFileName);
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) {
    Fail(error, "open", path, errno);
    return Result::Failed;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int code = errno;
    ::close(fd);
    Fail(error, "lock", path, code);
    return code == EWOULDBLOCK ? Result::Busy : Result::Failed;
  }
  fd_ = fd;
  return Result::Locked;
}

void FolderLock::Release() {
  if (fd_ < 0) return;
  ::close(fd_);  // closing the only descriptor drops the lock
  fd_ = -1;
}

}  // namespace platform::files
