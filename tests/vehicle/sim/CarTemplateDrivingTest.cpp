#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/content/Content.h"
#include "tests/support/EngineFixture.h"
#include "tests/vehicle/sim/CarRig.h"
#include "tools/car-probe/CarProbe.h"

namespace {

using platform::Vector3;
using vehicle::VT_CarController;

struct CarCase {
  const char* name;
  float catalogueSpeed;
};

class CarTemplateDrivingTest : public testing_support::EngineTest, public testing::WithParamInterface<CarCase> {
 protected:
  void SetUp() override { car_test::MakeFlatGround(); }
};

TEST_P(CarTemplateDrivingTest, DrivesLikeACar) {
  VT_CarController* car = car_test::SpawnCar(engine(), GetParam().name);
  ASSERT_NE(car, nullptr);
  // Placed by the level, the car gets the catalogue speed divided by the speed scale.
  EXPECT_NEAR(car->maxspeed, GetParam().catalogueSpeed / 2.5f, 0.01f);

  // Full gas from rest: 100 on the dashboard in its class's time, then the top speed.
  auto fullGas = [](VT_CarController& c) { c.gasInput = 1; };
  const float to100 =
      car_test::Drive(engine(), *car, 30, fullGas, [](VT_CarController& c) { return car_test::Dashboard(c) >= 100; });
  // The top speed: the mean over the last 10 s of a 40 s run (the cut above maxspeed makes
  // it hover there).
  float sum = 0;
  int samples = 0;
  car_test::Drive(engine(), *car, 30, fullGas);
  car_test::Drive(engine(), *car, 10, [&](VT_CarController& c) {
    c.gasInput = 1;
    sum += c.speed;
    ++samples;
  });
  const float top = sum / static_cast<float>(std::max(samples, 1));
  // Braking from 50 km/h.
  car_test::Drive(
      engine(), *car, 30,
      [](VT_CarController& c) {
        c.gasInput = 0;
        c.brakeInput = 0.3f;
      },
      [](VT_CarController& c) { return c.speed <= 50; });
  const Vector3 from = car->transform().position();
  // Full brake from 50 km/h: stopped (below 1 km/h) within 15 m.
  const float stopTime = car_test::Drive(
      engine(), *car, 20,
      [](VT_CarController& c) {
        c.brakeInput = 1;
        c.gasInput = 0;
      },
      [](VT_CarController& c) { return c.speed < 1; });
  EXPECT_LT(car->speed, 1);
  const float stopDistance = (car->transform().position() - from).length();
  // Held on the brake (anti-lock, stability brakes and anti-roll bars at work) it comes to
  // rest once its body has stopped rocking, below the 0.01 km/h the gear rules ask, and stays.
  auto holdBrake = [](VT_CarController& c) { c.brakeInput = 1; };
  car_test::Drive(engine(), *car, 2, holdBrake);
  float creep = 0;
  car_test::Drive(engine(), *car, 3, [&](VT_CarController& c) {
    holdBrake(c);
    creep = std::max(creep, c.speed);
  });
  std::printf("%s: to100 %.2f s, top %.1f km/h (max %.1f), stop %.2f m in %.2f s, then %.4f km/h\n", GetParam().name,
              to100, top, car->maxspeed, stopDistance, stopTime, creep);
  const auto range = tools::car_probe::AimFor(tools::car_probe::Aims()["to100"], "seconds", GetParam().name);
  ASSERT_EQ(range.size(), 2u);
  EXPECT_GE(to100, range[0] - 0.1f);
  EXPECT_LE(to100, range[1] + 0.1f);
  EXPECT_GT(top, 0.93f * car->maxspeed);
  EXPECT_LT(top, 1.07f * car->maxspeed);
  EXPECT_LT(stopDistance, 15);
  EXPECT_LT(creep, 0.01f);
}

// The full-lock circle is measured by the car probe (CarProbeAimsTest).

INSTANTIATE_TEST_SUITE_P(Cars, CarTemplateDrivingTest,
                         testing::Values(CarCase{"Car_01", 160}, CarCase{"Car_02", 175}, CarCase{"Car_03", 165},
                                         CarCase{"Car_04", 195}, CarCase{"Car_05", 180}, CarCase{"Car_06", 215},
                                         CarCase{"Car_07", 150}, CarCase{"Car_08", 240}),
                         [](const testing::TestParamInfo<CarCase>& info) { return std::string(info.param.name); });

}  // namespace
