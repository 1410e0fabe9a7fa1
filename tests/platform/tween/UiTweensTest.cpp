#include <gtest/gtest.h>

#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/tween/UiTweens.h"
#include "tests/support/EngineFixture.h"

namespace {

class UiTweensTest : public testing_support::EngineTest {
 protected:
  UiTweensTest() {
    platform::SceneManager::RegisterScene("Test", [](platform::Scene&) {});
    platform::SceneManager::LoadScene("Test");
    platform::Time::setFrameLength(0.1f);
    engine().Frame();
    object = platform::SceneObject::Create("widget", nullptr, true);
  }
  platform::SceneObject* object;
};

TEST_F(UiTweensTest, FadesColoursAndFillsReachTheirEndsAndAnswerToTheirWidget) {
  auto* group = object->Attach<platform::ui::CanvasGroup>();
  auto* image = object->Attach<platform::ui::Image>();
  platform::UiTweens::Fade(*group, 0, 0.5f).SetRealClock(true);
  platform::UiTweens::ColorTo(*image, platform::Color{1, 0, 0, 1}, 0.5f);
  platform::UiTweens::FillAmount(*image, 0.25f, 0.5f);
  platform::Time::setTimeScale(0);
  engine().RunFrames(5);
  EXPECT_FLOAT_EQ(group->alpha, 0);
  EXPECT_FLOAT_EQ(image->fillAmount(), 1);
  platform::Time::setTimeScale(1);
  EXPECT_EQ(platform::Tweens::Complete(*image), 2);
  EXPECT_EQ(image->color, (platform::Color{1, 0, 0, 1}));
  EXPECT_FLOAT_EQ(image->fillAmount(), 0.25f);
  platform::UiTweens::Fade(*image, 0.5f, 0.1f);
  engine().RunFrames(1);
  EXPECT_EQ(image->color, (platform::Color{1, 0, 0, 0.5f}));
}

}  // namespace
