#include "platform/io/Files.h"

#include <gtest/gtest.h>

#include <cstring>

#include "tests/support/EngineFixture.h"

namespace {

namespace files = engine::files;
using files::FileOp;

class AtomicWrite : public ::testing::Test {
 protected:
  std::string Path(std::string_view name) const { return files::Join(dir_.path(), name); }
  std::string Content(std::string_view name) const { return files::ReadAll(Path(name)).value_or("<missing>"); }
  bool Write(std::string_view bytes, std::string* error = nullptr) {
    return files::WriteAtomic(Path("save.gd"), bytes, {.keepPrevious = ".bak"}, error);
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
  EXPECT_FALSE(files::Exists(Path("save.gd.tmp")));
  EXPECT_FALSE(files::Exists(Path("save.gd.bak.tmp")));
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
    EXPECT_FALSE(files::Exists(Path("save.gd.tmp"))) << c.step;
    EXPECT_FALSE(files::Exists(Path("save.gd.bak.tmp"))) << c.step;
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

}  // namespace
