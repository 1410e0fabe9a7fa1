#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Time.h"
#include "tests/platform/physics/PhysicsTestRig.h"
#include "tests/support/EngineFixture.h"

namespace {

using platform::Vector3;
using platform::WheelCollider;
using platform::WheelFrictionCurve;
using platform::WheelContact;

class WheelColliderTest : public testing_support::EngineTest {
 protected:
  void SetUp() override { physics_test::MakeGround(); }
  void SetMotor(physics_test::TestCar& car, float torque) {
    for (auto* w : car.wheels) w->motorTorque = torque;
  }
  void SetBrake(physics_test::TestCar& car, float torque) {
    for (auto* w : car.wheels) w->brakeTorque = torque;
  }
};

TEST(WheelFrictionCurveTest, RisesToTheExtremumFallsToTheAsymptoteAndIsOdd) {
  const WheelFrictionCurve c{0.2f, 1, 0.8f, 0.75f, 1};
  EXPECT_FLOAT_EQ(c.Evaluate(0), 0);
  EXPECT_FLOAT_EQ(c.Evaluate(0.2f), 1);
  EXPECT_FLOAT_EQ(c.Evaluate(0.8f), 0.75f);
  EXPECT_FLOAT_EQ(c.Evaluate(5), 0.75f);
  EXPECT_FLOAT_EQ(c.Evaluate(-0.2f), -1);
  EXPECT_GT(c.Evaluate(0.1f), 0.5f);  // steep start, flat top
  EXPECT_GT(c.Evaluate(0.5f), 0.75f);
  EXPECT_LT(c.Evaluate(0.5f), 1);
}

TEST_F(WheelColliderTest, ACarSettlesOnItsSuspensionAndReportsGroundContact) {
  auto car = physics_test::MakeCar();
  engine().RunFor(2);
  for (auto* w : car.wheels) {
    WheelContact hit;
    ASSERT_TRUE(w->ReadGroundContact(&hit));
    EXPECT_TRUE(w->isGrounded());
    EXPECT_NEAR(hit.point.y, 0, 2e-3);
    EXPECT_NEAR(hit.normal.y, 1, 1e-4);
    EXPECT_NEAR(hit.force, 1200 * 9.81f / 4, 400);
    EXPECT_GT(w->extension(), 0);
    EXPECT_LT(w->extension(), w->suspensionDistance);
  }
  EXPECT_LT(car.body->velocity().length(), 0.01f);
}

TEST_F(WheelColliderTest, ABrakedCarComesToRestAndSlipsStayBounded) {
  auto car = physics_test::MakeCar();
  engine().RunFor(1);
  car.body->set_velocity({0, 0, 14});  // about 50 km/h
  float minSlip = 0;
  float maxSide = 0;
  SetBrake(car, 3000);
  for (int i = 0; i < 400; ++i) {
    engine().Frame();
    for (auto* w : car.wheels) {
      WheelContact hit;
      if (!w->ReadGroundContact(&hit)) continue;
      EXPECT_GE(hit.forwardSlip, -1);
      EXPECT_LE(hit.forwardSlip, 1);
      EXPECT_LE(std::fabs(hit.sidewaysSlip), 1);
      minSlip = std::min(minSlip, hit.forwardSlip);
      maxSide = std::max(maxSide, std::fabs(hit.sidewaysSlip));
      // The brake stops the wheel; it never turns it backwards (from the first step on).
      if (i >= 2) {
        EXPECT_GE(w->rpm(), 0);
      }
    }
  }
  EXPECT_LT(minSlip, -0.3f);  // the wheels locked on the way
  EXPECT_LT(car.body->velocity().length() * 3.6f, 0.01f);
  EXPECT_LT(car.root->transform().position().z, 25);
}

TEST_F(WheelColliderTest, AReleasedLockedWheelSpinsUpToRollingWithoutOvershooting) {
  auto car = physics_test::MakeCar();
  engine().RunFor(1);
  SetBrake(car, 3000);
  car.body->set_velocity({0, 0, 1});
  engine().Frame();
  SetBrake(car, 0);  // as the anti-lock rule releases a locked wheel
  float speed = car.body->velocity().z;
  for (int i = 0; i < 30; ++i) {
    engine().Frame();
    for (auto* w : car.wheels) {
      WheelContact hit;
      ASSERT_TRUE(w->ReadGroundContact(&hit));
      // The ground pulls the wheel up to rolling, never past it (it would drive the car).
      EXPECT_LE(hit.forwardSlip, 1e-3f) << i;
    }
    EXPECT_LE(car.body->velocity().z, speed + 1e-4f) << i;
    speed = car.body->velocity().z;
  }
}

TEST_F(WheelColliderTest, ABrakedCarFarFromTheOriginStaysExactlyAtRest) {
  physics_test::MakeGround(10000);
  auto car = physics_test::MakeCar({1500, 0.8f, 1500});
  SetBrake(car, 3000);
  engine().RunFor(3);
  float fastest = 0;
  for (int i = 0; i < 200; ++i) {
    engine().Frame();
    fastest = std::max(fastest, car.body->velocity().length());
    for (auto* w : car.wheels) EXPECT_TRUE(w->isGrounded());
  }
  EXPECT_LT(fastest * 3.6f, 0.001f);
}

TEST_F(WheelColliderTest, DriveSpinsTheWheelsForwardAndMovesTheCar) {
  auto car = physics_test::MakeCar();
  engine().RunFor(1);
  SetMotor(car, 300);
  engine().RunFor(3);
  EXPECT_GT(car.body->velocity().z, 3);
  for (auto* w : car.wheels) {
    EXPECT_GT(w->rpm(), 0);
    WheelContact hit;
    ASSERT_TRUE(w->ReadGroundContact(&hit));
    EXPECT_GT(hit.forwardSlip, 0);
  }
  // Huge torque spins the wheels but the slip stays within its bound.
  SetMotor(car, 50000);
  engine().RunFor(0.5f);
  WheelContact hit;
  ASSERT_TRUE(car.wheels[0]->ReadGroundContact(&hit));
  EXPECT_GT(hit.forwardSlip, 0.5f);
  EXPECT_LE(hit.forwardSlip, 1);
}

TEST_F(WheelColliderTest, CombinedGripStaysWithinTheFrictionEllipse) {
  auto car = physics_test::MakeCar();
  engine().RunFor(1);
  // Sliding sideways while spinning: both curves ask for their peak.
  car.body->set_velocity({6, 0, 0});
  SetMotor(car, 50000);
  platform::Engine::Current().Frame();
  for (int i = 0; i < 10; ++i) {
    const Vector3 before = car.body->velocity();
    engine().Frame();
    const Vector3 dv = car.body->velocity() - before;
    // The total horizontal push never exceeds the peak grip (weight × 1) by much.
    const float accel = std::sqrt(dv.x * dv.x + dv.z * dv.z) / platform::Time::deltaTime();
    EXPECT_LT(accel, 9.81f * 1.25f);
  }
}

TEST_F(WheelColliderTest, TheSuspensionRayIgnoresTriggersAndTheCarsOwnColliders) {
  auto zone = platform::SceneObject::Create("Zone");
  zone->transform().set_position({0, 0.2f, 0});
  auto* box = zone->Attach<platform::BoxCollider>();
  box->size = {10, 0.4f, 10};
  box->set_isTrigger(true);
  auto car = physics_test::MakeCar();
  // A collider of the car itself right under a wheel.
  auto* skirt = platform::SceneObject::Create("Skirt", &car.wheels[0]->owner());
  skirt->transform().set_localPosition({0, -0.2f, 0});
  skirt->Attach<platform::BoxCollider>()->size = {0.2f, 0.05f, 0.2f};
  skirt->FindComponent<platform::BoxCollider>()->Refresh();
  engine().RunFor(2);
  WheelContact hit;
  ASSERT_TRUE(car.wheels[0]->ReadGroundContact(&hit));
  EXPECT_EQ(hit.collider->name(), "Ground");
  EXPECT_NEAR(hit.point.y, 0, 2e-3);
}

}  // namespace

