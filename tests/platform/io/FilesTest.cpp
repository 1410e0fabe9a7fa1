#include "platform/io/Files.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>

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

}  // namespace
