// The city scene on its own: it loads, its traffic starts once and drives on its lanes (through
// the AI car driver on wheel colliders), its lights cycle and nothing falls over; its crossings
// send their figures from pavement to pavement over the zebra, and the people standing about
// stand on the pavements doing what they were placed to do.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <set>
#include <string>

#include "level/traffic/HumanCharacter.h"
#include "level/traffic/RovaSmartAICar.h"
#include "level/traffic/TrafficController.h"
#include "level/traffic/TrafficLight.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/traffic/Traffic.h"
#include "platform/ui/Animator.h"
#include "tests/support/EngineFixture.h"

namespace {

class CitySceneTest : public testing_support::EngineTest {
 protected:
  CitySceneTest() { platform::Time::setPhysicsDeltaTime(0.02f); }
};

TEST_F(CitySceneTest, TrafficDrivesItsLanesAndTheLightsCycle) {
  ASSERT_TRUE(platform::SceneManager::LoadScene("3_CityScene"));
  engine().RunFrames(2);
  auto* manager = platform::SceneObject::FindFirst<platform::traffic::TrafficManager>();
  ASSERT_NE(manager, nullptr);
  ASSERT_TRUE(manager->initialised());
  ASSERT_EQ(manager->vehicles().size(), 10u);
  std::vector<platform::Vector3> start;
  for (const auto& v : manager->vehicles()) start.push_back(v.object->transform().position());
  auto lights = platform::SceneObject::FindAll<level::TrafficLight>();
  ASSERT_FALSE(lights.empty());
  int greens = 0;
  for (int second = 0; second < 60; ++second) {
    engine().RunFor(1);
    for (level::TrafficLight* l : lights) greens += l->isGreen ? 1 : 0;
  }
  EXPECT_GT(greens, 0);
  int moved = 0;
  for (size_t i = 0; i < manager->vehicles().size(); ++i) {
    const auto& v = manager->vehicles()[i];
    const platform::Vector3 p = v.object->transform().position();
    if ((p - start[i]).length() > 30) ++moved;
    if (std::getenv("CITY_TRACE") != nullptr) {
      std::fprintf(stderr, "vehicle %zu: from (%.1f %.1f) to (%.1f %.1f %.1f) glide %d held %d idle %.1f up %.2f\n", i,
                   start[i].x, start[i].z, p.x, p.y, p.z, v.gliding, v.held, v.idleTime,
                   v.object->transform().up().y);
      if (auto* ai = v.object->FindComponent<level::RovaSmartAICar>()) {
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

// The pavement block whose walking surface holds `p` (its top, within its footprint), if any.
const platform::SceneObject* PavementUnder(const platform::Vector3& p) {
  const platform::SceneObject* blocks = platform::SceneObject::Find("Blocks");
  if (blocks == nullptr) return nullptr;
  for (const auto& child : blocks->children()) {
    if (child->name() != "Pavement") continue;
    const platform::Vector3 c = child->transform().position();
    const platform::Vector3 size = child->transform().localScale();
    if (std::fabs(p.x - c.x) <= size.x / 2 && std::fabs(p.z - c.z) <= size.z / 2 && std::fabs(p.y - size.y) < 0.01f) {
      return child.get();
    }
  }
  return nullptr;
}

// The crossings of the town: each zebra's trigger names figures that wait on one pavement, step
// down the kerb onto the zebra, cross it and go up onto the pavement across the road; sent
// walking, they end there. Under a light the trigger waits for the car's red.
TEST_F(CitySceneTest, EveryCrossingTakesItsFiguresFromPavementToPavementOverTheZebra) {
  ASSERT_TRUE(platform::SceneManager::LoadScene("3_CityScene"));
  engine().RunFrames(2);
  const struct {
    const char* name;
    bool underLight;
  } crossings[] = {{"Crossing_21", true},
                   {"Crossing_32", true},
                   {"Crossing_42", false},
                   {"Crossing_33", false},
                   {"Crossing_23", false}};
  EXPECT_EQ(platform::SceneObject::FindAll<level::AITrigger>().size(), std::size(crossings));
  std::vector<level::HumanCharacter*> sent;
  std::vector<const platform::SceneObject*> farSide;
  for (const auto& c : crossings) {
    SCOPED_TRACE(c.name);
    const platform::SceneObject* crossing = platform::SceneObject::Find(c.name);
    ASSERT_NE(crossing, nullptr);
    level::AITrigger* trigger = crossing->FindInChildren<level::AITrigger>();
    const platform::SceneObject* zebra = crossing->FindChild("Zebra");
    ASSERT_NE(trigger, nullptr);
    ASSERT_NE(zebra, nullptr);
    EXPECT_EQ(trigger->action, level::HUMAN_ANIM::WALK);
    EXPECT_EQ(trigger->isUnderTrafficLight, c.underLight);
    EXPECT_EQ(trigger->trafficLight.get() != nullptr, c.underLight);
    // The trigger lies on the lane that drives onto the zebra, before it.
    const platform::Vector3 call = zebra->transform().InverseTransformPoint(trigger->transform().position());
    EXPECT_GT(call.x, 0);
    EXPECT_LT(call.z, -5);
    ASSERT_GE(trigger->humans.size(), 2u);
    for (const auto& handle : trigger->humans) {
      level::HumanCharacter* human = handle.get();
      ASSERT_NE(human, nullptr);
      level::RovaWaypointsContainer* route = human->WaypointContainer.get();
      ASSERT_NE(route, nullptr);
      ASSERT_GE(route->count(), 3);
      const platform::Vector3 start = human->transform().position();
      const platform::Vector3 end = route->At(route->count() - 1)->position();
      const platform::SceneObject* from = PavementUnder(start);
      const platform::SceneObject* to = PavementUnder(end);
      EXPECT_NE(from, nullptr) << "starts off the pavement at " << start.x << " " << start.y << " " << start.z;
      EXPECT_NE(to, nullptr) << "ends off the pavement at " << end.x << " " << end.y << " " << end.z;
      EXPECT_NE(from, to);  // across the road
      // Between the kerbs the walk keeps to the road's surface on the zebra, from one side to the other.
      for (int i = 0; i + 1 < route->count(); ++i) {
        const platform::Vector3 local = zebra->transform().InverseTransformPoint(route->At(i)->position());
        EXPECT_NEAR(route->At(i)->position().y, 0, 0.02f);
        EXPECT_LE(std::fabs(local.x), 4.01f);
        EXPECT_LE(std::fabs(local.z), 1.5f);
      }
      EXPECT_LT(zebra->transform().InverseTransformPoint(route->At(0)->position()).x *
                    zebra->transform().InverseTransformPoint(route->At(route->count() - 2)->position()).x,
                0);
      EXPECT_FALSE(human->isRunning);  // waiting until the car calls them
      human->runAnim(trigger->action);
      sent.push_back(human);
      farSide.push_back(to);
    }
  }
  engine().RunFor(20);
  for (size_t i = 0; i < sent.size(); ++i) {
    SCOPED_TRACE(sent[i]->owner().name());
    EXPECT_TRUE(sent[i]->doneAnim);
    EXPECT_FALSE(sent[i]->isRunning);
    EXPECT_EQ(PavementUnder(sent[i]->transform().position()), farSide[i]);
  }
}

// The people standing about: on a pavement, on the spot (no route), each clapping, talking or
// listening from the start as placed, and a few of each.
TEST_F(CitySceneTest, BystandersStandOnThePavementsDoingTheirAction) {
  ASSERT_TRUE(platform::SceneManager::LoadScene("3_CityScene"));
  engine().RunFrames(2);
  const platform::SceneObject* bystanders = platform::SceneObject::Find("Bystanders");
  ASSERT_NE(bystanders, nullptr);
  std::set<std::string> seen;
  for (level::HumanCharacter* human : bystanders->FindAllInChildren<level::HumanCharacter>()) {
    SCOPED_TRACE(human->owner().name());
    EXPECT_NE(PavementUnder(human->transform().position()), nullptr);
    EXPECT_EQ(human->WaypointContainer.get(), nullptr);
    EXPECT_NE(human->humanAction, level::HUMAN_ANIM::WALK);
    const platform::ui::Animator* animator = human->anim.get();
    ASSERT_NE(animator, nullptr);
    const std::string& state = animator->currentState();
    EXPECT_EQ(state, human->humanAction == level::HUMAN_ANIM::CLAP     ? human->animClap
                     : human->humanAction == level::HUMAN_ANIM::TALK   ? human->animTalk
                                                                : human->animListen);
    seen.insert(state);
  }
  EXPECT_EQ(seen, (std::set<std::string>{"man_claphands", "man_talk1", "man_listen"}));
}

}  // namespace
