#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "tests/platform/ui/UiTestSupport.h"
#include "tests/support/EngineFixture.h"
#include "tests/vehicle/controls/ControlsRig.h"
#include "vehicle/controls/AccelPositioner.h"
#include "vehicle/controls/VT_GearButton.h"
#include "vehicle/controls/VT_MobileButtons.h"
#include "vehicle/controls/VT_SteeringWheel.h"
#include "vehicle/controls/VT_UIController.h"

namespace {

using platform::Input;
using platform::SceneObject;
using platform::Vector2;
using vehicle::VT_CarController;
using vehicle::VT_CarSettings;
using vehicle::VT_GearButton;
using vehicle::VT_MobileButtons;
using vehicle::VT_SteeringWheel;
using vehicle::VT_UIController;

class ControlsTest : public testing_support::EngineTest {
 protected:
  ControlsTest() {
    VT_CarSettings::ResetInstance();
    platform::Time::setFrameLength(1.0f / 60.0f);
    canvas = ui_test::MakeCanvas();
  }
  ~ControlsTest() override { VT_CarSettings::ResetInstance(); }
  // The screen point of a widget at canvas position `at` (see ui_test).
  static Vector2 Screen(Vector2 at) { return {500 + at.x, 250 + at.y}; }

  SceneObject* canvas = nullptr;
};

// ---- pedals ----

TEST_F(ControlsTest, PedalRampsUpAtThreePerSecondAndDownAtFive) {
  auto* pedal = ui_test::MakeImage("Gas", canvas, {300, -100}, {100, 100})->Attach<VT_UIController>();
  // A one-frame tap at 60 frames per second reaches 0.05 and never passes the 0.1 threshold.
  Input::Tap(Screen({300, -100}));
  float highest = 0;
  for (int i = 0; i < 5; ++i) {
    engine().Frame();
    highest = std::max(highest, pedal->input);
  }
  EXPECT_NEAR(highest, 0.05f, 1e-5f);
  EXPECT_FALSE(pedal->pressing);
  EXPECT_EQ(pedal->input, 0);

  // Held: past 0.1 after a third frame, full after 1/3 s; released, empty after 1/5 s.
  Input::Press(Screen({300, -100}));
  engine().RunFrames(2);
  EXPECT_NEAR(pedal->input, 0.1f, 1e-6f);  // at the threshold after 1/30 s, not yet past it
  engine().Frame();
  EXPECT_GT(pedal->input, 0.1f);
  engine().RunFrames(16);
  EXPECT_LT(pedal->input, 1);
  engine().Frame();
  EXPECT_FLOAT_EQ(pedal->input, 1);
  engine().RunFrames(10);
  EXPECT_FLOAT_EQ(pedal->input, 1);  // clamped
  Input::Release();
  engine().RunFrames(11);
  EXPECT_GT(pedal->input, 0);
  engine().Frame();
  EXPECT_NEAR(pedal->input, 0, 1e-5f);

  // Disabled while held, it reads nothing.
  Input::Press(Screen({300, -100}));
  engine().RunFrames(10);
  pedal->set_enabled(false);
  EXPECT_EQ(pedal->input, 0);
  EXPECT_FALSE(pedal->pressing);
}

// ---- steering wheel ----

class WheelTest : public ControlsTest {
 protected:
  WheelTest() {
    wheel = ui_test::MakeImage("Wheel", canvas, {0, 0}, {200, 200})->Attach<VT_SteeringWheel>();
    engine().Frame();  // binds the wheel
  }
  // Presses at `from` and drags to `to` (both relative to the wheel's centre), holding there.
  void Drag(Vector2 from, Vector2 to) {
    Input::Press(Screen(from));
    Input::Move(Screen(to), 0, 2);
    engine().RunFrames(40);
  }
  VT_SteeringWheel* wheel = nullptr;
};

TEST_F(WheelTest, ReturnsTwentyDegreesAFrameAndSnapsTheRest) {
  wheel->wheelAngle = 270;
  int frames = 0;
  while (wheel->wheelAngle != 0 && frames < 100) {
    engine().Frame();
    ++frames;
  }
  EXPECT_EQ(frames, 14);
  // The widget and the output follow on the next frame.
  EXPECT_FLOAT_EQ(wheel->input, 0.04f);
  engine().Frame();
  EXPECT_EQ(wheel->input, 0);
  EXPECT_NEAR(wheel->wheelRect->localAngles().z, 0, 1e-3f);

  wheel->wheelAngle = -15;
  engine().Frame();
  EXPECT_EQ(wheel->wheelAngle, 0);
}

TEST_F(WheelTest, OutputIsTheShareOfTheLimitInHundredthsHalvesToEven) {
  struct Case {
    float angle, max, expected;
  };
  const Case cases[] = {{135, 270, 0.5f},  {270, 270, 1},       {-270, 270, -1},    {135, 200, 0.68f},
                        {133, 200, 0.66f}, {-135, 200, -0.68f}, {1.34f, 270, 0.0f}, {0, 270, 0}};
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(VT_SteeringWheel::Output(c.angle, c.max), c.expected) << c.angle << " of " << c.max;
  }
}

