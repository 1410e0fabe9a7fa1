#include "core/profile/SaveFile.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <cstring>

#include "core/profile/ProfileCodec.h"
#include "core/profile/Utility.h"
#include "platform/app/Application.h"
#include "platform/app/Clock.h"
#include "platform/io/Files.h"
#include "platform/log/Log.h"
#include "platform/serial/Writer.h"
#include "tests/core/profile/ProfileTestSupport.h"
#include "tests/support/EngineFixture.h"

namespace {

namespace files = platform::files;
using platform::LogLevel;

class SaveFile : public ::testing::Test {
 protected:
  SaveFile() {
    platform::Application::SetPersistentDataPath(dir_.path());
    platform::Application::SetIdentifier("test.profile");
    path_ = files::Join(dir_.path(), "test.profile.gd");
  }
  ~SaveFile() override {
    files::SetFaultInjector(nullptr);
    platform::Application::Reset();
  }

  std::shared_ptr<core::PlayerModel> Load() { return core::Utility::LoadGameData(sceneConfig_); }
  std::string File(std::string_view suffix = "") const {
    return files::ReadAll(path_ + std::string(suffix)).value_or("<missing>");
  }
  void Put(std::string_view bytes, std::string_view suffix = "") const {
    ASSERT_TRUE(files::WriteAtomic(path_ + std::string(suffix), bytes));
  }
  int GoldOnDisk(std::string_view suffix = "") const { return core::DecodeProfile(File(suffix))->currentGold; }

