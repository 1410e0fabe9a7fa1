#include <gtest/gtest.h>

#include "core/flow/GameController.h"
#include "core/flow/TimeScale.h"
#include "platform/app/Application.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/services/StoreSdk.h"
#include "platform/tween/Tweens.h"
#include "screens/popups/SmallPopups.h"
#include "screens/popups/UIPause.h"
#include "level/controller/LevelController.h"
#include "screens/results/UIComplete.h"
#include "screens/rewards/UISpin.h"
#include "screens/settings/UISettings.h"
#include "tests/screens/ScreenScene.h"
#include "tests/screens/popups/PopupTest.h"
#include "vehicle/sim/VT_CarSettings.h"

namespace screens_test {
namespace {

// ---- lucky wheel ----

class WheelTest : public PopupTest {
 protected:
  // Started for every wheel test, since a spin begins with a video.
  WheelTest() { ads.Start(); }
  screens::UISpin& Wheel() { return Screen<screens::UISpin>(&core::UIManager::Spin); }
  platform::SceneObject& W() { return Wheel().owner(); }
  // Replaces both random draws, so r alone decides the sector. The lambdas copy their values
  // because they outlive this call, and they stay in force for later spins until a test sets
  // others.
  void OpenWheel(float r, int jitter = 0) {
    Wheel().drawFloat = [r](float, float) { return r; };
    Wheel().drawInt = [jitter](int, int) { return jitter; };
    OpenGarage();
    Press(Garage().owner(), "RightUI/Spin");
    Run(1);
  }
  // The spin button's video, watched; then the six seconds of the turn.
  void Spin() {
    // A failed ASSERT leaves only this helper, not the test that called it, so the caller's own
    // checks still run.
    ASSERT_TRUE(Press(W(), "BtnSpin"));
    ASSERT_TRUE(ads.Watch());
    Run(6.5f);
  }
};

TEST_F(WheelTest, TheDrawPicksTheSectorByItsWeights) {
  // Each bound belongs to the lower draw: 3 still gives sector 3 and 3.01 gives 5; 70 gives 2 and
  // 70.01 gives 0. As the draw grows the sectors come in the order 1, 3, 5, 7, 6, 4, 2, 0, so the
  // sector number does not follow the size of the draw.
  const std::pair<float, int> cases[] = {{0, 1},  {0.001f, 1}, {0.0011f, 3}, {3, 3},  {3.01f, 5}, {6, 5},
                                         {9, 7},  {25, 6},     {45, 4},      {70, 2}, {70.01f, 0}, {100, 0}};
  for (const auto& [r, sector] : cases) {
    Wheel().drawFloat = [r](float, float) { return r; };
    EXPECT_EQ(Wheel().GetRandom(), sector) << r;
  }
  // The start, middle and end of the curve are fixed points: 0, 0.5 and 1 map to themselves.
  EXPECT_FLOAT_EQ(screens::UISpin::Smootherstep(0), 0);
  EXPECT_FLOAT_EQ(screens::UISpin::Smootherstep(0.5f), 0.5f);
  EXPECT_FLOAT_EQ(screens::UISpin::Smootherstep(1), 1);
}

TEST_F(WheelTest, ASpinIsAVideoRefusedWhileTurningAndPaysAndSavesTheSectorsPrizeWhenItStops) {
  // Starting from nothing lets the later checks use the prize itself, 1000, as the expected
  // balance.
  player->currentGold = 0;
  OpenWheel(50);  // sector 2: 1000 coins
  ASSERT_TRUE(Press(W(), "BtnSpin"));
  EXPECT_EQ(ads.RewardedKinds(), std::vector<std::string>{"SPIN"});
  EXPECT_FALSE(Wheel()._isStarted);  // nothing turns before the video has paid
  ASSERT_TRUE(ads.Watch());
  EXPECT_TRUE(Wheel()._isStarted);
  // Ten full turns, 3600 degrees, plus 90, which is where sector 2 lies when eight sectors share
  // the circle at 45 degrees each.
  EXPECT_FLOAT_EQ(Wheel()._finalAngle, 3690);
  Run(1);
  EXPECT_FALSE(Press(W(), "BtnSpin"));        // refused while turning
  Press(W(), "Top/BtnClose");  // ignored while turning
  Run(0.5f);
  EXPECT_TRUE(Open(&core::UIManager::Spin));
  // With the 1 and 0.5 seconds above this makes 7 seconds since the video ended, past the
  // six-second turn.
  Run(5.5f);
  EXPECT_FALSE(Wheel()._isStarted);
  // The full turns are dropped once the wheel rests: 3690 - 3600 = 90.
  EXPECT_FLOAT_EQ(Wheel()._startAngle, 90);
  EXPECT_EQ(player->currentGold, 1000);
  // The coins are in the profile and in the save before the claim is pressed, so closing the game
  // on the prize panel loses nothing.
  EXPECT_EQ(Saved()->currentGold, 1000);
  EXPECT_EQ(TextAt(W(), "RewardPanel/Card/Description"), "You've received coin");
  EXPECT_EQ(TextAt(W(), "Top/Balance/Coins/Value"), "0");  // the counter follows the claim
  EXPECT_FALSE(Press(W(), "BtnSpin"));  // the prize waits on its panel
  ASSERT_TRUE(Press(W(), "RewardPanel/Card/BtnClaim"));
  Run(5);
  EXPECT_EQ(TextAt(W(), "Top/Balance/Coins/Value"), "1.000");
  EXPECT_TRUE(Press(W(), "BtnSpin"));
}

TEST_F(WheelTest, ItemAndCarPrizesAreSavedAtOnceAndOwnedPrizesFallBackToCoins) {
  // Sector 4 is the tyre: car 1 has every ad tyre, so the prize is car 2's first one.
  for (const auto& tire : Data().tires->listItems) {
    // Car 1 must own every tyre of the ADS kind; one left over would become the prize instead of
    // car 2's.
    if (tire.UnlockType == core::PRICE_TYPE::ADS) player->UnlockTire(1, tire.ID);
  }
  // A draw of 40 falls in sector 4, the same as the 45 in the table of draws.
  OpenWheel(40);
  Spin();
  EXPECT_EQ(TextAt(W(), "RewardPanel/Card/Description"), "You've received car tire");
  EXPECT_TRUE(Saved()->HasTire(2, 4));
  // The tyre is stored for car 2 although the player does not own that car, and winning it must
  // not hand over the car.
  EXPECT_FALSE(Saved()->HasCar(2));
  Press(W(), "RewardPanel/Card/BtnClaim");
  Run(1);
  // The jackpot: car 8; once owned, its sector pays 50000.
  Wheel().drawFloat = [](float, float) { return 0; };
  Spin();
  EXPECT_TRUE(Saved()->HasCar(8));
  Press(W(), "RewardPanel/Card/BtnClaim");
  Run(1);
  // The draw is still 0, so the next spin lands on sector 1 again. Spin returns after the wheel
  // has stopped, when the prize is already paid, so no claim is needed before comparing.
  const int coins = player->currentGold;
  Spin();
  EXPECT_EQ(player->currentGold, coins + 50000);
}

// ---- settings ----

class SettingsTest : public PopupTest {
 protected:
  // Goes through the garage's settings button first, then shows the page by its handle instead of
  // pressing the button that leads to it. The pointer to member lets one helper serve all the
  // pages.
  void OpenPage(platform::Handle<core::PopupBase> core::UIManager::*field) {
    OpenGarage();
    Press(Garage().owner(), "TopUI/Settings");
    Run(1);
    (core::UIManager::Instance.get()->*field)->Show(true);
    Run(1);
  }
};

TEST_F(SettingsTest, OpeningAPageWritesNothingAndEveryChoiceIsSavedAtOnce) {
  OpenGarage();
  // Counting starts after the garage has opened once. Filling a slider or toggle from the profile
  // can raise the same event as a player's touch, so a page that did not tell them apart would
  // save just by opening.
  ResetSaves();
  OpenPage(&core::UIManager::SettingsControl);
  OpenPage(&core::UIManager::SettingsMusicSFX);
  OpenPage(&core::UIManager::SettingsLanguage);
  OpenPage(&core::UIManager::SettingsQuality);
  EXPECT_EQ(saves(), 0);

  auto& control = Screen<screens::UISettingsControl>(&core::UIManager::SettingsControl);
  control.Show(true);
  Run(1);
  ASSERT_TRUE(Press(control.owner(), "Tilt"));
  // One press has to reach three places: the saved profile, the car settings in use, and the
  // labels of both cards, the one chosen and the one left.
  EXPECT_EQ(Saved()->driveType, core::DriveMobile::Tilt);
  EXPECT_TRUE(vehicle::VT_CarSettings::Instance()->useAccelerometer);
  EXPECT_EQ(TextAt(control.owner(), "Tilt/Label"), "Selected");
  EXPECT_EQ(TextAt(control.owner(), "Steering/Label"), "Select");
  control.flipControl->set_isOn(true);
  EXPECT_EQ(Saved()->driveDirect, core::DriveDirect::Right);
  control.useMPH->set_isOn(true);
  EXPECT_TRUE(Saved()->useMPH);
  // The choices above have saved, so the count goes back to 0 before the slider that must not
  // save.
  ResetSaves();
  control.steeringSlider->set_value(3.5f);
  EXPECT_FLOAT_EQ(vehicle::VT_CarSettings::Instance()->gyroSensitivity, 3.5f);
  EXPECT_EQ(saves(), 0);  // the sensitivity is not stored

  auto& music = Screen<screens::UISettingsMusicSFX>(&core::UIManager::SettingsMusicSFX);
  music.sliderMusic->set_value(0.25f);
  music.sliderSFX->set_value(0.5f);
  // Still counted from the reset before the steering slider, which added none: one save for the
  // music and one for the effects.
  EXPECT_EQ(saves(), 2);
  EXPECT_FLOAT_EQ(Saved()->music, 0.25f);
  EXPECT_FLOAT_EQ(Saved()->sound, 0.5f);
}

TEST_F(SettingsTest, LanguageRowsMatchTheStoredNameAndIdsOutsideTheListAreIgnored) {
  auto& language = Screen<screens::UISettingsLanguage>(&core::UIManager::SettingsLanguage);
  OpenPage(&core::UIManager::SettingsLanguage);
  platform::SceneObject& rows = *Find(language.owner(), "Rows");
  auto on = [&](int i) { return rows.GetChild(i)->FindComponent<platform::ui::Toggle>()->isOn(); };
  for (int i = 0; i < rows.childCount(); ++i) EXPECT_FALSE(on(i)) << i;  // a fresh profile: none
  rows.GetChild(1)->FindComponent<platform::ui::Toggle>()->set_isOn(true);
  // The language is stored by name, and row i stands for entry i of the list, so row 1 saves the
  // name of entry 1.
  EXPECT_EQ(Saved()->currentLang, language.language->listLanguage[1].name);
  ResetSaves();
  // One below the list, the first index past its end and one far beyond it. Each must return
  // before it is used as an index.
  for (int id : {-1, static_cast<int>(language.language->listLanguage.size()), 1000}) language.OnSelectLanguage(true, id);
  EXPECT_EQ(saves(), 0);
  // Hiding and showing makes the page read the stored name again, so the lit row comes from the
  // profile and not from the toggle just touched.
  language.Hide(false);
  language.Show(true);
  Run(1);
  EXPECT_TRUE(on(1));
  EXPECT_FALSE(on(0));
}

TEST_F(SettingsTest, AQualityChangeIsSavedAndAppliedAfterTheLoadingPause) {
  // The profile and the application must agree on 2, otherwise choosing high quality would count
  // as a change and save.
  player->quality = 2;
  platform::Application::SetQualityLevel(2);
  auto& quality = Screen<screens::UISettingQuality>(&core::UIManager::SettingsQuality);
  OpenPage(&core::UIManager::SettingsQuality);
  ResetSaves();
  quality.highQuality->set_isOn(true);  // the level in force: nothing
  EXPECT_EQ(saves(), 0);
  quality.lowQuality->set_isOn(true);
  // The choice is saved at once, while the application stays at 2 with the loading panel up; the
  // level drops to 0 only after the pause, within 0.3 seconds.
  EXPECT_EQ(Saved()->quality, 0);
  EXPECT_TRUE(quality.Loading->ownActive());
  EXPECT_EQ(platform::Application::QualityLevel(), 2);
  Run(0.3f);
  EXPECT_EQ(platform::Application::QualityLevel(), 0);
  EXPECT_FALSE(quality.Loading->ownActive());
}

TEST_F(SettingsTest, TheFirstStartInstructorChoiceOpensTheLevelMenuOnceAndLaterChoicesSaveOnlyChanges) {
  // Set before the garage opens, because the garage decides on opening whether to show the
  // instructor page.
  player->firstStart = true;
  OpenGarage();
  Run(1);
  ASSERT_TRUE(Open(&core::UIManager::SettingsInstructor));
  auto& instructor = Screen<screens::UISettingsInstructor>(&core::UIManager::SettingsInstructor);
  ResetSaves();
  ASSERT_TRUE(Press(instructor.owner(), "Cards/Instructor3"));
  EXPECT_FALSE(Press(instructor.owner(), "Cards/Instructor2"));  // hiding: inert
  Run(1);
  // One save holds both the end of the first start and the chosen instructor. The refused press on
  // Instructor2 adds neither a save nor a change.
  EXPECT_EQ(saves(), 1);
  EXPECT_FALSE(Saved()->firstStart);
  EXPECT_EQ(Saved()->currentInstructor, 3);
  EXPECT_TRUE(Open(&core::UIManager::SelectLevel));
  instructor.Show(true);
  Run(1);
  ResetSaves();
  Press(instructor.owner(), "Cards/Instructor3");
  // Choosing the instructor already in force saves nothing, but the card still shows its mark;
  // only the change to 1 below is stored.
  EXPECT_EQ(saves(), 0);
  EXPECT_TRUE(instructor.owner().FindChild("Cards/Instructor3")->GetChild(3)->ownActive());
  Press(instructor.owner(), "Cards/Instructor1");
  EXPECT_EQ(Saved()->currentInstructor, 1);
}

// ---- pause, offers, rate, shop ----

class LevelPopupTest : public PopupTest {};

TEST_F(LevelPopupTest, RestartFollowsTheRunsFlags) {
  struct Case {
    bool loadOpenWorld, mission, taxi, challenge;
    screens::UIPause::Restart route;
  } cases[] = {
      {true, false, false, false, screens::UIPause::Restart::OpenWorld},
      {false, false, true, false, screens::UIPause::Restart::TaxiReplay},
      {false, false, false, true, screens::UIPause::Restart::Challenge},
      {false, false, false, false, screens::UIPause::Restart::NormalLevel},
      {true, true, false, false, screens::UIPause::Restart::Mission},
  };
  // All four flags are set on each pass, so nothing carries over from the case before. In the last
  // case loadOpenWorld and the mission flag are both on and the mission has to win, so its check
  // must come before the open world's.
  for (const Case& c : cases) {
    Game().loadOpenWorld = c.loadOpenWorld;
    Game().openWorldMisson = c.mission;
    Game().taxiChallenge = c.taxi;
    Game().openWorldChallenge = c.challenge;
    EXPECT_EQ(screens::UIPause::RestartRoute(), c.route);
  }
}

TEST_F(LevelPopupTest, PauseRestartWaitsForTheInterstitialAndRunsOnce) {
  player->completeCount = 3;  // past InterStartFromLevel: the interstitial's gate is open
  ads.Start();
  auto& pause = Screen<screens::UIPause>(&core::UIManager::Pause);
  pause.Show(true);
  Run(1);
  ASSERT_TRUE(Press(pause.owner(), "Content/BtnRestart"));
  Press(pause.owner(), "Content/BtnRestart");
  Press(pause.owner(), "Content/BtnHome");
  Run(1);
  // Three presses, two on restart and one on home, lead to a single ad: the first takes the
  // screen's one action and the others do nothing.
  EXPECT_EQ(StartedAds::Calls("show").size(), 1u);
  EXPECT_TRUE(Open(&core::UIManager::Pause));  // while the ad is on screen
  ASSERT_TRUE(StartedAds::Watch());
  EXPECT_EQ(StartedAds::InterstitialPlacements(), std::vector<std::string>{"Pause_replay"});
  EXPECT_EQ(StartedAds::Calls("show").size(), 1u);
}

TEST_F(LevelPopupTest, ClosingAnOfferDuringTheSlowMotionLeavesNormalTime) {
  platform::Time::setTimeScale(1);
  // Slows the game to 0.3 over half a second, on the real clock so the slowdown does not stretch
  // itself. It carries the id of the game's own time tween. The offer is closed 0.2 seconds in, so
  // closing has to stop this tween as well as set the scale to 1; a tween left running would pull
  // it down to 0.3 again.
  platform::Tweens::To<float>([] { return platform::Time::timeScale(); },
                              [](float v) { platform::Time::setTimeScale(v); }, 0.3f, 0.5f)
      .SetId(core::flow::kTimeScaleTween)
      .SetRealClock(true);
  auto& offer = Screen<screens::UIAcceptChallenge>(&core::UIManager::AcceptChallenge);
  offer.Show(true);
  offer.SetData(core::LEVEL_MODE::ACADEMY, nullptr);  // a mode without a level: the reward stays
  EXPECT_EQ(TextAt(offer.owner(), "Panel/Reward"), "+0");
  EXPECT_EQ(TextAt(offer.owner(), "Panel/Title"), "Parking Academy");
  Run(0.2f);
  ASSERT_TRUE(Press(offer.owner(), "Panel/BtnClose"));
  Run(1);
  EXPECT_FLOAT_EQ(platform::Time::timeScale(), 1);
  offer.Show(true);
  offer.SetData(core::LEVEL_MODE::POLICE_CHASE, nullptr);  // outside the table: the look stays
  EXPECT_EQ(TextAt(offer.owner(), "Panel/Title"), "Parking Academy");
}

TEST_F(LevelPopupTest, RatingPaysOnceAndFallsBackToTheStorePageWhenTheReviewFails) {
  // The script has to be in place before the press, as the press starts the review. This one makes
  // the review fail.
  platform::StoreSdk::SetReviewScript({"PLAY_STORE_NOT_FOUND", false});
  auto& rate = Screen<screens::UIRate>(&core::UIManager::Rate);
  player->currentGold = 0;
  rate.Show(true);
  Run(1);
  ASSERT_TRUE(Press(rate.owner(), "Panel/BtnRate"));
  EXPECT_FALSE(Press(rate.owner(), "Panel/BtnRate"));
  Run(1);
  // The reward does not depend on the review: it is paid although the review failed, and the store
  // page opens once for the two presses.
  EXPECT_EQ(Saved()->currentGold, 1000);
  EXPECT_TRUE(Saved()->showRate);
  EXPECT_EQ(platform::StoreSdk::OpenedPages(), std::vector<std::string>{rate.bundle_android});
  // Asked again (a stale prompt), it pays nothing more.
  rate.Show(true);
  Run(1);
  Press(rate.owner(), "Panel/BtnRate");
  EXPECT_EQ(player->currentGold, 1000);
}

TEST_F(LevelPopupTest, OnlyTrialVideosCountTowardsTheCarTrial) {
  // Fixes the date the trial is counted from, so the result does not depend on the day the test
  // runs. The fixture's destructor resets the clock.
  SetNow("2027-03-10T09:00");
  OpenGarage();
  auto& shop = Screen<screens::UIShop>(&core::UIManager::Shop);
  shop.Show(true);
  Run(1);
  // A video watched for free coins must leave the trial's counter at 0.
  shop.OnRewardAds(core::ADTYPE::FREE_COIN);
  EXPECT_EQ(player->currentSubdayAds, 0);
  for (int video = 1; video <= 4; ++video) {
    shop.OnRewardAds(core::ADTYPE::TRIAL_CAR);
    EXPECT_EQ(TextAt(shop.owner(), "Trial/Progress"), std::to_string(video) + "/5 VIDEOS");
  }
  // The fifth video completes the trial: the counter goes from 4 back to 0, the button is switched
  // off and the garage sees the trial as open.
  shop.OnRewardAds(core::ADTYPE::TRIAL_CAR);
  Run(0.1f);
  shop.SetCurrentData();
  EXPECT_EQ(TextAt(shop.owner(), "Trial/Progress"), "0/5 VIDEOS");
  EXPECT_FALSE(shop.btnSubDay->interactable);
  EXPECT_EQ(Saved()->subdayDate.ticks, player->subdayDate.ticks);
  EXPECT_TRUE(Garage().TrialOpen());
}

}  // namespace
}  // namespace screens_test

