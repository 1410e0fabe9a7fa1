#include <gtest/gtest.h>

#include "platform/content/Content.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "tests/support/EngineFixture.h"
#include "vehicle/sim/VT_CarController.h"
#include "vehicle/sim/VT_CarSettings.h"

namespace {

using vehicle::VT_CarController;

class DrivetrainTest : public testing_support::EngineTest {
 protected:
  VT_CarController* MakeCar() {
    vehicle::VT_CarSettings::ResetInstance();
    auto* o = platform::SceneObject::Create("Car");
    o->Attach<platform::Rigidbody>();
    return o->Attach<VT_CarController>();
  }
};

TEST_F(DrivetrainTest, DefaultGearTablesAndTorqueKeys) {
  VT_CarController* car = MakeCar();
  const float target[] = {36.667f, 73.333f, 110, 146.667f, 183.333f};
  const float top[] = {40.333f, 80.667f, 121, 161.333f, 201.667f, 242};
  ASSERT_EQ(car->targetGearSpeed.size(), 5u);
  ASSERT_EQ(car->maxGearSpeed.size(), 6u);
  for (int i = 0; i < 5; ++i) EXPECT_NEAR(car->targetGearSpeed[i], target[i], 1e-3);
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(car->maxGearSpeed[i], top[i], 1e-3);
  const auto& keys = car->engineCurve.keys();
  ASSERT_EQ(keys.size(), 3u);
  EXPECT_FLOAT_EQ(keys[0].time, 0);
  EXPECT_FLOAT_EQ(keys[0].value, 2);
  EXPECT_FLOAT_EQ(keys[1].time, 2800);
  EXPECT_FLOAT_EQ(keys[1].value, 200);
  EXPECT_FLOAT_EQ(keys[2].time, 8400);
  EXPECT_FLOAT_EQ(keys[2].value, 0);
  car->SetMaxSpeed(100);
  EXPECT_NEAR(car->targetGearSpeed[0], 16.667f, 1e-3);
  EXPECT_EQ(car->engineCurve.keys().size(), 3u);
  // The car sets the physics step from the settings at creation.
  EXPECT_FLOAT_EQ(platform::Time::physicsDeltaTime(), 0.02f);
  EXPECT_FLOAT_EQ(car->FindComponent<platform::Rigidbody>()->maxAngularVelocity(), 6);
}

TEST_F(DrivetrainTest, RevLimiterCutsAt105PercentAndReleasesBelowMax) {
  VT_CarController* car = MakeCar();
  struct Row {
    float rpm;
    bool before;
    bool limiter;
    bool after;
  };
  const Row rows[] = {{7350, false, true, true}, {7200, true, true, true},  {7200, false, true, false},
                      {6999, true, true, false}, {7000, true, true, true},  {7400, false, false, false},
                      {7200, true, false, true}, {6999, true, false, false}};
  for (const Row& r : rows) {
    car->engineRPM = r.rpm;
    car->cutGas = r.before;
    car->useRevLimiter = r.limiter;
    car->RevLimiter();
    EXPECT_EQ(car->cutGas, r.after) << r.rpm << " " << r.before << " " << r.limiter;
  }
}

TEST_F(DrivetrainTest, ForwardChangesLandAtOnceReverseWaits) {
  VT_CarController* car = MakeCar();
  car->StartChangingGear(2);
  EXPECT_EQ(car->currentGear, 2);
  EXPECT_EQ(car->direction, 1);
  EXPECT_FALSE(car->changingGear);
  car->gasInput = 1;
  car->StartChangingGear(-1);
  EXPECT_TRUE(car->changingGear);
  EXPECT_EQ(car->_gasInput(), 0);
  engine().RunFor(0.3f);
  EXPECT_EQ(car->direction, 1);
  engine().RunFor(0.1f);
  EXPECT_EQ(car->direction, -1);
  EXPECT_EQ(car->currentGear, 0);
  EXPECT_FALSE(car->changingGear);
}

TEST_F(DrivetrainTest, ATemplateWithTooFewGearsOrNoTopSpeedIsRefused) {
  platform::SceneManager::RegisterScene("Blank", [](platform::Scene&) {});
  platform::SceneManager::LoadScene("Blank");
  for (const char* fields : {R"({"totalGears": 1})", R"({"maxspeed": 0})"}) {
    platform::content::Json scene = platform::content::Json::parse(
        std::string(
            R"({"objects": [{"name": "Car", "components": [{"type": "Rigidbody"}, {"type": "VT_CarController", "fields": )") +
        fields + "}]}]}");
    EXPECT_THROW(platform::content::BuildSceneFromJson(scene, "test.json", *platform::SceneManager::GetActiveScene()),
                 platform::content::ContentError);
  }
}

}  // namespace
