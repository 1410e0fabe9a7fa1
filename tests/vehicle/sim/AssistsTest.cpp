#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "tests/support/EngineFixture.h"
#include "tests/vehicle/sim/CarRig.h"

namespace {

using platform::Vector3;
using vehicle::VT_CarController;
using vehicle::VT_WheelCollider;

TEST(TractionControlTest, CutsAboveASlipOfAQuarterAndOnlyTopsUpOtherwise) {
  struct Row {
    float torque, rpm, slip, expected;
  };
  // Strength 1, engine torque 200.
  for (const Row& r : {Row{100, 99, 0.9f, 100},        // below 100 rpm: untouched
                       Row{100, -99.9f, 0.9f, 100},    // either way round
                       Row{100, 100, 0.25f, 100},      // exactly 0.25: the second branch, no cut
                       Row{100, 100, 0.3f, 70},        // cut by slip x torque
                       Row{100, -500, 0.8f, 20},       // the gate reads |rpm|
                       Row{400, 300, 0.9f, 200},       // the cut is capped at the engine torque
                       Row{100, 300, -0.5f, 50},       // locking: topped up by a negative amount
                       Row{400, 300, -0.9f, 200},      // capped too
                       Row{-100, 300, 0.5f, -100}}) {  // a negative adjustment never cuts
    EXPECT_FLOAT_EQ(VT_WheelCollider::TractionControl(r.torque, r.rpm, r.slip, 1, 200), r.expected)
        << r.torque << " " << r.rpm << " " << r.slip;
  }
  EXPECT_FLOAT_EQ(VT_WheelCollider::TractionControl(100, 300, 0.4f, 0.5f, 200), 80);
}

TEST(AntiLockTest, ReleasesWhenTheBrakedSlipReachesTheThreshold) {
  struct Row {
    float brake, slip;
    bool releases;
  };
  for (const Row& r : {Row{5000, -0.35f, true}, Row{5000, -0.34f, false}, Row{1, 0.35f, true}, Row{0.5f, -0.69f, false},
                       Row{0.5f, -0.7f, true}, Row{0, -1, false}}) {
    EXPECT_EQ(VT_WheelCollider::AntiLockReleases(r.brake, r.slip, 0.35f), r.releases) << r.brake << " " << r.slip;
  }
}

class AssistsTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    car_test::MakeFlatGround(600);
    car = car_test::SpawnCar(engine(), "Car_01");
    ASSERT_NE(car, nullptr);
    wheels = {car->FLCollider.get(), car->FRCollider.get(), car->RLCollider.get(), car->RRCollider.get()};
  }
  // Runs every wheel's frame update once (the inputs as they stand).
  void UpdateWheels() {
    for (VT_WheelCollider* w : wheels) w->OnUpdate();
  }
  float Brake(int i) const { return wheels[static_cast<size_t>(i)]->wheelCollider()->brakeTorque; }
  VT_CarController* car = nullptr;
  std::array<VT_WheelCollider*, 4> wheels{};  // FL, FR, RL, RR
};

TEST_F(AssistsTest, ClutchFollowsGearGasAndRearWheelSpeed) {
  struct Row {
    const char* what;
    int gear;
    bool changing, cut;
    float gas, handbrake, rearSpeed, before, after;
  };
  const float first = car->targetGearSpeed[0];
  for (const Row& r : {
           Row{"driving in third", 2, false, false, 1, 0, 0, 1, 0.9f},
           Row{"changing gear", 2, true, false, 1, 0, 0, 0, 0.1f},
           Row{"first gear, full gas, standing", 0, false, false, 1, 0, 0, 1, 1 + (0.25f - 1) * 0.1f},
           Row{"first gear, no gas", 0, false, false, 0, 0, 0, 0.5f, 0.55f},
           Row{"first gear at the first up-shift speed", 0, false, false, 1, 0, first, 1, 0.9f},
           Row{"half way to the up-shift speed", 0, false, false, 1, 0, first / 2, 0, 0.1f * (1 - 0.875f * 1)},
           Row{"the limiter cuts", 2, false, true, 1, 0, 0, 0, 1},
           Row{"handbrake at 0.1", 2, false, false, 1, 0.1f, 0, 0, 1},
           Row{"handbrake just below 0.1", 2, false, false, 1, 0.099f, 0, 0.5f, 0.45f},
       }) {
    car->currentGear = r.gear;
    car->changingGear = r.changing;
    car->cutGas = r.cut;
    car->gasInput = r.gas;
    car->handbrakeInput = r.handbrake;
    car->backWheelSpeed = 2 * r.rearSpeed;
    car->clutchInput = r.before;
    car->Clutch();
    EXPECT_NEAR(car->clutchInput, r.after, 1e-5) << r.what;
  }
  // Idle throttle: the engine below its idle speed opens the throttle, only while running.
  car->engineRPM = 0.25f * car->minEngineRPM;
  car->Clutch();
  EXPECT_FLOAT_EQ(car->idleInput, 0.75f);
  car->engineRunning = false;
  car->Clutch();
  EXPECT_FLOAT_EQ(car->idleInput, 0);
}

