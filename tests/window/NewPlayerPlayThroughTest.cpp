// A new player's road played in the window with synthetic input through the window's event queue
// (mouse clicks and keys, as SDL delivers a player's), nothing called on the screens: the garage,
// the first lesson won by keys, a car bought with the coins, the plaza's first level won by keys,
// and the garage again. The engine and the seat belt are short taps of R and B; the pedals and
// the wheel are the arrow keys, pressed and released as a driver's route asks; Space holds the
// handbrake.
//
// The data folder starts empty but for a profile whose language and age are chosen (the screens
// that choose them are still to come), with the coins for the car and the remote threshold that
// opens the plaza after one level.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "core/flow/GameController.h"
#include "core/profile/SaveFile.h"
#include "level/controller/LevelController.h"
#include "platform/app/Application.h"
#include "platform/content/Content.h"
#include "platform/ui/Canvas.h"
#include "tests/support/GameDriver.h"
#include "tests/support/UiDriver.h"
#include "tests/window/WindowFixture.h"
#include "tools/level-runner/LevelRunner.h"
#include "tools/level-runner/Route.h"

namespace {

using game_driver::Screen;

class NewPlayerPlayThroughTest : public window_test::WindowTest {
 protected:
  ~NewPlayerPlayThroughTest() override { tools::level_runner::Driver::SetOutput({}); }

  // One frame of the window: its events, the game's frame, and a drawing every fourth frame (the
  // software renderer is the slow part; input does not depend on it).
  void Frame() {
    window().PumpEvents();
    engine().Frame();
    if (++frames_ % 4 == 0) {
      window().Render();
      window().Present();
    }
  }
  // Runs window frames until `done`, at most `seconds` of game time.
  bool FramesUntil(const std::function<bool()>& done, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      if (done()) return true;
      Frame();
    }
    return done();
  }
  // Clicks the widget at `path` with the mouse once it can be pressed and stands still.
  bool Click(const std::string& path, float seconds = 30) {
    platform::Rect last{};
    bool seen = false;
    const bool ready = FramesUntil(
        [&] {
          if (!ui_driver::WhyNotPressable(path).empty()) return seen = false;
          const platform::Rect now = platform::ui::ScreenRect(*ui_driver::Find(path)->rectTransform());
          const bool still = seen && now.x == last.x && now.y == last.y && now.width == last.width;
          last = now;
          seen = true;
          return still;
        },
        seconds);
    EXPECT_TRUE(ready) << path << ": " << ui_driver::WhyNotPressable(path);
    if (!ready) {
      Keep(Shot(), "play-through-stuck");
      return false;
    }
    const int x = static_cast<int>(last.x + last.width / 2);
    const int y = window().height() - static_cast<int>(last.y + last.height / 2);
    PushMouseButton(x, y, true);
    RunFrames(2);
    PushMouseButton(x, y, false);
    RunFrames(2);
    return true;
  }
  // A tap shorter than a frame: the key goes down and up in the same event pump.
  void Tap(SDL_Scancode key) {
    PushKey(key, true);
    PushKey(key, false);
    RunFrames(3);
  }
  void Key(SDL_Scancode key, bool down) {
    bool& held = keys_[key];
    if (held != down) PushKey(key, down);
    held = down;
  }
  // The driver's pedal and wheel as the keys a keyboard driver holds, watching the axes they push;
  // Space while the handbrake is wanted.
  void SendAsKeys(float vertical, float horizontal, bool handbrake) {
    const int pedal = tools::level_runner::PedalKey(vertical);
    Key(SDL_SCANCODE_UP, pedal > 0);
    Key(SDL_SCANCODE_DOWN, pedal < 0);
    const int wheel = tools::level_runner::SteerKey(horizontal);
    Key(SDL_SCANCODE_RIGHT, wheel > 0);
    Key(SDL_SCANCODE_LEFT, wheel < 0);
    Key(SDL_SCANCODE_SPACE, handbrake);
  }
  // Plays the level the loading card has just started: taps R and B, then drives its route by
  // keys until the run is won or lost; true when won.
  bool DriveByKeys(const std::string& routeFile) {
    EXPECT_TRUE(
        FramesUntil([] { return level::LevelController::Instance && level::LevelController::Instance->isStart; }, 30));
    level::LevelController& level = *level::LevelController::Instance;
    Tap(SDL_SCANCODE_R);
    Tap(SDL_SCANCODE_B);
    EXPECT_TRUE(level.isStartEngine) << "the engine tap";
    EXPECT_TRUE(level.isSeatBelt) << "the seat-belt tap";
    tools::level_runner::Route route;
    std::string error;
    EXPECT_TRUE(tools::level_runner::LoadRoute(platform::ResourceStore::ContentRoot() + "/" + routeFile, route, error))
        << error;
    for (auto& point : route.points) {
      if (point.action == "engine" || point.action == "seatbelt") point.action.clear();  // tapped above
    }
    tools::level_runner::Driver driver(route, tools::level_runner::InputKind::Keys);
    tools::level_runner::Driver::SetOutput([this](float v, float h, bool b) { SendAsKeys(v, h, b); });
    const bool over = FramesUntil(
        [&] {
          if (level.isComplete || level.isFail) return true;
          driver.Step(level);
          return false;
        },
        120);
    tools::level_runner::Driver::SetOutput({});
    for (auto& [key, held] : keys_) Key(key, false);
    RunFrames(2);
    EXPECT_TRUE(over) << routeFile << " did not end";
    return over && level.isComplete;
  }

