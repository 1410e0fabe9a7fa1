// Level progress: the level commit, the level skip and the experience level.
#include <gtest/gtest.h>

#include <climits>
#include <memory>

#include "core/data/CatalogueAssets.h"
#include "core/data/DataManager.h"
#include "core/flow/GameController.h"
#include "core/profile/LevelProgress.h"
#include "core/profile/Utility.h"
#include "core/ui/LevelPlayerController.h"
#include "platform/content/Content.h"
#include "tests/support/EngineFixture.h"

namespace {

struct FakeRun : platform::Component, core::LevelResultRole {
  float time = 0;
  int score = 100;
  int stars = 3;
  void OnCreate() override { core::flow::Register<core::LevelResultRole>(*this, *this); }
  float PlayTime() const override { return time; }
  int Score() const override { return score; }
  int Stars() const override { return stars; }
};

class LevelProgressTest : public testing_support::EngineTest {
 protected:
  LevelProgressTest() {
    game = platform::SceneObject::Create("Game")->Attach<core::GameController>();
    game->set_enabled(false);
    player = std::make_shared<core::PlayerModel>();
    game->_player = player;
    data = platform::SceneObject::Create("Data")->Attach<core::DataManager>();
    data->levels = platform::ResourceStore::Load<core::LevelData>("data/Levels");
    data->levelPlayer = platform::ResourceStore::Load<core::LevelPlayerData>("data/LevelPlayer");
    run = platform::SceneObject::Create("Run")->Attach<FakeRun>();
  }
  void At(core::LEVEL_MODE mode, int level) {
    player->currentMode = static_cast<int>(mode);
    player->currentLevel = level;
  }
  std::shared_ptr<core::PlayerLevel> Record(core::LEVEL_MODE mode, int level) {
    for (const auto& r : player->levelData) {
      if (r->Mode == mode && r->levelId == level) return r;
    }
    return nullptr;
  }
  std::shared_ptr<core::PlayerModel> Saved() {
    std::shared_ptr<core::RemoteConfig> config;
    return core::Utility::LoadGameData(config);
  }

