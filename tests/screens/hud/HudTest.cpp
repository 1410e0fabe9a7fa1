#include <gtest/gtest.h>

#include <functional>

#include "core/profile/SaveFile.h"
#include "level/controller/LevelController.h"
#include "platform/app/Application.h"
#include "platform/core/Time.h"
#include "platform/tween/Tweens.h"
#include "screens/hud/ArrowMarker.h"
#include "screens/hud/UIIngame.h"
#include "tests/screens/ScreenServices.h"
#include "tests/screens/ScreenScene.h"

namespace {

using platform::SceneObject;

class HudTest : public screens_test::ScreenSceneTest {
 protected:
  void SetUp() override {
    analytics = SceneObject::Create("Analytics")->Attach<screens_test::SentAnalytics>();
    analytics->owner().Attach<services::PulseManager>();  // the game flow's button events
    BuildBase({"Ingame"});
    hud = dynamic_cast<screens::UIIngame*>(core::UIManager::Instance->Ingame.get());
    ASSERT_NE(hud, nullptr);
  }
  // A level controller with nothing placed, playing.
  level::LevelController& AddLevel() {
    level = SceneObject::Create("Level")->Attach<level::LevelController>();
    level->isStart = true;
    return *level;
  }
  void ShowHud() {
    hud->Show(false);
    Run(0.05f);
  }
  bool Shown(const std::string& path) const {
    SceneObject* o = At(path);
    return o != nullptr && o->effectiveActive();
  }
  int SavedGold() const {
    auto saved = core::FileDataHelper::Load(platform::Application::Identifier());
    return saved ? saved->currentGold : -1;
  }
  screens::UIIngame* hud = nullptr;
  level::LevelController* level = nullptr;
  screens_test::SentAnalytics* analytics = nullptr;
};

// ---- counters by mode ----

TEST_F(HudTest, OrdinaryLevelsShowStarsOrScoreAndTheBadge) {
  ShowHud();
  for (bool useScore : {false, true}) {
    hud->ActiveCounter(useScore);
    EXPECT_EQ(Shown("Ingame/TopGroup/TopLeft/Stars"), !useScore);
    EXPECT_EQ(Shown("Ingame/TopGroup/TopLeft/Score"), useScore);
    EXPECT_TRUE(Shown("Ingame/TopGroup/TopLeft/Durability"));
    EXPECT_FALSE(Shown("Ingame/TopGroup/TopLeft/PoliceCounter"));
    EXPECT_FALSE(Shown("Ingame/TopGroup/TopLeft/OpenWorld"));
    EXPECT_FALSE(Shown("Ingame/TopGroup/TopLeft/Taxi"));
  }
}

TEST_F(HudTest, PoliceChasesShowTheirCountersByKind) {
  ShowHud();
  struct Case {
    level::MISSON_POLICE_TYPE type;
    int targets;
    bool targetCounter, timer, distance, health, badge;
  } cases[] = {
      {level::MISSON_POLICE_TYPE::TIME_CHASING, 1, false, true, false, false, true},
      {level::MISSON_POLICE_TYPE::TIME_CHASING, 2, true, true, false, false, true},
      {level::MISSON_POLICE_TYPE::PROTECT_TARGET, 1, false, false, false, true, false},
      {level::MISSON_POLICE_TYPE::DISTANCE, 1, false, false, true, false, true},
  };
  const std::string police = "Ingame/TopGroup/TopLeft/PoliceCounter/";
  for (const auto& c : cases) {
    hud->StartLevelPolice(c.type, c.targets);
    const int kind = static_cast<int>(c.type);
    EXPECT_TRUE(Shown("Ingame/TopGroup/TopLeft/PoliceCounter")) << kind;
    EXPECT_FALSE(Shown("Ingame/TopGroup/TopLeft/Stars")) << kind;
    EXPECT_FALSE(Shown("Ingame/TopGroup/TopLeft/Score")) << kind;
    EXPECT_EQ(Shown(police + "Targets"), c.targetCounter) << kind;
    EXPECT_EQ(Shown(police + "Timer"), c.timer) << kind;
    EXPECT_EQ(Shown(police + "Distance"), c.distance) << kind;
    EXPECT_EQ(Shown(police + "Health"), c.health) << kind;
    EXPECT_EQ(Shown("Ingame/TopGroup/TopLeft/Durability"), c.badge) << kind;
    EXPECT_EQ(hud->notiRect->rectTransform()->anchoredPosition().y, -72);
  }
  AddLevel();
  hud->StartLevel();
  EXPECT_EQ(hud->notiRect->rectTransform()->anchoredPosition().y, 0);
  EXPECT_FALSE(Shown("Ingame/TopGroup/TopLeft/PoliceCounter"));
}

TEST_F(HudTest, CounterTexts) {
  ShowHud();
  hud->UpdateScore(69);
  EXPECT_EQ(hud->txtCurrentScore->text, "69");
  EXPECT_EQ(hud->txtCurrentScore->color, platform::Color(1, 0, 0, 1));
  hud->UpdateScore(70);
  EXPECT_EQ(hud->txtCurrentScore->color, platform::Color(0, 1, 0, 1));
  struct TimeCase {
    float seconds;
    const char* shown;
  } times[] = {{3725, "02:05"}, {59, "00:59"}, {0, "00:00"}, {61.9f, "01:01"}, {-3, "00:00"}};
  for (const auto& t : times) {
    hud->UpdateTime(t.seconds);
    EXPECT_EQ(hud->txtCurrentTImeLeft->text, t.shown) << t.seconds;
  }
  Player().currentMode = static_cast<int>(core::LEVEL_MODE::POLICE_CHASE);
  hud->UpdateTime(90);
  EXPECT_EQ(hud->txtCurrentTimeLeftPolice->text, "01:30");
  EXPECT_EQ(hud->txtCurrentTImeLeft->text, "00:00");
  hud->UpdatePoliceCrash(0);
  EXPECT_EQ(hud->policeDurationTxt->text, "100");
  hud->UpdatePoliceCrash(5);
  EXPECT_EQ(hud->policeDurationTxt->text, "0");
  hud->UpdateTargetCounter(1, 3);
  EXPECT_EQ(hud->txtCurrTargetCounter->text, "1/3");
}

TEST_F(HudTest, DurabilityBands) {
  ShowHud();
  screens::CarDuration& badge = *hud->carDuration;
  badge.sprite20 = "d20";
  badge.sprite40 = "d40";
  badge.sprite60 = "d60";
  badge.sprite100 = "d100";
  struct Case {
    int duration;
    const char* sprite;
  } cases[] = {{0, "d20"}, {20, "d20"}, {21, "d40"}, {40, "d40"}, {41, "d60"}, {60, "d60"}, {61, "d100"}, {100, "d100"}};
  for (const auto& c : cases) {
    hud->UpdateDuration(c.duration);
    EXPECT_EQ(badge.carDurationImg->sprite, c.sprite) << c.duration;
    EXPECT_EQ(badge.txtCarDuration->text, std::to_string(c.duration) + "%");
  }
}

// ---- stars ----

TEST_F(HudTest, ALostStarFlickersAndARestartBeginsAgainWithTheNewCount) {
  AddLevel();
  ShowHud();
  auto shownStars = [&] {
    int n = 0;
    for (int i = 0; i < 3; ++i) n += Shown("Ingame/TopGroup/TopLeft/Stars/Star" + std::to_string(i + 1) + "/Full");
    return n;
  };
  EXPECT_EQ(shownStars(), 3);
  level->currentStars = 2;
  hud->LoseStar(2);
  EXPECT_EQ(shownStars(), 2);
  Run(0.75f);
  EXPECT_EQ(shownStars(), 0);  // the off half of the first flicker
  level->currentStars = 1;
  hud->LoseStar(1);
  EXPECT_EQ(shownStars(), 1);
  Run(0.25f);
  EXPECT_EQ(shownStars(), 1);
  Run(2.5f);  // the third off half of the new flicker; the old one would have ended already
  EXPECT_EQ(shownStars(), 0);
  Run(0.4f);
  EXPECT_EQ(shownStars(), 1);
}

// ---- layout ----

TEST_F(HudTest, RightHandLayoutMirrorsTheControlsAndLeftHandRestoresThem) {
  Player().driveDirect = core::DriveDirect::Right;
  ShowHud();
  SceneObject* controls = At("Ingame/ControlGroup");
  EXPECT_LT(controls->transform().localScale().x, 0);
  for (int i = 0; i < controls->childCount(); ++i) {
    EXPECT_LT(controls->GetChild(i)->transform().localScale().x, 0) << controls->GetChild(i)->name();
  }
  EXPECT_LT(hud->carDuration->transform().localScale().x, 0);
  hud->Hide(false);
  Player().driveDirect = core::DriveDirect::Left;
  ShowHud();
  EXPECT_GT(controls->transform().localScale().x, 0);
  EXPECT_EQ(hud->carDuration->transform().localScale(), platform::Vector3::one());
  EXPECT_EQ(hud->speedDisplay->transform().localScale(), platform::Vector3::one());
  EXPECT_EQ(hud->Tutorial->transform().localScale(), platform::Vector3::one());
}

TEST_F(HudTest, TheGroupsSlideToTheirPlacesAndTwoSlideInsDoNotFight) {
  ShowHud();
  hud->AnimUI(core::Animate::ShowOut);
  Run(0.3f);
  EXPECT_EQ(hud->btnFuntionLeft->rectTransform()->anchoredPosition().x, -296);
  EXPECT_EQ(hud->topRightRect->rectTransform()->anchoredPosition().x, 155);
  hud->AnimUI(core::Animate::ShowIn);
  Run(0.1f);
  hud->AnimUI(core::Animate::ShowIn);  // the screen manager's slide-in right after the show's
  Run(0.3f);
  EXPECT_EQ(hud->btnFuntionLeft->rectTransform()->anchoredPosition().x, 204);
  EXPECT_EQ(hud->btnFuntionRight->rectTransform()->anchoredPosition().x, -207);
  EXPECT_EQ(hud->topLeft->rectTransform()->anchoredPosition().x, 324);
  EXPECT_EQ(hud->topRightRect->rectTransform()->anchoredPosition().x, -345);
}

// ---- engine and seat belt ----

TEST_F(HudTest, TheEngineButtonPaysOncePerAttempt) {
  AddLevel();
  ShowHud();
  const int before = Player().currentGold;
  Press("Ingame/ControlGroup/FunctionLeft/StartStop");
  EXPECT_EQ(Player().currentGold, before + 10);
  EXPECT_EQ(SavedGold(), before + 10);  // saved before the banner shows
  EXPECT_TRUE(level->isStartEngine);
  EXPECT_EQ(hud->txtNoti->text, hud->notiEarning1);
  EXPECT_TRUE(Shown("Ingame/Notifications/Slot1"));
  Press("Ingame/ControlGroup/FunctionLeft/StartStop");
  EXPECT_EQ(Player().currentGold, before + 10);
  hud->ResetUI();
  Press("Ingame/ControlGroup/FunctionLeft/StartStop");
  EXPECT_EQ(Player().currentGold, before + 20);
}

TEST_F(HudTest, TheSeatBeltPaysOnlyWhileItsRewardStands) {
  ShowHud();
  const int before = Player().currentGold;
  hud->OnSeatBelt();  // no level: nothing
  EXPECT_EQ(Player().currentGold, before);
  AddLevel();
  auto* controls = hud->FindInChildren<vehicle::VT_MobileButtons>(true);
  ASSERT_NE(controls, nullptr);
  controls->seatbellRewardAble = false;  // the car was already driven without the belt
  Press("Ingame/ControlGroup/FunctionLeft/SeatBelt");
  EXPECT_TRUE(level->isSeatBelt);
  EXPECT_EQ(Player().currentGold, before);
  EXPECT_FALSE(Shown("Ingame/Notifications/Slot1"));
  level->isSeatBelt = false;  // a new attempt
  controls->seatbellRewardAble = true;
  Press("Ingame/ControlGroup/FunctionLeft/SeatBelt");
  EXPECT_EQ(Player().currentGold, before + 20);
  EXPECT_EQ(SavedGold(), before + 20);
  EXPECT_EQ(hud->txtNoti->text, hud->notiEarning2);
  Press("Ingame/ControlGroup/FunctionLeft/SeatBelt");
  EXPECT_EQ(Player().currentGold, before + 20);
}

TEST_F(HudTest, EngineButtonsWithTheEngineOffOpenTheStartTheEngineStep) {
  AddLevel();
  ShowHud();
  for (const char* button : {"FunctionLeft/Horn", "FunctionLeft/Lights", "FunctionRight/LeftBlinker",
                             "FunctionRight/RightBlinker"}) {
    hud->Tutorial->owner().SetActive(false);
    level->isStartEngine = false;
    Press(std::string("Ingame/ControlGroup/") + button);
    EXPECT_TRUE(Shown("Ingame/Tutorial/EngineHolder/Engine")) << button;
    EXPECT_FALSE(Shown("Ingame/Tutorial/Controls")) << button;
    EXPECT_FALSE(level->isOnLeftBlinker || level->isOnRightBlinker) << button;
    EXPECT_FALSE(hud->isLightOn) << button;
  }
  EXPECT_TRUE(level->isStartEngine);  // the blinker told the level the engine is off
}

TEST_F(HudTest, TheFirstDriveTutorialOpensOnceAndWalksItsSteps) {
  AddLevel();
  Player().driveDirect = core::DriveDirect::Right;
  ShowHud();
  ASSERT_TRUE(Shown("Ingame/Tutorial/Controls"));
  EXPECT_FALSE(Player().firstControl);  // its first activation
  EXPECT_FALSE(core::FileDataHelper::Load(platform::Application::Identifier())->firstControl);
  EXPECT_LT(At("Ingame/Tutorial/EngineHolder")->transform().localScale().x, 0);  // mirrored for the right hand
  Press("Ingame/Tutorial/Controls/Button");
  EXPECT_TRUE(Shown("Ingame/Tutorial/SeatBelt"));
  EXPECT_EQ(hud->txtNoti->text, "Always fasten your seat belt before starting the vehicle!");
  Press("Ingame/Tutorial/SeatBelt/Button");
  EXPECT_FALSE(Shown("Ingame/Tutorial/EngineHolder/Engine"));
  Run(1.0f);
  EXPECT_TRUE(Shown("Ingame/Tutorial/EngineHolder/Engine"));
  Press("Ingame/Tutorial/EngineHolder/Engine/Button");
  EXPECT_FALSE(Shown("Ingame/Tutorial"));
  hud->Hide(false);
  ShowHud();
  EXPECT_FALSE(Shown("Ingame/Tutorial"));
}

TEST_F(HudTest, BlinkersAndLightsWithTheEngineRunning) {
  AddLevel();
  ShowHud();
  // A car that is never placed: only its engine flag is read.
  SceneObject* carObject = SceneObject::Create("Car");
  carObject->SetActive(false);
  auto* car = carObject->Attach<vehicle::VT_CarController>();
  car->engineRunning = true;
  hud->FindInChildren<vehicle::VT_MobileButtons>(true)->carController = car;
  hud->blinkerOnSprite = "on";
  hud->blinkerOffSprite = "off";
  auto picture = [&](const char* blinker) {
    return Get<platform::ui::Image>(std::string("Ingame/ControlGroup/FunctionRight/") + blinker)->sprite;
  };
  Press("Ingame/ControlGroup/FunctionRight/RightBlinker");
  EXPECT_TRUE(level->isOnRightBlinker);
  EXPECT_EQ(picture("RightBlinker"), "on");
  EXPECT_EQ(picture("LeftBlinker"), "off");
  Press("Ingame/ControlGroup/FunctionRight/LeftBlinker");
  EXPECT_TRUE(level->isOnLeftBlinker);
  EXPECT_FALSE(level->isOnRightBlinker);
  EXPECT_EQ(picture("LeftBlinker"), "on");
  EXPECT_EQ(picture("RightBlinker"), "off");
  Press("Ingame/ControlGroup/FunctionRight/LeftBlinker");
  EXPECT_FALSE(level->isOnLeftBlinker);
  EXPECT_EQ(picture("LeftBlinker"), "off");
  Press("Ingame/ControlGroup/FunctionLeft/Lights");
  EXPECT_TRUE(hud->isLightOn);
  Press("Ingame/ControlGroup/FunctionLeft/Lights");
  EXPECT_FALSE(hud->isLightOn);
  EXPECT_FALSE(hud->Tutorial->owner().ownActive() && Shown("Ingame/Tutorial/EngineHolder/Engine"));
}

TEST_F(HudTest, TheArrowMarkerPointsAtTheTarget) {
  ShowHud();
  auto* marker = hud->arrow->FindComponent<screens::ArrowMarker>();
  ASSERT_NE(marker, nullptr) << "the HUD's arrow carries its marker";
  SceneObject* car = SceneObject::Create("Car");
  SceneObject* target = SceneObject::Create("Target");
  EXPECT_FALSE(Shown("Ingame/Arrow"));
  hud->SetUpArrowMarker(&car->transform(), &target->transform(), nullptr);
  EXPECT_TRUE(Shown("Ingame/Arrow"));
  EXPECT_EQ(marker->current.get(), &car->transform());
  EXPECT_EQ(marker->target.get(), &target->transform());
}

// ---- banners ----

TEST_F(HudTest, TheWinBannerHandsOverAfterItsSlides) {
  AddLevel();
  ShowHud();
  hud->CompleteLevel();
  EXPECT_TRUE(Shown("Ingame/Win"));
  EXPECT_FALSE(Shown("Ingame/ControlGroup"));
  EXPECT_FALSE(Shown("Ingame/TopGroup"));
  EXPECT_TRUE(analytics->Sent("Level_all_win 1 1 1 3 0"));
  EXPECT_FLOAT_EQ(platform::Tweens::Settings().defaultOvershoot, 1.02f);
  // 0.2 + 0.5 + 0.25 + 0.5 s of banner, then the game controller's 0.6 s.
  Run(1.9f);
  EXPECT_FALSE(analytics->Sent("ClickButton Level_Complete 1"));
  Run(0.3f);
  EXPECT_TRUE(analytics->Sent("ClickButton Level_Complete 1"));
}

TEST_F(HudTest, TheFailBannerHandsOverAfterItsFades) {
  AddLevel();
  ShowHud();
  hud->FailLevel();
  EXPECT_TRUE(Shown("Ingame/Fail"));
  EXPECT_EQ(hud->txtFail->color.a, 0);
  Run(0.8f);
  EXPECT_NEAR(hud->txtFail->color.a, 1, 0.05f);
  // 0.3 + 0.5 + 0.5 + 0.3 s, then 0.6 s.
  Run(1.3f);
  EXPECT_FALSE(analytics->Sent("ClickButton Level_Fail 1"));
  Run(0.3f);
  EXPECT_TRUE(analytics->Sent("ClickButton Level_Fail 1"));
}

// ---- message banner ----

class HudMessagesTest : public HudTest {
 protected:
  float SlotY(int slot) const { return (slot == 1 ? hud->objectNoti : hud->objectNoti2)->rectTransform()->anchoredPosition().y; }
  float SlotAlpha(int slot) const {
    return (slot == 1 ? hud->objectNoti : hud->objectNoti2)->FindComponent<platform::ui::CanvasGroup>()->alpha;
  }
  bool SlotShown(int slot) const { return (slot == 1 ? hud->objectNoti : hud->objectNoti2)->ownActive(); }
};

TEST_F(HudMessagesTest, ASecondMessagePushesTheFirstDownAndItGoesThreeSecondsLater) {
  AddLevel().isPause = true;  // no play: only the push-down's own hide counts
  ShowHud();
  hud->ShowNotification("first", "");
  EXPECT_TRUE(SlotShown(1));
  EXPECT_EQ(hud->txtNoti->text, "first");
  hud->ShowNotification("second", "");
  EXPECT_EQ(hud->txtNoti2->text, "second");
  EXPECT_EQ(SlotY(2), -100);
  Run(0.35f);
  EXPECT_EQ(SlotY(1), -250);
  Run(1.5f);
  EXPECT_GT(SlotAlpha(1), 0.0f);  // fading
  EXPECT_LT(SlotAlpha(1), 0.9f);
  Run(1.0f);
  EXPECT_TRUE(SlotShown(1));
  Run(0.2f);
  EXPECT_FALSE(SlotShown(1));
  EXPECT_TRUE(SlotShown(2));
  EXPECT_EQ(hud->txtNoti2->color, platform::Color(0.372549f, 0.03921569f, 0.03921569f, 1));
}

TEST_F(HudMessagesTest, ACountdownKeepsItsSlotAndShowsItsDigits) {
  AddLevel();
  ShowHud();
  hud->ShowNotifCountdown("Wrong way", 5, platform::Color(1, 0, 0, 1), true);
  EXPECT_TRUE(hud->isCounting1());
  EXPECT_EQ(hud->CountNumber->text, "5");
  EXPECT_TRUE(hud->CountNumber->owner().parent()->ownActive());
  hud->ShowNotification("Mind the cone", "");
  EXPECT_EQ(hud->txtNoti2->text, "Mind the cone");
  EXPECT_EQ(hud->txtNoti->text, "Wrong way");
  EXPECT_FALSE(hud->CountNumber2->owner().parent()->ownActive());
  // Refreshed every step, the countdown stays; the plain message goes 4 s after it was seen.
  for (int s = 4; s >= 0; --s) {
    hud->ShowNotifCountdown("Wrong way", s, platform::Color(1, 0, 0, 1), true);
    Run(1.0f);
    EXPECT_TRUE(SlotShown(1)) << s;
    EXPECT_EQ(hud->CountNumber->text, std::to_string(s));
  }
  EXPECT_FALSE(SlotShown(2));
  hud->HideNotification();
  EXPECT_FALSE(hud->isCounting1());
  EXPECT_FALSE(SlotShown(1));
}

TEST_F(HudMessagesTest, MessagesHideFourSecondsOfPlayAfterTheyWereSeen) {
  AddLevel();
  ShowHud();
  hud->ShowNotificationALert("Slow down", "");
  EXPECT_EQ(hud->txtNoti->color, platform::Color(1, 0, 0, 1));
  Run(3.9f);
  EXPECT_TRUE(SlotShown(1));
  Run(0.2f);
  EXPECT_FALSE(SlotShown(1));
  // Paused, or before play, nothing is scheduled.
  level->isPause = true;
  hud->ShowNotification("paused", "");
  Run(6);
  EXPECT_TRUE(SlotShown(hud->Noti1Turn ? 2 : 1));
  hud->showGuide = false;
}

// Every kind of message reads on its slot: the text and the slot's backdrop differ by at least
// 4.5 to 1 in contrast, for the plain, alert, reward, countdown and traffic-light colours alike.
TEST_F(HudMessagesTest, EveryMessageColourReadsOnItsSlot) {
  AddLevel();
  ShowHud();
  struct Case {
    const char* what;
    std::function<void()> show;
  } cases[] = {
      {"plain", [&] { hud->ShowNotification("Park inside the lines", ""); }},
      {"alert", [&] { hud->ShowNotificationALert("Slow down", ""); }},
      {"reward", [&] { hud->ShowNotificationReward("SEAT BELT IS ON!", ""); }},
      {"countdown",
       [&] { hud->ShowNotifCountdown("You are driving wrong way", 9, platform::Color(1, 0, 0, 1), true); }},
      {"green light",
       [&] {
         hud->ShowNotificationSpec("You can go now", platform::Color(0.372549f, 0.03921569f, 0.03921569f, 1), true, "");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    hud->ClearCounting();
    hud->HideNotification();
    hud->HideNotification2();
    c.show();
    for (int slot : {1, 2}) {
      SceneObject* object = (slot == 1 ? hud->objectNoti : hud->objectNoti2).get();
      if (!object->ownActive()) continue;
      const platform::Color text = (slot == 1 ? hud->txtNoti : hud->txtNoti2)->color;
      const platform::Color backdrop = object->FindComponent<platform::ui::Image>()->color;
      EXPECT_GE(platform::Color::ContrastRatio(text, backdrop), 4.5f) << "slot " << slot;
      EXPECT_GT(backdrop.a, 0.9f);
    }
  }
}

TEST_F(HudMessagesTest, WhereTheKindsOfMessagesShow) {
  AddLevel();
  ShowHud();
  struct Case {
    bool openWorld, mission, taxi;
    bool plain, alert, reward;
  } cases[] = {
      {false, false, false, true, true, true},  // an ordinary level
      {true, false, false, false, false, false},  // free roaming in the open world
      {true, true, false, true, true, true},     // an open-world mission
      {false, false, true, true, true, false},   // a taxi challenge outside the open world
  };
  core::GameController& game = *core::GameController::Instance;
  for (const auto& c : cases) {
    game.loadOpenWorld = c.openWorld;
    game.openWorldMisson = c.mission;
    game.taxiChallenge = c.taxi;
    auto shows = [&](auto show) {
      hud->HideNotification();
      hud->HideNotification2();
      show();
      return SlotShown(1) || SlotShown(2);
    };
    EXPECT_EQ(shows([&] { hud->ShowNotification("m", ""); }), c.plain) << c.openWorld << c.mission << c.taxi;
    EXPECT_EQ(shows([&] { hud->ShowNotificationALert("m", ""); }), c.alert) << c.openWorld << c.mission << c.taxi;
    EXPECT_EQ(shows([&] { hud->ShowNotificationReward("m", ""); }), c.reward) << c.openWorld << c.mission << c.taxi;
  }
}

TEST_F(HudMessagesTest, RewardPopUps) {
  ShowHud();
  hud->SetUpSpeedReward(50, 80, false);
  EXPECT_EQ(hud->speedReward->text, "Good!");
  EXPECT_EQ(hud->currentSpeed->text, "80");
  EXPECT_FALSE(hud->coinIcon->ownActive());
  EXPECT_EQ(hud->animSpeed->currentState(), "SpeedNotice");
  hud->SetUpSpeedReward(50, 80, true);
  EXPECT_EQ(hud->speedReward->text, "+50");
  EXPECT_TRUE(hud->coinIcon->ownActive());
  hud->SetUpFreeCoinReward(200);
  EXPECT_FALSE(hud->speedTitle->ownActive());
  hud->SetUpTimeReward(2.5f);
  EXPECT_EQ(hud->timeReward->text, "+2.5 s");
  Run(1.0f);
  EXPECT_EQ(hud->canvasGrSpeed->alpha, 1);
  // The hold ignores the time scale while the fades follow it.
  platform::Time::setTimeScale(0);
  engine().RunFor(2.5f);
  EXPECT_EQ(hud->canvasGrSpeed->alpha, 1);
  platform::Time::setTimeScale(1);
  Run(1.1f);
  EXPECT_EQ(hud->canvasGrSpeed->alpha, 0);
  Run(1.0f);
  EXPECT_EQ(hud->animSpeed->currentState(), "Idle");
}

// The counter shows the balance with its thousands dot from the first frame it is seen, as it
// does after a reward.
TEST_F(HudMessagesTest, TheCoinLabelShowsTheBalanceInItsFormatFromTheStart) {
  Player().currentGold = 1100;
  ShowHud();
  Run(0.1f);
  EXPECT_EQ(hud->topRight->yourCoin->text, "1.100");
  hud->UpdateCoin(20);
  ASSERT_TRUE(
      RunUntil([&] { return !hud->topRight->yourCoin->FindComponent<screens::ScoreTxtCoin>()->animating(); }, 3));
  EXPECT_EQ(hud->topRight->yourCoin->text, "1.120");
  hud->Hide(false);
  Run(0.1f);
  Player().currentGold = 25000;
  ShowHud();
  Run(0.1f);
  EXPECT_EQ(hud->topRight->yourCoin->text, "25.000");
}

TEST_F(HudMessagesTest, TheCoinLabelCountsUpToTheNewBalance) {
  ShowHud();
  screens::TopRight& counter = *hud->topRight;
  counter.currentCoin = 1000;
  auto* label = counter.yourCoin->FindComponent<screens::ScoreTxtCoin>();
  label->Snap(1000);
  hud->UpdateCoin(200);
  EXPECT_EQ(counter.currentCoin, 1200);
  engine().Frame();
  const float first = label->Value();
  EXPECT_NEAR(first, 1000 + 200.0f / 6, 1);  // a sixth of the gap at 60 frames a second
  ASSERT_TRUE(RunUntil([&] { return !label->animating(); }, 2));
  EXPECT_EQ(counter.yourCoin->text, "1.200");
  counter.currentCoin = 2147483600;
  hud->UpdateCoin(1000);
  EXPECT_EQ(counter.currentCoin, 2147483647);
}

}  // namespace
