// The AI car driver's tables (waypoints, gears, obstacle rays, inputs), its route end, holding
// still, crash sounds, righting, its wheel models and its skid marks.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdlib>
#include <cstdint>

#include "level/controller/LevelController.h"
#include "level/traffic/RovaSkidmarks.h"
#include "level/traffic/RovaSmartAICar.h"
#include "level/traffic/StreetLevel.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Time.h"
#include "platform/fx/Vibration.h"
#include "platform/physics/Collider.h"
#include "tests/support/EngineFixture.h"

namespace {

using platform::Vector3;

class AICarTest : public testing_support::EngineTest {
 protected:
  AICarTest() { platform::Time::setPhysicsDeltaTime(0.02f); }
  // A bare AI car at the origin facing +z with a route of `points`.
  level::RovaSmartAICar* Car(const std::vector<Vector3>& points) {
    platform::SceneObject* route = platform::SceneObject::Create("Route");
    for (size_t i = 0; i < points.size(); ++i) {
      platform::SceneObject::Create("W" + std::to_string(i), route)->transform().set_position(points[i]);
    }
    auto* container = route->Attach<level::RovaWaypointsContainer>();
    auto* car = platform::SceneObject::Create("AI")->Attach<level::RovaSmartAICar>();
    car->waypointsContainer = container;
    return car;
  }
};

TEST_F(AICarTest, AWaypointCountsAsPassedInsideItsRadius) {
  for (float distance : {19.9f, 20.0f}) {
    level::RovaSmartAICar* car = Car({{0, 0, distance}, {0, 0, 100}});
    car->Navigation();
    EXPECT_EQ(car->currentWaypoint, distance < 20 ? 1 : 0) << distance;
  }
}

TEST_F(AICarTest, RouteEndLoopsOrStopsAndATargetEscapesOnce) {
  level::RovaSmartAICar* loop = Car({{0, 0, 1}});
  loop->loopWaypoint = true;
  loop->Navigation();
  EXPECT_EQ(loop->currentWaypoint, 0);
  EXPECT_EQ(loop->lap, 1);

  // The level controller hears a getaway only from the criminal's car.
  auto* chase = platform::SceneObject::Create("LevelController")->Attach<level::LevelController>();
  level::RovaSmartAICar* plain = Car({{0, 0, 1}});
  plain->Navigation();
  EXPECT_FALSE(plain->enabled());
  EXPECT_FALSE(chase->isFail);
  level::RovaSmartAICar* target = Car({{0, 0, 1}});
  target->type = level::BOT_TYPE::TARGET;
  auto* fl = platform::SceneObject::Create("FL", &target->owner())->Attach<platform::WheelCollider>();
  target->FrontLeftWheelCollider = fl;
  target->Navigation();
  EXPECT_FALSE(target->enabled());
  EXPECT_EQ(fl->brakeTorque, 1000);
  EXPECT_TRUE(chase->isFail);
  EXPECT_EQ(platform::Vibration::Recorded().size(), 1u);  // the getaway's buzz, once
}

TEST_F(AICarTest, GearsShiftWithTheirMarginAndCutTheTorqueWhileShifting) {
  level::RovaSmartAICar* car = Car({{0, 0, 100}});
  car->gearSpeed = {40, 80, 120};
  car->totalGears = 3;
  car->engineTorqueCurve = {platform::AnimationCurve::Constant(0, 300, 1),
                            platform::AnimationCurve::Constant(0, 300, 1),
                            platform::AnimationCurve::Constant(0, 300, 1)};
  car->motorInput = 1;
  car->speed = 43.9f;
  car->Gears();
  EXPECT_FALSE(car->changingGear);
  car->speed = 44;
  car->Gears();
  EXPECT_TRUE(car->changingGear);
  EXPECT_EQ(car->ApplyWheelMotorTorque(), 0);
  engine().RunFor(0.3f);
  EXPECT_FALSE(car->changingGear);
  EXPECT_EQ(car->currentGear, 1);
  car->motorInput = 1;  // the driving steps of those frames set their own
  car->brakeInput = 0;
  EXPECT_EQ(car->ApplyWheelMotorTorque(), 750);
  car->speed = 36;
  car->Gears();
  EXPECT_FALSE(car->changingGear);
  car->speed = 35.9f;
  car->Gears();
  engine().RunFor(0.3f);
  EXPECT_EQ(car->currentGear, 0);
}

TEST_F(AICarTest, ShortGearTablesNeverReadPastTheirEnd) {
  level::RovaSmartAICar* car = Car({{0, 0, 100}});
  car->gearSpeed = {40};
  car->totalGears = 6;
  car->speed = 100;
  car->currentGear = 3;  // an authored gear past the tables
  car->Gears();
  EXPECT_EQ(car->TorqueCurve(), 0);
  car->maximumSpeedInBrakeZone = 0;  // an authored zero
  car->inBrakeZone = true;
  car->Navigation();
  EXPECT_EQ(car->brakeInput, 0);
}

TEST_F(AICarTest, ObstacleRayTable) {
  struct Case {
    int angle;
    float distance;
    float length;
    float expected;
  } cases[] = {{25, 0, 20, -0.5f}, {25, 10, 20, -0.25f}, {25, 20, 20, 0},   {-25, 2, 20, 0.45f},
               {7, 10, 20, -0.5f}, {7, 2, 20, -0.9f},    {-7, 0, 20, 1},    {-7, 20, 20, 0},
               {90, 0.3f, 3, -0.9f}, {-90, 1.5f, 3, 0.5f}, {7, 5, 0, -1}};
  for (const Case& c : cases) {
    EXPECT_NEAR(level::RovaSmartAICar::RayContribution(c.angle, c.distance, c.length), c.expected, 1e-5)
        << c.angle << " at " << c.distance;
  }
}

TEST_F(AICarTest, ARayHitSteersAwayAndOnlyAStrongOneOverridesTheRoute) {
  auto* ground = platform::SceneObject::Create("Wall");
  for (float distance : {10.0f, 2.0f}) {
    SCOPED_TRACE(distance);
    level::RovaSmartAICar* car = Car({{0, 0, 100}});
    // A wall seen by the +7 degree ray only (to the right of the car, ahead).
    const Vector3 dir = platform::Quaternion::AngleAxis(7, Vector3::up()) * Vector3::forward();
    ground->transform().set_position(Vector3(dir.x * distance + 0.45f, 0, dir.z * distance + 0.05f));
    auto* box = ground->FindComponent<platform::BoxCollider>();
    if (box == nullptr) box = ground->Attach<platform::BoxCollider>();
    box->size = {1.0f, 2, 0.1f};
    box->Refresh();
    engine().RunFrames(1);
    car->obstacleLayers = platform::kAllLayers;
    car->wideRayLength = 0;
    car->sideRayLength = 0;
    car->Rays();
    EXPECT_TRUE(car->raycasting);
    EXPECT_NEAR(car->newInputSteer, level::RovaSmartAICar::RayContribution(7, distance, 20), 0.08f);
    EXPECT_EQ(car->ignoreWaypointNow, distance < 5);
    platform::DestroyNow(&car->owner());
  }
}

// Each of the six rays looks along its own turn about the car's up: a wall across one ray alone
// is seen at its distance and steers by that ray's share.
TEST_F(AICarTest, EachObstacleRayLooksAlongItsOwnTurn) {
  struct Case {
    int angle;
    float distance;
  } cases[] = {{25, 8}, {-25, 12}, {7, 10}, {-7, 4}, {90, 1.5f}, {-90, 2.5f}};
  auto* wall = platform::SceneObject::Create("Wall");
  auto* box = wall->Attach<platform::BoxCollider>();
  box->size = {1.0f, 2, 0.1f};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    level::RovaSmartAICar* car = Car({{0, 0, 100}});
    const platform::Quaternion turn = platform::Quaternion::AngleAxis(static_cast<float>(c.angle), Vector3::up());
    // The wall's near face stands across the ray at the case's distance.
    wall->transform().SetPositionAndRotation(turn * Vector3::forward() * (c.distance + 0.05f), turn);
    box->Refresh();
    engine().RunFrames(1);
    car->obstacleLayers = platform::kAllLayers;
    const int wide = std::abs(c.angle) == 25 ? 20 : 0;
    const int tight = std::abs(c.angle) == 7 ? 20 : 0;
    const int side = std::abs(c.angle) == 90 ? 3 : 0;
    car->wideRayLength = wide;
    car->tightRayLength = tight;
    car->sideRayLength = side;
    car->Rays();
    EXPECT_TRUE(car->raycasting);
    const float length = static_cast<float>(wide + tight + side);
    EXPECT_NEAR(car->newInputSteer, level::RovaSmartAICar::RayContribution(c.angle, c.distance, length), 1e-3f);
    platform::DestroyNow(&car->owner());
  }
}