  std::map<SDL_Scancode, bool> keys_;
  int frames_ = 0;
};

TEST_F(NewPlayerPlayThroughTest, GarageFirstLessonACarBoughtThePlazaAndBackByMouseAndKeys) {
  core::PlayerModel fresh;
  fresh.chooseLang = fresh.chooseAge = true;
  fresh.currentGold = 8000;
  fresh.remoteConfig = std::make_shared<core::RemoteConfig>();
  fresh.remoteConfig->Plaza = 1;
  core::FileDataHelper::Save(platform::Application::Identifier(), fresh);
  game_driver::GameDriver game(engine());
  ASSERT_TRUE(game.Start());
  core::PlayerModel& player = *game.LiveProfile();
  const std::string garage = Screen("Garage/");

  // The garage, PLAY, the first-play lesson, its loading card.
  ASSERT_TRUE(Click(garage + "BottomUI/Play"));
  ASSERT_TRUE(Click(Screen("SelectLevel/Tutorial/StartLesson")));
  ASSERT_TRUE(Click(Screen("LoadingLevel/Card/BtnOk"), 40));
  ASSERT_TRUE(DriveByKeys("routes/Academy_01.json")) << "academy 1 won";
  ASSERT_TRUE(Click(Screen("Complete/Panel/Buttons/BtnHome"), 30));
  ASSERT_TRUE(FramesUntil([&] { return game.IsShown(garage + "BottomUI/Play"); }, 30));
  EXPECT_EQ(player.currentGold, 8000 + 1000 + 10 + 20);  // three stars, the engine and the belt

  // The sedan for 8.000 coins.
  ASSERT_TRUE(Click(garage + "MidUI/NextCar"));
  ASSERT_TRUE(Click(garage + "BottomUI/BuyCar/BuyGold"));
  EXPECT_TRUE(player.HasCar(2));
  EXPECT_EQ(player.currentCar, 2);
  EXPECT_EQ(player.currentGold, 1030);

  // The plaza, open after one level, and its first level with the new car.
  ASSERT_TRUE(Click(garage + "BottomUI/Play"));
  FramesUntil([] { return false; }, 1.5f);  // a mode card takes no press while the row slides in
  ASSERT_TRUE(Click(Screen("SelectLevel/ModeSelection/Viewport/ModeContent/ModePlaza")));
  ASSERT_TRUE(Click(Screen("SelectLevel/LevelSelection/List/LevelContent/PlazaCardA(Clone)")));
  ASSERT_TRUE(Click(Screen("LoadingLevel/Card/BtnOk"), 40));
  ASSERT_TRUE(DriveByKeys("routes/Plaza_01.json")) << "plaza 1 won";
  ASSERT_TRUE(Click(Screen("Complete/Panel/Buttons/BtnHome"), 30));
  ASSERT_TRUE(FramesUntil([&] { return game.IsShown(garage + "BottomUI/Play"); }, 30));
  FramesUntil([] { return false; }, 1);  // the bars slide in
  Keep(Shot(), "play-through-garage");

  const auto saved = game.SavedProfile();
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(saved->currentCar, 2);
  EXPECT_GE(saved->GetLevel(1, core::LEVEL_MODE::ACADEMY)->currentStar, 1);
  EXPECT_GE(saved->GetLevel(1, core::LEVEL_MODE::PLAZA)->currentStar, 1);
}

}  // namespace
