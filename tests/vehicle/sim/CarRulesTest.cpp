#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/flow/GameController.h"
#include "platform/fx/Vibration.h"
#include "tests/support/EngineFixture.h"
#include "tests/vehicle/sim/CarRig.h"
#include "vehicle/effects/VT_Damage.h"
#include "vehicle/sim/CarSeams.h"

namespace {

using platform::Collision;
using platform::SceneObject;
using platform::Vector3;
using vehicle::CarSeams;
using vehicle::VT_CarController;

// Everything the car tells the level and the street, in order.
struct Reports : platform::Component, vehicle::ICarLevelReports, vehicle::ICarStreet, vehicle::ICarAI {
  std::vector<std::string> log;
  platform::Rigidbody* aiBody = nullptr;
  int type = 0;
  void CrashCarLoseScore(VT_CarController&) override { log.push_back("CrashCarLoseScore"); }
  void CrashCar(VT_CarController&) override { log.push_back("CrashCar"); }
  void LoseByCrash() override { log.push_back("LoseByCrash"); }
  void CrashTarget() override { log.push_back("CrashTarget"); }
  void DecreaseCarDuration(float damage) override {
    char text[32];
    std::snprintf(text, sizeof text, "Damage %.1f", damage);
    log.push_back(text);
  }
  ICarAI* AICarOf(platform::Rigidbody& body) override { return &body == aiBody ? this : nullptr; }
  void OnCarBlock(SceneObject& object) override { log.push_back("OnCarBlock " + object.name()); }
  int TYPE() const override { return type; }
  float brakeTorque() const override { return 1234; }
  void StopImediately(float brake) override { log.push_back("StopImediately " + std::to_string(int(brake))); }
  void set_canDrive(bool canDrive) override { log.push_back(canDrive ? "canDrive" : "cannotDrive"); }
};

class CarRulesTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    car_test::MakeFlatGround(400);
    car = car_test::SpawnCar(engine(), "Car_01");
    ASSERT_NE(car, nullptr);
    reports = SceneObject::Create("Level")->Attach<Reports>();
    core::flow::Register<vehicle::ICarLevelReports>(*reports, *reports);
    core::flow::Register<vehicle::ICarStreet>(*reports, *reports);
    // A game controller that never starts (its start-up is not under test).
    auto* holder = SceneObject::Create("Game");
    game = holder->Attach<core::GameController>();
    game->set_enabled(false);
    game->_player = std::make_shared<core::PlayerModel>();
  }
  // A contact of the car with `other`, head on, the car meeting it at `impact` m/s.
  Collision HitBy(SceneObject& other, float impact = 5) {
    Collision c;
    c.object = &other;
    c.rigidbody = other.FindComponent<platform::Rigidbody>();
    c.contacts = {platform::ContactPoint{car->transform().position() + Vector3(0, 0.5f, 2), {0, 0, -1}, 0}};
    c.relativeVelocity = {0, 0, impact};
    return c;
  }
  VT_CarController* car = nullptr;
  core::GameController* game = nullptr;
  Reports* reports = nullptr;
};

