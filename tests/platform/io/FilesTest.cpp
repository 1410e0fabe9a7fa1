#include "platform/io/Files.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <vector>

#include "tests/support/EngineFixture.h"

namespace {

namespace files = platform::files;
using files::FileOp;

class AtomicWrite : public ::testing::Test {
 protected:
  std::string Path(std::string_view name) const { return files::Join(dir_.path(), name); }
  std::string Content(std::string_view name) const { return files::ReadAll(Path(name)).value_or("<missing>"); }
  bool Write(std::string_view bytes, std::string* error = nullptr) {
    return files::WriteAtomic(Path("save.gd"), bytes, {.keepPrevious = ".bak"}, error);
  }

  // Temporary files left in the folder.
  int Temporaries() const {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) {
      count += entry.path().extension() == ".tmp" ? 1 : 0;
    }
    return count;
  }

  testing_support::TempDir dir_;
};

TEST_F(AtomicWrite, ReplacesTheWholeFileAndKeepsThePreviousOne) {
  ASSERT_TRUE(Write("first, longer content"));
  EXPECT_FALSE(files::Exists(Path("save.gd.bak")));
  ASSERT_TRUE(Write("second"));
  ASSERT_TRUE(Write("third"));
  EXPECT_EQ(Content("save.gd"), "third");
  EXPECT_EQ(Content("save.gd.bak"), "second");
  EXPECT_EQ(Temporaries(), 0);
}

TEST_F(AtomicWrite, FailingStepLeavesTheOldFilesAndNoTemporary) {
  const struct {
    FileOp op;
    const char* step;
    const char* suffix;
    const char* backup;  // the backup already holds the current file once the link step has run
  } cases[] = {
      {FileOp::Open, "open", "", "older"},         {FileOp::Write, "write", "", "older"},
      {FileOp::Sync, "sync", "", "older"},         {FileOp::Close, "close", "", "older"},
      {FileOp::Link, "link", "", "older"},         {FileOp::Rename, "rename", "save.gd.bak", "older"},
      {FileOp::Rename, "rename", "save.gd", "old"},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(Write("older"));
    ASSERT_TRUE(Write("old"));
    std::string error;
    {
      files::ScopedFault fault(c.op, ENOSPC, c.suffix);
      EXPECT_FALSE(Write("new", &error)) << c.step;
    }
    EXPECT_NE(error.find(c.step), std::string::npos) << error;
    EXPECT_NE(error.find(std::strerror(ENOSPC)), std::string::npos) << error;
    EXPECT_EQ(Content("save.gd"), "old") << c.step;
    EXPECT_EQ(Content("save.gd.bak"), c.backup) << c.step;
    EXPECT_EQ(Temporaries(), 0) << c.step;
  }
}

TEST_F(AtomicWrite, FolderSyncFailureIsReportedWithTheNewFileComplete) {
  ASSERT_TRUE(Write("old"));
  std::string error;
  {
    files::ScopedFault fault(FileOp::SyncDirectory, EIO);
    EXPECT_FALSE(Write("new", &error));
  }
  EXPECT_NE(error.find("sync folder"), std::string::npos) << error;
  EXPECT_EQ(Content("save.gd"), "new");
}

TEST_F(AtomicWrite, CopiesThePreviousFileWhereLinksAreNotSupported) {
  ASSERT_TRUE(Write("old"));
  {
    files::ScopedFault fault(FileOp::Link, EPERM);
    ASSERT_TRUE(Write("new"));
  }
  EXPECT_EQ(Content("save.gd"), "new");
  EXPECT_EQ(Content("save.gd.bak"), "old");
}

TEST_F(AtomicWrite, PlainFormNeitherKeepsABackupNorLeavesATemporary) {
  ASSERT_TRUE(files::WriteAtomic(Path("plain"), "a"));
  ASSERT_TRUE(files::WriteAtomic(Path("plain"), "b"));
  EXPECT_EQ(Content("plain"), "b");
  EXPECT_FALSE(files::Exists(Path("plain.bak")));
  EXPECT_FALSE(files::WriteAtomic(Path("no/such/folder/file"), "x"));
}

