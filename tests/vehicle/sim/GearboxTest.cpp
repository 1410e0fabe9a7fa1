#include <gtest/gtest.h>

#include "tests/support/EngineFixture.h"
#include "tests/vehicle/sim/CarRig.h"

namespace {

using platform::Vector3;
using vehicle::VT_CarController;
using vehicle::VT_CarSettings;

class GearboxTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    car_test::MakeFlatGround(600);
    car = car_test::SpawnCar(engine(), "Car_01");
    ASSERT_NE(car, nullptr);
    car->canControl = false;  // the car's own step keeps its hands off; the tests call the stages
  }
  // Rolls the car along its forward at `v` m/s long enough for the wheels to spin up to it.
  void Roll(float v) {
    car->rigid->set_velocity(car->transform().forward() * v);
    engine().RunFrames(12);
  }
  VT_CarController* car = nullptr;
};

TEST_F(GearboxTest, ShiftsUpAtTheTargetSpeedOnlyOnAForwardWheelAndDownWithHysteresis) {
  const std::vector<float>& target = car->targetGearSpeed;
  ASSERT_EQ(target.size(), 4u);  // five gears
  struct Row {
    const char* what;
    int gear;
    float speed;
    bool forwards;
    int expected;
  };
  for (const Row& r : {
           Row{"at the first up-shift speed", 0, target[0], true, 1},
           Row{"just below it", 0, target[0] - 0.01f, true, 0},
           Row{"wheel turning backwards", 0, 200, false, 0},
           Row{"top gear never shifts up", 4, 500, true, 4},
           Row{"up from second, no down-shift after", 1, target[1], true, 2},
           Row{"third at 0.8 x the second's target", 2, 0.8f * target[1], true, 2},
           Row{"third just below it", 2, 0.8f * target[1] - 0.01f, true, 1},
           Row{"second below 0.8 x first's target rolling back", 1, 0.8f * target[0] - 0.01f, false, 0},
       }) {
    Roll(r.forwards ? 5.0f : -5.0f);
    ASSERT_EQ(car->FLCollider->wheelCollider()->rpm() > 0, r.forwards) << r.what;
    car->currentGear = r.gear;
    car->direction = 1;
    car->brakeInput = 0;
    car->speed = r.speed;
    car->GearBox();
    EXPECT_EQ(car->currentGear, r.expected) << r.what;
    EXPECT_FALSE(car->changingGear) << r.what;
  }
  // In reverse the gearbox never shifts.
  Roll(5);
  car->currentGear = 0;
  car->direction = -1;
  car->speed = 100;
  car->GearBox();
  EXPECT_EQ(car->currentGear, 0);
  EXPECT_EQ(car->direction, -1);
}

TEST_F(GearboxTest, BrakingAtAStandstillEngagesReverseAfterTheShiftingDelay) {
  car->rigid->set_velocity(Vector3::zero());
  engine().RunFrames(2);
  struct Row {
    float brake;
    bool autoReverse;
    bool changes;
  };
  for (const Row& r : {Row{0.1f, true, false}, Row{0.5f, false, false}, Row{0.11f, true, true}}) {
    VT_CarSettings::Instance()->autoReverse = r.autoReverse;
    car->direction = 1;
    car->brakeInput = r.brake;
    car->speed = 0;
    car->GearBox();
    EXPECT_EQ(car->changingGear, r.changes) << r.brake;
  }
  car->brakeInput = 0;
  car->gasInput = 1;
  EXPECT_EQ(car->_gasInput(), 0);  // gas cut while the change waits
  engine().RunFor(0.3f);
  EXPECT_EQ(car->direction, 1);
  engine().RunFor(0.1f);
  EXPECT_EQ(car->direction, -1);
  EXPECT_FALSE(car->changingGear);
}

