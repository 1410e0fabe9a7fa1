/*
 * Reports wins and losses through the screen manager as the game does, and checks what the result
 * screens pay, save, show and lead to. A win pays and saves first, then animates, and only then
 * lets its buttons react. Tests often call handlers such as OnNext directly and twice, so the
 * screen's own rule of acting once is tested and not just the button's lock. A win reported while
 * the win screen is still open counts as the same win, so tests that loop over cases switch the
 * screen off before the next one.
 */
#include <gtest/gtest.h>

#include "core/data/DataManager.h"
#include "core/flow/Roles.h"
#include "core/profile/SaveFile.h"
#include "level/controller/LevelController.h"
#include "level/missions/LevelTaxi.h"
#include "platform/app/Application.h"
#include "platform/core/Scene.h"
#include "screens/results/UIClaim.h"
#include "screens/results/UIComplete.h"
#include "screens/results/UIFail.h"
#include "tests/screens/ScreenServices.h"
#include "tests/screens/ScreenScene.h"

namespace {

using platform::SceneObject;

class ResultScreensTest : public screens_test::ScreenSceneTest {
 protected:
  // Builds four result screens and no rate prompt or garage notice, which the tests of where Next
  // leads rely on. The ASSERTs matter because a fatal failure in SetUp keeps the test body from
  // running with a null screen.
  void SetUp() override {
    analytics = SceneObject::Create("Analytics")->Attach<screens_test::SentAnalytics>();
    analytics->owner().Attach<services::PulseManager>();  // the game flow's button events
    BuildBase({"Complete", "Fail", "LevelUp", "ModeClear"});
    win = dynamic_cast<screens::UIComplete*>(core::UIManager::Instance->Complete.get());
    fail = dynamic_cast<screens::UIFail*>(core::UIManager::Instance->Fail.get());
    ASSERT_NE(win, nullptr);
    ASSERT_NE(fail, nullptr);
    level = SceneObject::Create("Level")->Attach<level::LevelController>();
    level->isStart = true;
  }
  // Reads the save anew on each call, so it shows what a restarted game would find, not what is in
  // memory.
  std::shared_ptr<core::PlayerModel> Saved() const {
    return core::FileDataHelper::Load(platform::Application::Identifier());
  }
  // Counts log lines, so it depends on the save code writing "Save Done" for each save. Tests
  // compare it with an earlier count, not with 0.
  int Saves() { return log().Count("Save Done"); }
  // Opens the win screen as the game does and runs until its show has started.
  void OpenWin() {
    // Waits for the pay-out for at most one second. If it does not come, the helper still returns
    // and the caller's checks fail.
    core::UIManager::Instance->CompleteGame();
    RunUntil([&] { return win->paid(); }, 1);
  }
  void OpenFail() {
    core::UIManager::Instance->FailGame();
    Run(0.5f);
  }
  // Adds a record and never replaces one, and the first record for a car counts: Damage(20)
  // followed by Damage(21) leaves it at 20. Clearing listDuration takes the wear away.
  void Damage(float durability) {
    auto record = std::make_shared<core::DurabilityModel>();
    record->ID = Player().currentCar;
    record->carDuration = durability;
    Player().listDuration.push_back(record);
  }
  void AddStarred(int levelId) {
    auto record = std::make_shared<core::PlayerLevel>(levelId);
    record->currentStar = 3;
    record->Mode = core::LEVEL_MODE::ACADEMY;
    record->unlock = true;
    Player().levelData.push_back(record);
  }
  // True only when the object and all its parents are active. A path that does not exist also
  // gives false, so a mistyped path would satisfy an EXPECT_FALSE.
  bool Shown(const std::string& path) const {
    SceneObject* o = At(path);
    return o != nullptr && o->effectiveActive();
  }
  screens::UIComplete* win = nullptr;
  screens::UIFail* fail = nullptr;
  level::LevelController* level = nullptr;
  screens_test::SentAnalytics* analytics = nullptr;
  // The level controller keeps only a pointer to the job, so it lives in the fixture and outlasts
  // the test body.
  level::LevelTaxi job;  // a taxi job accepted at a city marker
};

// ---- win screen: the pay-out ----

TEST_F(ResultScreensTest, TheWinPaysByStarsAndSavesBeforeAnythingAnimates) {
  // No stars pay the same as one star, 580 coins and 10 experience.
  struct Case {
    int stars;
    int coins;
    int exp;
  } cases[] = {{3, 1000, 20}, {2, 820, 15}, {1, 580, 10}, {0, 580, 10}};
  for (const auto& c : cases) {
    win->owner().SetActive(false);
    level->currentStars = c.stars;
    // Set back on each pass so that c.exp is the whole expected value and the experience of
    // earlier wins cannot add up.
    Player().currentExp = 0;
    const int gold = Player().currentGold;
    const int completed = Player().completeCount;
    const int saves = Saves();
    OpenWin();
    EXPECT_EQ(Player().currentGold, gold + c.coins) << c.stars;
    EXPECT_EQ(Player().currentExp, c.exp) << c.stars;
    auto saved = Saved();
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->currentGold, gold + c.coins) << "saved before the count-up";
    EXPECT_EQ(saved->currentExp, c.exp);
    EXPECT_EQ(saved->completeCount, completed + 1);
    // At least, not equal: the record keeps the best result. The first case stores 3 stars, and
    // the later wins with 2, 1 and 0 leave them there.
    EXPECT_GE(saved->GetLevel(1, core::LEVEL_MODE::ACADEMY)->currentStar, c.stars);
    EXPECT_TRUE(saved->GetLevel(2, core::LEVEL_MODE::ACADEMY)->unlock);
    // One save holds the coins, the experience and the level record: a kill after it keeps all,
    // before it none (two saves once let a kill keep the coins and lose the stars and the unlock).
    EXPECT_EQ(Saves(), saves + 1);
    EXPECT_TRUE(analytics->Sent("Screen_win_show 1 1 1"));
  }
}