TEST_F(AssistsTest, BrakesSplitFrontAndRearTheHandbrakeHoldsTheFrontAndStabilityBrakesOverride) {
  car->ESP = false;
  struct Row {
    float brake, front, rear;
  };
  const float b = car->brakeTorque;
  for (const Row& r : {Row{1, b, b / 2}, Row{0.4f, 0.4f * b, 0.2f * b}, Row{3, b, b / 2}, Row{-1, 0, 0}}) {
    car->brakeInput = r.brake;
    UpdateWheels();
    EXPECT_FLOAT_EQ(Brake(0), r.front) << r.brake;
    EXPECT_FLOAT_EQ(Brake(1), r.front) << r.brake;
    EXPECT_FLOAT_EQ(Brake(2), r.rear) << r.brake;
    EXPECT_FLOAT_EQ(Brake(3), r.rear) << r.brake;
  }
  // The handbrake: 1 % of the brake torque times the lever on the rear, the front as it was.
  car->brakeInput = 0.4f;
  UpdateWheels();
  car->brakeInput = 1;
  car->handbrakeInput = 0.5f;
  UpdateWheels();
  EXPECT_FLOAT_EQ(Brake(0), 0.4f * b);
  EXPECT_FLOAT_EQ(Brake(1), 0.4f * b);
  EXPECT_FLOAT_EQ(Brake(2), 0.005f * b);
  EXPECT_FLOAT_EQ(Brake(3), 0.005f * b);
  // Stability brakes replace the pedal's torque on the wheel they act on.
  car->handbrakeInput = 0;
  car->brakeInput = 0.2f;
  car->ESP = true;
  car->underSteering = true;
  car->overSteering = true;
  car->frontSlip = -0.4f;
  car->rearSlip = 0.6f;
  UpdateWheels();
  const float k = car->brakeTorque * car->ESPStrength;
  EXPECT_FLOAT_EQ(Brake(0), 0);         // front left: max(-rearSlip, 0)
  EXPECT_FLOAT_EQ(Brake(1), k * 0.6f);  // front right: max(rearSlip, 0)
  EXPECT_FLOAT_EQ(Brake(2), k * 0.4f);  // rear left: max(-frontSlip, 0)
  EXPECT_FLOAT_EQ(Brake(3), 0);         // rear right: max(frontSlip, 0)
}

TEST_F(AssistsTest, TheAntiLockRuleReleasesALockedWheelUnlessTheHandbrakeIsAtLeastOneTenth) {
  // Slide on locked wheels.
  car->ABS = false;
  car->brakeInput = 1;
  car->rigid->set_velocity(car->transform().forward() * 10);
  engine().RunFrames(3);
  platform::WheelContact hit;
  ASSERT_TRUE(wheels[0]->wheelCollider()->ReadGroundContact(&hit));
  ASSERT_LT(hit.forwardSlip, -0.35f);
  car->ABS = true;
  struct Row {
    float handbrake, applied;
  };
  for (const Row& r : {Row{0, 0}, Row{0.09f, 0}, Row{0.1f, 5000}, Row{0.5f, 5000}}) {
    car->handbrakeInput = r.handbrake;
    wheels[0]->ApplyBrakeTorque(5000);
    EXPECT_FLOAT_EQ(Brake(0), r.applied) << r.handbrake;
  }
}