namespace screens_test {
namespace {

class ArrivalNoticeTest : public PopupTest {};

TEST_F(ArrivalNoticeTest, ANewlyOpenModeIsNoticedInTheGarageAndItsButtonOpensTheMenusTutorial) {
  // Three academy levels with three stars each open the open world. The records must exist before
  // the garage opens, as that is when it looks for a new mode.
  for (int level = 1; level <= 3; ++level) AddRecord(core::LEVEL_MODE::ACADEMY, level, 3);
  OpenGarage();
  ASSERT_TRUE(Open(&core::UIManager::ExamTutorial));
  // Marked and saved when the notice appears, not when its button is pressed, so closing the game
  // here does not bring it back.
  EXPECT_TRUE(Saved()->showedTutorialOpenWorld);
  auto& notice = Screen<screens::UIExamTutorial>(&core::UIManager::ExamTutorial);
  EXPECT_EQ(notice.levelMode, core::LEVEL_MODE::OPENWORLD);
  ASSERT_TRUE(Press(notice.owner(), "Panel/BtnGo"));
  Run(2);
  EXPECT_FALSE(Open(&core::UIManager::ExamTutorial));
  EXPECT_TRUE(Open(&core::UIManager::SelectLevel));
  EXPECT_TRUE(Shown(Menu().owner(), "OpenWorldTut"));
}

}  // namespace
}  // namespace screens_test