TEST_F(AICarTest, InputTable) {
  struct Case {
    bool brakeZone;
    float speed;
    float zoneSpeed;
    float nis;
    float motor;
    float brake;
  } cases[] = {
      {true, 4, 10, 0, 0.5f, 0},      // creeping in a brake zone
      {true, 30, 10, 0, 0, 1},        // far too fast in it: full brake
      {true, 15, 10, 0, 0, 0.5f},     // half over
      {false, 20, 0, 0, 0.5f, 0},     // free, slow: half throttle, no brake
      {false, 20, 0, 0.4f, 0.3f, 0},  // an obstacle takes throttle away
      {false, 30, 0, 0, 0.5f, 0},     // fast but straight: no brake
  };
  for (const Case& c : cases) {
    level::RovaSmartAICar* car = Car({{0, 0, 100}});
    car->inBrakeZone = c.brakeZone;
    car->maximumSpeedInBrakeZone = c.zoneSpeed;
    car->speed = c.speed;
    car->newInputSteer = c.nis;
    car->Navigation();
    EXPECT_NEAR(car->motorInput, c.motor, 1e-5) << c.speed;
    EXPECT_NEAR(car->brakeInput, c.brake, 1e-5) << c.speed;
    EXPECT_NEAR(car->steerInput, c.nis, 1e-5);
  }
}

