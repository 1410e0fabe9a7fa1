#pragma once
// The driving controls' controller on the HUD: every frame it reads the pedals, the steering
// buttons and wheel, the tilt sensor and the input axes, feeds them to the car (pedals brake,
// accelerate or change direction by the car's direction and speed), raises the engine and
// seat-belt notices to the level and refreshes the speed and energy dashboard.
#include <string>

#include "platform/content/Fields.h"
#include "platform/core/Event.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/Selectables.h"
#include "vehicle/controls/VT_SteeringWheel.h"
#include "vehicle/controls/VT_UIController.h"
#include "vehicle/effects/VT_CarLight.h"
#include "vehicle/sim/VT_CarController.h"

namespace vehicle {

class VT_MobileButtons : public platform::Component {
 public:
  ENGINE_TYPE(VT_MobileButtons)
  platform::Handle<VT_CarController> carController;
  platform::Handle<VT_UIController> gasButton, gasButtonTilt;
  platform::Handle<VT_UIController> brakeButton, brakeButtonTilt;
  platform::Handle<VT_UIController> leftButton, rightButton;
  platform::Handle<VT_UIController> handbrakeButton;
  platform::Handle<VT_CarLight> carLight;
  platform::Handle<VT_SteeringWheel> steeringWheel;
  platform::Handle<platform::ui::Text> txtCarSpeed;
  platform::Handle<platform::ui::Image> imgEnergy;
  float gasInput = 0, brakeInput = 0, leftInput = 0, rightInput = 0, steeringWheelInput = 0, handbrakeInput = 0,
        gyroInput = 0;
  bool seatbellRewardAble = true;
  float _timeStep = 0.2f;
  float _startTime = 0;
  bool seatBellNotiShowed = false;
  platform::Handle<platform::ui::Text> txtSpeedType;
  platform::Handle<platform::ui::Image> speedFill;
  platform::Handle<platform::ui::Slider> speedSlider;
  platform::Handle<platform::ui::Text> txtSpeed;
  platform::Handle<platform::ui::Slider> wheelSlider;
  platform::Handle<platform::ui::Text> txtWheel;

  static void Describe(platform::content::Fields<VT_MobileButtons>& f);

  struct Dial {
    int value;
    const char* unit;
  };
  // What the dashboard shows for a car speed (km/h).
  static Dial DashboardReading(float speed, bool useMPH);

  void OnEnable() override;
  void OnDisable() override;
  void OnUpdate() override;

  // The HUD re-arms the seat-belt notice and reward when the belt is fastened.
  void ResetData();
  // Shows or hides the hint overlay of both brake pedals.
  void BrakeTutorial(bool active);
  // Tuning sliders.
  void SetSpeed();
  void SetWheelSter();

 private:
  void ReadInputs();
  void FeedCar(VT_CarController& car);
  void RefreshDashboard();

  platform::Event<VT_CarController&>::Token spawnToken_ = 0;
};

}  // namespace vehicle