TEST_F(AssistsTest, NoDriveAboveTheTopSpeedOrWithTheEngineOffYetBrakesAndSteeringStillWork) {
  car->gasInput = 1;
  car->brakeInput = 0.5f;
  car->steerInput = 1;
  car->clutchInput = 0;
  UpdateWheels();
  EXPECT_GT(wheels[0]->wheelCollider()->motorTorque, 0);
  for (int c = 0; c < 2; ++c) {
    if (c == 0) car->speed = car->maxspeed + 1;
    if (c == 1) {
      car->speed = 0;
      car->engineRunning = false;
    }
    UpdateWheels();
    for (VT_WheelCollider* w : wheels) EXPECT_FLOAT_EQ(w->wheelCollider()->motorTorque, 0) << c;
    EXPECT_FLOAT_EQ(Brake(0), 0.5f * car->brakeTorque);
    EXPECT_FLOAT_EQ(wheels[0]->wheelCollider()->steerAngle, car->steerAngle);
    EXPECT_FLOAT_EQ(wheels[2]->wheelCollider()->steerAngle, 0);  // rear wheels do not steer
  }
}

TEST_F(AssistsTest, AntiRollBarsPushByTheDifferenceInTravelAndNotOnAWheelInTheAir) {
  car->AntiRollBars();
  // Travel is the suspension's extension as a share of its length.
  platform::WheelCollider* fl = wheels[0]->wheelCollider();
  EXPECT_NEAR(car->FLRoll, fl->extension() / fl->suspensionDistance, 1e-3);
  // A step under the front left wheel compresses it: the bar lifts that side and pulls the other down.
  auto* step = platform::SceneObject::Create("Step");
  const Vector3 under = fl->transform().position();
  step->transform().set_position({under.x, 0.04f, under.z});
  step->Attach<platform::BoxCollider>()->size = {0.6f, 0.08f, 0.6f};
  step->FindComponent<platform::BoxCollider>()->Refresh();
  car->brakeInput = 1;
  engine().RunFor(1);
  car->AntiRollBars();
  EXPECT_TRUE(car->isFLHit);
  EXPECT_LT(car->FLRoll, car->FRRoll);
  EXPECT_LT(car->frontRollH, 0);
  // What the bars do: they stiffen the car against twisting, so its two front springs stay
  // closer in travel (the body follows the step more). Without them the springs take it alone.
  const float twistWithBars = car->FRRoll - car->FLRoll;
  car->antiRollFrontHorizontal = car->antiRollRearHorizontal = 0;
  engine().RunFor(2);
  car->AntiRollBars();
  EXPECT_GT(car->FRRoll - car->FLRoll, 1.01f * twistWithBars);
  EXPECT_FLOAT_EQ(car->frontRollH, 0);
  // Lifted clear of the ground: every travel is full and no bar pushes.
  car->rigid->set_isKinematic(true);
  car->rigid->Teleport(car->transform().position() + Vector3(0, 3, 0), car->transform().rotation());
  engine().RunFrames(2);
  car->AntiRollBars();
  EXPECT_FALSE(car->isFLHit);
  EXPECT_FALSE(car->isRRHit);
  EXPECT_FLOAT_EQ(car->FLRoll, 1);
  EXPECT_FLOAT_EQ(car->frontRollH, 0);
  EXPECT_FLOAT_EQ(car->rearRollH, 0);
}

TEST_F(AssistsTest, TractionHelperSoftensTheFrontGripOnlyWhileSteeringAgainstTheSlide) {
  // Sliding to the right of the heading while yawing.
  const Vector3 f = car->transform().forward();
  const Vector3 r = car->transform().right();
  car->rigid->set_velocity(f * 10 + r * 3);
  car->rigid->set_angularVelocity({0, 2, 0});
  wheels[0]->wheelCollider()->steerAngle = -10;
  wheels[1]->wheelCollider()->steerAngle = 10;
  car->TractionHelper();
  EXPECT_NEAR(car->angle, -std::asin(3 / std::sqrt(109.0f)), 1e-3);
  EXPECT_FLOAT_EQ(car->angularVelo, 2);
  // angle < 0: the right-steered wheel is the one steering against it.
  EXPECT_FLOAT_EQ(wheels[0]->tractionHelpedSidewaysStiffness, 1);
  EXPECT_NEAR(wheels[1]->tractionHelpedSidewaysStiffness, 1 - 0.1f * 2, 1e-5);
}