TEST_F(AICarTest, SteeringAndBrakeTorquesFollowTheTables) {
  level::RovaSmartAICar* car = Car({{0, 0, 100}});
  car->steerInput = 2;
  EXPECT_EQ(car->ApplySteering(), 20);
  car->brakeInput = 0.5f;
  EXPECT_EQ(car->ApplyWheelBrakeTorque(), 500);
  car->reversing = true;
  EXPECT_EQ(car->ApplyWheelBrakeTorque(), 0);
}

TEST_F(AICarTest, HeldCarsKeepTheirBrakesOnAndMoveOnWhenReleased) {
  level::RovaSmartAICar* car = Car({{0, 0, 100}});
  auto* fl = platform::SceneObject::Create("FL", &car->owner())->Attach<platform::WheelCollider>();
  car->FrontLeftWheelCollider = fl;
  car->Hold(true);
  EXPECT_EQ(fl->brakeTorque, 1000);
  car->Slow(4);
  EXPECT_TRUE(car->inBrakeZone);
  EXPECT_NEAR(car->maximumSpeedInBrakeZone, 12, 1e-5);
  car->Slow(-1);
  EXPECT_FALSE(car->inBrakeZone);
}

TEST_F(AICarTest, CrashSoundsAboveFiveMetresASecondOnly) {
  level::RovaSmartAICar* car = Car({{0, 0, 100}});
  auto clip = platform::AudioClip::FromSamples("crash", std::vector<float>(4410, 0.0f), 44100, 1);
  car->crashClips = {clip.get()};
  platform::Collision hit;
  hit.contacts.push_back({});
  hit.relativeVelocity = {0, 0, 5};
  car->OnCollisionBegin(hit);
  EXPECT_EQ(car->owner().FindChild("crashSound"), nullptr);
  hit.relativeVelocity = {0, 0, 5.1f};
  car->OnCollisionBegin(hit);
  EXPECT_NE(car->owner().FindChild("crashSound"), nullptr);
  // No horn clip: no horn source.
  EXPECT_EQ(car->owner().FindChild("honk"), nullptr);
  engine().RunFor(0.2f);
  EXPECT_EQ(car->owner().FindChild("crashSound"), nullptr);
}