TEST_F(WheelTest, DraggingAroundTheCentreTurnsByTheAngleAndClamps) {
  Drag({0, 80}, {80, 0});  // from top to the right: a quarter turn clockwise
  EXPECT_NEAR(wheel->wheelAngle, 90, 0.01f);
  EXPECT_NEAR(wheel->input, 0.33f, 1e-6f);
  EXPECT_NEAR(wheel->wheelRect->localAngles().z, 270, 0.01f);  // rotated by -90
  Input::Release();
  engine().RunFrames(10);
  EXPECT_EQ(wheel->wheelAngle, 0);

  Drag({0, 80}, {-80, 0});  // to the left: counter-clockwise
  EXPECT_NEAR(wheel->wheelAngle, -90, 0.01f);
  Input::Release();
  engine().RunFrames(10);

  wheel->maxAngle = 60;
  Drag({0, 80}, {80, -80});
  EXPECT_FLOAT_EQ(wheel->wheelAngle, 60);
  EXPECT_FLOAT_EQ(wheel->input, 1);
}

TEST_F(WheelTest, ATouchInsideTheDeadZoneDoesNotTurnTheWheel) {
  // The angle moves to the right inside the dead zone, so the later move outside adds nothing.
  Input::Press(Screen({0, 80}));
  Input::Move(Screen({4, 0}), 0, 2);
  Input::Move(Screen({80, 0}), 0, 40);
  engine().RunFrames(39);
  EXPECT_EQ(wheel->wheelAngle, 0);
  EXPECT_NEAR(wheel->currentAngle, 90, 0.01f);
  engine().RunFrames(20);
  EXPECT_NEAR(wheel->wheelAngle, 0, 1e-3f);
}

TEST_F(WheelTest, ATapWithoutADragLetsGoOfTheWheel) {
  wheel->wheelAngle = 100;
  Input::Tap(Screen({50, 50}), 0, 1, 3);
  engine().RunFrames(3);
  EXPECT_TRUE(wheel->isPressed);
  EXPECT_EQ(wheel->wheelAngle, 100);  // held where it was
  engine().RunFrames(8);
  EXPECT_FALSE(wheel->isPressed);
  EXPECT_EQ(wheel->wheelAngle, 0);
}

TEST_F(WheelTest, HeldWithoutGasWhenAutoReturnIsOffAndInertWithoutSteering) {
  VT_CarController* car = controls_test::MakeStillCar();
  wheel->car = car;
  VT_CarSettings::Instance()->autoResetSteer = false;
  wheel->wheelAngle = 100;
  engine().RunFrames(5);
  EXPECT_EQ(wheel->wheelAngle, 100);
  car->gasInput = 0.1f;  // from 0.1 on it returns
  engine().Frame();
  EXPECT_EQ(wheel->wheelAngle, 80);

  VT_CarSettings::Instance()->useSteering = false;
  engine().RunFrames(5);
  EXPECT_EQ(wheel->wheelAngle, 80);
}

