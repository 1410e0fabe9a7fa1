#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "platform/app/Application.h"
#include "platform/content/Content.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "tests/support/EngineFixture.h"
#include "tests/vehicle/controls/ControlsRig.h"
#include "tests/vehicle/sim/CarRig.h"
#include "vehicle/controls/AccelPositioner.h"
#include "vehicle/controls/VT_MobileButtons.h"
#include "vehicle/controls/VT_SteeringWheel.h"

namespace {

using platform::Input;
using platform::SceneObject;
using platform::Vector2;
using platform::Vector3;
using vehicle::VT_CarController;
using vehicle::VT_MobileButtons;

// Screen points of the driving-controls canvas on a 1920 x 1080 screen (one canvas unit a pixel).
const Vector2 kGas{960 + 825, 250}, kBrake{960 + 480, 250};
const Vector2 kGasTilt{960 + 725, 250}, kBrakeTilt{960 - 745, 250};
const Vector2 kWheel{210, 392};  // the wheel rests at its slide-in place

// How a scenario works the car: each switches one control on or off.
struct Driver {
  std::function<void(bool)> gas, brake, steerRight;
};

class ScriptedDriveTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    car_test::MakeFlatGround();
    level = controls_test::MakeLevel();
    player = controls_test::MakeProfile();
    car = car_test::SpawnCar(engine(), "Car_01");
    ASSERT_NE(car, nullptr);
    platform::Application::SetScreenSize(1920, 1080);
    auto* tmpl = platform::ResourceStore::Load<platform::Template>("ui/DrivingControls");
    ASSERT_NE(tmpl, nullptr);
    hud = platform::Instantiate(*tmpl);
    controls = hud->FindComponent<VT_MobileButtons>();
    ASSERT_NE(controls, nullptr);
  }
  void TearDown() override {
    Input::SetAxis("Vertical", 0);
    Input::SetAxis("Horizontal", 0);
    Input::SetAcceleration({0, 0, -1});
  }

  // Shows the groups of a control type as the HUD does, places the pedals and re-enables the controls.
  void UseLayout(core::DriveMobile type) {
    player->driveType = type;
    SceneObject* group = hud->FindChild("ControlGroup");
    group->FindChild("Steering")->SetActive(type == core::DriveMobile::Steer);
    group->FindChild("Button")->SetActive(type == core::DriveMobile::Button);
    group->FindChild("Accel")->SetActive(type != core::DriveMobile::Tilt);
    group->FindChild("AccelTilt")->SetActive(type == core::DriveMobile::Tilt);
    for (auto* positioner : hud->FindAllInChildren<vehicle::AccelPositioner>()) positioner->RePosition();
    controls->set_enabled(false);
    controls->set_enabled(true);
  }

  // Runs frames until `done` or `seconds` pass; checks the dashboard at every refresh.
  float RunUntil(float seconds, const std::function<bool()>& done = {}) {
    const float start = platform::Time::time();
    auto* number = hud->FindChild("SpeedDisplay/Speed")->FindComponent<platform::ui::Text>();
    while (platform::Time::time() - start < seconds) {
      engine().Frame();
      if (controls->_startTime == platform::Time::time()) {
        const int shown = VT_MobileButtons::DashboardReading(car->speed, player->useMPH).value;
        EXPECT_EQ(number->text, std::to_string(shown));
        ++refreshes;
      }
      if (done && done()) break;
    }
    return platform::Time::time() - start;
  }
  float Heading() const {
    const Vector3 f = car->transform().forward();
    return std::atan2(f.x, f.z);
  }
  float ForwardSpeed() const {
    return car->transform().InverseTransformDirection(car->FindComponent<platform::Rigidbody>()->velocity()).z;
  }

  // Start, drive forward, steer right, brake to a standstill, reverse through the gear rules, stop.
  void DriveTheRound(const Driver& d, bool byPedals = true) {
    const Vector3 start = car->transform().position();
    const float heading = Heading();
    d.gas(true);
    RunUntil(8);  // the car pulls away slowly in first gear
    EXPECT_EQ(car->direction, 1);
    EXPECT_GT(car->speed, 15);
    EXPECT_GT(ForwardSpeed(), 4);
    EXPECT_GT(Vector3::Dot(car->transform().position() - start, car->transform().forward()), 8);
    const std::string shown = hud->FindChild("SpeedDisplay/Speed")->FindComponent<platform::ui::Text>()->text;
    EXPECT_GT(std::stoi(shown), 20);

    d.steerRight(true);
    RunUntil(1.5f);
    EXPECT_GT(car->steerInput, 0.2f);
    EXPECT_GT(Heading() - heading, 0.2f);  // turned to the right
    d.steerRight(false);
    RunUntil(1);
    EXPECT_NEAR(car->steerInput, 0, 1e-6f);

    d.gas(false);
    d.brake(true);
    // Standing, the controls start the change to reverse.
    const float stopping = RunUntil(10, [this] { return car->changingGear || car->direction == -1; });
    EXPECT_LT(stopping, 10);
    EXPECT_LT(car->speed, 0.5f);  // the body still settles on its springs
    EXPECT_EQ(car->direction, 1);
    // Held at the standstill, reverse engages after the shifting delay and the brake pedal drives backwards.
    RunUntil(0.5f);
    EXPECT_EQ(car->direction, -1);
    const Vector3 stood = car->transform().position();
    RunUntil(4);
    EXPECT_LT(ForwardSpeed(), -0.5f);
    EXPECT_LT(Vector3::Dot(car->transform().position() - stood, car->transform().forward()), -1);
    EXPECT_TRUE(car->FindComponent<vehicle::VT_CarLight>()->ReverseLight->ownActive());

    // Gas while reversing brakes until the car stands, then forward is selected at once.
    d.brake(false);
    d.gas(true);
    const float changing = RunUntil(6, [this] { return car->direction == 1; });
    EXPECT_LT(changing, 6);
    EXPECT_LT(car->speed, 0.5f);
    d.gas(false);
    RunUntil(1.5f);
    EXPECT_LT(car->speed, 0.5f);
    EXPECT_EQ(car->direction, 1);
    EXPECT_EQ(hud->FindChild("SpeedDisplay/Speed")->FindComponent<platform::ui::Text>()->text, "0");
    EXPECT_GT(refreshes, 40);
    EXPECT_EQ(level->notStartEngine, 0);
    // The seat-belt notice follows the pedals (not the keys), once.
    EXPECT_EQ(level->notTightSeatbell, byPedals ? 1 : 0);
  }

  controls_test::FakeLevel* level = nullptr;
  std::shared_ptr<core::PlayerModel> player;
  VT_CarController* car = nullptr;
  SceneObject* hud = nullptr;
  VT_MobileButtons* controls = nullptr;
  int refreshes = 0;
};