TEST_F(ResultScreensTest, ALevelUpOnTheWinPaysItsCoinsWithTheWin) {
  // The win adds 20 experience, so 95 becomes 115 and passes the 100 that level 1 needs. The win
  // pays 1000 and the new level 200 on top.
  Player().currentExp = 95;  // level 1 needs 100
  const int gold = Player().currentGold;
  OpenWin();
  EXPECT_EQ(Player().currentPlayerLevel, 2);
  EXPECT_EQ(Player().currentGold, gold + 1000 + 200);
  EXPECT_EQ(Saved()->currentPlayerLevel, 2);
  // At level 30 no experience is added.
  win->owner().SetActive(false);
  Player().currentPlayerLevel = 30;
  Player().currentExp = 0;
  OpenWin();
  EXPECT_EQ(Player().currentExp, 0);
}

TEST_F(ResultScreensTest, ChallengesPayTheirOwnReward) {
  core::GameController& game = *core::GameController::Instance;
  game.taxiChallenge = true;
  job.BaseGold = 777;
  job.BaseTime = 60;
  // The reward comes from this job, so it must be attached before the win is reported; the pay-out
  // is its BaseGold and not the amount for the stars.
  level->levelTaxiData = &job;
  int gold = Player().currentGold;
  OpenWin();
  EXPECT_EQ(Player().currentGold, gold + 777);
  EXPECT_EQ(Player().currentLevelTaxi, 1);
  EXPECT_EQ(Saved()->currentLevelTaxi, 1);
  EXPECT_TRUE(Shown("Complete/Panel/Buttons/BtnContinue"));
  EXPECT_FALSE(Shown("Complete/Panel/Buttons/BtnNext"));
  win->owner().SetActive(false);
  // Only one kind of challenge may be on at a time, so the taxi flag goes off before the open
  // world one goes on. That kind pays the current level's baseGold.
  game.taxiChallenge = false;
  game.openWorldChallenge = true;
  core::DataManager::Instance->CurrentLevel()->baseGold = 1500;
  gold = Player().currentGold;
  OpenWin();
  EXPECT_EQ(Player().currentGold, gold + 1500);
}