TEST_F(CarRulesTest, CollisionRulesReportByWhatWasHitAndHowFast) {
  struct Row {
    const char* what;
    const char* tag;
    float carSpeed;    // m/s
    float otherSpeed;  // m/s of the other body (none when 0)
    bool ai, pedestrian, openWorld, mission, chase;
    int aiType;  // 2: the chase's target
    std::vector<std::string> expected;
    int vibrations;
  };
  const std::vector<Row> rows = {
      {"cone touched", "Cone", 0.05f, 0, false, false, false, false, false, 0, {}, 0},
      {"cone hit", "Cone", 0.5f, 0, false, false, false, false, false, 0, {"CrashCarLoseScore", "Damage 0.5"}, 0},
      {"trap hit", "Trap", 0.1f, 0, false, false, false, false, false, 0, {"LoseByCrash", "Damage 0.1"}, 0},
      {"trap touched by a pedestrian's trap",
       "Trap",
       0.05f,
       0,
       false,
       true,
       false,
       false,
       false,
       0,
       {"OnCarBlock Walker"},
       0},
      {"wall touched", "Untagged", 0.15f, 0, false, false, false, false, false, 0, {}, 0},
      {"standing car run into", "Untagged", 0, 0.3f, false, false, false, false, false, 0, {"Damage 0.3", "CrashCar"}, 0},
      {"standing car nudged", "Untagged", 0, 0.1f, false, false, false, false, false, 0, {}, 0},
      {"wall hit", "Untagged", 5, 0, false, false, false, false, false, 0, {"Damage 5.0", "CrashCar"}, 0},
      {"wall hit in free open-world driving", "Untagged", 5, 0, false, false, true, false, false, 0, {"Damage 5.0"}, 1},
      {"wall hit in an open-world mission",
       "Untagged",
       5,
       0,
       false,
       false,
       true,
       true,
       false,
       0,
       {"Damage 5.0", "CrashCar"},
       0},
      {"AI car hit",
       "Car",
       5,
       0,
       true,
       false,
       false,
       false,
       false,
       0,
       {"Damage 5.0", "CrashCar", "StopImediately 1234", "cannotDrive"},
       0},
      {"criminal rammed in a police chase",
       "Car",
       5,
       0,
       true,
       false,
       false,
       false,
       true,
       2,
       {"Damage 5.0", "CrashCar", "CrashTarget"},
       0},
      {"AI car in a police chase that is not the target",
       "Car",
       5,
       0,
       true,
       false,
       false,
       false,
       true,
       0,
       {"Damage 5.0", "CrashCar", "StopImediately 1234", "cannotDrive"},
       0},
  };
  int row = 0;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    reports->log.clear();
    const size_t vibrationsBefore = platform::Vibration::Recorded().size();
    game->loadOpenWorld = r.openWorld;
    game->openWorldMisson = r.mission;
    game->_player->currentMode = r.chase ? 11 : 1;
    SceneObject* parent = r.pedestrian ? SceneObject::Create("Walker") : nullptr;
    SceneObject* other = SceneObject::Create("Other" + std::to_string(row), parent);
    other->set_tag(r.tag);
    reports->aiBody = nullptr;
    if (r.ai || r.otherSpeed > 0) {
      auto* body = other->Attach<platform::Rigidbody>();
      body->set_useGravity(false);
      body->set_velocity({r.otherSpeed, 0, 0});
      if (r.ai) reports->aiBody = body;
    }
    reports->type = r.aiType;
    car->colliding = false;
    // The hit's speed is the contact's relative velocity: the car's own less the other's.
    Collision hit = HitBy(*other);
    hit.relativeVelocity = Vector3(0, 0, r.carSpeed) - Vector3(r.otherSpeed, 0, 0);
    car->OnCollisionBegin(hit);
    EXPECT_EQ(reports->log, r.expected);
    EXPECT_EQ(platform::Vibration::Recorded().size() - vibrationsBefore, static_cast<size_t>(r.vibrations));
    if (r.vibrations > 0) {
      EXPECT_EQ(platform::Vibration::Recorded().back(), 200);
    }
    // Every handled contact locks the next ones.
    EXPECT_TRUE(car->colliding);
    ++row;
  }
}

TEST_F(CarRulesTest, AContactLockIgnoresTheNextHitsForASecondWithoutRearming) {
  SceneObject* wall = SceneObject::Create("Wall");
  car->OnCollisionBegin(HitBy(*wall));
  ASSERT_EQ(reports->log.size(), 2u);
  engine().RunFor(0.6f);
  car->OnCollisionBegin(HitBy(*wall));  // during the lock: ignored, and the lock keeps its end
  EXPECT_EQ(reports->log.size(), 2u);
  engine().RunFor(0.45f);
  EXPECT_FALSE(car->colliding);
  car->OnCollisionBegin(HitBy(*wall));
  EXPECT_EQ(reports->log.size(), 4u);
}

TEST_F(CarRulesTest, AFastHitMovesTheHitSmokeToTheContactAndPlaysIt) {
  SceneObject* smoke = car->smokeHit.get();
  ASSERT_NE(smoke, nullptr);
  smoke->SetActive(false);
  SceneObject* wall = SceneObject::Create("Wall");
  car->OnCollisionBegin(HitBy(*wall, 0.05f));
  EXPECT_FALSE(smoke->ownActive());  // too slow for smoke
  car->colliding = false;
  const Collision hit = HitBy(*wall, 3);
  car->OnCollisionBegin(hit);
  EXPECT_TRUE(smoke->ownActive());
  EXPECT_LT((smoke->transform().position() - hit.contacts[0].point).length(), 1e-4f);
}