// A finger on one place of the screen, pressed and lifted at the next frame.
std::function<void(bool)> Finger(Vector2 at, int finger) {
  return [at, finger](bool down) {
    if (down) {
      Input::Press(at, finger);
    } else {
      Input::Release(finger);
    }
  };
}

TEST_F(ScriptedDriveTest, OnScreenPedalsAndWheel) {
  UseLayout(core::DriveMobile::Steer);
  auto* wheel = hud->FindInChildren<vehicle::VT_SteeringWheel>();
  Driver d{Finger(kGas, 0), Finger(kBrake, 2), [](bool on) {
             if (on) {  // from the top of the wheel a quarter turn to its right
               Input::Press(kWheel + Vector2(0, 120), 1);
               Input::Move(kWheel + Vector2(120, 0), 1, 2);
             } else {
               Input::Release(1);
             }
           }};
  DriveTheRound(d);
  EXPECT_EQ(wheel->wheelAngle, 0);
}

TEST_F(ScriptedDriveTest, TiltWithTheTiltPedals) {
  UseLayout(core::DriveMobile::Tilt);
  Driver d{Finger(kGasTilt, 0), Finger(kBrakeTilt, 2), [](bool on) {
             Input::SetAcceleration({on ? 0.3f : 0.0f, 0, -1});
           }};
  DriveTheRound(d);
}

TEST_F(ScriptedDriveTest, KeyboardAxes) {
  UseLayout(core::DriveMobile::Button);
  player->useMPH = true;
  float vertical = 0;
  Driver d{[&](bool on) { Input::SetAxis("Vertical", vertical = on ? 1.0f : 0.0f); },
           [&](bool on) { Input::SetAxis("Vertical", vertical = on ? -1.0f : 0.0f); },
           [](bool on) { Input::SetAxis("Horizontal", on ? 1.0f : 0.0f); }};
  DriveTheRound(d, false);
  EXPECT_EQ(hud->FindChild("SpeedDisplay/SpeedUnit")->FindComponent<platform::ui::Text>()->text, "MPH");
}

}  // namespace