  core::GameController* game = nullptr;
  core::DataManager* data = nullptr;
  FakeRun* run = nullptr;
  std::shared_ptr<core::PlayerModel> player;
};

TEST_F(LevelProgressTest, AWinUnlocksTheNextLevelOnce) {
  At(core::LEVEL_MODE::CITY, 3);
  const int unlocked = player->unlockLevel;
  run->time = 42.9f;
  core::Utility::SetLevelData();
  auto won = Record(core::LEVEL_MODE::CITY, 3);
  ASSERT_TRUE(won);
  EXPECT_TRUE(won->unlock);
  EXPECT_EQ(won->currentTime, 42);
  EXPECT_EQ(won->bestTime, 42);
  EXPECT_EQ(won->currentStar, 3);
  auto next = Record(core::LEVEL_MODE::CITY, 4);
  ASSERT_TRUE(next);
  EXPECT_TRUE(next->unlock);
  EXPECT_EQ(player->unlockLevel, unlocked + 1);
  EXPECT_EQ(player->completeCount, 1);
  EXPECT_EQ(player->currentLevel, 3);  // the next-level button moves on, not the commit
  core::Utility::SetLevelData();
  EXPECT_EQ(player->unlockLevel, unlocked + 1);
  EXPECT_EQ(player->completeCount, 2);
  auto saved = Saved();
  EXPECT_EQ(saved->completeCount, 2);
  EXPECT_EQ(saved->unlockLevel, unlocked + 1);
}

TEST_F(LevelProgressTest, TheLastLevelOfAModeHasNoNext) {
  At(core::LEVEL_MODE::PLAZA, 6);
  core::Utility::SetLevelData();
  EXPECT_TRUE(Record(core::LEVEL_MODE::PLAZA, 6));
  EXPECT_FALSE(Record(core::LEVEL_MODE::PLAZA, 7));
}

TEST_F(LevelProgressTest, AWorseWinKeepsTheBestValues) {
  At(core::LEVEL_MODE::ACADEMY, 2);
  run->time = 30;
  run->score = 80;
  run->stars = 3;
  core::Utility::SetLevelData();
  run->time = 50;
  run->score = 60;
  run->stars = 1;
  core::Utility::SetLevelData();
  auto record = Record(core::LEVEL_MODE::ACADEMY, 2);
  EXPECT_EQ(record->bestTime, 30);
  EXPECT_EQ(record->currentTime, 50);
  EXPECT_EQ(record->score, 80);
  EXPECT_EQ(record->currentStar, 3);
}

TEST_F(LevelProgressTest, ABestTimeOfNoneIsReplacedByTheNextWin) {
  At(core::LEVEL_MODE::ACADEMY, 1);
  run->time = 0;
  core::Utility::SetLevelData();
  EXPECT_EQ(Record(core::LEVEL_MODE::ACADEMY, 1)->bestTime, 0);
  run->time = 25;
  core::Utility::SetLevelData();
  EXPECT_EQ(Record(core::LEVEL_MODE::ACADEMY, 1)->bestTime, 25);
}

TEST_F(LevelProgressTest, SkippingMovesOnWithinTheMode) {
  At(core::LEVEL_MODE::PLAZA, 5);
  core::Utility::SkipLevel();
  auto next = Record(core::LEVEL_MODE::PLAZA, 6);
  ASSERT_TRUE(next);
  EXPECT_TRUE(next->unlock);
  EXPECT_EQ(player->currentLevel, 6);
  EXPECT_FALSE(Record(core::LEVEL_MODE::PLAZA, 5)->unlock);  // a skip leaves the skipped level as it was
  EXPECT_FALSE(Record(core::LEVEL_MODE::CITY, 6));
  EXPECT_EQ(player->completeCount, 1);
  core::Utility::SkipLevel();  // the last level: nowhere to go
  EXPECT_EQ(player->currentLevel, 6);
}

TEST_F(LevelProgressTest, NothingIsCommittedWithoutAGameController) {
  At(core::LEVEL_MODE::ACADEMY, 1);
  const size_t records = player->levelData.size();
  platform::DestroyNow(&game->owner());
  core::Utility::SetLevelData();
  core::Utility::SkipLevel();
  EXPECT_EQ(player->levelData.size(), records);
  EXPECT_EQ(player->completeCount, 0);
}

TEST_F(LevelProgressTest, CountersFromAStoredFileSaturate) {
  At(core::LEVEL_MODE::CITY, 1);
  player->completeCount = INT_MAX;
  player->unlockLevel = INT_MAX;
  core::Utility::SetLevelData();
  EXPECT_EQ(player->completeCount, INT_MAX);
  EXPECT_EQ(player->unlockLevel, INT_MAX);
}

TEST_F(LevelProgressTest, ExperienceLevelsUpByTheTable) {
  const core::LevelPlayerData& table = *data->levelPlayer;
  const int row1 = table.listLevelPlayer[1].rewardedGold;
  struct Case {
    int level, exp, gain;
    int endLevel, endExp, gold;
  } cases[] = {
      {1, 40, 60, 2, 0, row1},   // exactly what is missing
      {1, 40, 59, 1, 99, 0},     // one short
      {1, 0, -5, 1, 0, 0},       // a negative gain changes nothing
      {30, 0, 1000, 30, 0, 0},   // the top level takes no experience
      {29, 0, 1000000, 30, 0, table.listLevelPlayer[29].rewardedGold},  // the rest past 30 is dropped
  };
  for (const Case& c : cases) {
    player->currentPlayerLevel = c.level;
    player->currentExp = c.exp;
    player->currentGold = 0;
    core::LevelPlayerController::CalculateLevel(*player, table, c.gain);
    EXPECT_EQ(player->currentPlayerLevel, c.endLevel) << c.level << "+" << c.gain;
    EXPECT_EQ(player->currentExp, c.endExp) << c.level << "+" << c.gain;
    EXPECT_EQ(player->currentGold, c.gold) << c.level << "+" << c.gain;
  }
  player->currentPlayerLevel = 1;
  player->currentExp = 0;
  player->currentGold = INT_MAX - 10;
  core::LevelPlayerController::CalculateLevel(*player, table, 100);
  EXPECT_EQ(player->currentGold, INT_MAX);
  EXPECT_EQ(player->currentPlayerLevel, 2);
}

TEST_F(LevelProgressTest, TheBarCountsUpThroughEachLevel) {
  auto* bar = platform::SceneObject::Create("Bar");
  auto* label = platform::SceneObject::Create("Label", bar)->Attach<platform::ui::Text>();
  auto* fill = platform::SceneObject::Create("Fill", bar, true)->Attach<platform::ui::Image>();
  bar->SetActive(false);
  auto* controller = bar->Attach<core::LevelPlayerController>();
  controller->txtValue = label;
  controller->fill = fill;
  player->currentPlayerLevel = 1;
  player->currentExp = 50;
  bar->SetActive(true);
  EXPECT_EQ(label->text, "LEVEL :1");
  EXPECT_FLOAT_EQ(fill->fillAmount(), 0.5f);
  const int gain = 50 + data->levelPlayer->listLevelPlayer[2].expRequired / 2;  // to level 2 and halfway
  controller->SetLevelPlayer(gain);
  EXPECT_EQ(player->currentPlayerLevel, 2);
  engine().RunFor(1.1f);
  EXPECT_EQ(label->text, "LEVEL :2");
  engine().RunFor(2.5f);
  EXPECT_EQ(label->text, "LEVEL :2");
  EXPECT_NEAR(fill->fillAmount(), 0.5f, 0.02f);
}

}  // namespace
