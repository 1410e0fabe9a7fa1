#include <gtest/gtest.h>

#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/tween/UiTweens.h"
#include "tests/support/EngineFixture.h"

namespace {

class UiTweensTest : public testing_support::EngineTest {
 protected:
  UiTweensTest() {
    engine::SceneManager::RegisterScene("Test", [](engine::Scene&) {});
    engine::SceneManager::LoadScene("Test");
    engine::Time::setFrameLength(0.1f);
    engine().Frame();
    object = engine::SceneObject::Create("widget", nullptr, true);
  }
  engine::SceneObject* object;
};

TEST_F(UiTweensTest, FadesColoursAndFillsReachTheirEndsAndAnswerToTheirWidget) {
  auto* group = object->Attach<engine::ui::CanvasGroup>();
  auto* image = object->Attach<engine::ui::Image>();
  engine::UiTweens::Fade(*group, 0, 0.5f).SetRealClock(true);
  engine::UiTweens::ColorTo(*image, engine::Color{1, 0, 0, 1}, 0.5f);
  engine::UiTweens::FillAmount(*image, 0.25f, 0.5f);
  engine::Time::setTimeScale(0);
  engine().RunFrames(5);
  EXPECT_FLOAT_EQ(group->alpha, 0);
  EXPECT_FLOAT_EQ(image->fillAmount(), 1);
  engine::Time::setTimeScale(1);
  EXPECT_EQ(engine::Tweens::Complete(*image), 2);
  EXPECT_EQ(image->color, (engine::Color{1, 0, 0, 1}));
  EXPECT_FLOAT_EQ(image->fillAmount(), 0.25f);
  engine::UiTweens::Fade(*image, 0.5f, 0.1f);
  engine().RunFrames(1);
  EXPECT_EQ(image->color, (engine::Color{1, 0, 0, 0.5f}));
}

}  // namespace
