#pragma once
// Playing the game in the window as a player does, with synthetic input through the window's
// event queue (mouse clicks and keys, as SDL delivers a player's), nothing called on the screens.
//
//   ASSERT_TRUE(Click(Screen("Garage/BottomUI/Play")));
//   ASSERT_TRUE(DriveByKeys("routes/Academy_01.json"));
//   Look("es", "win");  // the frame against its reference
#include <SDL.h>

#include <functional>
#include <map>
#include <string>

#include "tests/window/WindowFixture.h"

namespace window_test {

class PlayThroughTest : public WindowTest {
 protected:
  ~PlayThroughTest() override;

  // One frame of the window: its events, the game's frame, and a drawing every fourth frame (the
  // software renderer is the slow part; input does not depend on it).
  void Frame();
  // Runs window frames until `done`, at most `seconds` of game time.
  bool FramesUntil(const std::function<bool()>& done, float seconds);
  void Wait(float seconds) { FramesUntil([] { return false; }, seconds); }
  // Clicks the widget at `path` with the mouse once it can be pressed and stands still.
  bool Click(const std::string& path, float seconds = 30);
  // A tap shorter than a frame: the key goes down and up in the same event pump.
  void Tap(SDL_Scancode key);
  // Holds or releases `key`, sending only a change.
  void Key(SDL_Scancode key, bool down);
  // Plays the level the loading card has just started: taps R and B, then drives its route by
  // keys until the run is won or lost; true when won.
  bool DriveByKeys(const std::string& routeFile);
  // Keeps the frame as NAME-LANGUAGE and checks it against its reference frame.
  void Look(const std::string& language, const std::string& name);

 private:
  // The driver's pedal and wheel as the keys a keyboard driver holds, watching the axes they push;
  // Space while the handbrake is wanted.
  void SendAsKeys(float vertical, float horizontal, bool handbrake);

  std::map<SDL_Scancode, bool> keys_;
  int frames_ = 0;
};

}  // namespace window_test