namespace {

// A plane through the origin rising `grade` percent along +z, and the turn that puts a car on it.
platform::Quaternion Slope(float grade) {
  return platform::Quaternion::Euler(-std::atan(grade / 100) * 57.29578f, 0, 0);
}

void MakeSlope(float grade, const Vector3& origin) {
  auto* ground = platform::SceneObject::Create("Slope");
  ground->transform().set_rotation(Slope(grade));
  ground->transform().set_position(origin + Slope(grade) * Vector3(0, -0.5f, 0));
  auto* box = ground->Attach<platform::BoxCollider>();
  box->size = {200, 1, 200};
  box->Refresh();
}

class WheelSlopeTest : public testing_support::EngineTest {};

TEST_F(WheelSlopeTest, TheMotorsTorqueReachesTheBodyAtParkingSpeed) {
  physics_test::MakeGround();
  auto car = physics_test::MakeCar();
  engine().RunFor(1);
  // 150 N m on each of four 0.35 m wheels: all of it pushes the 1200 kg body and spins up the
  // wheels themselves (80 kg each), so one second from rest lands at 1.26 m/s.
  for (auto* w : car.wheels) w->motorTorque = 150;
  engine().RunFor(1);
  const float wheelMass = 0.5f * 80;  // a wheel's inertia over its radius squared
  const float expected = 4 * 150 / 0.35f / (1200 + 4 * wheelMass);
  EXPECT_NEAR(car.body->velocity().z, expected, 0.03f * expected);
}

TEST_F(WheelSlopeTest, ABrakedCarStandsStillOnAnySlopeItsGripHoldsAndSlidesOnASteeperOne) {
  struct Row {
    float grade, heading, stiffness;
    bool holds;
  };
  float x = 0;
  for (const Row& r : {Row{2, 0, 1, true}, Row{20, 0, 1, true}, Row{30, 180, 1, true}, Row{20, 90, 1, true},
                       Row{60, 0, 0.4f, false}}) {
    SCOPED_TRACE(testing::Message() << r.grade << " % heading " << r.heading);
    // Each case on its own slope, side by side.
    x += 300;
    MakeSlope(r.grade, {x, 0, 0});
    auto car = physics_test::MakeCar(Vector3(x, 0, 0) + Slope(r.grade) * Vector3(0, 0.8f, 0));
    car.root->transform().set_rotation(Slope(r.grade) * platform::Quaternion::Euler(0, r.heading, 0));
    for (auto* w : car.wheels) {
      w->brakeTorque = 3000;
      w->forwardFriction.stiffness = w->sidewaysFriction.stiffness = r.stiffness;
    }
    engine().RunFor(2);
    const Vector3 at = car.root->transform().position();
    float fastest = 0;
    for (int i = 0; i < 150; ++i) {
      engine().Frame();
      fastest = std::max(fastest, car.body->velocity().length());
    }
    const float moved = (car.root->transform().position() - at).length();
    if (r.holds) {
      EXPECT_LT(fastest * 3.6f, 0.01f);  // what the gear rules wait for
      EXPECT_LT(moved, 1e-3f);
    } else {
      EXPECT_GT(moved, 1);
    }
  }
}

}  // namespace

