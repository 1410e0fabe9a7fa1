#include "platform/input/Input.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

#include "platform/content/Content.h"
#include "platform/core/Time.h"
#include "platform/input/EventSystem.h"

namespace platform {

Input& Input::Get() { return Engine::Current().System<Input>(); }

int Input::touchTotal() { return static_cast<int>(Get().touches_.size()); }

Touch Input::TouchAt(int index) {
  const auto& list = Get().touches_;
  return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<size_t>(index)] : Touch{};
}

const std::vector<Touch>& Input::touches() { return Get().touches_; }

Vector2 Input::mousePosition() {
  Input& in = Get();
  auto it = in.fingers_.find(0);
  return it != in.fingers_.end() ? it->second.position : in.mouse_;
}

bool Input::MouseHeld(int button) {
  if (button != 0) return false;
  auto& f = Get().fingers_;
  auto it = f.find(0);
  return it != f.end() && (it->second.down || it->second.ended);
}

bool Input::MousePressed(int button) {
  if (button != 0) return false;
  auto& f = Get().fingers_;
  auto it = f.find(0);
  return it != f.end() && it->second.began;
}

bool Input::MouseReleased(int button) {
  if (button != 0) return false;
  auto& f = Get().fingers_;
  auto it = f.find(0);
  return it != f.end() && it->second.ended;
}

bool Input::KeyHeld(KeyCode key) { return Get().keys_.contains(key); }
bool Input::KeyPressed(KeyCode key) { return Get().keysPressed_.contains(key); }
bool Input::KeyReleased(KeyCode key) { return Get().keysReleased_.contains(key); }

float Input::AxisValue(std::string_view name) {
  const Input& in = Get();
  auto it = in.axes_.find(name);
  float value = it == in.axes_.end() ? 0.0f : it->second;
  for (const DigitalAxis& axis : in.digitalAxes_) {
    if (axis.name == name) value += axis.value;
  }
  return std::clamp(value, -1.0f, 1.0f);
}

Vector3 Input::acceleration() { return Get().acceleration_; }
bool Input::cursorLocked() { return Get().cursorLocked_; }
void Input::SetCursorLocked(bool locked) { Get().cursorLocked_ = locked; }

void Input::Schedule(ActionKind kind, int finger, const Vector2& position, int frames) {
  pending_.push_back({Time::frameCount() + std::max(frames, 1), kind, finger, position});
}

void Input::Press(const Vector2& position, int finger, int frames) {
  Get().Schedule(ActionKind::Press, finger, position, frames);
}
void Input::Move(const Vector2& position, int finger, int frames) {
  Get().Schedule(ActionKind::Move, finger, position, frames);
}
void Input::Release(int finger, int frames) { Get().Schedule(ActionKind::Release, finger, {}, frames); }

void Input::Tap(const Vector2& position, int finger, int frames, int holdFrames) {
  Press(position, finger, frames);
  Release(finger, frames + std::max(holdFrames, 1));
}

void Input::SetMouse(const Vector2& position, bool leftButton) {
  Input& in = Get();
  in.mouse_ = position;
  if (leftButton && !in.mouseDown_) {
    in.Schedule(ActionKind::Press, 0, position, 1);
  } else if (!leftButton && in.mouseDown_) {
    in.Schedule(ActionKind::Move, 0, position, 1);
    in.Schedule(ActionKind::Release, 0, position, 1);
  } else if (leftButton) {
    in.Schedule(ActionKind::Move, 0, position, 1);
  }
  in.mouseDown_ = leftButton;
}

void Input::SetKey(KeyCode key, bool down) {
  Input& in = Get();
  if (down && in.keys_.insert(key).second) in.keysPressedNext_.insert(key);
  if (!down && in.keys_.erase(key) > 0) in.keysReleasedNext_.insert(key);
}

void Input::SetAxis(std::string name, float value) { Get().axes_[std::move(name)] = value; }
void Input::SetAcceleration(const Vector3& value) { Get().acceleration_ = value; }

void Input::ApplyDue() {
  const int64_t now = Time::frameCount();
  std::vector<Action> due;
  std::vector<Action> later;
  for (const Action& a : pending_) (a.frame <= now ? due : later).push_back(a);
  pending_ = std::move(later);
  for (const Action& a : due) {
    Finger& f = fingers_[a.finger];
    switch (a.kind) {
      case ActionKind::Press:
        if (!f.down) {
          f.down = true;
          f.began = true;
          f.ended = false;
          f.previous = a.position;
        }
        f.position = a.position;
        break;
      case ActionKind::Move:
        if (f.down) f.position = a.position;
        break;
      case ActionKind::Release:
        if (f.down) {
          f.down = false;
          f.ended = true;
        }
        break;
    }
  }
}

