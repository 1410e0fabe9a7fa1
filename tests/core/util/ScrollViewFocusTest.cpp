#include <gtest/gtest.h>

#include "core/util/ScrollViewFocus.h"
#include "platform/app/Application.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "tests/support/EngineFixture.h"

namespace {

using platform::SceneObject;
using platform::Vector2;

// A 200 x 100 view over a 400 x 100 content: it scrolls sideways, and its height fits.
class ScrollViewFocusTest : public testing_support::EngineTest {
 protected:
  ScrollViewFocusTest() {
    platform::Application::SetScreenSize(1000, 500);
    platform::SceneManager::RegisterScene("Test", [](platform::Scene&) {});
    platform::SceneManager::LoadScene("Test");
    platform::Time::setFrameLength(0.1f);
    engine().Frame();
    SceneObject* view = SceneObject::Create("View", nullptr, true);
    view->rectTransform()->set_sizeOffset({200, 100});
    scroll = view->Attach<platform::ui::ScrollRect>();
    SceneObject* content = SceneObject::Create("Content", view, true);
    content->rectTransform()->set_sizeOffset({400, 100});
    scroll->content = content->rectTransform();
  }
  platform::RectTransform& content() { return *scroll->content; }
  platform::ui::ScrollRect* scroll;
};

TEST_F(ScrollViewFocusTest, TheFocusCentresThePointWithinTheScrollRange) {
  struct Case {
    const char* what;
    Vector2 focus;
    float scale;
    float expectedX;
  };
  const Case cases[] = {
      {"the content's middle", {200, 50}, 1, 0.5f},   {"three quarters", {250, 50}, 1, 0.75f},
      {"before the first half view", {50, 50}, 1, 0}, {"past the last half view", {390, 50}, 1, 1},
      {"a scaled content", {200, 50}, 2, 0.5f},       {"a scaled content's early point", {100, 50}, 2, 1.0f / 6}};
  for (const Case& c : cases) {
    content().set_localScale({c.scale, 1, 1});
    const float before = scroll->normalizedPosition().y;
    const Vector2 got = core::ScrollViewFocus::CalculateFocusedScrollPosition(*scroll, c.focus);
    EXPECT_NEAR(got.x, c.expectedX, 1e-5f) << c.what;
    // The height fits, so that axis keeps its position whatever the focus.
    EXPECT_FLOAT_EQ(got.y, before) << c.what;
  }
}

TEST_F(ScrollViewFocusTest, AnAxisThatDoesNotScrollOrWhoseContentFitsKeepsItsPosition) {
  scroll->set_horizontalNormalizedPosition(0.25f);
  scroll->horizontal = false;
  EXPECT_NEAR(core::ScrollViewFocus::CalculateFocusedScrollPosition(*scroll, {390, 90}).x, 0.25f, 1e-5f);
  scroll->horizontal = true;
  content().set_sizeOffset({150, 80});  // now it fits both ways
  const Vector2 before = scroll->normalizedPosition();
  core::ScrollViewFocus::FocusAtPoint(*scroll, {20, 10});  // near the corner: 1 on both axes if it scrolled
  EXPECT_TRUE(scroll->normalizedPosition() == before);
}

TEST_F(ScrollViewFocusTest, AnItemIsFocusedAtItsCentre) {
  SceneObject* item = SceneObject::Create("Item", &content().owner(), true);
  platform::RectTransform* rect = item->rectTransform();
  rect->set_anchorMin({0, 0});
  rect->set_anchorMax({0, 0});
  rect->set_pivot({0, 0});
  rect->set_sizeOffset({40, 20});
  rect->set_anchoredPosition({230, 10});  // centre at 250 from the content's left edge
  EXPECT_NEAR(core::ScrollViewFocus::CalculateFocusedScrollPosition(*scroll, *rect).x, 0.75f, 1e-5f);
  core::ScrollViewFocus::FocusOnItem(*scroll, *rect);
  EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0.75f, 1e-4f);
}

TEST_F(ScrollViewFocusTest, TheLerpEasesOutOnTheUnscaledClockAndEndsExactlyOnTheTarget) {
  platform::Time::setTimeScale(0);
  scroll->set_horizontalNormalizedPosition(0);
  const Vector2 target{0.73f, scroll->normalizedPosition().y};
  // 3 per second over 0.1 s frames: t = 0, 0.3, 0.6, 0.9, then past 1.
  scroll->StartRoutine(core::ScrollViewFocus::LerpToScrollPositionCoroutine(scroll, target, 3));
  EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0, 1e-4f);
  const float eased[] = {1 - 0.7f * 0.7f, 1 - 0.4f * 0.4f, 1 - 0.1f * 0.1f};
  for (float e : eased) {
    engine().Frame();
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0.73f * e, 1e-4f);
  }
  engine().Frame();
  EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0.73f, 1e-5f);
  engine().RunFrames(3);
  EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0.73f, 1e-5f);
}

TEST_F(ScrollViewFocusTest, TheItemRoutineComputesItsTargetOnceAndGetsThere) {
  SceneObject* item = SceneObject::Create("Item", &content().owner(), true);
  item->rectTransform()->set_sizeOffset({20, 20});
  item->rectTransform()->set_anchoredPosition({-150, 0});  // centre 50 from the left edge: the start
  scroll->set_horizontalNormalizedPosition(1);
  scroll->StartRoutine(core::ScrollViewFocus::FocusOnItemCoroutine(*scroll, item->transform(), 4));
  engine().RunFrames(5);
  EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0, 1e-5f);
}

}  // namespace
