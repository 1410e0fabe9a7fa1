#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Event.h"
#include "tests/support/EngineFixture.h"
#include "vehicle/sim/VT_CarController.h"
#include "vehicle/sim/VT_CarSettings.h"

namespace {

using vehicle::VT_CarController;

class CarSpawnedTest : public testing_support::EngineTest {
 protected:
  VT_CarController* MakeCar(const char* name) {
    vehicle::VT_CarSettings::ResetInstance();
    auto* o = platform::SceneObject::Create(name);
    o->Attach<platform::Rigidbody>();
    return o->Attach<VT_CarController>();
  }
};

TEST_F(CarSpawnedTest, RaisedOncePerCarAtStartUpAndNotAfterUnsubscribing) {
  std::vector<VT_CarController*> heard;
  platform::Subscription<VT_CarController&> listen(VT_CarController::OnCarSpawned,
                                                 [&](VT_CarController& car) { heard.push_back(&car); });
  VT_CarController* first = MakeCar("First");
  EXPECT_TRUE(heard.empty());  // start-up is the first frame, not creation
  engine().RunFrames(3);
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0], first);
  listen.Reset();
  MakeCar("Second");
  engine().RunFrames(2);
  EXPECT_EQ(heard.size(), 1u);
  EXPECT_TRUE(VT_CarController::OnCarSpawned.empty());
}

TEST_F(CarSpawnedTest, AListenerSeesTheCarBeforeItsStateIsReset) {
  float energySeen = -1;
  bool parkSeen = true;
  platform::Subscription<VT_CarController&> listen(VT_CarController::OnCarSpawned, [&](VT_CarController& car) {
    energySeen = car.energy;
    parkSeen = car.PGear;
  });
  VT_CarController* car = MakeCar("Car");
  car->maxEnergy = 50;
  car->energy = 7;
  engine().RunFrames(1);
  EXPECT_FLOAT_EQ(energySeen, 7);
  EXPECT_FALSE(parkSeen);
  EXPECT_FLOAT_EQ(car->energy, 50);
  EXPECT_TRUE(car->PGear);
}

}  // namespace