  testing_support::TempDir dir_;
  std::string path_;
  std::shared_ptr<core::RemoteConfig> sceneConfig_ = std::make_shared<core::RemoteConfig>();
  platform::LogCapture log_;
};

TEST_F(SaveFile, FirstRunCreatesAndSavesANewProfileWithTheScenesConfig) {
  sceneConfig_->BannerSize = 123;
  const auto scene = sceneConfig_;
  const auto m = Load();
  EXPECT_TRUE(log_.Contains(LogLevel::Warning, "[LoadData] Error test.profile NOT found"));
  EXPECT_EQ(m->remoteConfig, scene);
  EXPECT_EQ(sceneConfig_, scene);
  EXPECT_TRUE(log_.Contains("[FileData] Save Done: test.profile\n" + path_));
  const auto onDisk = core::DecodeProfile(File());
  EXPECT_EQ(onDisk->remoteConfig->BannerSize, 123);
  EXPECT_EQ(onDisk->listCar.size(), 1u);
  EXPECT_FALSE(log_.Contains("Load data success"));
}

TEST_F(SaveFile, LoadedProfileSharesItsConfigWithTheController) {
  core::PlayerModel saved = profile_test::RichProfile();
  Put(core::EncodeProfile(saved));
  const auto scene = sceneConfig_;
  const auto m = Load();
  EXPECT_TRUE(log_.Contains(LogLevel::Info, "[LoadData] Done: test.profile"));
  EXPECT_LT(log_.IndexOf("[LoadData] Done"), log_.IndexOf("Load data success"));
  EXPECT_EQ(m->currentGold, saved.currentGold);
  EXPECT_EQ(sceneConfig_, m->remoteConfig);
  EXPECT_NE(sceneConfig_, scene);
  EXPECT_EQ(sceneConfig_->BannerSize, 250);
  EXPECT_FALSE(log_.Contains("Save Done"));  // loading does not save
}

TEST_F(SaveFile, LoadedProfileWithoutConfigKeepsTheScenesRecord) {
  auto graph = core::ProfileToGraph(core::PlayerModel());
  graph->members[static_cast<size_t>(graph->type->IndexOf("remoteConfig"))] = platform::serial::Null{};
  Put(platform::serial::WriteStream(*graph, core::ProfileSchema()));
  const auto scene = sceneConfig_;
  EXPECT_EQ(Load()->remoteConfig, scene);
  EXPECT_EQ(sceneConfig_, scene);
}

TEST_F(SaveFile, SaveReplacesTheWholeFileAndKeepsThePreviousAsBackup) {
  core::PlayerModel m = profile_test::RichProfile(30, 5, 10);
  core::Utility::SaveGameData(m);
  const size_t big = File().size();
  m.levelData.resize(1);
  m.listColor.clear();
  m.currentGold = 5;
  log_.Clear();
  core::Utility::SaveGameData(m);
  EXPECT_EQ(File(), core::EncodeProfile(m));  // ends with the new, shorter graph
  EXPECT_LT(File().size(), big);
  EXPECT_EQ(File(".bak").size(), big);
  const std::string line = log_.Entries().at(0).message;
  EXPECT_EQ(line.rfind("[FileData] Save Done: test.profile ", 0), 0u) << line;
  EXPECT_EQ(line.substr(line.size() - path_.size() - 1), "\n" + path_);
  EXPECT_FALSE(files::Exists(path_ + ".tmp"));
}

TEST_F(SaveFile, FailedSaveKeepsTheOldFileAndReportsTheError) {
  for (const auto op : {files::FileOp::Write, files::FileOp::Sync, files::FileOp::Rename}) {
    core::PlayerModel m;
    m.currentGold = 10;
    core::Utility::SaveGameData(m);
    m.currentGold = 20;
    log_.Clear();
    std::string reported;
    {
      files::ScopedFault fault(op, ENOSPC);
      core::Utility::SaveGameData(m);
      core::Utility::Save(m, [&](const std::string& error) { reported = error; });
    }
    EXPECT_TRUE(log_.Contains(LogLevel::Exception, std::strerror(ENOSPC)));
    EXPECT_TRUE(log_.Contains(LogLevel::Error, "SAVE GAME ERROR"));
    EXPECT_EQ(log_.Count("SAVE GAME ERROR"), 1);
    EXPECT_NE(reported.find(std::strerror(ENOSPC)), std::string::npos);
    EXPECT_EQ(GoldOnDisk(), 10);
    EXPECT_EQ(m.currentGold, 20);
    EXPECT_FALSE(files::Exists(path_ + ".tmp"));
    core::Utility::SaveGameData(m);  // the next save tries again
    EXPECT_EQ(GoldOnDisk(), 20);
  }
}

std::string ForeignRoot(const std::string& name = "Foo") {
  platform::serial::Schema other("Other, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null");
  other.AddClass(name, {});
  return platform::serial::WriteStream(platform::serial::Object(*other.FindClass(name)), other);
}

std::string Damaged() {
  const std::string good = core::EncodeProfile(profile_test::RichProfile());
  std::string bad = good.substr(0, good.size() / 2);
  return bad;
}

std::string HugeArray() {
  std::string bytes = core::EncodeProfile(core::PlayerModel());
  // The capacity of the first element array (a list of one level): 4 -> 2^31-1.
  const size_t at = bytes.find(std::string("\x00\x01\x00\x00\x00\x04\x00\x00\x00", 9));
  if (at == std::string::npos) ADD_FAILURE() << "no one-level array in a new profile";
  const int32_t huge = INT_MAX;
  std::memcpy(&bytes[at + 5], &huge, 4);
  return bytes;
}

TEST_F(SaveFile, UnreadableFileIsMovedAsideAndAFreshProfileSaved) {
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"garbage", "not a profile at all"},
      {"empty", ""},
      {"truncated", Damaged()},
      {"bad record type", std::string("\x00\x01\x00\x00\x00\xff\xff\xff\xff\x01\x00\x00\x00\x00\x00\x00\x00\x63", 18)},
      {"array of 2^31-1", HugeArray()},
      {"root of another class", ForeignRoot()},
  };
  for (const auto& c : cases) {
    files::RemoveAll(path_ + ".bak");
    Put(c.bytes);
    log_.Clear();
    const auto m = Load();
    EXPECT_TRUE(log_.Contains(LogLevel::Exception, "[LoadData]")) << c.name;
    EXPECT_EQ(File(".bad"), c.bytes) << c.name;
    EXPECT_EQ(m->currentGold, 0) << c.name;
    EXPECT_EQ(m->levelData.size(), 1u) << c.name;
    EXPECT_EQ(core::EncodeProfile(*core::DecodeProfile(File())), core::EncodeProfile(*m)) << c.name;
  }
}

// A file the system will not let the game read is not a broken file: moving it aside and saving a
// fresh profile in its place would look to the player as if all progress were gone.
TEST_F(SaveFile, AFileTheSystemWillNotLetBeReadIsLeftAloneAndTheGameStops) {
  for (const char* which : {"", ".bak"}) {
    SCOPED_TRACE(std::string("refused: profile") + which);
    const std::string good = core::EncodeProfile(core::PlayerModel{});
    Put(good);
    ASSERT_TRUE(files::WriteAtomic(path_ + ".bak", good));
    if (*which == '\0') {
      files::SetFaultInjector([&](files::FileOp op, const std::string& p) {
        return op == files::FileOp::Read && p == path_ ? EACCES : 0;
      });
    } else {
      files::RemoveAll(path_);
      files::SetFaultInjector([&](files::FileOp op, const std::string& p) {
        return op == files::FileOp::Read && p == path_ + ".bak" ? EACCES : 0;
      });
    }
    log_.Clear();
    const auto m = Load();
    ASSERT_NE(m, nullptr);  // the run goes on to its end, but with nothing saved
    EXPECT_EQ(platform::Application::ErrorExitCode(), 2);
    EXPECT_NE(platform::Application::ErrorMessage().find("Permission denied"), std::string::npos);
    EXPECT_TRUE(platform::Application::QuitRequested());
    core::Utility::SaveGameData(*m);
    files::SetFaultInjector(nullptr);
    EXPECT_FALSE(files::Exists(path_ + ".bad"));
    EXPECT_FALSE(files::Exists(path_ + ".bak.bad"));
    EXPECT_EQ(File(".bak"), good);
    if (*which == '\0') {
      EXPECT_EQ(File(), good);
    } else {
      EXPECT_FALSE(files::Exists(path_));  // no fresh profile was written in its place
    }
    platform::Application::ClearQuitRequest();
  }
}