TEST_F(AtomicWrite, APlantedLinkIsNeverFollowedAndAnotherNameIsTaken) {
  ASSERT_TRUE(files::WriteAtomic(Path("victim"), "the player's other file"));
  ASSERT_TRUE(Write("old"));
  // Links at the names a fixed-name writer would use, and one planted at the very name this
  // write picks, just before it opens it.
  ASSERT_EQ(::symlink(Path("victim").c_str(), Path("save.gd.tmp").c_str()), 0);
  ASSERT_EQ(::symlink(Path("victim").c_str(), Path("save.gd.bak.tmp").c_str()), 0);
  int planted = 0;
  files::SetFaultInjector([&](FileOp op, const std::string& path) {
    if (op == FileOp::Open && planted++ == 0) {
      EXPECT_EQ(::symlink(Path("victim").c_str(), path.c_str()), 0);
    }
    return 0;
  });
  std::string error;
  EXPECT_TRUE(Write("new", &error)) << error;
  files::SetFaultInjector(nullptr);
  EXPECT_EQ(planted, 2) << "the planted name is refused and a new one taken";
  EXPECT_EQ(Content("victim"), "the player's other file");
  EXPECT_EQ(Content("save.gd"), "new");
  EXPECT_EQ(Content("save.gd.bak"), "old");
}

TEST(FolderLock, OneHolderAtATime) {
  testing_support::TempDir dir;
  files::FolderLock first;
  files::FolderLock second;
  ASSERT_EQ(first.Acquire(dir.path()), files::FolderLock::Result::Locked);
  std::string error;
  EXPECT_EQ(second.Acquire(dir.path(), &error), files::FolderLock::Result::Busy);
  EXPECT_NE(error.find(".lock"), std::string::npos) << error;
  first.Release();
  EXPECT_EQ(second.Acquire(dir.path()), files::FolderLock::Result::Locked);
  EXPECT_EQ(first.Acquire(files::Join(dir.path(), "no/such/folder")), files::FolderLock::Result::Failed);
}

// What a kill mid-save leaves: only names of the game's own temporary pattern, only files, only
// in the folder itself, are taken away.
TEST(StaleTemporaries, OnlyTheGamesOwnLeftoversGo) {
  testing_support::TempDir dir;
  const std::string d = dir.path();
  const auto put = [&](const std::string& name) { ASSERT_TRUE(files::WriteAtomic(files::Join(d, name), "x")); };
  const std::vector<std::string> gone = {"game.gd.abcdefghij.tmp", "game.gd.0123456789.tmp", "analytics.jsonl.q1w2e3r4t5.tmp"};
  const std::vector<std::string> kept = {"notes.tmp",         "game.gd.ABCDEFGHIJ.tmp", "game.gd.abc.tmp",
                                         "game.gd",           "game.gd.abcdefghij.tmpx", ".abcdefghij.tmp"};
  for (const auto& n : gone) put(n);
  for (const auto& n : kept) put(n);
  ASSERT_TRUE(files::CreateDirectories(files::Join(d, "sub")));
  put("sub/game.gd.abcdefghij.tmp");
  ASSERT_TRUE(files::CreateDirectories(files::Join(d, "folder.abcdefghij.tmp")));
  put("elsewhere");
  ASSERT_EQ(::symlink(files::Join(d, "elsewhere").c_str(), files::Join(d, "link.abcdefghij.tmp").c_str()), 0);

  EXPECT_EQ(files::RemoveStaleTemporaries(d), static_cast<int>(gone.size()));
  for (const auto& n : gone) EXPECT_FALSE(files::Exists(files::Join(d, n))) << n;
  for (const auto& n : kept) EXPECT_TRUE(files::Exists(files::Join(d, n))) << n;
  EXPECT_TRUE(files::Exists(files::Join(d, "sub/game.gd.abcdefghij.tmp")));
  EXPECT_TRUE(files::IsDirectory(files::Join(d, "folder.abcdefghij.tmp")));
  EXPECT_TRUE(files::Exists(files::Join(d, "elsewhere")));
  EXPECT_EQ(files::RemoveStaleTemporaries(files::Join(d, "missing")), 0);
}