namespace screens_test {
namespace {

class RateAfterWinsTest : public ScreenSceneTest {};

TEST_F(RateAfterWinsTest, NextAfterTheFifthWinOpensTheRatePromptWhichPaysOnceAndLeadsHome) {
  // Only the named screens are built, and Rate has to be among them for Next to lead there.
  BuildBase({"Complete", "Fail", "LevelUp", "ModeClear", "Rate"});
  auto* level = platform::SceneObject::Create("Level")->Attach<level::LevelController>();
  level->isStart = true;
  auto* win = dynamic_cast<screens::UIComplete*>(core::UIManager::Instance->Complete.get());
  Player().completeCount = 5;
  Player().showRate = false;
  Player().currentGold = 0;
  win->completeShowRateCount = 3;
  core::UIManager::Instance->CompleteGame();
  // Long enough for the win's animations to end; until then Next does not react.
  Run(6);
  Press("Complete/Panel/Buttons/BtnNext");
  Run(1);
  auto* rate = core::UIManager::Instance->Rate.get();
  ASSERT_TRUE(rate->owner().ownActive());
  // Read after the win has paid, so the 1000 checked below can only come from the rating.
  const int coins = Player().currentGold;
  Press("Rate/Panel/BtnRate");
  // Calling the handler goes round the button's own lock, so the screen itself has to refuse the
  // second press.
  dynamic_cast<screens::UIRate*>(rate)->OnClickRate();  // a second press while it hides
  Run(1);
  EXPECT_EQ(Player().currentGold, coins + 1000);
  EXPECT_TRUE(Player().showRate);
  EXPECT_FALSE(rate->owner().ownActive());
}

}  // namespace
}  // namespace screens_test

