// The level's screens in a window: the HUD in play, the win screen and the fail screen draw their
// texts and buttons (tolerant checks on the frame; the frames are kept in build/window-shots/).
#include <gtest/gtest.h>

#include "core/flow/GameController.h"
#include "core/ui/UIManager.h"
#include "level/controller/LevelController.h"
#include "platform/ui/Canvas.h"
#include "screens/hud/UIIngame.h"
#include "screens/results/UIComplete.h"
#include "screens/results/UIFail.h"
#include "tests/support/GameDriver.h"
#include "tests/support/UiDriver.h"
#include "tests/window/WindowFixture.h"

namespace {

using platform::Color;
using game_driver::Screen;

const Color kGreen(0.231f, 0.698f, 0.451f, 1);  // confirm buttons
const Color kRed(0.878f, 0.282f, 0.282f, 1);
const Color kGold(0.961f, 0.773f, 0.094f, 1);
const Color kWhite(0.96f, 0.97f, 0.98f, 1);

class LevelScreensRenderTest : public window_test::WindowTest {
 protected:
  // The frame's pixels covered by the widget at `path` (origin top-left).
  png_check::Region RegionOf(const platform::window::Pixels& shot, const std::string& path) {
    platform::SceneObject* object = ui_driver::Find(Screen(path));
    EXPECT_NE(object, nullptr) << path;
    return WindowTest::RegionOf(shot, object);
  }
  // Starts academy level 1 through its loading card and waits until it plays; `firstDrive`:
  // the first-drive tutorial opens over the HUD, as on a player's first level.
  void StartLevel(game_driver::GameDriver& game, bool firstDrive = true) {
    ASSERT_TRUE(game.Start());
    game.LiveProfile()->firstControl = firstDrive;
    game.LiveProfile()->currentMode = static_cast<int>(core::LEVEL_MODE::ACADEMY);
    game.LiveProfile()->currentLevel = 1;
    core::GameController::Instance->StartLevel(false);
    const std::string ok = Screen("LoadingLevel/Card/BtnOk");
    ASSERT_TRUE(game.RunUntil([&] { return game.IsShown(ok); }, 40)) << game.Why(ok);
    ui_driver::Find(ok)->FindComponent<platform::ui::Button>()->Click();
    ASSERT_TRUE(game.RunUntil(
        [] { return level::LevelController::Instance && level::LevelController::Instance->isStart; }, 20));
    RunFrames(20);
  }
  screens::UIIngame* Hud() { return dynamic_cast<screens::UIIngame*>(core::UIManager::Instance->Ingame.get()); }
  void Tap(SDL_Scancode key) {
    PushKey(key, true);
    PushKey(key, false);
    RunFrames(3);
  }
  static bool Overlap(const png_check::Region& a, const png_check::Region& b) {
    return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
  }
};

// The lit colours of the HUD's function buttons.
const Color kEngineOn(0.878f, 0.282f, 0.282f, 1);
const Color kBeltOn(0.231f, 0.698f, 0.451f, 1);
const Color kAmberOn(1.0f, 0.769f, 0.235f, 1);
const Color kCameraOn(0.184f, 0.502f, 0.929f, 1);

// Every function button shows whether it is on in its own picture, switched by the keys a desktop
// player taps; the right blinker's arrow points right. Frames: hud-buttons-off, hud-buttons-on.
TEST_F(LevelScreensRenderTest, TheHudsButtonsShowTheirStateOnAndOff) {
  game_driver::GameDriver game(engine());
  StartLevel(game, false);
  struct Button {
    const char* path;
    Color lit;
  } buttons[] = {
      {"Ingame/ControlGroup/FunctionLeft/StartStop", kEngineOn},
      {"Ingame/ControlGroup/FunctionLeft/SeatBelt", kBeltOn},
      {"Ingame/ControlGroup/FunctionLeft/Lights", kAmberOn},
      {"Ingame/ControlGroup/FunctionRight/LeftBlinker", kAmberOn},
      {"Ingame/ControlGroup/FunctionRight/ReverseView", kCameraOn},
  };
  auto shot = Shot();
  Keep(shot, "hud-buttons-off");
  for (const Button& b : buttons) EXPECT_LT(png_check::FractionLike(shot, RegionOf(shot, b.path), b.lit, 30), 0.02) << b.path;

  for (SDL_Scancode key : {SDL_SCANCODE_R, SDL_SCANCODE_B, SDL_SCANCODE_L, SDL_SCANCODE_Q, SDL_SCANCODE_V}) Tap(key);
  RunFrames(20);
  shot = Shot();
  Keep(shot, "hud-buttons-on");
  for (const Button& b : buttons) EXPECT_GT(png_check::FractionLike(shot, RegionOf(shot, b.path), b.lit, 30), 0.3) << b.path;

  // The right blinker takes over from the left one; its arrow's head is on its right.
  Tap(SDL_SCANCODE_E);
  RunFrames(5);
  shot = Shot();
  const std::string right = "Ingame/ControlGroup/FunctionRight/RightBlinker";
  EXPECT_GT(png_check::FractionLike(shot, RegionOf(shot, right), kAmberOn, 30), 0.3);
  EXPECT_LT(png_check::FractionLike(shot, RegionOf(shot, "Ingame/ControlGroup/FunctionRight/LeftBlinker"), kAmberOn, 30),
            0.02);
  // The arrow's tallest white column is the base of its head.
  const png_check::Region arrow = RegionOf(shot, right + "/Arrow");
  int tallest = arrow.x0;
  double most = -1;
  for (int x = arrow.x0; x < arrow.x1; ++x) {
    const double white = png_check::FractionLike(shot, {x, arrow.y0, x + 1, arrow.y1}, kWhite, 40);
    if (white > most) most = white, tallest = x;
  }
  EXPECT_GT(tallest, (arrow.x0 + arrow.x1) / 2) << "the arrow points right";
}

// The wheel, the pedals and the handbrake are their pictures, not boxes, and every control keeps
// out of the view ahead of the car: the middle of the screen below the messages.
TEST_F(LevelScreensRenderTest, TheDrivingControlsShowTheirPicturesAndLeaveTheViewClear) {
  game_driver::GameDriver game(engine());
  StartLevel(game, false);
  const auto shot = Shot();
  const std::string controls = "Ingame/ControlGroup/DrivingControls/ControlGroup/";
  const Color box(0.125f, 0.125f, 0.125f, 1);  // the plain box the wheel used to be
  const png_check::Region wheel = RegionOf(shot, controls + "Steering/SteeringWheel");
  EXPECT_GT(png_check::FractionLike(shot, wheel, Color(0.9f, 0.9f, 0.91f, 1), 40), 0.2) << "the wheel's rim and spokes";
  EXPECT_LT(png_check::FractionLike(shot, wheel, box, 10), 0.05);
  EXPECT_GT(png_check::FractionLike(shot, RegionOf(shot, controls + "Accel/GasPedal"), kGreen, 40), 0.3);
  EXPECT_GT(png_check::FractionLike(shot, RegionOf(shot, controls + "Accel/BrakePedal"), kRed, 40), 0.3);
  EXPECT_GT(png_check::DistinctColors(shot, RegionOf(shot, controls + "Handbrake")), 4);
  const png_check::Region view{shot.width * 30 / 100, shot.height * 50 / 100, shot.width * 70 / 100, shot.height};
  for (const char* control :
       {"Steering/SteeringWheel", "Accel/GasPedal", "Accel/BrakePedal", "Handbrake", "Gear"}) {
    EXPECT_FALSE(Overlap(view, RegionOf(shot, controls + control))) << control;
  }
  for (const char* button : {"FunctionLeft/Horn", "FunctionLeft/Lights", "FunctionRight/ReverseView"}) {
    EXPECT_FALSE(Overlap(view, RegionOf(shot, std::string("Ingame/ControlGroup/") + button))) << button;
  }
}

// Messages of each colour sit on a backdrop they read on, below the speedometer and the coins and
// clear of every counter and button. Frame: hud-messages.
TEST_F(LevelScreensRenderTest, HudMessagesReadOnTheirPanelClearOfTheCounters) {
  game_driver::GameDriver game(engine());
  StartLevel(game, false);
  core::UIManager::Instance->ShowNotification("Park inside the lines", "");
  core::UIManager::Instance->ShowNotificationAlert("You crashed into a cone!", "");
  RunFrames(30);  // the first message has moved down
  const auto shot = Shot();
  Keep(shot, "hud-messages");
  const png_check::Region plain = RegionOf(shot, "Ingame/Notifications/Slot1");
  const png_check::Region alert = RegionOf(shot, "Ingame/Notifications/Slot2");
  EXPECT_GT(png_check::FractionLike(shot, plain, Color(0.96f, 0.97f, 0.98f, 1), 20), 0.5) << "a light panel";
  EXPECT_GT(png_check::FractionLike(shot, plain, Color(0.373f, 0.039f, 0.039f, 1), 60), 0.005) << "its dark red text";
  EXPECT_GT(png_check::FractionLike(shot, alert, Color(0.063f, 0.078f, 0.11f, 1), 20), 0.5) << "a dark panel";
  EXPECT_GT(png_check::FractionLike(shot, alert, Color::red(), 60), 0.005) << "its red text";
  for (const char* counter :
       {"Ingame/ControlGroup/DrivingControls/SpeedDisplay", "Ingame/TopGroup/TopRightArea/Coins",
        "Ingame/TopGroup/TopRightArea/Pause", "Ingame/TopGroup/TopLeft/Stars", "Ingame/TopGroup/TopLeft/Time",
        "Ingame/TopGroup/TopLeft/Durability", "Ingame/ControlGroup/FunctionLeft/StartStop",
        "Ingame/ControlGroup/FunctionLeft/SeatBelt", "Ingame/ControlGroup/FunctionRight/LeftBlinker",
        "Ingame/ControlGroup/FunctionRight/ReverseView", "Ingame/ControlGroup/DrivingControls/ControlGroup/Gear"}) {
    const png_check::Region r = RegionOf(shot, counter);
    EXPECT_FALSE(Overlap(plain, r)) << counter;
    EXPECT_FALSE(Overlap(alert, r)) << counter;
  }
}

TEST_F(LevelScreensRenderTest, TheHudInPlayAndTheWinScreenDrawTheirTextsAndButtons) {
  game_driver::GameDriver game(engine());
  StartLevel(game);
  auto shot = Shot();
  Keep(shot, "hud-in-play");
  EXPECT_GT(png_check::DistinctColors(shot, RegionOf(shot, "Ingame/ControlGroup/FunctionLeft/StartStop")), 4)
      << "the engine button";
  EXPECT_GT(png_check::FractionLike(shot, RegionOf(shot, "Ingame/TopGroup/TopLeft/Stars"), kGold), 0.1) << "the stars";
  EXPECT_GT(png_check::FractionLike(shot, RegionOf(shot, "Ingame/TopGroup/TopRightArea/Coins/Value"), kGold, 60), 0.005)
      << "the coin counter's digits";
  EXPECT_GT(png_check::DistinctColors(shot, RegionOf(shot, "Ingame/TopGroup/TopLeft/Time")), 2) << "the clock";

  Hud()->CompleteLevel();
  auto* win = dynamic_cast<screens::UIComplete*>(core::UIManager::Instance->Complete.get());
  ASSERT_TRUE(game.RunUntil([&] { return win->btnNext->IsInteractable(); }, 15));
  RunFrames(10);
  shot = Shot();
  Keep(shot, "win-screen");
  EXPECT_GT(png_check::FractionLike(shot, RegionOf(shot, "Complete/Panel/Buttons/BtnNext"), kGreen), 0.3)
      << "the Next button";
  EXPECT_GT(png_check::FractionLike(shot, RegionOf(shot, "Complete/Panel/Buttons/BtnNext/Text"), kWhite, 60), 0.02)
      << "its caption";
  EXPECT_GT(png_check::FractionLike(shot, RegionOf(shot, "Complete/Panel/Title"), kGreen, 60), 0.02) << "the title";
  EXPECT_GT(png_check::FractionLike(shot, RegionOf(shot, "Complete/Panel/StarPanel/Stars"), kGold), 0.2)
      << "three stars";
  EXPECT_GT(png_check::FractionLike(shot, RegionOf(shot, "Complete/Panel/StarPanel/Reward/Value"), kGold, 60), 0.02)
      << "the reward";
}

TEST_F(LevelScreensRenderTest, TheFailScreenDrawsItsCauseAndButtons) {
  game_driver::GameDriver game(engine());
  StartLevel(game);
  level::LevelController::Instance->failType = core::FAIL_TYPE::CRASH;
  Hud()->FailLevel();
  auto* fail = dynamic_cast<screens::UIFail*>(core::UIManager::Instance->Fail.get());
  ASSERT_TRUE(game.RunUntil([&] { return fail->owner().effectiveActive() && fail->btnReplay->IsInteractable(); }, 15));
  RunFrames(30);
  const auto shot = Shot();
  Keep(shot, "fail-screen");
  EXPECT_GT(png_check::FractionLike(shot, RegionOf(shot, "Fail/Panel/Title"), kRed, 60), 0.02) << "the title";
  EXPECT_GT(png_check::FractionLike(shot, RegionOf(shot, "Fail/Panel/Crash"), kWhite, 60), 0.02) << "the cause";
  EXPECT_GT(png_check::FractionLike(shot, RegionOf(shot, "Fail/Panel/Buttons/BtnReplay"), kGreen), 0.3)
      << "the Replay button";
  EXPECT_GT(png_check::FractionLike(shot, RegionOf(shot, "Fail/Panel/Buttons/BtnReplay/Text"), kWhite, 60), 0.02)
      << "its caption";
}

}  // namespace
