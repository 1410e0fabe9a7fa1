#pragma once
// A fresh engine with a real window (1280x720 on the virtual display the runner starts). Frames
// run on the virtual clock; Shot() draws the current frame and reads it back.
//
//   TEST_F(WindowTest, MyScreenShowsItsTitle) {
//     ...build the screen...;
//     RunFrames(5);
//     EXPECT_GT(png_check::DistinctColors(Shot(), region), 4);
//   }
//
// Synthetic input goes in as SDL events (PushMouseClick, PushKey, PushFinger) and reaches the
// engine's input on the next frame, as a player's would.
#include <SDL.h>

#include <memory>

#include "platform/window/Png.h"
#include "platform/window/Window.h"
#include "tests/support/EngineFixture.h"
#include "tests/window/PngCheck.h"

namespace window_test {

class WindowTest : public testing_support::EngineTest {
 protected:
  WindowTest();
  ~WindowTest() override;
  void SetUp() override;

  platform::window::Window& window() { return *window_; }
  // The engine the frames run: the test's own, or a next start's on the same data folder.
  platform::Engine& running() { return running_ != nullptr ? *running_ : engine(); }
  void RunOn(platform::Engine& next) { running_ = &next; }
  // Runs frames: the window's events, then the engine's frame, drawing each.
  void RunFrames(int frames);
  // Draws the current state and reads it back.
  platform::window::Pixels Shot();
  // Writes a frame under build/window-shots/ for a person to look at when a check fails.
  void Keep(const platform::window::Pixels& shot, const std::string& name) const;
  // The frame's pixels (origin top-left) that the widget `object` covers; none without one.
  static png_check::Region RegionOf(const platform::window::Pixels& shot, const platform::SceneObject* object);
  // The same in the window's pixels.
  png_check::Region RegionOf(const platform::SceneObject* object) { return RegionIn(window().height(), object); }

  // Synthetic input, at window pixels from the top-left as SDL counts them.
  void PushMouseClick(int x, int y);
  void PushMouseButton(int x, int y, bool down);
  void PushKey(SDL_Scancode key, bool down);
  void PushFinger(SDL_FingerID finger, float x, float y, Uint32 type);

 private:
  static png_check::Region RegionIn(int height, const platform::SceneObject* object);
  std::unique_ptr<platform::window::Window> window_;
  platform::Engine* running_ = nullptr;
  std::string error_;
};

}  // namespace window_test
