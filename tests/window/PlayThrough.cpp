/*
 * Turns a test's clicks and drives into SDL mouse and key events and runs frames between them, so
 * the game meets them as it meets a player's. Frame() is the step under FramesUntil, which carries
 * waiting, clicking and driving alike. While a route is driven, the driver's output goes to
 * SendAsKeys, and Key() lets through only what differs from keys_. That output belongs to the
 * Driver class, not to one driver, so it is set for the drive and cleared after it.
 */
#include "tests/window/PlayThrough.h"

#include "level/controller/LevelController.h"
#include "platform/content/Content.h"
#include "platform/ui/Canvas.h"
#include "tests/support/UiDriver.h"
#include "tests/window/ReferenceShots.h"
#include "tools/level-runner/LevelRunner.h"
#include "tools/level-runner/Route.h"

namespace window_test {

// The output callback captures this fixture, so it must not outlive it, even when a drive was left
// early by an exception.
PlayThroughTest::~PlayThroughTest() { tools::level_runner::Driver::SetOutput({}); }

void PlayThroughTest::Frame() {
  window().PumpEvents();
  running().Frame();
  if (++frames_ % 4 == 0) {
    window().Render();
    window().Present();
  }
}

bool PlayThroughTest::FramesUntil(const std::function<bool()>& done, float seconds) {
  // Time is counted in frames, 60 to a second, not by the clock: 1.5 seconds are 90 frames. The
  // condition is asked before each frame, so one that already holds costs none.
  for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
    if (done()) return true;
    Frame();
  }
  return done();
}

bool PlayThroughTest::Click(const std::string& path, float seconds) {
  platform::Rect last{};
  bool seen = false;
  const bool ready = FramesUntil(
      [&] {
        // The assignment also returns false: a widget that stops being pressable loses its earlier
        // position and must again be measured in two frames running.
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
  // ScreenRect counts y from the bottom and the mouse from the top: in a window 720 high, a centre
  // at 120 is clicked at 600.
  const int y = window().height() - static_cast<int>(last.y + last.height / 2);
  // The display's own pointer goes there too, so its motion cannot move the click elsewhere.
  SDL_WarpMouseInWindow(window().handle(), x, y);
  PushMouseButton(x, y, true);
  RunFrames(2);
  PushMouseButton(x, y, false);
  RunFrames(2);
  return true;
}

void PlayThroughTest::Tap(SDL_Scancode key) {
  PushKey(key, true);
  PushKey(key, false);
  RunFrames(3);
}

void PlayThroughTest::Key(SDL_Scancode key, bool down) {
  // A key not seen before is entered as released, so releasing it sends nothing.
  bool& held = keys_[key];
  if (held != down) PushKey(key, down);
  held = down;
}

void PlayThroughTest::SendAsKeys(float vertical, float horizontal, bool handbrake) {
  const int pedal = tools::level_runner::PedalKey(vertical);
  Key(SDL_SCANCODE_UP, pedal > 0);
  Key(SDL_SCANCODE_DOWN, pedal < 0);
  const int wheel = tools::level_runner::SteerKey(horizontal);
  Key(SDL_SCANCODE_RIGHT, wheel > 0);
  Key(SDL_SCANCODE_LEFT, wheel < 0);
  Key(SDL_SCANCODE_SPACE, handbrake);
}

bool PlayThroughTest::DriveByKeys(const std::string& routeFile) {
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
        // The end is checked before the driver steps, and the step comes before Frame() pumps
        // events, so its keys count in that same frame.
        if (level.isComplete || level.isFail) return true;
        driver.Step(level);
        return false;
      },
      120);
  tools::level_runner::Driver::SetOutput({});
  // Keys still down at the finish would carry over into the next screen or drive.
  for (auto& [key, held] : keys_) Key(key, false);
  RunFrames(2);
  EXPECT_TRUE(over) << routeFile << " did not end";
  // A lost run also ends the loop, so ending alone is not a win.
  return over && level.isComplete;
}

void PlayThroughTest::Look(const std::string& language, const std::string& name) {
  const platform::window::Pixels shot = Shot();
  Keep(shot, name + "-" + language);
  EXPECT_TRUE(reference_shots::Matches(shot, language, name)) << name << " in " << language;
}

}  // namespace window_test