// Names from a hostile file reach the log escaped: a line break in them cannot split the message
// or forge a line of its own.
TEST_F(SaveFile, NamesFromAHostileFileAreEscapedInTheLog) {
  Put(ForeignRoot("Foo\nexception: [FileData] forged\x01\xff"));
  log_.Clear();
  Load();
  bool quoted = false;
  for (const auto& entry : log_.Entries()) {
    if (entry.message.find("Foo") == std::string::npos) continue;
    EXPECT_EQ(entry.message.find_first_of("\n\x01"), std::string::npos) << entry.message;
    if (entry.message.find("Foo\\x0aexception: [FileData] forged\\x01\\xff") != std::string::npos) quoted = true;
  }
  EXPECT_TRUE(quoted);
}

TEST_F(SaveFile, UnreadableFileFallsBackToTheBackup) {
  core::PlayerModel m;
  m.currentGold = 7;
  core::Utility::SaveGameData(m);
  m.currentGold = 8;
  core::Utility::SaveGameData(m);
  Put("torn");
  log_.Clear();
  auto loaded = Load();
  EXPECT_EQ(loaded->currentGold, 7);
  EXPECT_TRUE(log_.Contains("[LoadData] Done: test.profile.gd.bak"));
  EXPECT_EQ(File(".bad"), "torn");
  EXPECT_FALSE(files::Exists(path_));

  // Until the next save the backup stays the one to load; that save restores the main file.
  EXPECT_EQ(Load()->currentGold, 7);
  loaded->currentGold = 9;
  core::Utility::SaveGameData(*loaded);
  EXPECT_EQ(GoldOnDisk(), 9);
  EXPECT_EQ(GoldOnDisk(".bak"), 7);
}

}  // namespace

namespace {

TEST_F(SaveFile, AHugeFileIsRefusedBeforeItIsReadAndKeptAside) {
  {
    // 2 GB of zeros, without the disk space: a sparse file.
    std::FILE* f = std::fopen(path_.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(::ftruncate(::fileno(f), int64_t{2} << 30), 0);
    std::fclose(f);
  }
  const auto m = Load();
  EXPECT_TRUE(log_.Contains(LogLevel::Exception, "more than the limit of 16777216")) << "the limit is named";
  EXPECT_TRUE(files::Exists(path_ + ".bad"));
  EXPECT_EQ(m->currentGold, 0);
  EXPECT_EQ(core::EncodeProfile(*core::DecodeProfile(File())), core::EncodeProfile(*m));
}

TEST_F(SaveFile, NothingRefusedIsDeletedWithoutATrace) {
  // A torn main file and a torn backup: both are kept aside, the fresh profile saves over neither.
  Put("torn main");
  Put("torn backup", ".bak");
  auto m = Load();
  EXPECT_EQ(File(".bad"), "torn main");
  EXPECT_EQ(File(".bak.bad"), "torn backup");
  m->currentGold = 3;
  core::Utility::SaveGameData(*m);
  EXPECT_EQ(File(".bak.bad"), "torn backup");

  // Earlier refused files move up a number; the newest five are kept.
  for (int i = 1; i <= 6; ++i) {
    files::RemoveAll(path_ + ".bak");
    Put("torn " + std::to_string(i));
    Load();
  }
  EXPECT_EQ(File(".bad"), "torn 6");
  EXPECT_EQ(File(".bad.1"), "torn 5");
  EXPECT_EQ(File(".bad.4"), "torn 2");
  EXPECT_FALSE(files::Exists(path_ + ".bad.5"));
}

TEST_F(SaveFile, TheSaveLineCarriesTheGamesClockInLocalTime) {
  ::setenv("TZ", "UTC0", 1);
  ::tzset();
  platform::Clock::SetUtcNow(platform::serial::DateTime::FromUnixSeconds(1956526089));  // 2031-12-31T23:28:09Z
  core::PlayerModel m;
  core::Utility::SaveGameData(m);
  core::Utility::SaveGameData(m);
  EXPECT_TRUE(log_.Contains("[FileData] Save Done: test.profile 12/31/2031 23:28:09\n"));
  platform::Clock::Reset();
}

}  // namespace
