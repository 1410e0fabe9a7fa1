#include <gtest/gtest.h>

#include <string>

#include "core/scenes/SplashScene.h"
#include "platform/core/Scene.h"
#include "platform/tween/Tweens.h"
#include "tests/support/EngineFixture.h"

namespace {

using platform::SceneManager;
using platform::SceneObject;

class SplashSceneTest : public testing_support::EngineTest {
 protected:
  SplashSceneTest() {
    SceneManager::RegisterScene("Base", [](platform::Scene&) { SceneObject::Create("Managers"); });
  }

  // A splash scene with (or without) its bar, starting `start`.
  void LoadSplash(bool withBar, const std::string& start = "Base") {
    SceneManager::RegisterScene("Splash", [this, withBar, start](platform::Scene&) {
      auto* splash = SceneObject::Create("Splash")->Attach<core::SplashScene>();
      splash->startScene = start;
      if (withBar) {
        bar = SceneObject::Create("Fill", nullptr, true)->Attach<platform::ui::Image>();
        splash->imgFill = bar;
      }
    });
    SceneManager::LoadScene("Splash");
  }
  std::string OnlyScene() const {
    return SceneManager::sceneCount() == 1 ? SceneManager::GetSceneAt(0)->name() : "several";
  }

  platform::Handle<platform::ui::Image> bar;
};

TEST_F(SplashSceneTest, TheBarStopsAtNinetyPercentWhileTheBaseSceneIsStillLoading) {
  SceneManager::SetOperationFrames(60 * 8);  // the base scene takes 8 s to reach 0.9
  LoadSplash(true);
  engine().Frame();
  EXPECT_LT(bar->fillAmount(), 0.05f);
  engine().RunFor(2);
  const float midway = bar->fillAmount();
  EXPECT_GT(midway, 0.3f);
  EXPECT_LT(midway, 0.9f);
  engine().RunFor(3);
  EXPECT_FLOAT_EQ(bar->fillAmount(), 0.9f);
  engine().RunFor(2);
  EXPECT_FLOAT_EQ(bar->fillAmount(), 0.9f);
  EXPECT_EQ(OnlyScene(), "Splash");
  engine().RunFor(2);  // reached 0.9: activation is allowed at the next poll
  EXPECT_EQ(OnlyScene(), "Base");
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Base");
  EXPECT_FALSE(bar);
}

TEST_F(SplashSceneTest, AFastLoadReplacesTheSplashBeforeTheBarIsFull) {
  LoadSplash(true);
  engine().RunFor(0.4f);
  EXPECT_EQ(OnlyScene(), "Splash");
  ASSERT_TRUE(bar);
  EXPECT_LT(bar->fillAmount(), 0.9f);
  engine().RunFor(1);
  EXPECT_EQ(OnlyScene(), "Base");
  EXPECT_EQ(platform::Tweens::System().Count(), 0);  // the bar's tween went with the splash
}

TEST_F(SplashSceneTest, ActivationIsHeldBackUntilTheLoadReachesNinetyPercent) {
  SceneManager::SetOperationFrames(60);
  LoadSplash(true);
  // Load starts after the end of the first frame and 0.25 s; 0.9 is reached one second later,
  // then the next 0.25 s poll allows activation.
  engine().RunFor(1.2f);
  EXPECT_EQ(OnlyScene(), "Splash");
  engine().RunFor(0.6f);
  EXPECT_EQ(OnlyScene(), "Base");
}

TEST_F(SplashSceneTest, WithoutABarTheBaseSceneStillLoads) {
  LoadSplash(false);
  engine().RunFor(2);
  EXPECT_EQ(OnlyScene(), "Base");
}

TEST_F(SplashSceneTest, AnUnknownStartSceneLeavesTheSplashUp) {
  LoadSplash(true, "Nowhere");
  engine().RunFor(6);
  EXPECT_EQ(OnlyScene(), "Splash");
  EXPECT_TRUE(log().Contains(platform::LogLevel::Error, "Nowhere"));
  EXPECT_FLOAT_EQ(bar->fillAmount(), 0.9f);
}

}  // namespace
