#include "platform/window/Input.h"

#include <algorithm>
#include <cmath>

#include "platform/fx/Vibration.h"

namespace platform::window {
namespace {

constexpr float kDeadZone = 0.15f;
constexpr float kMouseAxisPerPixel = 0.1f;

float Stick(SDL_GameController* pad, SDL_GameControllerAxis axis) {
  const float v = static_cast<float>(SDL_GameControllerGetAxis(pad, axis)) / 32767.0f;
  if (std::fabs(v) < kDeadZone) return 0;
  return std::clamp((v - std::copysign(kDeadZone, v)) / (1 - kDeadZone), -1.0f, 1.0f);
}

struct PadKey {
  SDL_GameControllerButton button;
  KeyCode key;
};
constexpr PadKey kPadKeys[] = {
    {SDL_CONTROLLER_BUTTON_A, KeyCode::R},          {SDL_CONTROLLER_BUTTON_B, KeyCode::Space},
    {SDL_CONTROLLER_BUTTON_X, KeyCode::H},          {SDL_CONTROLLER_BUTTON_Y, KeyCode::C},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, KeyCode::Q}, {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, KeyCode::E},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, KeyCode::L},    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, KeyCode::B},
    {SDL_CONTROLLER_BUTTON_START, KeyCode::Escape},
};

}  // namespace

KeyCode KeyFromScancode(SDL_Scancode s) {
  if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z) {
    const char letter = static_cast<char>('A' + (s - SDL_SCANCODE_A));
    return KeyCodeFromName(std::string_view(&letter, 1));
  }
  if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9) {
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha1) + (s - SDL_SCANCODE_1));
  }
  if (s >= SDL_SCANCODE_F1 && s <= SDL_SCANCODE_F12) {
    return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (s - SDL_SCANCODE_F1));
  }
  switch (s) {
    case SDL_SCANCODE_0: return KeyCode::Alpha0;
    case SDL_SCANCODE_ESCAPE: return KeyCode::Escape;
    case SDL_SCANCODE_SPACE: return KeyCode::Space;
    case SDL_SCANCODE_RETURN: return KeyCode::Return;
    case SDL_SCANCODE_BACKSPACE: return KeyCode::Backspace;
    case SDL_SCANCODE_TAB: return KeyCode::Tab;
    case SDL_SCANCODE_LSHIFT: return KeyCode::LeftShift;
    case SDL_SCANCODE_RSHIFT: return KeyCode::RightShift;
    case SDL_SCANCODE_LCTRL: return KeyCode::LeftControl;
    case SDL_SCANCODE_RCTRL: return KeyCode::RightControl;
    case SDL_SCANCODE_LALT: return KeyCode::LeftAlt;
    case SDL_SCANCODE_RALT: return KeyCode::RightAlt;
    case SDL_SCANCODE_UP: return KeyCode::UpArrow;
    case SDL_SCANCODE_DOWN: return KeyCode::DownArrow;
    case SDL_SCANCODE_LEFT: return KeyCode::LeftArrow;
    case SDL_SCANCODE_RIGHT: return KeyCode::RightArrow;
    default: return KeyCode::None;
  }
}

InputMapper::InputMapper() {
  SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
  for (int i = 0; i < SDL_NumJoysticks() && pad_ == nullptr; ++i) {
    if (SDL_IsGameController(i)) pad_ = SDL_GameControllerOpen(i);
  }
}