TEST_F(ResultScreensTest, TheSameWinReportedTwicePaysOnce) {
  const int gold = Player().currentGold;
  OpenWin();
  // The screen is still open here, and that is what marks the second report as a repeat. Neither
  // the coins nor the count of wins may move.
  core::UIManager::Instance->CompleteGame();
  Run(1);
  EXPECT_EQ(Player().currentGold, gold + 1000);
  EXPECT_EQ(Player().completeCount, 1);
}

TEST_F(ResultScreensTest, TheAdMultiplierFollowsTheRemoteEveryNthWin) {
  // With 5, every fifth win offers X5 and the others X3; 0 completed wins stay at X3 although 0 is
  // a multiple of 5. With -1 each win after the start gives X5. With 0 the answer is X3 even at 10
  // wins, and the remainder must not be taken, as that would divide by zero.
  struct Case {
    int completed, every, multiplier;
  } cases[] = {{0, 5, 3}, {1, 5, 3}, {5, 5, 5}, {10, 5, 5}, {4, 5, 3}, {0, -1, 3}, {1, -1, 5},
               {7, -1, 5}, {5, 0, 3}, {10, 0, 3}};
  for (const auto& c : cases) {
    win->owner().SetActive(false);
    win->owner().SetActive(true);
    Player().completeCount = c.completed;
    Player().remoteConfig->LevelAdsBonus = c.every;
    // Called directly, so only the multiplier is worked out and no win is reported between the
    // cases.
    win->SetLevelData();
    EXPECT_EQ(win->multiplyAds, c.multiplier) << c.completed << " every " << c.every;
    EXPECT_EQ(win->txtRewardTitle->text, "X" + std::to_string(c.multiplier));
  }
}

TEST_F(ResultScreensTest, TheRewardedMultiplierPaysOnce) {
  OpenWin();
  const int gold = Player().currentGold;
  win->OnClickAds();
  // The win has already paid 1000 of the tripled 3000, so the ad adds the other 2000, while the
  // line on screen counts up to the full "+3.000".
  EXPECT_EQ(Player().currentGold, gold + 2000);
  EXPECT_EQ(Saved()->currentGold, gold + 2000);
  EXPECT_TRUE(analytics->Sent("earn_virtual_currency 2000 X3 coins"));
  Run(2);
  EXPECT_EQ(TextAt("Complete/Panel/StarPanel/Reward/Value"), "+3.000");
  win->OnClickAds();  // a second pay-out report
  EXPECT_EQ(Player().currentGold, gold + 2000);
}

TEST_F(ResultScreensTest, ButtonsWaitForTheAnimationsAndActOnce) {
  OpenWin();
  EXPECT_FALSE(win->btnNext->IsInteractable());
  ASSERT_TRUE(RunUntil([&] { return win->btnNext->IsInteractable(); }, 6));
  EXPECT_TRUE(Shown("Complete/Panel/Line"));
  // Cleared so that finding it true at the end proves that the next level was started.
  core::GameController::Instance->isRunning = false;
  Press("Complete/Panel/Buttons/BtnNext");
  // The press above has taken the screen's one action. A second run of Next would move on to level
  // 3, and Replay would send its own event.
  win->OnNext();
  win->OnReplay();
  Run(1);
  EXPECT_EQ(Player().currentLevel, 2);
  EXPECT_EQ(Saved()->currentLevel, 2);
  EXPECT_TRUE(core::GameController::Instance->isRunning);  // the next level is starting
  EXPECT_EQ(analytics->Count("Screen_win_next 1 0 1"), 1);
  EXPECT_FALSE(analytics->Sent("ClickButton Win_Replay 2"));
}

TEST_F(ResultScreensTest, AWornCarOnlyOpensTheWarningButHomeStillWorks) {
  Damage(20);
  OpenWin();
  win->OnNext();
  EXPECT_TRUE(Shown("Complete/LowDurability"));
  EXPECT_EQ(Player().currentLevel, 1);
  Damage(21);  // the first record counts
  // The warning does not use up the screen's one action: Next was refused for the worn car, yet
  // Home still closes the screen and sends its event.
  win->OnBack();
  Run(1);
  EXPECT_FALSE(win->owner().ownActive());
  EXPECT_TRUE(analytics->Sent("ClickButton Complete_Back 1"));
}