TEST_F(AICarTest, AnOverturnedSlowCarIsSetUpright) {
  for (float roll : {90.0f, 59.0f}) {
    level::RovaSmartAICar* car = Car({{0, 0, 100}});
    car->owner().Attach<platform::Rigidbody>()->set_isKinematic(true);
    car->rigid = car->FindComponent<platform::Rigidbody>();
    car->transform().set_localAngles({0, 30, roll});
    car->speed = 2;
    car->Resetting();
    EXPECT_NEAR(car->transform().localAngles().z, roll > 60 ? 0 : roll, 1e-3) << roll;
    EXPECT_NEAR(car->transform().localAngles().y, 30, 1e-3);
  }
}

TEST_F(AICarTest, DebugOverlayLines) {
  level::RovaSmartAICar* car = Car({{0, 0, 100}});
  car->engineRPM = 1234.2f;
  car->speed = 10.5f;
  const auto lines = car->InfoLines();
  ASSERT_EQ(lines.size(), 9u);
  EXPECT_EQ(lines[0], "Engine RPM : 1235");
  EXPECT_EQ(lines[1], "speed : 11");
  EXPECT_EQ(lines[8], "Steer Angle : 20");
}

// Each wheel model stands where its wheel hangs, turned as its wheel with the Euler turn of its
// roll, its steering (front wheels) and its wheel's tilt, to the bit, while the steering, the roll
// and the car's own turn change from step to step, alone or together; one model hangs under a
// turned holder of its own instead of the car.
TEST_F(AICarTest, WheelModelsTakeTheirWheelsTurnAsTheSteeringRollAndTiltChange) {
  level::RovaSmartAICar* car = Car({{0, 0, 100}});
  platform::SceneObject& root = car->owner();
  platform::SceneObject* holder = platform::SceneObject::Create("Holder", &root);
  holder->transform().set_localRotation(platform::Quaternion::Euler(0, 10, 3));
  struct Wheel {
    const char* name;
    Vector3 at;
    level::RovaSmartAICar::Wheel* collider;
    level::RovaSmartAICar::Model* model;
    float* roll;
    bool front;
  } wheels[] = {{"FL", {-0.7f, 0.4f, 1.3f}, &car->FrontLeftWheelCollider, &car->FrontLeftWheelTransform, &car->rotationValueFL, true},
                {"FR", {0.7f, 0.4f, 1.3f}, &car->FrontRightWheelCollider, &car->FrontRightWheelTransform, &car->rotationValueFR, true},
                {"RL", {-0.7f, 0.4f, -1.3f}, &car->RearLeftWheelCollider, &car->RearLeftWheelTransform, &car->rotationValueRL, false},
                {"RR", {0.7f, 0.4f, -1.3f}, &car->RearRightWheelCollider, &car->RearRightWheelTransform, &car->rotationValueRR, false}};
  // Beside each model, one placed the plain way: the world position, then the world rotation.
  std::vector<platform::Transform*> references;
  for (Wheel& w : wheels) {
    platform::SceneObject* wheel = platform::SceneObject::Create(w.name, &root);
    wheel->transform().set_localPosition(w.at);
    *w.collider = wheel->Attach<platform::WheelCollider>();
    platform::SceneObject* parent = w.front && w.at.x > 0 ? holder : &root;
    *w.model = &platform::SceneObject::Create(std::string(w.name) + "Model", parent)->transform();
    references.push_back(&platform::SceneObject::Create(std::string(w.name) + "Reference", parent)->transform());
  }
  struct Step {
    float steer;
    float roll;
    Vector3 carAngles;
  } steps[] = {{0, 0, {0, 0, 0}},    {12, 0, {0, 0, 0}},    {12, 35, {0, 0, 0}},   {12, 35, {2, 40, 5}},
               {-8, 35, {2, 40, 5}}, {-8, 400, {2, 40, 5}}, {-8, 400, {-3, 41, 5}}, {0, -20, {0, 0, 0}}};
  auto bits = [](const platform::Quaternion& q) {
    return std::array<uint32_t, 4>{std::bit_cast<uint32_t>(q.x), std::bit_cast<uint32_t>(q.y), std::bit_cast<uint32_t>(q.z),
                                   std::bit_cast<uint32_t>(q.w)};
  };
  for (const Step& step : steps) {
    root.transform().set_localAngles(step.carAngles);
    for (size_t i = 0; i < std::size(wheels); ++i) {
      Wheel& w = wheels[i];
      (*w.collider)->steerAngle = step.steer;
      *w.roll = step.roll;
      const platform::Transform& t = (*w.collider)->transform();
      const platform::Quaternion turn = t.rotation();
      references[i]->set_position(t.TransformPoint((*w.collider)->center) - t.up() * (*w.collider)->suspensionDistance);
      references[i]->set_rotation(turn * platform::Quaternion::Euler(step.roll, w.front ? step.steer : 0.0f, turn.z));
    }
    car->WheelAlign();
    for (size_t i = 0; i < std::size(wheels); ++i) {
      const platform::Transform& model = **wheels[i].model;
      EXPECT_EQ(bits(model.localRotation()), bits(references[i]->localRotation()))
          << wheels[i].name << " steer " << step.steer << " roll " << step.roll;
      EXPECT_EQ(model.localPosition(), references[i]->localPosition()) << wheels[i].name;
    }
  }
}

