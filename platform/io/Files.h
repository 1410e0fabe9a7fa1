#pragma once
// Whole-file reads and crash-safe writes.
#include <cerrno>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace platform::files {

// The steps of a crash-safe write, for failure injection in tests.
enum class FileOp { Open, Write, Sync, Close, Link, Rename, SyncDirectory, Read };
// Called before each step with the path it works on; a non-zero result makes the step fail
// with that errno value. An empty injector (the default) lets every step run.
using FaultInjector = std::function<int(FileOp op, const std::string& path)>;
void SetFaultInjector(FaultInjector injector);

// Makes every `op` on a path ending in `pathSuffix` fail with `error` while it lives.
class ScopedFault {
 public:
  explicit ScopedFault(FileOp op, int error = EIO, std::string pathSuffix = {});
  ~ScopedFault();
  ScopedFault(const ScopedFault&) = delete;
  ScopedFault& operator=(const ScopedFault&) = delete;
};

struct WriteOptions {
  // When not empty and `path` exists, the previous file is kept as `path` + this suffix.
  std::string_view keepPrevious;
  // Syncs the folder after the rename so the new name survives a power loss.
  bool syncDirectory = true;
};

// The whole file as bytes, or nothing when it is missing or unreadable.
std::optional<std::string> ReadAll(const std::string& path);
// The same for a file of at most `maxBytes`: a larger one is refused before any of it is read,
// with `error` (when given) naming its size and the limit. `unreadable` (when given) is set when
// the file is there but the system would not let it be read (no permission, an I/O error), as
// against a file that is missing, not a plain file or too large.
std::optional<std::string> ReadAll(const std::string& path, size_t maxBytes, std::string* error,
                                   bool* unreadable = nullptr);
// Writes to a temporary file beside `path`, flushes it to disk and renames it over `path`,
// so a crash leaves either the old or the new file. False (and `path` untouched) on failure.
bool WriteAtomic(const std::string& path, std::string_view bytes);
// The same with options; on failure `error` (when given) says which step failed and why. The
// temporary file is removed on every failure; a failure before the rename leaves `path` as it
// was, a failing folder sync leaves the new, complete file in place.
bool WriteAtomic(const std::string& path, std::string_view bytes, const WriteOptions& options,
                 std::string* error);
bool Exists(const std::string& path);
bool IsDirectory(const std::string& path);
bool CreateDirectories(const std::string& path);
bool RemoveAll(const std::string& path);
// Renames `path` to `path` + `suffix`. An earlier file of that name is kept as `path` + `suffix`
// + ".1" (and ".1" as ".2", ...), so the newest `keep` files are kept; false when it cannot.
bool MoveAside(const std::string& path, std::string_view suffix, int keep = 1);
// Appends `line` and a line break to the log file `path` as one whole record: the file is opened
// without following a link planted in its place (an error then), a torn last line that an earlier
// run left (killed mid-write, a full disk) is cut off first, and a write that does not go through
// whole is undone. False with `error` (when given) on failure.
bool AppendLine(const std::string& path, std::string_view line, std::string* error = nullptr);
// Removes what crash-safe writes in `folder` left behind when the process died mid-write: only
// plain files named like their temporary files (`<name>.<ten letters or digits>.tmp`), only in
// `folder` itself. Call it only while holding the folder's lock. The number removed.
int RemoveStaleTemporaries(const std::string& folder);
// Whether a file can be written at `path` (tried by creating it; a file that was not there before is
// removed again). False with `error` saying why not.
bool CanCreate(const std::string& path, std::string* error);
// Whether `folder` is one only this user can change: owned by this user and not writable by
// others. False with `error` saying why not.
bool IsPrivateFolder(const std::string& folder, std::string* error);
// `base` + "/" + `name`, without doubling the separator.
std::string Join(std::string_view base, std::string_view name);

// A new, empty folder of its own under $TMPDIR (else /tmp), named `prefix` + a unique part, and
// removed with all it holds when this goes (also when an error unwinds past it). `path()` is
// empty when none could be made.
class TemporaryFolder {
 public:
  explicit TemporaryFolder(std::string_view prefix);
  ~TemporaryFolder();
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// An advisory lock on a folder (on the file ".lock" inside it), held while this lives. The system
// drops it when the process ends, however it ends, so a crash never leaves the folder locked.
class FolderLock {
 public:
  enum class Result { Locked, Busy, Failed };
  FolderLock() = default;
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  // Busy: another process holds the folder. Failed: no lock could be taken (`error` says why).
  Result Acquire(const std::string& folder, std::string* error = nullptr);
  void Release();
  static constexpr const char* kFileName = ".lock";

 private:
  int fd_ = -1;
};

}  // namespace platform::files