TEST(AppendLine, WholeLinesOnlyAndNeverThroughALink) {
  testing_support::TempDir dir;
  const std::string log = files::Join(dir.path(), "events.jsonl");
  const auto content = [](const std::string& p) { return files::ReadAll(p).value_or("<missing>"); };
  EXPECT_TRUE(files::AppendLine(log, "{\"a\":1}"));
  EXPECT_TRUE(files::AppendLine(log, "{\"b\":2}"));
  EXPECT_EQ(content(log), "{\"a\":1}\n{\"b\":2}\n");

  // A torn tail (a kill mid-write, a full disk in an earlier run) is cut before the next line.
  ASSERT_TRUE(files::WriteAtomic(log, "{\"a\":1}\n{\"b\":"));
  EXPECT_TRUE(files::AppendLine(log, "{\"c\":3}"));
  EXPECT_EQ(content(log), "{\"a\":1}\n{\"c\":3}\n");
  ASSERT_TRUE(files::WriteAtomic(log, std::string(10000, 'x')));  // no line break at all
  EXPECT_TRUE(files::AppendLine(log, "{}"));
  EXPECT_EQ(content(log), "{}\n");

  // A write that fails part-way leaves the file as it was.
  {
    files::ScopedFault full(FileOp::Write, ENOSPC);
    std::string error;
    EXPECT_FALSE(files::AppendLine(log, "{\"lost\":1}", &error));
    EXPECT_NE(error.find("No space left"), std::string::npos) << error;
  }
  EXPECT_EQ(content(log), "{}\n");

  // A link planted under the log's name is refused; the file it points at is untouched.
  const std::string victim = files::Join(dir.path(), "victim");
  ASSERT_TRUE(files::WriteAtomic(victim, "another file"));
  const std::string planted = files::Join(dir.path(), "planted.jsonl");
  ASSERT_EQ(::symlink(victim.c_str(), planted.c_str()), 0);
  std::string error;
  EXPECT_FALSE(files::AppendLine(planted, "{}", &error));
  EXPECT_EQ(content(victim), "another file");
}

TEST(PrivateFolder, OnlyAFolderOfThisUserThatNoOneElseCanWriteIsTaken) {
  testing_support::TempDir dir;
  const std::string d = files::Join(dir.path(), "data");
  ASSERT_TRUE(files::CreateDirectories(d));
  std::string error;
  ASSERT_EQ(::chmod(d.c_str(), 0700), 0);
  EXPECT_TRUE(files::IsPrivateFolder(d, &error)) << error;
  ASSERT_EQ(::chmod(d.c_str(), 0755), 0);
  EXPECT_TRUE(files::IsPrivateFolder(d, &error)) << error;
  ASSERT_EQ(::chmod(d.c_str(), 0777), 0);
  EXPECT_FALSE(files::IsPrivateFolder(d, &error));
  EXPECT_NE(error.find("other users"), std::string::npos) << error;
  ASSERT_EQ(::chmod(d.c_str(), 0700), 0);
  EXPECT_FALSE(files::IsPrivateFolder(files::Join(dir.path(), "missing"), &error));
  if (::geteuid() == 0) {  // only root can hand a folder to another user
    ASSERT_EQ(::chown(d.c_str(), 65534, 65534), 0);
    EXPECT_FALSE(files::IsPrivateFolder(d, &error));
    EXPECT_NE(error.find("another user"), std::string::npos) << error;
  }
}

TEST(ReadAll, AFileTheSystemRefusesIsToldApartFromABrokenOne) {
  testing_support::TempDir dir;
  const std::string p = files::Join(dir.path(), "profile");
  ASSERT_TRUE(files::WriteAtomic(p, "bytes"));
  bool unreadable = true;
  std::string error;
  EXPECT_EQ(files::ReadAll(p, 100, &error, &unreadable), "bytes");
  EXPECT_FALSE(unreadable);
  EXPECT_FALSE(files::ReadAll(files::Join(dir.path(), "missing"), 100, &error, &unreadable));
  EXPECT_FALSE(unreadable);
  EXPECT_FALSE(files::ReadAll(p, 2, &error, &unreadable));  // too large: a broken file, not a refusal
  EXPECT_FALSE(unreadable);
  files::ScopedFault refused(FileOp::Read, EACCES);
  EXPECT_FALSE(files::ReadAll(p, 100, &error, &unreadable));
  EXPECT_TRUE(unreadable);
  EXPECT_NE(error.find("Permission denied"), std::string::npos) << error;
}

}  // namespace
