// Changing between reverse and forward on a slope, through the driving controls: the gear rules
// wait for the car to stand still, which a braked car on a slope must do.
#include <gtest/gtest.h>

#include "platform/app/Application.h"
#include "platform/content/Content.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "tests/support/EngineFixture.h"
#include "tests/vehicle/controls/ControlsRig.h"
#include "tools/car-probe/CarProbe.h"
#include "vehicle/controls/VT_MobileButtons.h"
#include "vehicle/sim/VT_CarSettings.h"

namespace {

using platform::Input;
using platform::Vector3;
using vehicle::VT_CarController;

class SlopeGearTest : public testing_support::EngineTest {
 protected:
  void TearDown() override { Input::SetAxis("Vertical", 0); }
};

TEST_F(SlopeGearTest, ReversingDownATwoDegreeSlopeThePlayerGetsBackIntoDriveAndClimbs) {
  const float grade = 3.5f;  // 2 degrees
  tools::car_probe::MakeGround(grade);
  controls_test::MakeLevel();
  controls_test::MakeProfile();
  vehicle::VT_CarSettings::ResetInstance();
  auto* tmpl = platform::ResourceStore::Load<platform::Template>("cars/Car_01");
  ASSERT_NE(tmpl, nullptr);
  const platform::Quaternion uphill = tools::car_probe::Slope(grade);
  auto* car = platform::Instantiate(*tmpl, uphill * Vector3(0, 0.05f, 0), uphill)->FindComponent<VT_CarController>();
  platform::Application::SetScreenSize(1920, 1080);
  auto* controls = platform::ResourceStore::Load<platform::Template>("ui/DrivingControls");
  ASSERT_NE(controls, nullptr);
  platform::Instantiate(*controls);
  engine().Frame();
  car->EngineStarted = true;
  car->ChangeEngine(true);
  auto along = [&] { return Vector3::Dot(car->transform().position(), uphill * Vector3::forward()); };

  // Held on the brake, the controls put it in reverse; the brake pedal then reverses downhill.
  Input::SetAxis("Vertical", -1);
  engine().RunUntil([&] { return car->direction == -1; }, 4);
  ASSERT_EQ(car->direction, -1);
  engine().RunFor(2);
  EXPECT_LT(along(), -0.5f);
  // Gas: the car brakes to a standstill and drive is selected, then it climbs.
  Input::SetAxis("Vertical", 1);
  EXPECT_TRUE(engine().RunUntil([&] { return car->direction == 1; }, 4));
  const float stood = along();
  engine().RunFor(4);
  EXPECT_EQ(car->direction, 1);
  EXPECT_GT(along() - stood, 3);
}

}  // namespace
