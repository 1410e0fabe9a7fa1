// Synthetic SDL events reach the game as a player's would: a mouse click and a finger press the
// widget under them, keys and a gamepad drive the named axes and the on-screen buttons.
#include <gtest/gtest.h>

#include <functional>

#include "platform/app/Application.h"
#include "platform/content/Content.h"
#include "platform/core/Scene.h"
#include "platform/fx/Vibration.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/KeyShortcut.h"
#include "platform/ui/Selectables.h"
#include "platform/window/Input.h"
#include "vehicle/controls/VT_UIController.h"
#include "tests/window/WindowFixture.h"

namespace {

using platform::Input;
using platform::KeyCode;
using platform::SceneObject;

class WindowInputTest : public window_test::WindowTest {
 protected:
  WindowInputTest() {
    platform::SceneManager::RegisterScene("Blank", [](platform::Scene&) {});
    platform::SceneManager::LoadScene("Blank");
  }
  // A 200 x 100 button in the middle of the window; counts its clicks.
  platform::ui::Button* MakeButton() {
    auto* canvas = SceneObject::Create("Canvas", nullptr, true);
    canvas->Attach<platform::ui::Canvas>();
    auto* object = SceneObject::Create("Button", canvas, true);
    object->rectTransform()->set_sizeOffset({200, 100});
    object->Attach<platform::ui::Image>();
    auto* button = object->Attach<platform::ui::Button>();
    button->onClick.AddListener([this] { ++clicks; });
    return button;
  }
  int clicks = 0;
};

TEST_F(WindowInputTest, AMouseClickAndAFingerTapPressTheWidgetUnderThem) {
  MakeButton();
  RunFrames(1);
  PushMouseClick(640, 360);
  EXPECT_EQ(clicks, 1);
  PushMouseClick(100, 100);  // beside it
  EXPECT_EQ(clicks, 1);

  PushFinger(7, 0.5f, 0.5f, SDL_FINGERDOWN);
  RunFrames(1);
  ASSERT_EQ(Input::touchTotal(), 1);
  EXPECT_EQ(Input::TouchAt(0).fingerId, 1);  // touch 0 is the mouse
  EXPECT_NEAR(Input::TouchAt(0).position.x, 640, 1);
  EXPECT_NEAR(Input::TouchAt(0).position.y, 360, 1);
  PushFinger(7, 0.5f, 0.5f, SDL_FINGERUP);
  RunFrames(2);
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(Input::touchTotal(), 0);
}

TEST_F(WindowInputTest, KeysDriveTheAxesAndTheButtonsBoundToThem) {
  platform::ui::Button* button = MakeButton();
  button->owner().Attach<platform::ui::KeyShortcut>()->key = "Space";
  RunFrames(1);
  PushKey(SDL_SCANCODE_W, true);
  PushKey(SDL_SCANCODE_LEFT, true);
  RunFrames(1);
  EXPECT_TRUE(Input::KeyHeld(KeyCode::W));
  // The keys push their axes as a stick would: a little at first, fully when held.
  EXPECT_GT(Input::AxisValue("Vertical"), 0);
  EXPECT_LT(Input::AxisValue("Horizontal"), 0);
  EXPECT_GT(Input::AxisValue("Horizontal"), -1);
  for (int i = 0; i < 600 && Input::AxisValue("Horizontal") > -1; ++i) RunFrames(1);
  EXPECT_EQ(Input::AxisValue("Vertical"), 1);
  EXPECT_EQ(Input::AxisValue("Horizontal"), -1);
  PushKey(SDL_SCANCODE_W, false);
  PushKey(SDL_SCANCODE_LEFT, false);
  PushKey(SDL_SCANCODE_S, true);
  for (int i = 0; i < 600 && (Input::AxisValue("Vertical") > -1 || Input::AxisValue("Horizontal") < 0); ++i) {
    RunFrames(1);
  }
  EXPECT_EQ(Input::AxisValue("Vertical"), -1);
  EXPECT_EQ(Input::AxisValue("Horizontal"), 0);
  PushKey(SDL_SCANCODE_S, false);

  // The handbrake key holds its button down until released, then clicks it once.
  PushKey(SDL_SCANCODE_SPACE, true);
  RunFrames(3);
  EXPECT_EQ(clicks, 0);
  PushKey(SDL_SCANCODE_SPACE, false);
  RunFrames(2);
  EXPECT_EQ(clicks, 1);
}

// A tap shorter than a frame: the press and the release arrive in the same event pump. Each
// counts as one whole press of the widget, for a key, the mouse and a finger, also twice in a row.
TEST_F(WindowInputTest, ATapThatBeginsAndEndsBetweenTwoFramesIsOnePress) {
  platform::ui::Button* button = MakeButton();
  button->owner().Attach<platform::ui::KeyShortcut>()->key = "R";
  RunFrames(1);
  struct Case {
    const char* what;
    std::function<void()> tap;
  };
  const Case cases[] = {
      {"key", [this] { PushKey(SDL_SCANCODE_R, true); PushKey(SDL_SCANCODE_R, false); }},
      {"mouse", [this] { PushMouseButton(640, 360, true); PushMouseButton(640, 360, false); }},
      {"finger", [this] { PushFinger(3, 0.5f, 0.5f, SDL_FINGERDOWN); PushFinger(3, 0.5f, 0.5f, SDL_FINGERUP); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    clicks = 0;
    for (int i = 0; i < 5; ++i) {
      c.tap();
      RunFrames(1);
    }
    RunFrames(2);
    EXPECT_EQ(clicks, 5);
  }
  EXPECT_FALSE(Input::KeyHeld(KeyCode::R));
  // A key pressed again in the same pump that released it: one click, and held again.
  PushKey(SDL_SCANCODE_R, true);
  RunFrames(2);
  clicks = 0;
  PushKey(SDL_SCANCODE_R, false);
  PushKey(SDL_SCANCODE_R, true);
  RunFrames(2);
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(Input::KeyHeld(KeyCode::R));
  PushKey(SDL_SCANCODE_R, false);
  RunFrames(2);
  EXPECT_EQ(clicks, 2);
}

TEST_F(WindowInputTest, SpaceHoldsTheHandbrakeButton) {
  // The driving controls bind the key to their handbrake button.
  const auto* controls = platform::ResourceStore::Load<platform::Template>("ui/DrivingControls");
  ASSERT_NE(controls, nullptr);
  platform::SceneObject* hud = platform::Instantiate(*controls);
  std::string bound;
  for (auto* shortcut : hud->FindAllInChildren<platform::ui::KeyShortcut>(true)) {
    if (shortcut->FindComponent<vehicle::VT_UIController>() != nullptr)
      bound += shortcut->owner().name() + "=" + shortcut->key;
  }
  EXPECT_EQ(bound, "Handbrake=Space");
  platform::Destroy(hud);

  // Such a button is held while the key is down, as under a finger.
  auto* canvas = SceneObject::Create("Canvas", nullptr, true);
  canvas->Attach<platform::ui::Canvas>();
  auto* button = SceneObject::Create("Handbrake", canvas, true);
  button->Attach<platform::ui::Image>();
  auto* handbrake = button->Attach<vehicle::VT_UIController>();
  button->Attach<platform::ui::KeyShortcut>()->key = "Space";
  RunFrames(1);
  PushKey(SDL_SCANCODE_SPACE, true);
  RunFrames(10);
  EXPECT_TRUE(handbrake->pressing);
  EXPECT_GT(handbrake->input, 0.1f);
  PushKey(SDL_SCANCODE_SPACE, false);
  RunFrames(2);
  EXPECT_FALSE(handbrake->pressing);
}

TEST_F(WindowInputTest, AGamepadSteersPedalsPressesButtonsAndTilts) {
  const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                              SDL_CONTROLLER_BUTTON_MAX, 0);
  ASSERT_GE(index, 0) << SDL_GetError();
  SDL_Joystick* stick = SDL_JoystickOpen(index);
  ASSERT_NE(stick, nullptr);
  RunFrames(2);  // the controller arrives as an event
  ASSERT_TRUE(window().input().hasGamepad());
  SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, 32767);
  SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
  SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_RIGHTX, -32768);
  SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_B, 1);
  RunFrames(2);
  EXPECT_NEAR(Input::AxisValue("Horizontal"), 1, 1e-3);
  EXPECT_NEAR(Input::AxisValue("Vertical"), 1, 1e-3);
  EXPECT_NEAR(Input::acceleration().x, -1, 1e-3);
  EXPECT_TRUE(Input::KeyHeld(KeyCode::Space));  // the handbrake
  SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_B, 0);
  SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, 1000);  // inside the dead zone
  RunFrames(2);
  EXPECT_FALSE(Input::KeyHeld(KeyCode::Space));
  EXPECT_EQ(Input::AxisValue("Horizontal"), 0);
  platform::Vibration::Vibrate(200);  // goes to the pad's rumble (a virtual pad has none: nothing breaks)
  RunFrames(1);
  SDL_JoystickClose(stick);
  SDL_JoystickDetachVirtual(index);
  RunFrames(2);
  EXPECT_FALSE(window().input().hasGamepad());
}

TEST_F(WindowInputTest, F11SwitchesFullscreenAndBack) {
  window().Resize(800, 600);
  RunFrames(1);
  PushKey(SDL_SCANCODE_F11, true);
  PushKey(SDL_SCANCODE_F11, false);
  RunFrames(2);
  EXPECT_TRUE(window().fullscreen());
  EXPECT_EQ(platform::Application::ScreenWidth(), 1280);  // the whole virtual screen
  PushKey(SDL_SCANCODE_F11, true);
  PushKey(SDL_SCANCODE_F11, false);
  RunFrames(2);
  EXPECT_FALSE(window().fullscreen());
}

TEST_F(WindowInputTest, ClosingTheWindowAsksTheGameToQuit) {
  SDL_Event e{};
  e.type = SDL_QUIT;
  SDL_PushEvent(&e);
  EXPECT_FALSE(window().PumpEvents());
}

}  // namespace
