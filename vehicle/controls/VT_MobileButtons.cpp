#include "vehicle/controls/VT_MobileButtons.h"

#include <cmath>

#include "core/audio/AudioListenerTarget.h"
#include "core/data/LocalConfig.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/math/Scalar.h"
#include "platform/ui/SceneEvent.h"
#include "platform/util/Format.h"
#include "vehicle/controls/LevelLink.h"
#include "vehicle/sim/VT_CarSettings.h"

namespace vehicle {

ENGINE_REGISTER(VT_MobileButtons)
ENGINE_METHOD(VT_MobileButtons, ResetData)
ENGINE_METHOD(VT_MobileButtons, BrakeTutorial)
ENGINE_METHOD(VT_MobileButtons, SetSpeed)
ENGINE_METHOD(VT_MobileButtons, SetWheelSter)

namespace {

constexpr float kPressed = 0.1f;         // a pedal or an axis counts as pressed above this
constexpr float kStandstill = 0.01f;     // km/h below which the pedals change direction
constexpr float kMphDivisor = 1.60009f;  // displayed km/h per displayed mph

float Read(const platform::Handle<VT_UIController>& control) {
  const VT_UIController* c = control.get();
  return c != nullptr ? c->input : 0;
}

core::DriveMobile DriveType() {
  const std::shared_ptr<core::PlayerModel> player = LiveProfile();
  return player != nullptr ? player->driveType : core::DriveMobile::Steer;
}

float Axis(const std::string VT_CarSettings::*name, std::string_view fallback) {
  const VT_CarSettings* settings = VT_CarSettings::Instance();
  return platform::Input::AxisValue(settings != nullptr ? std::string_view(settings->*name) : fallback);
}

void ShowHint(const platform::Handle<VT_UIController>& pedal, bool active) {
  const VT_UIController* c = pedal.get();
  if (c == nullptr || c->owner().childCount() == 0) return;
  c->owner().GetChild(0)->SetActive(active);
}

}  // namespace

void VT_MobileButtons::Describe(platform::content::Fields<VT_MobileButtons>& f) {
  f.Add("gasButton", &VT_MobileButtons::gasButton)
      .Add("gasButtonTilt", &VT_MobileButtons::gasButtonTilt)
      .Add("brakeButton", &VT_MobileButtons::brakeButton)
      .Add("brakeButtonTilt", &VT_MobileButtons::brakeButtonTilt)
      .Add("leftButton", &VT_MobileButtons::leftButton)
      .Add("rightButton", &VT_MobileButtons::rightButton)
      .Add("handbrakeButton", &VT_MobileButtons::handbrakeButton)
      .Add("steeringWheel", &VT_MobileButtons::steeringWheel)
      .Add("txtCarSpeed", &VT_MobileButtons::txtCarSpeed)
      .Add("imgEnergy", &VT_MobileButtons::imgEnergy)
      .Add("_timeStep", &VT_MobileButtons::_timeStep)
      .Add("txtSpeedType", &VT_MobileButtons::txtSpeedType)
      .Add("speedFill", &VT_MobileButtons::speedFill)
      .Add("speedSlider", &VT_MobileButtons::speedSlider)
      .Add("txtSpeed", &VT_MobileButtons::txtSpeed)
      .Add("wheelSlider", &VT_MobileButtons::wheelSlider)
      .Add("txtWheel", &VT_MobileButtons::txtWheel);
}

VT_MobileButtons::Dial VT_MobileButtons::DashboardReading(float speed, bool useMPH) {
  // Single precision throughout: 40 km/h reads 70, where doubles would truncate 69.99999 to 69.
  const float shown = speed * core::LocalConfig::speedMul;
  if (useMPH) return {static_cast<int>(shown / kMphDivisor / core::LocalConfig::speedMulDisplay), "MPH"};
  return {static_cast<int>(shown / core::LocalConfig::speedMulDisplay), "KMH"};
}

void VT_MobileButtons::OnEnable() {
  spawnToken_ = VT_CarController::OnCarSpawned.Add([this](VT_CarController& car) { carController = &car; });
  if (DriveType() == core::DriveMobile::Tilt) {
    if (VT_CarSettings* settings = VT_CarSettings::Instance()) settings->useAccelerometer = true;
  }
  _startTime = platform::Time::time();
  if (const core::GameController* game = core::GameController::Instance.get()) {
    if (platform::SceneObject* camera = game->mainCam.get()) core::AudioListenerTarget::SetTarget(&camera->transform());
  }
  seatbellRewardAble = true;
  seatBellNotiShowed = false;
  BrakeTutorial(false);
}

void VT_MobileButtons::OnDisable() {
  VT_CarController::OnCarSpawned.Remove(spawnToken_);
  spawnToken_ = 0;
}

void VT_MobileButtons::ResetData() {
  seatBellNotiShowed = false;
  seatbellRewardAble = true;
}

void VT_MobileButtons::BrakeTutorial(bool active) {
  ShowHint(brakeButton, active);
  ShowHint(brakeButtonTilt, active);
}

void VT_MobileButtons::SetSpeed() {
  const platform::ui::Slider* slider = speedSlider.get();
  if (slider == nullptr) return;
  if (platform::ui::Text* label = txtSpeed.get()) label->text = platform::ToInvariantString(slider->value());
  if (VT_CarController* car = carController.get()) car->SetMaxSpeed(slider->value());
}

void VT_MobileButtons::SetWheelSter() {
  const platform::ui::Slider* slider = wheelSlider.get();
  if (slider == nullptr) return;
  if (platform::ui::Text* label = txtWheel.get()) label->text = platform::ToInvariantString(slider->value());
  if (VT_CarController* car = carController.get()) car->maxSteerAngle = slider->value();
}

void VT_MobileButtons::OnUpdate() {
  if (!core::flow::Answered<LevelLink>()) {
    owner().SetActive(false);
    return;
  }
  if (const ResultScreensLink* results = core::flow::Find<ResultScreensLink>();
      results != nullptr && results->ResultScreenActive()) {
    owner().SetActive(false);
  }

  ReadInputs();
  if (!carController) carController = platform::SceneObject::FindFirst<VT_CarController>();
  VT_CarController* car = carController.get();
  if (car != nullptr && !carLight) carLight = car->FindComponent<VT_CarLight>();
  if (car != nullptr) FeedCar(*car);

  if (platform::Time::time() - _startTime >= _timeStep) {
    RefreshDashboard();
    _startTime = platform::Time::time();
  }
}

void VT_MobileButtons::ReadInputs() {
  const bool tilt = DriveType() == core::DriveMobile::Tilt;
  gasInput = Read(tilt ? gasButtonTilt : gasButton);
  brakeInput = Read(tilt ? brakeButtonTilt : brakeButton);
  leftInput = Read(leftButton);
  rightInput = Read(rightButton);
  if (const VT_SteeringWheel* wheel = steeringWheel.get()) steeringWheelInput = wheel->input;
  const VT_CarSettings* settings = VT_CarSettings::Instance();
  gyroInput = settings != nullptr && settings->useAccelerometer && tilt
                  ? platform::Input::acceleration().x * settings->gyroSensitivity
                  : 0;
  handbrakeInput = Read(handbrakeButton);
}

void VT_MobileButtons::FeedCar(VT_CarController& car) {
  LevelLink* level = core::flow::Find<LevelLink>();
  const bool pedal = gasInput > kPressed || brakeInput > kPressed;
  if (pedal && !car.engineRunning && level != nullptr) level->NotStartEngine();
  if (pedal && car.engineRunning) {
    seatbellRewardAble = false;
    if (!seatBellNotiShowed && level != nullptr && !level->isSeatBelt()) {
      seatBellNotiShowed = true;
      level->NotTightSeatbell();
    }
  }
  if (!car.canControl) {
    car.gasInput = 0;
    car.brakeInput = 0;
    car.handbrakeInput = 1;
    return;
  }

  const float vertical = Axis(&VT_CarSettings::verticalInput, "Vertical");
  const float horizontal = Axis(&VT_CarSettings::horizontalInput, "Horizontal");
  car.steerInput =
      rightInput - leftInput + steeringWheelInput + gyroInput + platform::Scalar::Clamp(horizontal, -1.0f, 1.0f);

  const bool gasPressed = gasInput > kPressed || vertical > kPressed;
  const bool brakePressed = brakeInput > kPressed || vertical < -kPressed;
  if (VT_CarLight* lights = carLight.get()) {
    if (platform::SceneObject* reverse = lights->ReverseLight.get())
      reverse->SetActive(brakePressed && car.direction == -1);
    lights->TurnBrake(brakePressed && car.direction == 1);
  }

  if (gasPressed) {
    // Standing in reverse, forward is selected at once, and the gas then drives forward: a full
    // brake left over from reverse would make the gearbox change straight back to reverse.
    if (car.speed < kStandstill && car.direction != 1) car.StartChangingGear(0);
    if (car.direction == -1) {
      car.gasInput = 0;
      car.brakeInput = 1;
    } else {
      car.brakeInput = 0;
      car.gasInput = gasInput + platform::Scalar::Clamp(vertical, 0.0f, 1.0f);
    }
  } else if (brakePressed) {
    const float amount = brakeInput + std::fabs(platform::Scalar::Clamp(vertical, -1.0f, 0.0f));
    if (car.direction == 1) {
      car.gasInput = 0;
      car.brakeInput = amount;
    } else {
      car.brakeInput = 0;
      car.gasInput = amount;
    }
    // One reverse change at a time: it lands after the car's shifting delay.
    if (car.speed < kStandstill && car.direction == 1 && !car.changingGear) car.StartChangingGear(-1);
  } else {
    car.gasInput = 0;
    car.brakeInput = 0;
  }

  const VT_CarSettings* settings = VT_CarSettings::Instance();
  if (settings != nullptr && settings->inverseBrake > 0 && car.InverseDirect()) {
    car.handbrakeInput = settings->inverseBrake;
  } else {
    car.handbrakeInput = handbrakeInput;
  }
}

void VT_MobileButtons::RefreshDashboard() {
  platform::ui::Text* number = txtCarSpeed.get();
  platform::ui::Text* unit = txtSpeedType.get();
  const VT_CarController* car = carController.get();
  if (number == nullptr || unit == nullptr || car == nullptr) return;
  const std::shared_ptr<core::PlayerModel> player = LiveProfile();
  const Dial dial = DashboardReading(car->speed, player != nullptr && player->useMPH);
  number->text = std::to_string(dial.value);
  unit->text = dial.unit;
  if (platform::ui::Image* fill = speedFill.get()) fill->set_fillAmount(car->speed / car->maxspeed);
  if (platform::ui::Image* fill = imgEnergy.get()) fill->set_fillAmount(car->energy / car->maxEnergy);
}

}  // namespace vehicle
