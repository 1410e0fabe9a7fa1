#include <gtest/gtest.h>

#include <chrono>

#include "core/util/Helpers.h"
#include "core/util/UtilComponents.h"
#include "platform/app/Application.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "tests/support/EngineFixture.h"

namespace {

using namespace std::chrono;

TEST(HelpersTest, TimeAndDistanceTexts) {
  EXPECT_EQ(Helpers::FormatSeconds(83.456f), "01:23.45");
  EXPECT_EQ(Helpers::FormatSecondsUI(83.456f), "01:23");
  EXPECT_EQ(Helpers::FormatSeconds(0), "00:00.00");
  EXPECT_EQ(Helpers::FormatSeconds(3600), "60:00.00");
  const seconds span = hours(24) + hours(2) + minutes(3) + seconds(4);
  EXPECT_EQ(Helpers::FormatTimeSpanToHour(span), "26:03:04");
  EXPECT_EQ(Helpers::FormatTimeSpanToMinute(span), "02:03:04");
  EXPECT_EQ(Helpers::FormatDistance(3.14159f), "03.14km");
  EXPECT_EQ(Helpers::FormatDistance(0), "00.00km");
  EXPECT_EQ(Helpers::ToInt('7'), 7);
  EXPECT_FALSE(Helpers::PickRandom(std::vector<int>{}).has_value());
  EXPECT_EQ(Helpers::PickRandom(std::vector<int>{1, 2, 3}, 5).size(), 3u);
}

class SingletonTest : public testing_support::EngineTest {};

TEST_F(SingletonTest, ADuplicateIsDestroyedAndNeverClearsTheInstance) {
  auto* first = engine::SceneObject::Create("First")->AddComponent<InputReceiveManager>();
  auto* second = engine::SceneObject::Create("Second");
  second->AddComponent<InputReceiveManager>();
  engine().Frame();
  EXPECT_EQ(InputReceiveManager::Instance.get(), first);
  EXPECT_EQ(engine::SceneObject::Find("Second"), nullptr);
  engine::Destroy(&first->gameObject());
  engine().Frame();
  EXPECT_EQ(InputReceiveManager::Instance.get(), nullptr);
}

TEST_F(SingletonTest, FpsLabelGuardsTheFirstFrame) {
  auto* fps = engine::SceneObject::Create("Fps")->AddComponent<FPSDisplay>();
  EXPECT_EQ(fps->Label(), "0.0 ms (0 fps)");
  fps->deltaTime = 1.0f / 60.4f;
  EXPECT_EQ(fps->Label(), "16.6 ms (60 fps)");
}

class CameraHelpersTest : public testing_support::EngineTest {
 protected:
  CameraHelpersTest() {
    engine::Application::SetScreenSize(1000, 500);
    engine::SceneManager::RegisterScene("Test", [](engine::Scene&) {});
    engine::SceneManager::LoadScene("Test");
    engine::Time::setFrameLength(0.1f);
    engine().Frame();
  }
  static engine::Camera* MainCamera(const char* name) {
    engine::SceneObject* object = engine::SceneObject::Create(name);
    object->set_tag("MainCamera");
    return object->AddComponent<engine::Camera>();
  }
};

TEST_F(CameraHelpersTest, TheMainCameraIsCachedAndLookedUpAgainOnceItIsGone) {
  EXPECT_EQ(Helpers::Camera(), nullptr);
  engine::Camera* first = MainCamera("First");
  EXPECT_EQ(Helpers::Camera(), first);
  engine::Camera* second = MainCamera("Second");
  EXPECT_EQ(Helpers::Camera(), first);
  engine::Destroy(&first->gameObject());
  engine().Frame();
  EXPECT_EQ(Helpers::Camera(), second);
}

TEST_F(CameraHelpersTest, WorldToCanvasMeasuresFromTheCanvasCentre) {
  engine::SceneObject* canvasObject = engine::SceneObject::Create("Canvas", nullptr, true);
  auto* canvas = canvasObject->AddComponent<engine::ui::Canvas>();
  engine().Frame();  // the canvas takes the screen's size
  EXPECT_TRUE(Helpers::WorldToCanvas(*canvas, {0, 0, 10}) == engine::Vector2(0, 0));  // no camera at all
  MainCamera("Camera");  // at the origin, looking along +z with a 60 degree vertical view
  const float halfHeight = 10 * std::tan(30 * engine::Mathf::Deg2Rad);
  const float halfWidth = halfHeight * 2;
  struct Case {
    engine::Vector3 world;
    engine::Vector2 expected;
  };
  const Case cases[] = {{{0, 0, 10}, {0, 0}},
                        {{0, halfHeight, 10}, {0, 250}},
                        {{-halfWidth, -halfHeight, 10}, {-500, -250}},
                        {{halfWidth / 2, 0, 10}, {250, 0}}};
  for (const Case& c : cases) {
    const engine::Vector2 got = Helpers::WorldToCanvas(*canvas, c.world);
    EXPECT_NEAR(got.x, c.expected.x, 0.05f) << c.world.x << "," << c.world.y;
    EXPECT_NEAR(got.y, c.expected.y, 0.05f) << c.world.x << "," << c.world.y;
  }
}

TEST_F(CameraHelpersTest, ACanvasElementsWorldPointLiesOnItsOwnPlane) {
  engine::SceneObject* element = engine::SceneObject::Create("Element", nullptr, true);
  element->transform().set_position({2, -1, 10});
  element->transform().set_eulerAngles({0, 30, 0});
  auto near = [](engine::Vector3 a, engine::Vector3 b) { return (a - b).magnitude() < 1e-3f; };
  EXPECT_TRUE(near(Helpers::GetWoldPositionOfCanvasElement(*element->rectTransform()), {2, -1, 10}));
  engine::Camera* camera = MainCamera("Camera");
  camera->transform().set_position({1, 2, -5});
  EXPECT_TRUE(near(Helpers::GetWoldPositionOfCanvasElement(*element->rectTransform()), {2, -1, 10}));
  EXPECT_TRUE(near(Helpers::GetWoldPositionOfCanvasElement(*element->rectTransform(), camera), {2, -1, 10}));
}

TEST_F(CameraHelpersTest, GetWaitSharesOneWaitPerDurationAndEachAwaitCountsAfresh) {
  const SharedWait& half = Helpers::GetWait(0.5f);
  EXPECT_EQ(&Helpers::GetWait(0.5f), &half);
  EXPECT_NE(&Helpers::GetWait(0.25f), &half);
  EXPECT_FLOAT_EQ(Helpers::GetWait(0.25f).seconds(), 0.25f);
  std::vector<int> resumedAt;
  auto* host = engine::SceneObject::Create("Host")->AddComponent<TrafficData>();
  host->StartRoutine([](std::vector<int>& out) -> engine::Routine {
    for (int i = 0; i < 2; ++i) {
      co_await Helpers::GetWait(0.5f);
      out.push_back(static_cast<int>(engine::Time::frameCount()));
    }
  }(resumedAt));
  const int64_t begun = engine::Time::frameCount();
  engine().RunFrames(12);
  ASSERT_EQ(resumedAt.size(), 2u);
  EXPECT_EQ(resumedAt[1] - resumedAt[0], 5);  // the second wait starts when the first ended
  EXPECT_EQ(resumedAt[0] - begun, 5);
}

}  // namespace