TEST_F(GearboxTest, WithoutControlOnlyTheEngineSpeedAndTheSpeedMove) {
  car->rigid->set_velocity(car->transform().forward() * 20);
  car->currentGear = 0;
  car->direction = 1;
  car->clutchInput = 0.5f;
  car->engineRPM = 7600;  // would make the limiter cut
  car->cutGas = false;
  car->sleepingRigid = true;
  car->speed = 0;
  car->OnPhysicsStep();
  EXPECT_NEAR(car->speed, 72, 0.5f);
  EXPECT_NE(car->engineRPM, 7600);
  EXPECT_EQ(car->currentGear, 0);  // well above the first up-shift speed, yet no shift
  EXPECT_FLOAT_EQ(car->clutchInput, 0.5f);
  EXPECT_FALSE(car->cutGas);
  EXPECT_TRUE(car->sleepingRigid);
}

TEST_F(GearboxTest, EngineSpeedMovesByTheInertiaAndSmoothsSlowLowFastHigh) {
  car->idleInput = 0;
  car->clutchInput = 1;  // the wheel part drops out
  car->gasInput = 1;
  car->cutGas = false;
  car->changingGear = false;
  car->rawEngineRPM = 0;
  car->engineRPM = 0;
  car->EngineRPM();
  EXPECT_FLOAT_EQ(car->changeRPM, 1);
  EXPECT_FLOAT_EQ(car->rawEngineRPM, 100 * car->engineInertia);
  // Near the top the engine speed follows the raw value at once (factor 1 at 0.02 s) ...
  const float ceiling = 1.1f * car->maxEngineRPM;
  car->rawEngineRPM = ceiling;
  car->engineRPM = 0;
  car->EngineRPM();
  EXPECT_FLOAT_EQ(car->engineRPM, ceiling);
  // ... and at rest it moves a tenth of the way.
  car->gasInput = 0;
  car->rawEngineRPM = 0;
  car->engineRPM = 1000;
  car->EngineRPM();
  EXPECT_FLOAT_EQ(car->rawEngineRPM, 0);
  EXPECT_NEAR(car->engineRPM, 900, 1e-3);
  // Rolling backwards: the wheel part counts in reverse only.
  Roll(-6);
  car->clutchInput = 0;
  for (int dir : {1, -1}) {
    car->direction = dir;
    car->EngineRPM();
    if (dir == 1) {
      EXPECT_FLOAT_EQ(car->changeRPM, 0);
    } else {
      EXPECT_GT(car->changeRPM, 0.05f);
    }
  }
}

TEST_F(GearboxTest, RollingAgainstTheSelectedDirectionIsMeasuredInCarSpace) {
  // Heading along world +x.
  car->rigid->Teleport(car->transform().position(), platform::Quaternion::Euler(0, 90, 0));
  struct Row {
    int direction;
    Vector3 velocity;
    bool inverse;
  };
  for (const Row& r : {Row{1, {-0.6f, 0, 0}, true}, Row{1, {-0.4f, 0, 0}, false}, Row{1, {0, 0, -5}, false},
                       Row{-1, {4.5f, 0, 0}, true}, Row{-1, {3.5f, 0, 0}, false}, Row{-1, {0, 0, 5}, false},
                       Row{-1, {0, 0, -5}, false}}) {
    car->direction = r.direction;
    car->rigid->set_velocity(r.velocity);
    EXPECT_EQ(car->InverseDirect(), r.inverse) << r.direction << " " << r.velocity.x << " " << r.velocity.z;
  }
}

TEST_F(GearboxTest, EnergyRunsOutOnceWithTheFuelDrainOn) {
  VT_CarSettings::Instance()->useFuel = true;
  car->rigid->set_velocity(car->transform().forward() * 10);
  car->energy = 0.3f;
  car->Fuel();  // 10 m/s x 0.02 s
  EXPECT_NEAR(car->energy, 0.1f, 1e-5);
  EXPECT_FALSE(car->isTimeUp);
  car->Fuel();  // runs out: clamped to 0 once
  EXPECT_FLOAT_EQ(car->energy, 0);
  car->Fuel();  // already out: drains on, reported no more
  EXPECT_FLOAT_EQ(car->energy, -0.2f);
  EXPECT_TRUE(car->isTimeUp);
  EXPECT_EQ(log().Count("fail by time up"), 1);
  VT_CarSettings::Instance()->useFuel = false;
  car->energy = 5;
  car->Fuel();
  EXPECT_FLOAT_EQ(car->energy, 5);
}

}  // namespace
