#pragma once
// Touches, the mouse, keys, named axes and the tilt sensor. The mouse's left button acts as touch 0.
//
// Each frame starts by applying what arrived (from a window, or scripted by tests), working out
// the touch phases and sending the pointer events to the user interface. Scripted input names the
// frame it lands in, counted from now (1: the next frame):
//
//   platform::Input::Press({100, 200});            // finger 0 goes down next frame
//   platform::Input::Move({140, 200}, 0, 2);       // and moves the frame after
//   platform::Input::Release(0, 3);
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace platform {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vector2 position;       // pixels, origin bottom-left
  Vector2 deltaPosition;  // since the last frame
  TouchPhase phase = TouchPhase::Began;
};

enum class KeyCode {
  None, Escape, Space, Return, Backspace, LeftShift, RightShift, LeftControl, W, A, S, D,
  B, C, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, T, U, V, X, Y, Z,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  UpArrow, DownArrow, LeftArrow, RightArrow, Tab, RightControl, LeftAlt, RightAlt,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12
};
// "Space", "Escape", "E", "UpArrow", "F11", ...; KeyCode::None for an unknown name.
KeyCode KeyCodeFromName(std::string_view name);

class Input : public EngineSystem {
 public:
  static Input& Get();

  static int touchTotal();
  static Touch TouchAt(int index);
  static const std::vector<Touch>& touches();
  static Vector2 mousePosition();
  static bool MouseHeld(int button);
  static bool MousePressed(int button);
  static bool MouseReleased(int button);
  static bool KeyHeld(KeyCode key);
  // The key went down (up) since the last frame. A tap that began and ended between two frames
  // reads as pressed and released in the same frame, though never held.
  static bool KeyPressed(KeyCode key);
  static bool KeyReleased(KeyCode key);
  // A named axis in [-1, 1]: what was set for it (a stick, a test) plus its keys' ramp when the
  // project's settings make it a digital axis ("digitalAxes").
  static float AxisValue(std::string_view name);
  static Vector3 acceleration();
  static bool cursorLocked();
  static void SetCursorLocked(bool locked);

  // Scripted touches.
  static void Press(const Vector2& position, int finger = 0, int frames = 1);
  static void Move(const Vector2& position, int finger = 0, int frames = 1);
  static void Release(int finger = 0, int frames = 1);
  // A press and release at one place, the release `holdFrames` frames after the press.
  static void Tap(const Vector2& position, int finger = 0, int frames = 1, int holdFrames = 1);
  // Held state set directly (a window backend, or tests); it lasts until changed.
  static void SetMouse(const Vector2& position, bool leftButton);
  static void SetKey(KeyCode key, bool down);
  // The axis's directly set part (a stick, a tool's exact fraction); kept until changed.
  static void SetAxis(std::string name, float value);
  static void SetAcceleration(const Vector3& value);

  void BeginFrame() override;

 private:
  enum class ActionKind { Press, Move, Release };
  struct Action {
    int64_t frame;
    ActionKind kind;
    int finger;
    Vector2 position;
  };
  struct Finger {
    Vector2 position;
    Vector2 previous;
    bool down = false;
    bool began = false;
    bool ended = false;
  };
  struct DigitalAxis {
    std::string name;
    std::vector<KeyCode> positive, negative;
    float secondsToFull = 0, returnPerSecond = 0;
    float value = 0;
  };
  void Schedule(ActionKind kind, int finger, const Vector2& position, int frames);
  void ApplyDue();
  void RampDigitalAxes(float seconds);

  std::vector<Action> pending_;
  std::map<int, Finger> fingers_;
  std::vector<Touch> touches_;
  Vector2 mouse_;
  bool mouseDown_ = false;
  bool mouseWasDown_ = false;
  bool mouseHeld_ = false;  // as seen this frame
  std::set<KeyCode> keys_;
  std::set<KeyCode> keysPressed_, keysReleased_;          // this frame
  std::set<KeyCode> keysPressedNext_, keysReleasedNext_;  // since the frame began
  std::map<std::string, float, std::less<>> axes_;
  std::vector<DigitalAxis> digitalAxes_;
  bool digitalAxesRead_ = false;
  Vector3 acceleration_{0, 0, -1};
  bool cursorLocked_ = false;
};

}  // namespace platform
