// Keys bound to widgets: held down, released and clicked as a finger would, and never through a
// screen that refuses interaction.
#include <gtest/gtest.h>

#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/ui/KeyShortcut.h"
#include "platform/ui/Selectables.h"
#include "tests/platform/ui/UiTestSupport.h"
#include "tests/support/EngineFixture.h"

namespace {

using platform::Input;
using platform::KeyCode;

class KeyShortcutTest : public testing_support::EngineTest {
 protected:
  KeyShortcutTest() {
    platform::SceneManager::RegisterScene("Blank", [](platform::Scene&) {});
    platform::SceneManager::LoadScene("Blank");
    canvas = ui_test::MakeCanvas();
    auto* object = ui_test::MakeImage("Button", canvas, {0, 0}, {100, 50});
    button = object->Attach<platform::ui::Button>();
    button->onClick.AddListener([this] { ++clicks; });
    shortcut = object->Attach<platform::ui::KeyShortcut>();
    shortcut->key = "E";
  }
  void Press(KeyCode key) {
    Input::SetKey(key, true);
    engine().RunFrames(2);
    Input::SetKey(key, false);
    engine().RunFrames(2);
  }
  platform::SceneObject* canvas = nullptr;
  platform::ui::Button* button = nullptr;
  platform::ui::KeyShortcut* shortcut = nullptr;
  int clicks = 0;
};

TEST_F(KeyShortcutTest, ItsKeyClicksOnReleaseAndOtherKeysDoNothing) {
  Input::SetKey(KeyCode::E, true);
  engine().RunFrames(3);
  EXPECT_EQ(clicks, 0);
  Input::SetKey(KeyCode::E, false);
  engine().RunFrames(1);
  EXPECT_EQ(clicks, 1);
  Press(KeyCode::Q);
  EXPECT_EQ(clicks, 1);
  shortcut->key = "NoSuchKey";
  Press(KeyCode::None);
  EXPECT_EQ(clicks, 1);
}

TEST_F(KeyShortcutTest, AHiddenOrInertButtonIsNotPressed) {
  auto* group = canvas->Attach<platform::ui::CanvasGroup>();
  group->interactable = false;
  Press(KeyCode::E);
  EXPECT_EQ(clicks, 0);
  group->interactable = true;
  button->owner().SetActive(false);
  Press(KeyCode::E);
  EXPECT_EQ(clicks, 0);
  button->owner().SetActive(true);
  Press(KeyCode::E);
  EXPECT_EQ(clicks, 1);
}

TEST(KeyNamesTest, NamesMapToTheirKeys) {
  const std::pair<const char*, KeyCode> cases[] = {{"Space", KeyCode::Space}, {"Escape", KeyCode::Escape},
                                                   {"E", KeyCode::E},         {"F11", KeyCode::F11},
                                                   {"UpArrow", KeyCode::UpArrow}, {"space", KeyCode::None},
                                                   {"", KeyCode::None}};
  for (const auto& [name, key] : cases) EXPECT_EQ(platform::KeyCodeFromName(name), key) << name;
}

}  // namespace
