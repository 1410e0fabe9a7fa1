// A junction of the city in a window: its traffic drives, its lights change and its pedestrians
// walk while the camera looks down on it.
#include <gtest/gtest.h>

#include "level/traffic/HumanCharacter.h"
#include "level/traffic/TrafficLight.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "tests/window/WindowFixture.h"

namespace {

class CityJunctionRenderTest : public window_test::WindowTest {};

TEST_F(CityJunctionRenderTest, TrafficLightsAndPedestriansMove) {
  engine::Time::setPhysicsDeltaTime(0.02f);
  ASSERT_TRUE(engine::SceneManager::LoadScene("3_CityScene"));
  // High above the crossing's junction, looking down the avenue to it.
  engine::SceneObject* camera = engine::SceneObject::FindWithTag("MainCamera");
  ASSERT_NE(camera, nullptr);
  camera->transform().SetPositionAndRotation({0, 26, -62}, engine::Quaternion::Euler(38, 0, 0));
  RunFrames(2);
  // Send the crossing's pedestrians walking, as a car at red would.
  for (HumanCharacter* human : engine::SceneObject::FindAll<HumanCharacter>()) human->runAnim(HUMAN_ANIM::WALK);
  std::vector<std::string> lamps;
  for (TrafficLight* light : engine::SceneObject::FindAll<TrafficLight>()) lamps.push_back(light->lamp());
  RunFrames(3);
  const auto first = Shot();
  Keep(first, "city-junction-1");
  EXPECT_GT(png_check::DistinctColors(first, png_check::Whole(first)), 8);
  // Twelve seconds later: the lights have switched, the cars and the walkers have moved.
  engine().RunFor(12);
  camera->transform().SetPositionAndRotation({0, 26, -62}, engine::Quaternion::Euler(38, 0, 0));
  RunFrames(3);
  const auto second = Shot();
  Keep(second, "city-junction-2");
  int switched = 0;
  size_t i = 0;
  for (TrafficLight* light : engine::SceneObject::FindAll<TrafficLight>()) switched += light->lamp() != lamps[i++] ? 1 : 0;
  EXPECT_GT(switched, 0);
  EXPECT_GT(png_check::FractionChanged(first, second, png_check::Whole(first)), 0.002);
  int walked = 0;
  for (HumanCharacter* human : engine::SceneObject::FindAll<HumanCharacter>()) walked += human->doneAnim ? 1 : 0;
  EXPECT_GT(walked, 0);
}

}  // namespace