void Input::RampDigitalAxes(float seconds) {
  if (!digitalAxesRead_) {
    digitalAxesRead_ = true;
    for (const content::DigitalAxisSettings& set : content::ProjectSettings().digitalAxes) {
      DigitalAxis axis{set.name, {}, {}, set.secondsToFull, set.returnPerSecond, 0};
      for (const std::string& k : set.positive) axis.positive.push_back(KeyCodeFromName(k));
      for (const std::string& k : set.negative) axis.negative.push_back(KeyCodeFromName(k));
      digitalAxes_.push_back(std::move(axis));
    }
  }
  if (!(seconds > 0)) return;
  const auto any = [this](const std::vector<KeyCode>& list) {
    return std::any_of(list.begin(), list.end(), [this](KeyCode k) { return keys_.contains(k); });
  };
  for (DigitalAxis& axis : digitalAxes_) {
    const float target = (any(axis.positive) ? 1.0f : 0.0f) - (any(axis.negative) ? 1.0f : 0.0f);
    const bool outward = target != 0 && (axis.value == 0 || (target > 0) == (axis.value > 0));
    if (outward) {
      // The time this deflection takes from the centre, one frame on: (held / secondsToFull)².
      const float held = axis.secondsToFull * std::sqrt(std::fabs(axis.value)) + seconds;
      const float share = std::min(1.0f, (held / axis.secondsToFull) * (held / axis.secondsToFull));
      axis.value = target * share;
    } else {  // back toward the centre, or across it toward the other key
      const float step = axis.returnPerSecond * seconds;
      const float aim = target != 0 ? 0.0f : target;
      axis.value += std::clamp(aim - axis.value, -step, step);
    }
  }
}

void Input::BeginFrame() {
  keysPressed_ = std::exchange(keysPressedNext_, {});
  keysReleased_ = std::exchange(keysReleasedNext_, {});
  RampDigitalAxes(Time::realDeltaTime());
  for (auto it = fingers_.begin(); it != fingers_.end();) {
    Finger& f = it->second;
    if (!f.down) {
      it = fingers_.erase(it);
      continue;
    }
    f.previous = f.position;
    f.began = false;
    f.ended = false;
    ++it;
  }
  ApplyDue();
  touches_.clear();
  for (const auto& [id, f] : fingers_) {
    Touch t;
    t.fingerId = id;
    t.position = f.position;
    t.deltaPosition = f.position - f.previous;
    if (f.ended) {
      t.phase = TouchPhase::Ended;
    } else if (f.began) {
      t.phase = TouchPhase::Began;
    } else {
      t.phase = t.deltaPosition == Vector2::zero() ? TouchPhase::Stationary : TouchPhase::Moved;
    }
    touches_.push_back(t);
  }
  EventSystem::Get().Process(touches_);
}

}  // namespace platform

namespace platform {

KeyCode KeyCodeFromName(std::string_view name) {
  static constexpr std::string_view kNames[] = {
      "None",       "Escape",     "Space",     "Return",      "Backspace", "LeftShift",    "RightShift",
      "LeftControl", "W",         "A",         "S",           "D",         "B",            "C",
      "E",          "F",          "G",         "H",           "I",         "J",            "K",
      "L",          "M",          "N",         "O",           "P",         "Q",            "R",
      "T",          "U",          "V",         "X",           "Y",         "Z",            "Alpha0",
      "Alpha1",     "Alpha2",     "Alpha3",    "Alpha4",      "Alpha5",    "Alpha6",       "Alpha7",
      "Alpha8",     "Alpha9",     "UpArrow",   "DownArrow",   "LeftArrow", "RightArrow",   "Tab",
      "RightControl", "LeftAlt",  "RightAlt",  "F1",          "F2",        "F3",           "F4",
      "F5",         "F6",         "F7",        "F8",          "F9",        "F10",          "F11",
      "F12"};
  static_assert(std::size(kNames) == static_cast<size_t>(KeyCode::F12) + 1);
  for (size_t i = 0; i < std::size(kNames); ++i) {
    if (kNames[i] == name) return static_cast<KeyCode>(i);
  }
  return KeyCode::None;
}

}  // namespace platform