TEST_F(WheelTest, TuningSlidersSetTheLimitReturnAndSmoothing) {
  auto* slider = SceneObject::Create("S", canvas, true)->Attach<platform::ui::Slider>();
  auto* label = SceneObject::Create("L", canvas, true)->Attach<platform::ui::Text>();
  slider->set_maxValue(20);
  wheel->maxAngleSlider = wheel->returnSlider = wheel->smoothSlider = slider;
  wheel->angleText = wheel->returnText = wheel->smoothText = label;
  slider->set_value(2);
  wheel->OnChangeAngle();
  EXPECT_EQ(wheel->maxAngle, 180);
  EXPECT_EQ(label->text, "180");
  slider->set_value(15);
  wheel->OnChangeReturn();
  EXPECT_EQ(wheel->resetSpeed, 15);
  EXPECT_EQ(label->text, "15");
  slider->set_value(8);
  wheel->OnChangeSmooth();
  EXPECT_FLOAT_EQ(wheel->smoothSteer, 0.5f);
  EXPECT_EQ(label->text, "5");
}

// ---- feeding the car ----

class FeedTest : public ControlsTest {
 protected:
  FeedTest() {
    level = controls_test::MakeLevel();
    player = controls_test::MakeProfile();
    car = controls_test::MakeStillCar();
    auto* hud = SceneObject::Create("Controls");
    auto pedal = [hud](const char* name) {
      auto* control = SceneObject::Create(name, hud)->Attach<VT_UIController>();
      control->set_enabled(false);  // the test sets its value
      return control;
    };
    gas = pedal("Gas");
    brake = pedal("Brake");
    gasTilt = pedal("GasTilt");
    brakeTilt = pedal("BrakeTilt");
    left = pedal("Left");
    right = pedal("Right");
    SceneObject::Create("Hint", &brake->owner());
    SceneObject::Create("Hint", &brakeTilt->owner());
    controls = hud->Attach<VT_MobileButtons>();
    controls->gasButton = gas;
    controls->brakeButton = brake;
    controls->gasButtonTilt = gasTilt;
    controls->brakeButtonTilt = brakeTilt;
    controls->leftButton = left;
    controls->rightButton = right;
  }
  ~FeedTest() override {
    Input::SetAxis("Vertical", 0);
    Input::SetAxis("Horizontal", 0);
  }
  // Runs frames for `seconds` with the car held at `speed`.
  void Hold(float seconds, float speed) {
    const float until = platform::Time::time() + seconds;
    while (platform::Time::time() < until - 1e-4f) {
      car->speed = speed;
      engine().Frame();
    }
  }

  controls_test::FakeLevel* level = nullptr;
  std::shared_ptr<core::PlayerModel> player;
  VT_CarController* car = nullptr;
  VT_UIController *gas = nullptr, *brake = nullptr, *gasTilt = nullptr, *brakeTilt = nullptr, *left = nullptr,
                  *right = nullptr;
  VT_MobileButtons* controls = nullptr;
};

