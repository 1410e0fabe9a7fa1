// The city scene on its own: it loads, its traffic starts once and drives on its lanes (through
// the AI car driver on wheel colliders), its lights cycle and nothing falls over.
#include <gtest/gtest.h>

#include <cstdio>

#include "level/traffic/RovaSmartAICar.h"
#include "level/traffic/TrafficController.h"
#include "level/traffic/TrafficLight.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/traffic/Traffic.h"
#include "tests/support/EngineFixture.h"

namespace {

class CitySceneTest : public testing_support::EngineTest {
 protected:
  CitySceneTest() { engine::Time::setPhysicsDeltaTime(0.02f); }
};

TEST_F(CitySceneTest, TrafficDrivesItsLanesAndTheLightsCycle) {
  ASSERT_TRUE(engine::SceneManager::LoadScene("3_CityScene"));
  engine().RunFrames(2);
  auto* manager = engine::SceneObject::FindFirst<engine::traffic::TrafficManager>();
  ASSERT_NE(manager, nullptr);
  ASSERT_TRUE(manager->initialised());
  ASSERT_EQ(manager->vehicles().size(), 10u);
  std::vector<engine::Vector3> start;
  for (const auto& v : manager->vehicles()) start.push_back(v.object->transform().position());
  auto lights = engine::SceneObject::FindAll<TrafficLight>();
  ASSERT_FALSE(lights.empty());
  int greens = 0;
  for (int second = 0; second < 60; ++second) {
    engine().RunFor(1);
    for (TrafficLight* l : lights) greens += l->isGreen ? 1 : 0;
  }
  EXPECT_GT(greens, 0);
  int moved = 0;
  for (size_t i = 0; i < manager->vehicles().size(); ++i) {
    const auto& v = manager->vehicles()[i];
    const engine::Vector3 p = v.object->transform().position();
    if ((p - start[i]).length() > 30) ++moved;
    if (std::getenv("CITY_TRACE") != nullptr) {
      std::fprintf(stderr, "vehicle %zu: from (%.1f %.1f) to (%.1f %.1f %.1f) glide %d held %d idle %.1f up %.2f\n", i,
                   start[i].x, start[i].z, p.x, p.y, p.z, v.gliding, v.held, v.idleTime,
                   v.object->transform().up().y);
      if (auto* ai = v.object->FindComponent<RovaSmartAICar>()) {
        std::fprintf(stderr, "   ai enabled %d canDrive %d wp %d/%d motor %.2f brake %.2f steer %.2f speed %.1f zone %d gear %d changing %d route %zu lane %d\n",
                     ai->enabled(), ai->canDrive, ai->currentWaypoint, ai->waypointsContainer ? ai->waypointsContainer->count() : -1,
                     ai->motorInput, ai->brakeInput, ai->steerInput, ai->speed, ai->inBrakeZone, ai->currentGear, ai->changingGear, v.route.size(), v.lane);
      }
    }
  }
  if (std::getenv("CITY_TRACE") != nullptr) std::fprintf(stderr, "removed %d\n", manager->removedCount());
  EXPECT_GE(moved, 8);
  for (const auto& v : manager->vehicles()) {
    if (!v.placed) continue;
    EXPECT_GT(v.object->transform().up().y, 0.9f);  // nobody on its side or roof
    EXPECT_LT(v.idleTime, 20);
  }
}

}  // namespace
