// City traffic on a lane graph: one-time start, the holder hand-over, placing between the add
// and remove distances, stop lines, the car ahead, gliding far away, the removal rule, and the
// same traffic for the same seed.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/content/Content.h"
#include "platform/core/Time.h"
#include "platform/traffic/Traffic.h"
#include "tests/support/EngineFixture.h"

namespace {

using platform::Vector3;
using platform::traffic::TrafficManager;

// A driver that moves its car straight along its route at 8 m/s unless held.
class FakeDriver : public platform::Component, public platform::traffic::TrafficDriver {
 public:
  ENGINE_TYPE(FakeDriver)
  std::vector<platform::Transform*> route;
  int index = 0;
  bool held = false;
  float limit = -1;
  bool driving = true;
  float speed = 8;
  float passRadius = 0;  // takes its next point this far before reaching it (as the AI car does)
  void FollowRoute(const std::vector<platform::Transform*>& points) override {
    route = points;
    index = 0;
  }
  int RouteIndex() const override { return index; }
  void Hold(bool hold) override { held = hold; }
  void Slow(float mps) override { limit = mps; }
  void SetDriving(bool d) override { driving = d; }
  void OnPhysicsStep() override {
    if (held || index >= static_cast<int>(route.size())) return;
    const float v = limit >= 0 ? std::min(speed, limit) : speed;
    float travel = v * platform::Time::physicsDeltaTime();
    if (passRadius > 0 && (route[static_cast<size_t>(index)]->position() - transform().position()).length() < passRadius) ++index;
    while (travel > 0 && index < static_cast<int>(route.size())) {
      const Vector3 p = transform().position();
      Vector3 d = route[static_cast<size_t>(index)]->position() - p;
      const float len = d.length();
      if (len <= travel) {
        transform().set_position(route[static_cast<size_t>(index)]->position());
        travel -= len;
        ++index;
        continue;
      }
      transform().set_position(p + d * (travel / len));
      transform().set_rotation(platform::Quaternion::LookRotation(d));
      travel = 0;
    }
  }
};
ENGINE_REGISTER(FakeDriver)

class Signal : public platform::Component, public platform::traffic::TrafficSignal {
 public:
  bool pass = true;
  bool MayPass() const override { return pass; }
};

class Settings : public platform::Component, public platform::traffic::RemovalSettings {
 public:
  bool canRemove = true;
  float idle = 20;
  bool canRemoveVehicle() const override { return canRemove; }
  float idleTimeLimit() const override { return idle; }
};

// A square ring road of four lanes 100 m long, each ending in a junction (their corners).
void Ring(TrafficManager& m, bool withJunctions) {
  const Vector3 corners[4] = {{0, 0, 0}, {0, 0, 100}, {100, 0, 100}, {100, 0, 0}};
  for (int l = 0; l < 4; ++l) {
    platform::traffic::TrafficLane lane;
    const Vector3 a = corners[l];
    const Vector3 b = corners[(l + 1) % 4];
    for (int i = 0; i <= 10; ++i) lane.points.push_back(a + (b - a) * (static_cast<float>(i) / 10.0f));
    lane.next = {(l + 1) % 4};
    lane.junction = withJunctions ? (l + 1) % 4 : -1;
    m.lanes.push_back(lane);
    m.junctions.push_back({b, 4});
  }
}

class TrafficTest : public testing_support::EngineTest {
 protected:
  TrafficTest() {
    platform::Time::setPhysicsDeltaTime(0.02f);
    vehicle_.root = std::make_shared<const platform::content::Json>(
        platform::content::Json{{"name", "Vehicle"}, {"components", {{{"type", "FakeDriver"}}}}});
    manager = platform::SceneObject::Create("Traffic")->Attach<TrafficManager>();
    reference = platform::SceneObject::Create("Camera");
  }
  void Start(int count, float add = 0, float remove = 1000, bool junctions = false) {
    Ring(*manager, junctions);
    platform::traffic::VehiclePool pool;
    pool.vehicles.push_back(&vehicle_);
    manager->Initialize(&reference->transform(), count, pool, add, remove);
  }
  FakeDriver* Driver(size_t i) { return manager->vehicles()[i].object->FindComponent<FakeDriver>(); }
  Vector3 Pos(size_t i) { return manager->vehicles()[i].object->transform().position(); }

