#include <gtest/gtest.h>

#include <chrono>

#include "core/util/Helpers.h"
#include "core/util/UtilComponents.h"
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

}  // namespace