InputMapper::~InputMapper() {
  if (pad_ != nullptr) SDL_GameControllerClose(pad_);
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

int InputMapper::FingerId(SDL_FingerID finger, bool create) {
  if (auto it = fingers_.find(finger); it != fingers_.end()) return it->second;
  if (!create) return -1;
  int id = 1;
  for (bool taken = true; taken; ++id) {
    taken = std::any_of(fingers_.begin(), fingers_.end(), [id](const auto& f) { return f.second == id; });
    if (!taken) break;
  }
  fingers_[finger] = id;
  return id;
}

void InputMapper::Handle(const SDL_Event& e, int width, int height, float scale) {
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      if (e.key.repeat != 0) break;
      const KeyCode key = KeyFromScancode(e.key.keysym.scancode);
      if (key == KeyCode::None) break;
      // Each key event reaches the engine at once, so a tap released before the next frame
      // still counts as a press.
      if (e.type == SDL_KEYDOWN) {
        keyboard_.insert(key);
        Input::SetKey(key, true);
      } else {
        keyboard_.erase(key);
        if (!padKeys_.contains(key)) Input::SetKey(key, false);
      }
      break;
    }
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      mouse_ = {static_cast<float>(e.motion.x) * scale, h - static_cast<float>(e.motion.y) * scale};
      mouseDx_ += static_cast<float>(e.motion.xrel) * scale;
      mouseDy_ -= static_cast<float>(e.motion.yrel) * scale;
      Input::SetMouse(mouse_, leftButton_);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID) break;
      mouse_ = {static_cast<float>(e.button.x) * scale, h - static_cast<float>(e.button.y) * scale};
      if (e.button.button == SDL_BUTTON_LEFT) {
        leftButton_ = e.type == SDL_MOUSEBUTTONDOWN;
        Input::SetMouse(mouse_, leftButton_);
      } else if (e.button.button == SDL_BUTTON_RIGHT) {
        rightButton_ = e.type == SDL_MOUSEBUTTONDOWN;
      }
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      const Vector2 at{e.tfinger.x * w, (1 - e.tfinger.y) * h};
      const int id = FingerId(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
      if (id < 0) break;
      if (e.type == SDL_FINGERDOWN) {
        Input::Press(at, id);
      } else if (e.type == SDL_FINGERMOTION) {
        Input::Move(at, id);
      } else {
        Input::Move(at, id);
        Input::Release(id);
        fingers_.erase(e.tfinger.fingerId);
      }
      break;
    }
    case SDL_CONTROLLERDEVICEADDED:
      if (pad_ == nullptr) pad_ = SDL_GameControllerOpen(e.cdevice.which);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (pad_ != nullptr && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad_)) == e.cdevice.which) {
        SDL_GameControllerClose(pad_);
        pad_ = nullptr;
      }
      break;
    default:
      break;
  }
}

void InputMapper::Update(int width, int /*height*/) {
  // The keys' part of the axes ramps in the platform's input (the project's digital axes); the
  // gamepad's sticks and triggers are set as they stand.
  float horizontal = 0;
  float vertical = 0;
  float tilt = 0;
  std::set<KeyCode> pad;
  if (pad_ != nullptr) {
    horizontal += Stick(pad_, SDL_CONTROLLER_AXIS_LEFTX);
    vertical += Stick(pad_, SDL_CONTROLLER_AXIS_TRIGGERRIGHT) - Stick(pad_, SDL_CONTROLLER_AXIS_TRIGGERLEFT);
    tilt = Stick(pad_, SDL_CONTROLLER_AXIS_RIGHTX);
    for (const PadKey& p : kPadKeys) {
      if (SDL_GameControllerGetButton(pad_, p.button) != 0) pad.insert(p.key);
    }
  }
  if (rightButton_ && width > 0) tilt = std::clamp((mouse_.x - width * 0.5f) / (width * 0.5f), -1.0f, 1.0f);
  Input::SetAxis("Horizontal", std::clamp(horizontal, -1.0f, 1.0f));
  Input::SetAxis("Vertical", std::clamp(vertical, -1.0f, 1.0f));
  Input::SetAxis("Mouse X", mouseDx_ * kMouseAxisPerPixel);
  Input::SetAxis("Mouse Y", mouseDy_ * kMouseAxisPerPixel);
  mouseDx_ = mouseDy_ = 0;
  // A phone held flat reads (0, 0, -1); tilting it to the right moves x towards 1.
  Input::SetAcceleration({tilt, 0, -1});
  // The pad's buttons are read once a frame; a key held on the keyboard stays held.
  for (KeyCode k : padKeys_) {
    if (!pad.contains(k) && !keyboard_.contains(k)) Input::SetKey(k, false);
  }
  for (KeyCode k : pad) Input::SetKey(k, true);
  padKeys_ = std::move(pad);
}

void InputMapper::Rumble() {
  const auto& requests = Vibration::Recorded();
  if (requests.size() < vibrationsSeen_) vibrationsSeen_ = 0;  // a new engine
  for (size_t i = vibrationsSeen_; i < requests.size(); ++i) {
    if (pad_ != nullptr) {
      SDL_GameControllerRumble(pad_, 0xA000, 0xC000, static_cast<Uint32>(std::min<int64_t>(requests[i], 5000)));
    }
  }
  vibrationsSeen_ = requests.size();
}

}  // namespace platform::window