  platform::Template vehicle_;
  TrafficManager* manager = nullptr;
  platform::SceneObject* reference = nullptr;
};

TEST_F(TrafficTest, StartsOnceAndHandsOverItsHolder) {
  int holders = 0;
  auto token = TrafficManager::HolderCreated().Add([&](platform::SceneObject& h) {
    ++holders;
    EXPECT_EQ(h.name(), "TrafficHolder");
  });
  Start(3);
  platform::traffic::VehiclePool pool;
  manager->Initialize(&reference->transform(), 10, pool, 0, 10);
  TrafficManager::HolderCreated().Remove(token);
  EXPECT_EQ(holders, 1);
  EXPECT_EQ(manager->vehicles().size(), 3u);
  for (const auto& v : manager->vehicles()) {
    EXPECT_TRUE(v.placed);
    EXPECT_EQ(v.object->parent(), manager->holder());
  }
  EXPECT_TRUE(log().Contains("already initialised"));
  // Switching the holder off stops the traffic.
  const Vector3 before = Pos(0);
  manager->holder()->SetActive(false);
  engine().RunFor(1);
  EXPECT_EQ(Pos(0), before);
}

TEST_F(TrafficTest, PlacesBetweenTheAddAndRemoveDistancesAndTakesBackBeyond) {
  reference->transform().set_position({0, 0, 0});
  Start(4, 40, 90);
  for (size_t i = 0; i < 4; ++i) {
    const float d = Pos(i).length();
    EXPECT_GE(d, 40);
    EXPECT_LE(d, 90);
  }
  // Far from every lane: every vehicle goes back to the pool and finds no place.
  reference->transform().set_position({1000, 0, 1000});
  engine().RunFor(0.1f);
  for (const auto& v : manager->vehicles()) EXPECT_FALSE(v.object->ownActive());
  EXPECT_GE(manager->removedCount(), 4);
}

TEST_F(TrafficTest, HoldsAtARedStopLineAndGoesOnGreen) {
  Start(1, 0, 1000, true);
  auto* light = platform::SceneObject::Create("Light")->Attach<Signal>();
  light->pass = false;
  for (auto& lane : manager->lanes) lane.signal = &light->owner();
  engine().RunFor(30);
  FakeDriver* d = Driver(0);
  EXPECT_TRUE(d->held);
  const auto& lane = manager->lanes[static_cast<size_t>(manager->vehicles()[0].lane)];
  const float toLine = (Pos(0) - lane.points.back()).length();
  EXPECT_LT(toLine, manager->holdDistance + 0.5f);
  light->pass = true;
  engine().RunFor(2);
  EXPECT_FALSE(d->held);
  EXPECT_GT((Pos(0) - lane.points.back()).length(), 0.0f);
}

TEST_F(TrafficTest, HoldsBeforeARedStopLineThoughItTakesItsNextPointEarly) {
  Start(1, 0, 1000, true);
  Driver(0)->passRadius = 4;
  auto* light = platform::SceneObject::Create("Light")->Attach<Signal>();
  light->pass = false;
  for (auto& lane : manager->lanes) lane.signal = &light->owner();
  engine().RunFor(30);
  EXPECT_TRUE(Driver(0)->held);
  EXPECT_EQ(manager->stats().redLightViolations, 0);
  // Before the corner it stands at, whichever route point it drives to.
  float nearest = 1e9f;
  for (const auto& lane : manager->lanes) nearest = std::min(nearest, (Pos(0) - lane.points.back()).length());
  EXPECT_GT(nearest, 0.5f);
  EXPECT_LT(nearest, manager->holdDistance + 0.5f);
  // Green: it drives over the line, and that is no violation.
  light->pass = true;
  engine().RunFor(3);
  EXPECT_FALSE(Driver(0)->held);
  EXPECT_EQ(manager->stats().redLightViolations, 0);
}

TEST_F(TrafficTest, AVehicleHeldInAJamIsFreedAfterItsIdleTime) {
  platform::SceneObject* owner = platform::SceneObject::Create("Settings");
  auto* settings = owner->Attach<Settings>();
  settings->idle = 5;
  TrafficManager::SetRemovalSettings(settings, settings);
  manager->physicsDistance = 1000;  // driving, not gliding
  Start(1);
  // Something standing in its way for good.
  auto* blocker = platform::SceneObject::Create("PlayerCar");
  manager->SetObstacle(&blocker->transform());
  const platform::Transform& t = manager->vehicles()[0].object->transform();
  blocker->transform().set_position(t.position() + t.forward() * 4);
  engine().RunFor(4);
  EXPECT_TRUE(Driver(0)->held);
  EXPECT_EQ(manager->removedCount(), 0);
  engine().RunFor(2);
  EXPECT_EQ(manager->removedCount(), 1);
  TrafficManager::SetRemovalSettings(nullptr, nullptr);
}

TEST_F(TrafficTest, WaitsBeforeACrossingWhileSomeoneIsOnIt) {
  // A zebra halfway along every side, with someone standing on it.
  std::vector<platform::SceneObject*> walkers;
  const Vector3 middles[4] = {{0, 0, 50}, {50, 0, 100}, {100, 0, 50}, {50, 0, 0}};
  for (const Vector3& at : middles) {
    const bool alongZ = at.x == 0 || at.x == 100;
    manager->crossings.push_back({at, alongZ ? Vector3(1, 0, 0) : Vector3(0, 0, 1), 4, 1.5f, 3});
    platform::SceneObject* walker = platform::SceneObject::Create("Walker");
    walker->set_tag("Human");
    walker->transform().set_position(at);
    walkers.push_back(walker);
  }
  manager->countContacts = true;
  Start(1);
  engine().RunFor(20);
  EXPECT_TRUE(Driver(0)->held);
  EXPECT_EQ(manager->stats().pedestriansPassedThrough, 0);
  // Its front short of the zebra it waits at.
  float nearest = 1e9f;
  for (const Vector3& at : middles) nearest = std::min(nearest, (Pos(0) - at).length());
  EXPECT_GT(nearest, 1.5f + manager->vehicles()[0].footprint.halfLength);
  // They leave the road: it drives on.
  for (platform::SceneObject* w : walkers) w->SetActive(false);
  engine().RunFor(1);
  EXPECT_FALSE(Driver(0)->held);
}

TEST_F(TrafficTest, KeepsItsGapToTheCarAheadAndToTheObstacle) {
  Start(1);
  auto* blocker = platform::SceneObject::Create("PlayerCar");
  manager->SetObstacle(&blocker->transform());
  // Put the obstacle 5 m ahead of the vehicle, on its lane.
  const platform::Transform& t = manager->vehicles()[0].object->transform();
  blocker->transform().set_position(t.position() + t.forward() * 5);
  engine().RunFor(0.1f);
  EXPECT_TRUE(Driver(0)->held);
  blocker->transform().set_position(t.position() + t.forward() * 10);
  engine().RunFor(0.05f);
  EXPECT_FALSE(Driver(0)->held);
  EXPECT_GT(Driver(0)->limit, 0);
  blocker->transform().set_position({500, 0, 500});
  engine().RunFor(0.05f);
  EXPECT_LT(Driver(0)->limit, 0);
}

TEST_F(TrafficTest, GlidesWithoutDrivingFarFromTheReference) {
  manager->physicsDistance = 30;
  reference->transform().set_position({-500, 0, -500});
  Start(1, 0, 5000);
  const Vector3 before = Pos(0);
  engine().RunFor(1);
  EXPECT_TRUE(manager->vehicles()[0].gliding);
  EXPECT_FALSE(Driver(0)->driving);
  EXPECT_NEAR((Pos(0) - before).length(), manager->cruiseSpeed, 1.0f);
  reference->transform().set_position(Pos(0));
  engine().RunFor(0.1f);
  EXPECT_FALSE(manager->vehicles()[0].gliding);
  EXPECT_TRUE(Driver(0)->driving);
  EXPECT_FALSE(Driver(0)->route.empty());
}

// Round four corners of the ring: whichever way the lane turns, the glider looks where it goes.
TEST_F(TrafficTest, AGliderFacesTheWayItGlidesRoundEveryCorner) {
  manager->physicsDistance = 30;
  reference->transform().set_position({-500, 0, -500});
  Start(1, 0, 5000);
  const platform::traffic::TrafficVehicle& v = manager->vehicles()[0];
  int checked = 0;
  for (int frame = 0; frame < 60 * 60; ++frame) {
    engine().RunFrames(1);
    ASSERT_TRUE(v.gliding);
    if (v.glideIndex >= v.route.size()) continue;
    Vector3 ahead = v.route[v.glideIndex]->position() - Pos(0);
    ahead.y = 0;
    if (ahead.length() < 0.5f) continue;
    const Vector3 forward = v.object->transform().forward();
    ASSERT_NEAR(Vector3::Dot(forward, ahead.normalized()), 1.0f, 1e-4f) << "frame " << frame;
    ++checked;
  }
  EXPECT_GT(checked, 3000);
}

TEST_F(TrafficTest, RemovalRuleChecksOneVehicleAFrame) {
  struct Case {
    bool flagged;
    float idle;
    bool settings;
    bool canRemove;
    bool allowedByDistance;
    bool removed;
  } cases[] = {
      {true, 0, false, false, true, true},    // flagged, no settings: the package's own test
      {true, 0, false, false, false, false},  // flagged but too near the reference
      {false, 25, true, true, false, true},   // idle past the limit, removal allowed outright
      {false, 25, true, false, true, true},   // idle, settings refuse: the package's test allows
      {false, 25, true, false, false, false}, // idle, settings refuse, too near
      {false, 15, true, true, true, false},   // not idle long enough
      {false, 25, false, false, true, false}, // idle counts only with settings
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "flagged " << c.flagged << " idle " << c.idle << " settings " << c.settings
                                    << " canRemove " << c.canRemove << " far " << c.allowedByDistance);
    platform::SceneObject* owner = platform::SceneObject::Create("Settings");
    auto* settings = owner->Attach<Settings>();
    settings->canRemove = c.canRemove;
    TrafficManager::SetRemovalSettings(c.settings ? settings : nullptr, settings);
    auto* m = platform::SceneObject::Create("Traffic")->Attach<TrafficManager>();
    Ring(*m, false);
    platform::traffic::VehiclePool pool;
    pool.vehicles.push_back(&vehicle_);
    auto* ref = platform::SceneObject::Create("Ref");
    ref->transform().set_position({50, 0, 50});
    m->Initialize(&ref->transform(), 1, pool, 20, 1000);
    auto& v = m->vehicles()[0];
    // The package's own test: at least the add distance from the reference.
    if (!c.allowedByDistance) ref->transform().set_position(v.object->transform().position());
    v.removeFlag = c.flagged;
    v.idleTime = c.idle;
    const int before = m->removedCount();
    m->OnUpdate();
    EXPECT_EQ(m->removedCount() - before, c.removed ? 1 : 0);
    if (c.removed) {
      EXPECT_FALSE(v.removeFlag);
      EXPECT_EQ(v.idleTime, 0);
    }
    TrafficManager::SetRemovalSettings(nullptr, nullptr);
    platform::DestroyNow(&m->owner());
    platform::DestroyNow(owner);
    platform::DestroyNow(ref);
  }
}

TEST_F(TrafficTest, TheSameSeedGivesTheSameTraffic) {
  auto run = [&](int seed) {
    auto* m = platform::SceneObject::Create("Traffic")->Attach<TrafficManager>();
    m->seed = seed;
    Ring(*m, true);
    platform::traffic::VehiclePool pool;
    pool.vehicles.push_back(&vehicle_);
    m->Initialize(&reference->transform(), 5, pool, 0, 1000);
    engine().RunFor(5);
    std::vector<Vector3> out;
    for (const auto& v : m->vehicles()) out.push_back(v.object->transform().position());
    platform::DestroyNow(&m->owner());
    engine().RunFrames(1);
    return out;
  };
  EXPECT_EQ(run(7), run(7));
  EXPECT_NE(run(7), run(8));
}

}  // namespace
