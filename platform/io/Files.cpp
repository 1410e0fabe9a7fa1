#include "platform/io/Files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace platform::files {
namespace fs = std::filesystem;

namespace {
int Injected(FileOp op, const std::string& path);

// The whole file; on failure none, with `code` the system's reason (0: missing or not a file).
std::optional<std::string> ReadWhole(const std::string& path, int& code) {
  code = 0;
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return std::nullopt;
  if ((code = Injected(FileOp::Read, path)) != 0) return std::nullopt;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    code = errno;
    return std::nullopt;
  }
  std::string bytes;
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      code = errno;
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    bytes.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  return bytes;
}
}  // namespace

std::optional<std::string> ReadAll(const std::string& path) {
  int code = 0;
  return ReadWhole(path, code);
}

std::optional<std::string> ReadAll(const std::string& path, size_t maxBytes, std::string* error, bool* unreadable) {
  if (unreadable != nullptr) *unreadable = false;
  std::error_code ec;
  const auto size = fs::is_regular_file(path, ec) ? fs::file_size(path, ec) : 0;
  if (!ec && size > maxBytes) {
    if (error != nullptr) {
      *error = path + " holds " + std::to_string(size) + " bytes, more than the limit of " + std::to_string(maxBytes);
    }
    return std::nullopt;
  }
  int code = 0;
  auto bytes = ReadWhole(path, code);
  if (!bytes) {
    // A file that is there but that the system refuses is not a broken file.
    if (code != 0 && unreadable != nullptr) *unreadable = true;
    if (error != nullptr) *error = "cannot read " + path + (code != 0 ? std::string(": ") + std::strerror(code) : "");
  } else if (bytes->size() > maxBytes) {  // it grew while being read
    if (error != nullptr) *error = path + " grew beyond the limit of " + std::to_string(maxBytes) + " bytes";
    return std::nullopt;
  }
  return bytes;
}

namespace {

// Temporary names: `<name>.` + ten of [0-9a-z] + `.tmp` (see TemporaryName).
bool IsTemporaryName(std::string_view name) {
  constexpr std::string_view kSuffix = ".tmp";
  constexpr size_t kRandom = 10;
  if (name.size() < 1 + 1 + kRandom + kSuffix.size() || !name.ends_with(kSuffix)) return false;
  const size_t dot = name.size() - kSuffix.size() - kRandom - 1;
  if (name[dot] != '.') return false;
  for (size_t i = dot + 1; i < dot + 1 + kRandom; ++i) {
    const char c = name[i];
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'))) return false;
  }
  return true;
}

}  // namespace

int RemoveStaleTemporaries(const std::string& folder) {
  int removed = 0;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec) || it->is_symlink(ec)) continue;
    if (!IsTemporaryName(it->path().filename().string())) continue;
    if (::unlink(it->path().c_str()) == 0) ++removed;
  }
  return removed;
}

bool CanCreate(const std::string& path, std::string* error) {
  const bool existed = ::access(path.c_str(), F_OK) == 0;
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    if (error != nullptr) *error = "cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  ::close(fd);
  if (!existed) ::unlink(path.c_str());
  return true;
}

bool IsPrivateFolder(const std::string& folder, std::string* error) {
  struct stat st {};
  if (::stat(folder.c_str(), &st) != 0) {
    if (error != nullptr) *error = folder + ": " + std::strerror(errno);
    return false;
  }
  if (!S_ISDIR(st.st_mode)) {
    if (error != nullptr) *error = folder + " is not a folder";
    return false;
  }
  if (st.st_uid != ::geteuid()) {
    if (error != nullptr) *error = folder + " belongs to another user";
    return false;
  }
  if ((st.st_mode & S_IWOTH) != 0) {
    if (error != nullptr) *error = folder + " can be written by other users";
    return false;
  }
  return true;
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
    const bool matches =
        path.size() >= suffix.size() && path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0;
    return step == op && matches ? error : 0;
  });
}

ScopedFault::~ScopedFault() { SetFaultInjector(nullptr); }

bool WriteAtomic(const std::string& path, std::string_view bytes) { return WriteAtomic(path, bytes, {}, nullptr); }

bool WriteAtomic(const std::string& path, std::string_view bytes, const WriteOptions& options, std::string* error) {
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

bool AppendLine(const std::string& path, std::string_view line, std::string* error) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    if (error != nullptr) *error = "open " + path + ": " + std::strerror(errno);
    return false;
  }
  const auto fail = [&](std::string_view step, int code) {
    ::close(fd);
    if (error != nullptr) *error = std::string(step) + " " + path + ": " + std::strerror(code);
    return false;
  };
  struct stat st {};
  if (::fstat(fd, &st) != 0) return fail("stat", errno);
  if (!S_ISREG(st.st_mode)) return fail("open", EINVAL);
  off_t size = st.st_size;
  if (size > 0) {  // mend a torn tail: keep up to the last line break
    char last = '\n';
    const int rfd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (rfd >= 0) {
      if (::pread(rfd, &last, 1, size - 1) != 1) last = '\n';
      if (last != '\n') {
        constexpr off_t kChunk = 4096;
        off_t keep = 0;
        for (off_t end = size; end > 0 && keep == 0;) {
          const off_t begin = std::max<off_t>(0, end - kChunk);
          std::string chunk(static_cast<size_t>(end - begin), '\0');
          if (::pread(rfd, chunk.data(), chunk.size(), begin) != static_cast<ssize_t>(chunk.size())) break;
          const size_t nl = chunk.rfind('\n');
          if (nl != std::string::npos) keep = begin + static_cast<off_t>(nl) + 1;
          end = begin;
        }
        if (::ftruncate(fd, keep) == 0) size = keep;
      }
      ::close(rfd);
    }
  }
  std::string record(line);
  record += '\n';
  if (const int w = WriteFully(fd, path, record)) {
    [[maybe_unused]] const int undone = ::ftruncate(fd, size);  // else the next append mends the tail
    return fail("write", w);
  }
  ::close(fd);
  return true;
}

TemporaryFolder::TemporaryFolder(std::string_view prefix) {
  const char* env = std::getenv("TMPDIR");
  std::string pattern = Join(env != nullptr && *env != '\0' ? env : "/tmp", std::string(prefix) + "-XXXXXX");
  if (::mkdtemp(pattern.data()) != nullptr) path_ = std::move(pattern);
}

TemporaryFolder::~TemporaryFolder() {
  if (!path_.empty()) RemoveAll(path_);
}

}  // namespace platform::files