TEST_F(AssistsTest, CounterSteeringIntoASlideTheHelpedFrontGripsLess) {
  // Two cars in the same slide (set-up: they start sliding at 10 m/s forward, 3 m/s to the
  // right, yawing), steering right against it; only the first has the traction helper.
  auto* tmpl = platform::ResourceStore::Load<platform::Template>("cars/Car_01");
  auto* other = platform::Instantiate(*tmpl, {20, 0.05f, 0}, platform::Quaternion::identity())
                    ->FindComponent<VT_CarController>();
  engine().RunFor(1.5f);
  other->EngineStarted = true;
  other->ChangeEngine(true);
  other->tractionHelper = false;
  for (VT_CarController* c : {car, other}) {
    c->steerInput = 0.5f;
    c->rigid->set_velocity(c->transform().forward() * 10 + c->transform().right() * 3);
    c->rigid->set_angularVelocity({0, 2, 0});
  }
  engine().RunFrames(6);
  EXPECT_LT(wheels[1]->tractionHelpedSidewaysStiffness, 1);
  // The softened front pulls the nose round less: the helped car yaws on faster.
  EXPECT_GT(car->rigid->angularVelocity().y, other->rigid->angularVelocity().y + 0.01f);
}

TEST_F(AssistsTest, AWheelWithoutItsModelSaysSoAndStopsWhileTheOthersGoOn) {
  VT_WheelCollider* fl = wheels[0];
  fl->wheelModel = nullptr;
  car->brakeInput = 0.5f;
  car->steerInput = 0.5f;  // keeps the car awake, so the models are placed
  engine().RunFrames(3);
  EXPECT_TRUE(log().Contains(platform::LogLevel::Error, fl->name() + " wheel of the " + car->name() +
                                                          " is missing wheel model. This wheel is disabled"));
  EXPECT_EQ(log().Count("is missing wheel model"), 1);
  EXPECT_FALSE(fl->enabled());
  EXPECT_TRUE(wheels[1]->enabled());
  EXPECT_FLOAT_EQ(Brake(1), car->brakeTorque * 0.5f);
}

}  // namespace

namespace {

// The ground height under a point of the world: the top of the kerb where it lies, else 0.
struct KerbGround {
  Vector3 center, half;
  float HeightAt(const Vector3& p) const {
    const bool on = std::fabs(p.x - center.x) <= half.x && std::fabs(p.z - center.z) <= half.z;
    return on ? center.y + half.y : 0.0f;
  }
};

TEST_F(AssistsTest, TheWheelModelsStandWhereTheWheelsTouchAndHangWhenTheyTouchNothing) {
  // A second car placed with its front wheels on a 0.12 m kerb, the first on the flat.
  const Vector3 front = wheels[0]->transform().localPosition();
  const KerbGround kerb{{20, 0.06f, front.z + 0.3f}, {2, 0.06f, 0.8f}};
  auto* block = platform::SceneObject::Create("Kerb");
  block->transform().set_position(kerb.center);
  auto* box = block->Attach<platform::BoxCollider>();
  box->size = kerb.half * 2;
  box->Refresh();
  auto* tmpl = platform::ResourceStore::Load<platform::Template>("cars/Car_01");
  auto* onKerb = platform::Instantiate(*tmpl, {20, 0.2f, 0}, platform::Quaternion::identity())
                     ->FindComponent<VT_CarController>();
  car->steerInput = 0.5f;  // keeps both cars awake, so their models are placed
  onKerb->steerInput = 0.5f;
  engine().RunFor(1.5f);
  for (VT_CarController* c : {car, onKerb}) {
    for (const auto* w : {&c->FLCollider, &c->FRCollider, &c->RLCollider, &c->RRCollider}) {
      const platform::WheelCollider& physics = *(*w)->wheelCollider();
      const Vector3 model = (*w)->wheelModel->position();
      ASSERT_TRUE(physics.isGrounded()) << (*w)->name();
      EXPECT_NEAR(model.y - physics.radius, kerb.HeightAt(model), 0.02f) << c->name() << " " << (*w)->name();
    }
  }
  // Lifted clear of the ground, the models hang at the end of the wheels' travel.
  car->rigid->Teleport(car->transform().position() + Vector3(0, 3, 0), car->transform().rotation());
  car->rigid->set_useGravity(false);
  car->rigid->set_velocity(Vector3::zero());
  engine().RunFrames(3);
  for (VT_WheelCollider* w : wheels) {
    const platform::WheelCollider& physics = *w->wheelCollider();
    const platform::Transform& t = physics.transform();
    EXPECT_FALSE(physics.isGrounded());
    EXPECT_NEAR(Vector3::Distance(w->wheelModel->position(), t.TransformPoint(physics.center) -
                                                              t.up() * physics.suspensionDistance),
                0, 1e-4f)
        << w->name();
  }
}

}  // namespace