TEST_F(FeedTest, PedalsByDirectionAndSpeed) {
  struct Case {
    const char* what;
    int direction;
    float gas, brake, vertical, speed;
    float carGas, carBrake;
    int directionAtOnce, directionLater;  // after this frame, and 0.35 s later
  };
  const Case cases[] = {
      {"gas forward", 1, 0.6f, 0, 0, 30, 0.6f, 0, 1, 1},
      {"gas from a standstill", 1, 0.6f, 0, 0, 0, 0.6f, 0, 1, 1},
      {"brake forward", 1, 0, 0.7f, 0, 30, 0, 0.7f, 1, 1},
      {"brake to a standstill starts reverse", 1, 0, 0.7f, 0, 0, 0, 0.7f, 1, -1},
      {"gas while reversing brakes fully", -1, 0.6f, 0, 0, 5, 0, 1, -1, -1},
      {"gas standing in reverse goes forward at once", -1, 0.6f, 0, 0, 0, 0.6f, 0, 1, 1},
      {"the brake pedal drives backwards", -1, 0, 0.7f, 0, 5, 0.7f, 0, -1, -1},
      {"axis up is gas", 1, 0, 0, 0.5f, 30, 0.5f, 0, 1, 1},
      {"pedal and axis add up", 1, 0.6f, 0, 0.8f, 30, 1.4f, 0, 1, 1},
      {"axis down brakes", 1, 0, 0, -0.5f, 30, 0, 0.5f, 1, 1},
      {"axis down in reverse is gas", -1, 0, 0, -0.5f, 5, 0.5f, 0, -1, -1},
      {"gas wins over brake", 1, 0.6f, 0.7f, 0, 30, 0.6f, 0, 1, 1},
      {"below the threshold nothing", 1, 0.05f, 0.1f, 0.1f, 30, 0, 0, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    car->StopAllRoutines();
    car->changingGear = false;
    car->direction = c.direction;
    car->gasInput = car->brakeInput = -1;
    gas->input = c.gas;
    brake->input = c.brake;
    Input::SetAxis("Vertical", c.vertical);
    Hold(1.0f / 60, c.speed);
    EXPECT_FLOAT_EQ(car->gasInput, c.carGas);
    EXPECT_FLOAT_EQ(car->brakeInput, c.carBrake);
    EXPECT_EQ(car->direction, c.directionAtOnce);
    Hold(0.35f, c.speed);
    EXPECT_EQ(car->direction, c.directionLater);
  }
}

TEST_F(FeedTest, BrakingAtAStandstillStartsOneReverseChangeOnTheCar) {
  brake->input = 1;
  Hold(0.3f, 0);
  EXPECT_EQ(car->direction, 1);
  EXPECT_TRUE(car->changingGear);
  Hold(0.1f, 0);
  EXPECT_EQ(car->direction, -1);
  EXPECT_FLOAT_EQ(car->gasInput, 1);  // reversing on the brake pedal
  // Gas: forward at once, and no late reverse change flips it back.
  brake->input = 0;
  gas->input = 1;
  for (int i = 0; i < 40; ++i) {
    Hold(1.0f / 60, 0);
    ASSERT_EQ(car->direction, 1) << "frame " << i;
  }

  // The change belongs to the car: hiding the controls mid-change does not leave the gas cut.
  gas->input = 0;
  brake->input = 1;
  Hold(0.1f, 0);
  ASSERT_TRUE(car->changingGear);
  controls->owner().SetActive(false);
  Hold(0.4f, 0);
  EXPECT_FALSE(car->changingGear);
  EXPECT_EQ(car->direction, -1);
}

TEST_F(FeedTest, NoticesToTheLevel) {
  car->engineRunning = false;
  gas->input = 0.5f;
  engine().RunFrames(5);
  EXPECT_EQ(level->notStartEngine, 5);  // every frame; the level acts once
  EXPECT_EQ(level->notTightSeatbell, 0);
  EXPECT_TRUE(controls->seatbellRewardAble);
  gas->input = 0.1f;  // not above the threshold
  engine().RunFrames(5);
  EXPECT_EQ(level->notStartEngine, 5);

  car->engineRunning = true;
  gas->input = 0.5f;
  engine().RunFrames(5);
  EXPECT_EQ(level->notTightSeatbell, 1);  // once per run
  EXPECT_FALSE(controls->seatbellRewardAble);
  controls->ResetData();
  EXPECT_TRUE(controls->seatbellRewardAble);
  level->seatBelt = true;
  engine().RunFrames(5);
  EXPECT_EQ(level->notTightSeatbell, 1);  // belted
  EXPECT_FALSE(controls->seatbellRewardAble);

  level->seatBelt = false;
  controls->set_enabled(false);
  controls->set_enabled(true);  // the next run re-arms the notice
  engine().Frame();
  EXPECT_EQ(level->notTightSeatbell, 2);
}

TEST_F(FeedTest, WithoutControlTheCarIsHeld) {
  car->canControl = false;
  gas->input = 1;
  engine().Frame();
  EXPECT_EQ(car->gasInput, 0);
  EXPECT_EQ(car->brakeInput, 0);
  EXPECT_EQ(car->handbrakeInput, 1);
}

TEST_F(FeedTest, SteeringSumsButtonsWheelTiltAndAxis) {
  right->input = 1;
  left->input = 0.25f;
  Input::SetAxis("Horizontal", 3);  // clamped to 1
  engine().Frame();
  EXPECT_FLOAT_EQ(car->steerInput, 1.75f);  // the sum itself is not clamped

  // Tilt reads the accelerometer (x 2) and the tilt pedals.
  player->driveType = core::DriveMobile::Tilt;
  controls->set_enabled(false);
  controls->set_enabled(true);
  EXPECT_TRUE(VT_CarSettings::Instance()->useAccelerometer);
  Input::SetAcceleration({0.2f, 0, -1});
  Input::SetAxis("Horizontal", 0);
  right->input = left->input = 0;
  gas->input = 1;
  gasTilt->input = 0.3f;
  engine().Frame();
  EXPECT_FLOAT_EQ(controls->gyroInput, 0.4f);
  EXPECT_FLOAT_EQ(car->steerInput, 0.4f);
  EXPECT_FLOAT_EQ(car->gasInput, 0.3f);
}

TEST_F(FeedTest, BrakeAndReverseLightsFollowTheBrakePedal) {
  auto* lights = car->FindComponent<vehicle::VT_CarLight>();
  brake->input = 1;
  Hold(1.0f / 60, 20);
  EXPECT_TRUE(lights->BrakeLight->ownActive());
  EXPECT_FALSE(lights->ReverseLight->ownActive());
  car->direction = -1;
  Hold(1.0f / 60, 5);
  EXPECT_FALSE(lights->BrakeLight->ownActive());
  EXPECT_TRUE(lights->ReverseLight->ownActive());
  brake->input = 0;
  Hold(1.0f / 60, 5);
  EXPECT_FALSE(lights->ReverseLight->ownActive());
}

TEST_F(FeedTest, ControlsStepAsideWithoutALevelAndOnTheResultScreens) {
  level->resultShown = true;
  gas->input = 0.6f;
  engine().Frame();
  EXPECT_FALSE(controls->owner().ownActive());
  EXPECT_FLOAT_EQ(car->gasInput, 0.6f);  // that frame still ran

  controls->owner().SetActive(true);
  level->resultShown = false;
  platform::Destroy(&level->owner());
  engine().RunFrames(2);
  EXPECT_FALSE(controls->owner().ownActive());
}

TEST_F(FeedTest, BrakeHintsHideOnEnableAndShowOnRequest) {
  controls->set_enabled(false);
  controls->set_enabled(true);
  EXPECT_FALSE(brake->owner().GetChild(0)->ownActive());
  controls->BrakeTutorial(true);
  EXPECT_TRUE(brake->owner().GetChild(0)->ownActive());
  EXPECT_TRUE(brakeTilt->owner().GetChild(0)->ownActive());
  controls->set_enabled(false);
  controls->set_enabled(true);
  EXPECT_FALSE(brakeTilt->owner().GetChild(0)->ownActive());
}

// ---- dashboard ----

TEST_F(FeedTest, DashboardReadsSingleFloatFiguresEveryFifthOfASecond) {
  EXPECT_EQ(VT_MobileButtons::DashboardReading(40, false).value, 70);
  EXPECT_STREQ(VT_MobileButtons::DashboardReading(40, false).unit, "KMH");
  EXPECT_EQ(VT_MobileButtons::DashboardReading(40, true).value, 43);
  EXPECT_STREQ(VT_MobileButtons::DashboardReading(40, true).unit, "MPH");
  EXPECT_EQ(VT_MobileButtons::DashboardReading(0.5f, false).value, 0);

  auto* number = SceneObject::Create("Speed", canvas, true)->Attach<platform::ui::Text>();
  auto* unit = SceneObject::Create("Unit", canvas, true)->Attach<platform::ui::Text>();
  auto* fill = SceneObject::Create("Fill", canvas, true)->Attach<platform::ui::Image>();
  auto* energy = SceneObject::Create("Energy", canvas, true)->Attach<platform::ui::Image>();
  controls->txtCarSpeed = number;
  controls->txtSpeedType = unit;
  controls->speedFill = fill;
  controls->imgEnergy = energy;
  car->maxspeed = 80;
  car->energy = 25;
  controls->set_enabled(false);
  controls->set_enabled(true);
  Hold(0.15f, 40);
  EXPECT_EQ(number->text, "");
  Hold(0.06f, 40);
  EXPECT_EQ(number->text, "70");
  EXPECT_EQ(unit->text, "KMH");
  EXPECT_FLOAT_EQ(fill->fillAmount(), 0.5f);
  EXPECT_FLOAT_EQ(energy->fillAmount(), 0.25f);
  player->useMPH = true;
  Hold(0.1f, 40);
  EXPECT_EQ(number->text, "70");  // not yet refreshed
  Hold(0.12f, 40);
  EXPECT_EQ(number->text, "43");
  EXPECT_EQ(unit->text, "MPH");
}

// ---- gear selector and pedal placement ----

TEST_F(FeedTest, GearSelectorSetsTheFlagsAndReverseOnlyForR) {
  auto* slider = SceneObject::Create("GearSlider", canvas, true)->Attach<platform::ui::Slider>();
  slider->set_minValue(1);
  slider->set_maxValue(4);
  slider->set_wholeNumbers(true);
  auto* selector = SceneObject::Create("Gear")->Attach<VT_GearButton>();
  selector->gearSlider = slider;
  slider->onValueChanged.AddListener([selector](float) { selector->OnChangeGear(); });

  selector->OnGearButton(VT_GearButton::rGear);  // inactive: ignored
  EXPECT_EQ(selector->gearDirection, 0);
  selector->set_GearActive(false);
  EXPECT_FALSE(slider->interactable);
  selector->set_GearActive(true);
  EXPECT_TRUE(slider->interactable);

  struct Case {
    int position;
    bool n, p;
    int direction;
  };
  const Case cases[] = {{VT_GearButton::rGear, false, false, -1},
                        {VT_GearButton::pGear, false, true, 1},
                        {VT_GearButton::nGear, true, false, 1},
                        {VT_GearButton::rGear, false, false, -1},
                        {VT_GearButton::dGear, false, false, 1}};
  bool bySlider = false;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.position);
    if (bySlider) {
      slider->set_value(static_cast<float>(c.position));
    } else {
      selector->OnGearButton(c.position);
      EXPECT_EQ(slider->value(), c.position);
    }
    bySlider = !bySlider;
    EXPECT_EQ(selector->gearDirection, c.position);
    EXPECT_EQ(car->NGear, c.n);
    EXPECT_EQ(car->PGear, c.p);
    Hold(0.4f, 0);
    EXPECT_EQ(car->direction, c.direction);
    EXPECT_EQ(car->currentGear, 0);
  }
  EXPECT_EQ(selector->car.get(), car);
  EXPECT_NE(selector->carLight.get(), nullptr);
}

TEST_F(FeedTest, PedalsMoveApartForTilt) {
  auto* gasRect = SceneObject::Create("GasPedal", canvas, true);
  auto* brakeRect = SceneObject::Create("BrakePedal", canvas, true);
  auto* positioner = SceneObject::Create("Accel", canvas, true)->Attach<vehicle::AccelPositioner>();
  positioner->Gas = &gasRect->transform();
  positioner->Brake = &brakeRect->transform();
  positioner->RePosition();
  EXPECT_EQ(gasRect->transform().localPosition(), platform::Vector3(825, 250, 0));
  EXPECT_EQ(brakeRect->transform().localPosition(), platform::Vector3(480, 250, 0));
  player->driveType = core::DriveMobile::Tilt;
  positioner->RePosition();  // the profile is the one cached when enabled: the same object
  EXPECT_EQ(gasRect->transform().localPosition(), platform::Vector3(725, 250, 0));
  EXPECT_EQ(brakeRect->transform().localPosition(), platform::Vector3(-745, 250, 0));
}

}  // namespace