TEST_F(CarRulesTest, DamageCountsTheImpactAcrossTheCarsUpAxisCappedAt20) {
  vehicle::VT_Damage* damage = car->carDamage.get();
  ASSERT_NE(damage, nullptr);
  // Held level (a parked car pitches a little on its springs).
  car->rigid->set_isKinematic(true);
  car->rigid->Teleport(car->transform().position(), platform::Quaternion::identity());
  SceneObject* wall = SceneObject::Create("Wall");
  struct Row {
    const char* what;
    Vector3 normal, velocity;
    float expected;
  };
  const float s = 0.70710678f;
  for (const Row& r :
       {Row{"head-on into a wall", {0, 0, -1}, {0, 0, 12}, 12}, Row{"landing flat", {0, 1, 0}, {0, -9, 0}, 0},
        Row{"45 degree slope", {0, s, -s}, {0, 0, 10}, 10 * (1 - s)}, Row{"hard crash", {-1, 0, 0}, {40, 0, 0}, 20}}) {
    Collision c = HitBy(*wall);
    c.contacts[0].normal = r.normal;
    c.relativeVelocity = r.velocity;
    EXPECT_NEAR(damage->DamageOf(c), r.expected, 1e-4f) << r.what;
  }
  reports->log.clear();
  damage->Collision(HitBy(*wall, 12));
  EXPECT_EQ(reports->log, std::vector<std::string>{"Damage 12.0"});
  // Layers outside the filter, or the sensor off, cost nothing.
  reports->log.clear();
  wall->set_layer(3);
  damage->damageFilter = ~(1 << 3);
  damage->Collision(HitBy(*wall, 12));
  damage->damageFilter = -1;
  damage->useDamage = false;
  damage->Collision(HitBy(*wall, 12));
  EXPECT_TRUE(reports->log.empty());
}

TEST_F(CarRulesTest, AFlippedCarIsRightedAfterMoreThanThreeSecondsUpsideDownInTotal) {
  car->rigid->set_isKinematic(false);
  const Vector3 at = car->transform().position();
  auto lay = [&](float roll) { car->rigid->Teleport(at, platform::Quaternion::Euler(0, 30, roll)); };
  car->speed = 0;
  car->resetTime = 0;
  lay(59);  // short of the bound
  for (int i = 0; i < 200; ++i) car->ResetCar();
  EXPECT_FLOAT_EQ(car->resetTime, 0);
  lay(90);
  for (int i = 0; i < 100; ++i) car->ResetCar();  // 2 s on its side
  lay(0);
  for (int i = 0; i < 50; ++i) car->ResetCar();  // upright for a while: the time is kept
  EXPECT_NEAR(car->resetTime, 2, 1e-3);
  lay(120);
  car->speed = 6;  // too fast to count
  for (int i = 0; i < 100; ++i) car->ResetCar();
  car->speed = 4;
  for (int i = 0; i < 48; ++i) car->ResetCar();
  EXPECT_NEAR(car->transform().position().y, at.y, 1e-4);
  for (int i = 0; i < 4; ++i) car->ResetCar();
  EXPECT_NEAR(car->transform().position().y, at.y + 3, 1e-3);
  const Vector3 e = car->transform().angles();
  EXPECT_NEAR(e.y, 30, 1e-3);
  EXPECT_NEAR(std::fmod(e.z + 360, 360), 0, 1e-3);
  EXPECT_NEAR(std::fmod(e.x + 360, 360), 0, 1e-3);
  EXPECT_FLOAT_EQ(car->resetTime, 0);
}

TEST_F(CarRulesTest, AStandingCarWithAWheelOffTheGroundIsMovedOnAfterTwoSeconds) {
  // Held above the ground on a kinematic body: every wheel hangs free.
  car->canControl = false;  // the car's own step stays out of the count
  car->rigid->set_isKinematic(true);
  const Vector3 at = car->transform().position() + Vector3(0, 2, 0);
  car->rigid->Teleport(at, platform::Quaternion::Euler(10, 90, 0));
  engine().RunFrames(3);
  ASSERT_FALSE(car->FLCollider->wheelCollider()->isGrounded());
  car->timer = 2;  // as after a step that was not stuck
  int steps = 0;
  while (car->transform().position() == at && steps < 200) {
    car->CountDownResetCar();
    ++steps;
  }
  EXPECT_GE(steps, 99);  // 2 s of 0.02 s steps
  EXPECT_LE(steps, 101);
  EXPECT_TRUE(log().Contains("reset car"));
  // The logged vector is 3 m along the forward the stuck car had, nose 10 degrees down.
  EXPECT_TRUE(log().Contains("(2.95, -0.52, 0.00)"));
  EXPECT_FLOAT_EQ(car->timer, 3);
  // Pitch cleared, heading kept, 3 m along the new forward (+x here).
  const Vector3 p = car->transform().position();
  EXPECT_NEAR(p.x, at.x + 3, 1e-3);
  EXPECT_NEAR(p.z, at.z, 1e-3);
  EXPECT_NEAR(car->transform().angles().y, 90, 1e-3);
  EXPECT_NEAR(std::fmod(car->transform().angles().x + 360, 360), 0, 1e-3);
  // A car that is not stuck re-arms at 2.
  car->wheelColliders.clear();
  car->CountDownResetCar();
  EXPECT_FLOAT_EQ(car->timer, 2);
}

}  // namespace
