#include "platform/io/Files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace engine::files {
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

// Writes `bytes` to `temp` and syncs it; removes `temp` on failure.
bool WriteSynced(const std::string& temp, std::string_view bytes, std::string* error) {
  int fd = -1;
  if (const int e = Step(FileOp::Open, temp, [&] {
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        return fd >= 0;
      })) {
    return Fail(error, "open", temp, e);
  }
  const auto abandon = [&](std::string_view step, int code) {
    ::close(fd);
    ::unlink(temp.c_str());
    return Fail(error, step, temp, code);
  };
  if (const int e = WriteFully(fd, temp, bytes)) return abandon("write", e);
  if (const int e = Step(FileOp::Sync, temp, [&] { return ::fsync(fd) == 0; })) return abandon("sync", e);
  if (const int e = Step(FileOp::Close, temp, [&] { return ::close(fd) == 0; })) {
    ::unlink(temp.c_str());
    return Fail(error, "close", temp, e);
  }
  return true;
}

// Keeps the current `path` as `backup` without ever leaving `backup` torn: a hard link (or,
// where links are not supported, a synced copy) under a temporary name, renamed over `backup`.
bool KeepPrevious(const std::string& path, const std::string& backup, std::string* error) {
  const std::string temp = backup + ".tmp";
  ::unlink(temp.c_str());
  const int linked = Step(FileOp::Link, temp, [&] { return ::link(path.c_str(), temp.c_str()) == 0; });
  if (linked != 0) {
    if (linked != EXDEV && linked != EPERM && linked != ENOTSUP && linked != EMLINK) {
      return Fail(error, "link", temp, linked);
    }
    const auto old = ReadAll(path);
    if (!old) return Fail(error, "read", path, EIO);
    if (!WriteSynced(temp, *old, error)) return false;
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
  const std::string temp = path + ".tmp";
  if (!WriteSynced(temp, bytes, error)) return false;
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

bool MoveAside(const std::string& path, std::string_view suffix) {
  std::error_code ec;
  fs::rename(path, path + std::string(suffix), ec);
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

}  // namespace engine::files
