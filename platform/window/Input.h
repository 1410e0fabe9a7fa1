#pragma once
// The desktop's input carried into the engine's input: the mouse as touch 0, SDL's fingers as
// touches 1 and up, the keyboard and a gamepad on the named axes and on the keys the on-screen
// buttons answer to, and tilt from the gamepad's right stick or a right-button mouse drag.
//
//   Steer: Left/Right or A/D, the left stick.      Pedals: Up/Down or W/S, the triggers.
//   Handbrake: Space, pad B.    Engine: R, pad A.    Seat belt: B, pad d-pad down.
//   Lights: L, pad d-pad up.    Horn: H, pad X.    Blinkers: Q and E, pad LB and RB.
//   Camera: C, pad Y.    Reverse view: V.    Zoom: Z.    Pause: Escape, pad Start.
// The keys reach the on-screen buttons through their KeyShortcut components.
#include <SDL.h>

#include <cstdint>
#include <map>
#include <set>

#include "platform/input/Input.h"

namespace platform::window {

class InputMapper {
 public:
  InputMapper();
  ~InputMapper();
  InputMapper(const InputMapper&) = delete;
  InputMapper& operator=(const InputMapper&) = delete;

  // Takes one SDL event; the window's pixel size places pointer positions, `scale` carries the
  // window's coordinates into its pixels (above 1 on a high-density screen).
  void Handle(const SDL_Event& event, int width, int height, float scale = 1);
  // Once a frame, before the engine's frame: axes, held keys and tilt.
  void Update(int width, int height);
  // Sends the vibration requested since the last call to the gamepad.
  void Rumble();
  bool hasGamepad() const { return pad_ != nullptr; }

 private:
  int FingerId(SDL_FingerID finger, bool create);
  std::set<KeyCode> keyboard_;
  std::set<KeyCode> padKeys_;  // pad buttons held at the last Update
  std::map<SDL_FingerID, int> fingers_;
  SDL_GameController* pad_ = nullptr;
  Vector2 mouse_;
  bool leftButton_ = false;
  bool rightButton_ = false;
  float mouseDx_ = 0, mouseDy_ = 0;
  size_t vibrationsSeen_ = 0;
};

// The engine key for an SDL key, or KeyCode::None.
KeyCode KeyFromScancode(SDL_Scancode scancode);

}  // namespace platform::window
