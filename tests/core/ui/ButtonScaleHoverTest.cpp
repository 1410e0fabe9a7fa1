/*
 * Checks how core::ButtonScaleHover moves a button between scale 1 and 1.1 on pointer events, and
 * how enabling and disabling it fills and empties its trigger. Events are handed directly to the
 * component's own trigger, so no real pointer is needed. Frames last 0.05 s, which makes tween
 * progress predictable.
 */
#include <gtest/gtest.h>

#include "core/ui/ButtonScaleHover.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "tests/support/EngineFixture.h"

namespace {

using platform::ui::EventTrigger;
using platform::ui::PointerEventType;

class ButtonScaleHoverTest : public testing_support::EngineTest {
 protected:
  ButtonScaleHoverTest() {
    platform::SceneManager::RegisterScene("Test", [](platform::Scene&) {});
    platform::SceneManager::LoadScene("Test");
    platform::Time::setFrameLength(0.05f);
    engine().Frame();
    button = platform::SceneObject::Create("Button", nullptr, true);
    // An odd starting scale, so the reset to 1 on enable shows up in the first test.
    button->transform().set_localScale({3, 3, 3});
    hover = button->Attach<core::ButtonScaleHover>();
  }
  void Pointer(PointerEventType type) {
    platform::ui::PointerInfo data;
    hover->trigger->OnPointerEvent(type, data);
  }
  float Scale() const { return button->transform().localScale().x; }
  platform::SceneObject* button;
  core::ButtonScaleHover* hover;
};

TEST_F(ButtonScaleHoverTest, EnableResetsTheScaleAndListensForEnterAndExitOnItsOwnTrigger) {
  ASSERT_NE(hover->trigger.get(), nullptr);
  EXPECT_EQ(hover->trigger.get(), button->FindComponent<EventTrigger>());
  EXPECT_FLOAT_EQ(Scale(), 1);
  ASSERT_EQ(hover->trigger->triggers.size(), 2u);
  EXPECT_EQ(hover->trigger->triggers[0].eventID, platform::ui::EventTriggerType::PointerEnter);
  EXPECT_EQ(hover->trigger->triggers[1].eventID, platform::ui::EventTriggerType::PointerExit);
}

TEST_F(ButtonScaleHoverTest, ThePointerGrowsAndShrinksItOnGameTime) {
  platform::Time::setTimeScale(0);
  Pointer(PointerEventType::Enter);
  engine().RunFor(0.5f);
  EXPECT_FLOAT_EQ(Scale(), 1);  // a paused game holds the hover
  platform::Time::setTimeScale(1);
  // Two frames of game time leave the tween part way; the 0.15 s that follow bring it to 0.25 s,
  // enough to finish.
  engine().RunFor(0.1f);
  EXPECT_GT(Scale(), 1);
  EXPECT_LT(Scale(), 1.1f);
  engine().RunFor(0.15f);
  EXPECT_FLOAT_EQ(Scale(), 1.1f);
  EXPECT_FLOAT_EQ(button->transform().localScale().z, 1.1f);
  Pointer(PointerEventType::Exit);
  engine().RunFor(0.25f);
  EXPECT_FLOAT_EQ(Scale(), 1);
}

TEST_F(ButtonScaleHoverTest, DisablingStopsTheTweenWhereItIsAndEnablingAgainStartsClean) {
  Pointer(PointerEventType::Enter);
  engine().RunFor(0.1f);
  const float midway = Scale();
  ASSERT_GT(midway, 1);
  button->SetActive(false);
  // If the entries outlived disabling, enabling again would stack new ones on top and give four
  // instead of two.
  EXPECT_TRUE(hover->trigger->triggers.empty());
  engine().RunFor(0.3f);
  EXPECT_FLOAT_EQ(Scale(), midway);  // killed, not completed
  button->SetActive(true);
  EXPECT_FLOAT_EQ(Scale(), 1);
  EXPECT_EQ(hover->trigger->triggers.size(), 2u);
}

}  // namespace