namespace {

class WheelVolumeTest : public testing_support::EngineTest {
 protected:
  void SetUp() override { physics_test::MakeGround(); }
  // A raised platform across the way, its face at z = `face`.
  static void MakePlatform(float height, float face) {
    auto* kerb = platform::SceneObject::Create("Kerb");
    kerb->transform().set_position({0, height / 2, face + 10});
    auto* box = kerb->Attach<platform::BoxCollider>();
    box->size = {30, height, 20};
    box->Refresh();
  }
};

TEST_F(WheelVolumeTest, AKerbsEdgeLiftsTheWheelBeforeItsCentreIsOverItAndSlowsTheCar) {
  MakePlatform(0.15f, 6);
  auto car = physics_test::MakeCar();
  engine().RunFor(1);
  car.body->set_velocity({0, 0, 4});  // set-up: rolling at 4 m/s, then left to coast
  platform::WheelCollider* front = car.wheels[0];
  const float rest = front->extension();
  float liftedAt = 1e9f;  // how far the wheel's centre still was from the face
  float slowest = 4;
  for (int i = 0; i < 240; ++i) {
    engine().Frame();
    Vector3 centre;
    front->GetWorldPose(&centre, nullptr);
    if (liftedAt > 1e8f && front->extension() < rest - 0.03f) liftedAt = 6 - centre.z;
    slowest = std::min(slowest, car.body->velocity().z);
  }
  EXPECT_GT(liftedAt, 0.05f);  // the outline met the edge ahead of the centre
  EXPECT_LT(liftedAt, front->radius);
  EXPECT_LT(slowest, 3.8f);  // the bump takes speed
  EXPECT_GT(car.root->transform().position().z, 6 + 1.3f + 0.5f);  // and the car rolls on over it
}

TEST_F(WheelVolumeTest, AStepAsHighAsTheWheelStopsTheCarUnderPower) {
  // Lower than the body's underside, so only the wheels can meet it.
  MakePlatform(0.45f, 6);
  auto car = physics_test::MakeCar();
  engine().RunFor(1);
  for (auto* w : car.wheels) w->motorTorque = 400;
  engine().RunFor(3);
  // Pressed against it with the wheels spinning, the car stays where the wheels met the step.
  float nearest = 1e9f, farthest = -1e9f;
  for (int i = 0; i < 120; ++i) {
    engine().Frame();
    const float front = car.root->transform().position().z + 1.3f;
    nearest = std::min(nearest, front);
    farthest = std::max(farthest, front);
  }
  EXPECT_LT(farthest, 6);
  EXPECT_GT(nearest, 6 - car.wheels[0]->radius - 0.05f);
  EXPECT_LT(farthest - nearest, 0.1f);
  EXPECT_LT(car.root->transform().position().y, 1.2f);  // it did not climb
}

}  // namespace