TEST_F(AICarTest, SkidMarkSectionsAndTrails) {
  auto* marks = platform::SceneObject::Create("Skidmarks")->Attach<level::RovaSkidmarks>();
  const Vector3 up = Vector3::up();
  EXPECT_EQ(marks->AddSkidMark({0, 0, 0}, up, -0.1f, -1), -1);
  const int64_t a = marks->AddSkidMark({0, 0, 0}, up, 2, -1);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(marks->skidmarks[0].intensity, 1);
  EXPECT_NEAR(marks->skidmarks[0].pos.y, 0.02f, 1e-6);
  const int64_t b = marks->AddSkidMark({0, 0, 1}, up, 0.5f, a);
  EXPECT_EQ(b, 1);
  // Moving along +z with the ground's up: the edges are 0.1375 either side along x.
  const auto& s = marks->skidmarks[1];
  EXPECT_NEAR(std::fabs(s.posl.x - s.posr.x), 0.275f, 1e-5);
  EXPECT_EQ(marks->skidmarks[0].posl, s.posl - Vector3(0, 0, 1));  // the first takes the same edges
  EXPECT_EQ(s.tangent.w, 1);
  // A section on top of the previous one has no direction: its edges collapse.
  const int64_t c = marks->AddSkidMark({0, 0, 1}, up, 0.5f, b);
  EXPECT_EQ(marks->skidmarks[2].posl, marks->skidmarks[2].pos);
  engine().RunFrames(1);
  EXPECT_EQ(marks->rebuildCount(), 1);
  const level::SkidMarkMesh& mesh = marks->mesh();
  ASSERT_EQ(mesh.vertices.size(), 8u);
  EXPECT_EQ(mesh.triangles, (std::vector<int>{0, 2, 1, 2, 3, 1, 4, 6, 5, 6, 7, 5}));
  EXPECT_EQ(mesh.colors[0].a, 1);
  EXPECT_EQ(mesh.colors[2].a, 0.5f);
  EXPECT_EQ(mesh.uv[3], platform::Vector2(1, 1));
  engine().RunFrames(2);
  EXPECT_EQ(marks->rebuildCount(), 1);  // no mark, no rebuild
  (void)c;
}

TEST_F(AICarTest, TheOldestSkidMarksGiveWayAfterTheRingIsFull) {
  auto* marks = platform::SceneObject::Create("Skidmarks")->Attach<level::RovaSkidmarks>();
  int64_t last = -1;
  for (int i = 0; i < 1024 + 10; ++i) last = marks->AddSkidMark({0, 0, static_cast<float>(i) * 0.5f}, Vector3::up(), 1, last);
  marks->RebuildMesh();
  // 1024 sections kept; one of them has lost its predecessor, and one more at the window's edge.
  EXPECT_EQ(marks->mesh().vertices.size(), 4u * 1022);
  EXPECT_EQ(marks->numMarks, 1034);
}

}  // namespace