namespace screens_test {
namespace {

class ExitTest : public PopupTest {};

TEST_F(ExitTest, QuitAsksTheApplicationToEndAndCancelOnlyCloses) {
  auto& exit = Screen<screens::UIExit>(&core::UIManager::Exit);
  core::UIManager::Instance->ShowExitGame();
  Run(1);
  ASSERT_TRUE(Press(exit.owner(), "Panel/BtnCancel"));
  Run(1);
  EXPECT_FALSE(Open(&core::UIManager::Exit));
  EXPECT_FALSE(platform::Application::QuitRequested());
  core::UIManager::Instance->ShowExitGame();
  Run(1);
  ASSERT_TRUE(Press(exit.owner(), "Panel/BtnOk"));
  EXPECT_TRUE(platform::Application::QuitRequested());
  // The request belongs to the application, not to this test, and would still be set for the next
  // test in the same process.
  platform::Application::ClearQuitRequest();
}

}  // namespace
}  // namespace screens_test

namespace screens_test {
namespace {

class ShopBackTest : public PopupTest {};

TEST_F(ShopBackTest, BackFromTheShopBringsTheGaragesFreeCoinsBackOnlyWhileNotTaken) {
  ASSERT_TRUE(platform::SceneManager::LoadScene("2_GarageScene", platform::LoadSceneMode::Additive));
  for (const bool taken : {false, true}) {
    SCOPED_TRACE(taken);
    OpenGarage();
    Garage().freeCoinRewarded = taken;
    ASSERT_TRUE(Press(Garage().owner(), "RightUI/Shop"));
    Run(1);
    ASSERT_TRUE(Open(&core::UIManager::Shop));
    // The button is hidden while the shop is open in both passes; the flag matters only on the way
    // back, where it returns for false and stays hidden for true.
    EXPECT_FALSE(Garage().btnFreeCoin->owner().ownActive());
    ASSERT_TRUE(Press(Screen<screens::UIShop>(&core::UIManager::Shop).owner(), "BtnBack"));
    Run(1);
    EXPECT_FALSE(Open(&core::UIManager::Shop));
    EXPECT_EQ(Garage().btnFreeCoin->owner().ownActive(), !taken);
  }
}

}  // namespace
}  // namespace screens_test
