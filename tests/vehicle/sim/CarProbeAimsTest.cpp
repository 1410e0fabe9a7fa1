// Every car template against the driving aims, measured by the car probe (the same code the
// maintainer's tool runs): each run places the car on its test ground and drives it through
// its own inputs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/content/Content.h"
#include "tests/support/EngineFixture.h"
#include "tools/car-probe/CarProbe.h"

namespace {

class CarProbeAimsTest : public testing_support::EngineTest, public testing::WithParamInterface<const char*> {
 protected:
  tools::car_probe::Json Probe(const std::string& test,
                               const std::function<void(tools::car_probe::Request&)>& set = {}) {
    tools::car_probe::Request request;
    request.car = GetParam();
    request.test = test;
    if (set) set(request);
    std::string error;
    auto result = tools::car_probe::Run(engine(), request, &error);
    EXPECT_TRUE(result.has_value()) << error;
    std::printf("%s\n", result ? result->dump().c_str() : error.c_str());
    return result.value_or(tools::car_probe::Json::object());
  }
  static const tools::car_probe::Json& Aims() {
    static const tools::car_probe::Json aims = tools::car_probe::Aims();
    return aims;
  }
  static float Value(const tools::car_probe::Json& j) { return j.is_number() ? j.get<float>() : 1e9f; }
  // Placed on a slope (facing uphill; a negative grade faces downhill) with the brake or the
  // handbrake: at rest within 2 s, and it stays.
  void ExpectHeld(const char* with, float grade) {
    const auto hold = Probe("hold", [with, grade](tools::car_probe::Request& r) {
      r.grade = grade;
      r.with = with;
    });
    EXPECT_LE(Value(hold["restTime"]), 2);
    EXPECT_LT(Value(hold["speedAfter3s"]), 0.01f);
    EXPECT_LT(std::fabs(Value(hold["creptAfter2s"])), 1e-3f);
  }
};

TEST_P(CarProbeAimsTest, PullsAwayBrisklyAndReachesAHundredInItsClassTime) {
  const auto range = tools::car_probe::AimFor(Aims()["to100"], "seconds", GetParam());
  ASSERT_EQ(range.size(), 2u) << "no 0-100 aim for " << GetParam();
  const auto launch = Probe("launch");
  EXPECT_LE(Value(launch["dashboard"]["to50"]), 4);
  EXPECT_GE(Value(launch["dashboard"]["to100"]), range[0]);
  EXPECT_LE(Value(launch["dashboard"]["to100"]), range[1]);
}

// A car park's ramp: from rest with full gas the car goes up without rolling back on the
// steepest, and on the usual one it settles at a steady climbing speed.
TEST_P(CarProbeAimsTest, PullsAwayUpACarParkRampAndClimbsItAtASteadySpeed) {
  const auto aims = Aims();
  const auto steep = Probe("ramp", [&](tools::car_probe::Request& r) { r.grade = aims["pullAwayGrade"].get<float>(); });
  EXPECT_TRUE(steep["pulledAway"].get<bool>());
  const auto& climb = aims["steadyClimb"];
  const auto usual = Probe("ramp", [&](tools::car_probe::Request& r) { r.grade = climb["grade"].get<float>(); });
  EXPECT_TRUE(usual["pulledAway"].get<bool>());
  EXPECT_GE(Value(usual["steadyDashboard"]), climb["dashboard"].get<float>());
  EXPECT_LE(Value(usual["speedSpread"]), climb["spread"].get<float>());
}

// A kerb is climbed at walking pace; a step one and a half times as high stops a slow car.
TEST_P(CarProbeAimsTest, AKerbIsClimbedSlowlyAndAHighStepStopsASlowCar) {
  const auto aims = Aims();
  for (const char* which : {"kerbClimbed", "kerbStops"}) {
    SCOPED_TRACE(which);
    const auto& aim = aims[which];
    const auto kerb = Probe("kerb", [&](tools::car_probe::Request& r) {
      r.height = aim["height"].get<float>();
      r.speed = aim["speed"].get<float>();
    });
    EXPECT_EQ(kerb["climbed"].get<bool>(), std::string(which) == "kerbClimbed");
  }
}

TEST_P(CarProbeAimsTest, PullsAwayUpATenPercentSlopeWithoutRollingBack) {
  const auto hill = Probe("hill", [](tools::car_probe::Request& r) { r.grade = 10; });
  EXPECT_GT(Value(hill["climbed"]), 10);
  EXPECT_LT(Value(hill["rolledBack"]), 0.1f);
}

TEST_P(CarProbeAimsTest, TheBrakeHoldsTheCarOnSlopesUpToThirtyPercentEitherWayRound) {
  for (float grade : {2.0f, 20.0f, 30.0f, -30.0f}) {
    SCOPED_TRACE(grade);
    ExpectHeld("brake", grade);
  }
}

TEST_P(CarProbeAimsTest, TheHandbrakeAloneStopsTheCarFromFortyAndHoldsItOnSlopesUpToThirtyPercent) {
  const auto stop = Probe("handbrake", [](tools::car_probe::Request& r) { r.from = 40; });
  EXPECT_LE(Value(stop["stopDistance"]), 25);
  for (float grade : {20.0f, 30.0f, -30.0f}) {
    SCOPED_TRACE(grade);
    ExpectHeld("handbrake", grade);
  }
}

TEST_P(CarProbeAimsTest, StopsFromFiftyWithinFifteenMetres) {
  const auto stop = Probe("brake", [](tools::car_probe::Request& r) { r.from = 50; });
  EXPECT_LE(Value(stop["stopDistance"]), 15);
  EXPECT_LT(Value(stop["restTime"]), 10);
}

// A tap of an arrow key nudges the car (a lane change needs a few degrees); it does not swerve.
TEST_P(CarProbeAimsTest, ATapOfAnArrowKeyTurnsTheCarALittle) {
  const auto& aim = Aims()["keyTaps"];
  const float speed = aim["dashboard"].get<float>() / (2.5f / 1.4285715f);
  float previous = 0;
  for (const auto& tap : aim["taps"]) {
    const auto turn = Probe("tap", [&](tools::car_probe::Request& r) {
      r.duration = tap["seconds"].get<float>();
      r.speed = speed;
    });
    SCOPED_TRACE(tap.dump());
    EXPECT_GT(Value(turn["turned"]), previous);  // to the right, and further for a longer press
    EXPECT_LE(Value(turn["turned"]), tap["maxTurned"].get<float>());
    previous = Value(turn["turned"]);
  }
}

TEST_P(CarProbeAimsTest, TurnsAFullLockCircleAsTightAsARealCarOfItsKind) {
  const auto range = tools::car_probe::AimFor(Aims()["classes"], "outerWheelCircle", GetParam());
  ASSERT_EQ(range.size(), 2u) << "no class for " << GetParam();
  const auto circle = Probe("circle");
  EXPECT_GE(Value(circle["outerWheel"]), range[0]);
  EXPECT_LE(Value(circle["outerWheel"]), range[1]);
  EXPECT_LT(Value(circle["diameter"]), Value(circle["outerWheel"]));
  EXPECT_NEAR(Value(circle["width"]), Value(circle["depth"]), 1.5f);  // a circle, not a spiral
}

TEST_P(CarProbeAimsTest, AFourKilometreWallBumpIsACrashWithDamageAndSmoke) {
  const auto wall = Probe("wall", [](tools::car_probe::Request& r) { r.speed = 4; });
  EXPECT_TRUE(wall["hit"].get<bool>());
  EXPECT_NEAR(Value(wall["impact"]), 4, 0.5f);
  EXPECT_TRUE(wall["crash"].get<bool>());
  EXPECT_GT(Value(wall["damage"]), 0.5f);
  EXPECT_TRUE(wall["smoke"].get<bool>());
}

TEST_P(CarProbeAimsTest, AKerbIsABumpThatSlowsTheCarAndAStepAsHighAsTheWheelStopsIt) {
  const auto kerb = Probe("kerb", [](tools::car_probe::Request& r) {
    r.height = 0.15f;
    r.speed = 20;
  });
  EXPECT_TRUE(kerb["climbed"].get<bool>());
  EXPECT_GT(Value(kerb["slowdown"]), 1);
  const auto step = Probe("kerb", [](tools::car_probe::Request& r) {
    r.height = 0.45f;
    r.speed = 20;
  });
  EXPECT_FALSE(step["climbed"].get<bool>());
  EXPECT_LT(Value(step["lowest"]), 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Cars, CarProbeAimsTest,
                         testing::Values("Car_01", "Car_02", "Car_03", "Car_04", "Car_05", "Car_06", "Car_07",
                                         "Car_08"));

// Among the cars bought with coins, a dearer car is the quicker one to 100.
TEST(CarProbeTest, ADearerCarIsQuickerToAHundred) {
  const auto aims = tools::car_probe::Aims();
  ASSERT_TRUE(aims.is_object()) << "content/probe/CarAims.json is missing or broken";
  ASSERT_TRUE(aims["quickerByPrice"].get<bool>());
  std::ifstream in(platform::ResourceStore::PathOf("data/Cars", ".json"));
  const auto catalogue = tools::car_probe::Json::parse(in, nullptr, false);
  ASSERT_FALSE(catalogue.is_discarded());
  std::vector<std::pair<int, std::string>> bought;
  for (const auto& car : catalogue["fields"]["listCars"]) {
    const std::string source = car["carSource"].get<std::string>();
    if (car["unlockType"].get<int>() == 1 || (car["price"].get<int>() == 0 && car["numberAds"].get<int>() == 0)) {
      bought.emplace_back(car["price"].get<int>(), source.substr(source.rfind('/') + 1));
    }
  }
  std::sort(bought.begin(), bought.end());
  ASSERT_GE(bought.size(), 3u);
  float previous = 1e9f;
  for (const auto& [price, name] : bought) {
    platform::Engine engine;
    tools::car_probe::Request request;
    request.car = name;
    request.test = "launch";
    std::string error;
    const auto launch = tools::car_probe::Run(engine, request, &error).value_or(tools::car_probe::Json::object());
    ASSERT_TRUE(launch.contains("dashboard")) << error;
    const float to100 = launch["dashboard"]["to100"].get<float>();
    EXPECT_LT(to100, previous) << name << " at " << price << " coins";
    previous = to100;
  }
}

// The most powerful car (the highest catalogue speed) overcomes its tyres' grip under full gas,
// so traction control has wheelspin to cut.
TEST(CarProbeTest, TheMostPowerfulCarSpinsItsWheelsAndTractionControlCutsIn) {
  platform::Engine engine;
  tools::car_probe::Request request;
  request.car = "Car_08";
  request.test = "launch";
  std::string error;
  const auto launch = tools::car_probe::Run(engine, request, &error).value_or(tools::car_probe::Json::object());
  ASSERT_TRUE(launch.contains("tractionControlFrom")) << error;
  EXPECT_TRUE(launch["tractionControlFrom"].is_number());
  EXPECT_GT(launch["peakDriveSlip"].get<float>(), 0.25f);
  EXPECT_LE(launch["peakDriveSlip"].get<float>(), 1);
}

class WallBumpTest : public testing_support::EngineTest, public testing::WithParamInterface<float> {};

// Creeping into a wall: the hit's own speed decides, even though the car stands still once the
// contact has been resolved.
TEST_P(WallBumpTest, EvenASlowBumpIntoAWallIsReported) {
  tools::car_probe::Request request;
  request.car = "Car_01";
  request.test = "wall";
  request.speed = GetParam();
  std::string error;
  const auto wall = tools::car_probe::Run(engine(), request, &error).value_or(tools::car_probe::Json::object());
  ASSERT_TRUE(wall.contains("crash")) << error;
  EXPECT_TRUE(wall["crash"].get<bool>());
  EXPECT_TRUE(wall["smoke"].get<bool>());
  EXPECT_NEAR(wall["damage"].get<float>(), GetParam() / 3.6f, 0.15f);
}

INSTANTIATE_TEST_SUITE_P(Speeds, WallBumpTest, testing::Values(1.0f, 2.0f));

TEST(CarProbeTest, AnUnknownCarOrTestOrABadValueIsAClearError) {
  struct Row {
    const char* car;
    const char* test;
    const char* with;
    const char* error;
  };
  for (const Row& r : {Row{"NoSuchCar", "launch", "brake", "unknown car 'NoSuchCar'"},
                       Row{"../cars/Car_01", "launch", "brake", "unknown car '../cars/Car_01'"},
                       Row{"Car_01", "drift", "brake", "unknown test 'drift'"},
                       Row{"Car_01", "hold", "clutch", "--with takes brake or handbrake"}}) {
    platform::Engine engine;
    tools::car_probe::Request request;
    request.car = r.car;
    request.test = r.test;
    request.with = r.with;
    std::string error;
    EXPECT_FALSE(tools::car_probe::Run(engine, request, &error).has_value()) << r.car << " " << r.test;
    EXPECT_EQ(error, r.error);
  }
}

}  // namespace