TEST_F(ResultScreensTest, TheRatePromptNotDueGoesOnToTheNextLevel) {
  Player().completeCount = 6;
  Player().showRate = false;
  win->completeShowRateCount = 0;
  OpenWin();
  win->OnNext();
  Run(1);
  EXPECT_EQ(Player().currentLevel, 2);
}

// Built screens that the win screen's Next may lead to: the rate prompt and the garage's notice
// of a newly opened mode.
class BuiltPopup : public core::PopupBase {
 public:
  ENGINE_TYPE(BuiltPopup)
};

// Next after the third win (the open world opens) and after the fifth (the rate prompt is due)
// goes to the garage's notice or the prompt only when that screen is there; otherwise the next
// level follows, never a hidden win screen over nothing or an unexplained garage.
TEST_F(ResultScreensTest, NextLeadsOnlyToScreensThatAreThere) {
  struct Case {
    const char* what;
    int wins;  // before this one
    bool built;
    int levelAfter;  // 4: the next level started; 3: it did not
    bool rate;
  } cases[] = {
      {"open world opens, no notice screen", 2, false, 4, false},
      {"open world opens, with its notice", 2, true, 3, false},
      {"rate due, no rate prompt", 5, false, 4, false},
      {"rate due, with the prompt", 5, true, 3, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    win->owner().SetActive(false);
    win->completeShowRateCount = 3;
    Player().firstStart = false;
    Player().showRate = false;
    // The count before this win: 2 makes it the third, which together with the two starred levels
    // below opens the open world; 5 makes the rate prompt due.
    Player().completeCount = c.wins;
    // Already shown in the rate cases, so the open world notice cannot come up in place of the
    // prompt. The other two notices are marked as shown in all cases.
    Player().showedTutorialOpenWorld = c.wins >= 5;
    Player().showedTutorialPlaza = Player().showedTutorialExam = true;
    Player().levelData.clear();
    for (int i = 1; i <= 2; ++i) AddStarred(i);
    Player().currentMode = static_cast<int>(core::LEVEL_MODE::ACADEMY);
    Player().currentLevel = 3;
    SceneObject* built = nullptr;
    if (c.built) {
      built = SceneObject::Create("Built");
      auto* popup = built->Attach<BuiltPopup>();
      // Starts switched off, so finding it active later means that something opened it. One popup
      // serves as both the rate prompt and the notice.
      built->SetActive(false);
      core::UIManager::Instance->Rate = platform::Handle<core::PopupBase>(popup);
      core::UIManager::Instance->ExamTutorial = platform::Handle<core::PopupBase>(popup);
    }
    OpenWin();
    RunUntil([&] { return win->btnNext && win->btnNext->IsInteractable(); }, 20);
    win->OnNext();
    Run(2);
    EXPECT_EQ(Player().currentLevel, c.levelAfter);
    if (built != nullptr) {
      // In the notice case the popup stays off: the win screen leaves for the garage, and showing
      // the notice is the garage's task. Only the rate prompt is opened from here.
      EXPECT_EQ(built->ownActive(), c.rate);
      // The next case may expect no such screen, so the popup has to be gone and both handles
      // empty before it starts.
      platform::Destroy(built);
      Run(0.1f);
    }
  }
}

// A mode's last level pays its one-time bonus with the flag, in one save, before the garage.
TEST_F(ResultScreensTest, ModeClearBonuses) {
  // The plaza bonus depends on the button: 1000 through Next, 10000 through Home. For the academy,
  // Next pays only with enough starred levels, nothing at 39 and 10000 at 40, while Home pays
  // without any.
  struct Case {
    core::LEVEL_MODE mode;
    int starred;  // academy levels with a star
    bool home;
    int bonus;
  } cases[] = {{core::LEVEL_MODE::PLAZA, 0, false, 1000},  {core::LEVEL_MODE::PLAZA, 0, true, 10000},
               {core::LEVEL_MODE::ACADEMY, 39, false, 0},  {core::LEVEL_MODE::ACADEMY, 40, false, 10000},
               {core::LEVEL_MODE::ACADEMY, 0, true, 10000}};
  Player().showRate = true;  // no rate prompt on the way
  Player().showedTutorialOpenWorld = Player().showedTutorialPlaza = Player().showedTutorialExam = true;
  for (const auto& c : cases) {
    win->owner().SetActive(false);
    Player().firstClearAcademy = false;
    Player().firstClearPlaza = false;
    Player().levelData.clear();
    for (int i = 1; i <= c.starred; ++i) {
      auto record = std::make_shared<core::PlayerLevel>(i);
      record->currentStar = 1;
      record->Mode = core::LEVEL_MODE::ACADEMY;
      Player().levelData.push_back(record);
    }
    Player().currentMode = static_cast<int>(c.mode);
    // The level number equal to the size of the mode's list is its last level, the one that can
    // clear the mode.
    Player().currentLevel = static_cast<int>(core::DataManager::Instance->GetLevelByMode(c.mode).size());
    OpenWin();
    // Read after the win has paid, so the difference is the bonus alone.
    const int gold = Player().currentGold;
    c.home ? win->OnBack() : win->OnNext();
    Run(0.5f);
    const int expected = gold + c.bonus;
    EXPECT_EQ(Player().currentGold, expected) << static_cast<int>(c.mode) << " home " << c.home;
    EXPECT_EQ(Saved()->currentGold, expected);
    // Again: nothing more.
    win->owner().SetActive(false);
    OpenWin();
    const int again = Player().currentGold;
    c.home ? win->OnBack() : win->OnNext();
    Run(0.5f);
    // The case with no bonus is left out, as its one-time bonus was never paid and there is
    // nothing to repeat.
    if (c.bonus > 0) {
      EXPECT_EQ(Player().currentGold, again) << "a second clear";
    }
  }
}

TEST_F(ResultScreensTest, ContinueReturnsToTheCityByTheKindOfChallenge) {
  core::GameController& game = *core::GameController::Instance;
  struct Case {
    bool taxi, mission;
  } cases[] = {{true, false}, {false, true}};
  for (const auto& c : cases) {
    win->owner().SetActive(false);
    // Switched off first, so that finding it on afterwards proves that Continue brought the city
    // back. The second call to OnContinue must change nothing.
    game.loadOpenWorld = false;
    game.taxiChallenge = c.taxi;
    game.openWorldMisson = c.mission;
    OpenWin();
    win->OnContinue();
    win->OnContinue();
    Run(0.5f);
    // Back in free roam: the city runs again and no job or mission is left.
    EXPECT_TRUE(game.loadOpenWorld) << c.taxi;
    EXPECT_FALSE(game.taxiChallenge || game.openWorldMisson || game.openWorldChallenge) << c.taxi;
    EXPECT_TRUE(level->canCounterTime && level->canCounterMeter) << c.taxi;
  }
}

// ---- fail screen ----

TEST_F(ResultScreensTest, TheFailScreenPaysNothingAndSavesWhatItChanges) {
  Player().currentMode = static_cast<int>(core::LEVEL_MODE::PLAZA);
  auto record = std::make_shared<core::PlayerLevel>(1);
  record->Mode = core::LEVEL_MODE::PLAZA;
  // The loss is written into this record: its firstTime has to be false in the save.
  Player().levelData.push_back(record);  // won before, so it is stored
  const int gold = Player().currentGold;
  level->failType = core::FAIL_TYPE::CRASH;
  OpenFail();
  EXPECT_EQ(Player().currentGold, gold);
  EXPECT_FALSE(Saved()->GetLevel(1, core::LEVEL_MODE::PLAZA)->firstTime);
  EXPECT_TRUE(Shown("Fail/Panel/Crash"));
  EXPECT_FALSE(Shown("Fail/Panel/TimeUp"));
  EXPECT_TRUE(analytics->Sent("Screen_failed 3 1 1"));
  EXPECT_TRUE(fail->btnReplay->IsInteractable());
  EXPECT_TRUE(fail->btnSkip->IsInteractable());
}

TEST_F(ResultScreensTest, FailCausesAndButtons) {
  struct Case {
    core::FAIL_TYPE type;
    bool useScore;
    bool lastLevel;
    bool crash, timeUp, skipShown, skipActive;
  } cases[] = {
      {core::FAIL_TYPE::TIME_UP, false, false, false, true, true, true},
      {core::FAIL_TYPE::SIGN, false, false, false, true, true, true},  // keeps the pictures of before
      {core::FAIL_TYPE::CRASH, true, false, true, false, false, false},  // score levels have no skip
      {core::FAIL_TYPE::CRASH, false, true, true, false, true, false},
  };
  // The order of the cases matters: SIGN has no picture of its own and keeps the one TIME_UP left,
  // so moving it would change what it shows. On the last level Skip is visible but does not react,
  // as no level follows.
  for (const auto& c : cases) {
    fail->owner().SetActive(false);
    level->failType = c.type;
    level->useScore = c.useScore;
    Player().currentLevel = c.lastLevel ? 10 : 1;
    OpenFail();
    const int type = static_cast<int>(c.type);
    EXPECT_EQ(Shown("Fail/Panel/Crash"), c.crash) << type;
    EXPECT_EQ(Shown("Fail/Panel/TimeUp"), c.timeUp) << type;
    EXPECT_EQ(Shown("Fail/Panel/Buttons/BtnSkip"), c.skipShown) << type;
    // A hidden Skip button is not asked whether it reacts.
    if (c.skipShown) {
      EXPECT_EQ(fail->btnSkip->IsInteractable(), c.skipActive) << type;
    }
    EXPECT_EQ(Shown("Fail/Panel/ScorePanel"), c.useScore);
  }
}

TEST_F(ResultScreensTest, ReplayGoesWhereTheRunCameFrom) {
  core::GameController& game = *core::GameController::Instance;
  OpenFail();
  game.taxiChallenge = true;
  fail->OnReplay();
  fail->OnReplay();
  Run(0.5f);
  EXPECT_EQ(log().Count("No taxi job to play again"), 1);  // the replay reached the level (without a job)
  EXPECT_TRUE(analytics->Sent("Level_all_restart 1 1 1"));
  game.taxiChallenge = false;
  fail->owner().SetActive(false);
  OpenFail();
  // Cleared so that the flag tells whether a level was started: it stays false while the worn car
  // holds the replay back and turns true once the wear is gone. The refused replay has not used up
  // the screen's action.
  game.isRunning = false;
  Damage(10);
  fail->OnReplay();
  EXPECT_TRUE(Shown("Fail/LowDurability"));
  EXPECT_FALSE(game.isRunning);
  Player().listDuration.clear();
  fail->OnReplay();
  Run(0.5f);
  EXPECT_TRUE(game.isRunning);
}

TEST_F(ResultScreensTest, SkipPaysAndMovesOnOncePerFailScreen) {
  OpenFail();
  const int gold = Player().currentGold;
  const int saves = Saves();
  // The wear is added after the fail screen opens, so it can only hold back the level that Skip
  // would start.
  Damage(15);
  fail->OnSkipLevel();
  EXPECT_EQ(Player().currentLevel, 2);
  EXPECT_EQ(Player().currentGold, gold + 1000);
  // The coins and the new level go into one save, so the game cannot be closed between the two and
  // keep only one.
  EXPECT_EQ(Saves(), saves + 1);
  EXPECT_EQ(Saved()->currentGold, gold + 1000);
  EXPECT_TRUE(Shown("Fail/LowDurability"));  // the changes stay; the next level waits for a repair
  fail->OnSkipLevel();  // a second rewarded ad on the same screen
  EXPECT_EQ(Player().currentLevel, 2);
  EXPECT_EQ(Player().currentGold, gold + 1000);
  EXPECT_FALSE(fail->btnSkip->IsInteractable());
}

TEST_F(ResultScreensTest, FailHomeAndContinueActOnce) {
  core::GameController& game = *core::GameController::Instance;
  game.taxiChallenge = true;
  OpenFail();
  EXPECT_TRUE(Shown("Fail/Panel/Buttons/BtnContinue"));
  EXPECT_FALSE(Shown("Fail/Panel/Buttons/BtnReplay"));
  EXPECT_FALSE(Shown("Fail/Panel/Buttons/BtnSkip"));
  fail->OnContinue();
  fail->OnContinue();
  fail->OnHome();  // the gate is taken: nothing
  Run(0.5f);
  EXPECT_TRUE(game.loadOpenWorld);  // back to free roam
  EXPECT_FALSE(game.taxiChallenge);
  EXPECT_FALSE(analytics->Sent("ClickButton Fail_Home 1"));
  game.taxiChallenge = false;
  OpenFail();
  // Set to true so that the false below can only come from going home.
  game.isRunning = true;
  fail->OnHome();
  fail->OnHome();
  EXPECT_EQ(analytics->Count("ClickButton Fail_Home 1"), 1);
  EXPECT_FALSE(game.isRunning);  // on the way to the garage
}

// ---- claims ----

TEST_F(ResultScreensTest, TheLevelUpLineCountsFromTheLastAmount) {
  auto* claim = dynamic_cast<screens::UIClaim*>(core::UIManager::Instance->LevelUp.get());
  ASSERT_NE(claim, nullptr);
  claim->Show(false);
  claim->SetData(core::CLAIM_TYPE::LEVEL_UP, 1500);
  EXPECT_EQ(TextAt("LevelUp/Panel/Title"), "Congratulations");
  EXPECT_EQ(TextAt("LevelUp/Panel/Description"), "LEVEL: 01");
  Run(3.1f);
  EXPECT_EQ(TextAt("LevelUp/Panel/GoldLine/Value"), "+1.500");
  // The line counts down from 1500 and not up from 0. After 2.7 seconds it is still above 800; a
  // count from 0 would be below it. Half a second later it rests on 800.
  claim->SetData(core::CLAIM_TYPE::LEVEL_UP, 800);
  Run(2.7f);
  EXPECT_LE(claim->Value(), 1500);
  EXPECT_GT(claim->Value(), 800);
  Run(0.5f);
  EXPECT_EQ(claim->Value(), 800);
  const int gold = Player().currentGold;
  // The ad pays the row below the current level: at 3 it is the row of level 2, worth 300.
  Player().currentPlayerLevel = 3;
  claim->OnClickAds();
  claim->OnClickAds();
  EXPECT_EQ(Player().currentGold, gold + 300);  // the row of the level just left, once
  Player().currentPlayerLevel = 0;
  // Showing the popup again frees its one action, so the next click is refused for want of a row
  // and not because the ad was already used.
  claim->Show(false);
  claim->SetData(core::CLAIM_TYPE::LEVEL_UP, 0);
  claim->OnClickAds();  // no such row: nothing
  EXPECT_EQ(Player().currentGold, gold + 300);
}

TEST_F(ResultScreensTest, TheModeClearedPopupShowsTheBonusAndItsAdPaysItOnce) {
  auto* clear = dynamic_cast<screens::UIClear*>(core::UIManager::Instance->ModeClear.get());
  ASSERT_NE(clear, nullptr);
  clear->Show(false);
  const int gold = Player().currentGold;
  // Only fills in the texts. Paying here as well would give the bonus twice, as the win screen
  // pays it before this popup opens.
  clear->SetUpData("You have completed plaza mode", "star_full", 1000);
  EXPECT_EQ(Player().currentGold, gold);  // paid by the win screen already
  EXPECT_EQ(TextAt("ModeClear/Panel/Coins/Value"), "+ 1000");
  clear->OnClaimAds();
  clear->OnClaimAds();
  EXPECT_EQ(Player().currentGold, gold + 1000);
  // The ad's coins are saved too, and two reports of the same ad pay 1000 once.
  EXPECT_EQ(Saved()->currentGold, gold + 1000);
}

}  // namespace
