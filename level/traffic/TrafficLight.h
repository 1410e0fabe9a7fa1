#pragma once
// A traffic light: red, yellow and green on its own physics-step timer, the countdown to green
// for the player's car waiting in its volume, and the detector beyond the stop line that
// punishes running the red light. Traffic reads it as the signal of its lanes.
#include "platform/content/Fields.h"
#include "platform/core/SceneObject.h"
#include "level/rules/PlayerTrigger.h"
#include "platform/physics/Collider.h"
#include "platform/render/Renderers.h"
#include "platform/traffic/Traffic.h"

namespace level {

class TrafficLight : public level::PlayerTrigger, public platform::traffic::TrafficSignal {
 public:
  ENGINE_TYPE(TrafficLight)
  platform::Handle<platform::MeshRenderer> driveLight;
  platform::Material greenDriveLight, redDriveLight, yellowDriveLight;
  platform::Material greenWalkLight, redWalkLight;  // not read
  float lightSwitchInterval = 10;
  float switchTimer = 10;
  bool isGreen = true;
  bool isGreenNoti = false;
  static void Describe(platform::content::Fields<TrafficLight>& f);

  void SwitchLight();
  platform::Routine switchToRedLight();
  platform::Routine switchToGreenLight();
  // The lamp's current material name (for tests and the window).
  const std::string& lamp() const;
  bool MayPass() const override { return isGreen; }
  // Green about to end: the last moments of green and the yellow before red.
  bool Closing() const override { return isGreen && (closing_ || switchTimer < 1.5f); }

  void OnStart() override;
  void OnPhysicsStep() override;
  void OnCarStay(platform::Collider& other) override;

 private:
  void SetLamp(const platform::Material& material);
  std::string lamp_;
  bool closing_ = false;  // the yellow before red
};

// The detector beyond the stop line.
class TrafficLightTrigger : public level::PlayerTrigger {
 public:
  ENGINE_TYPE(TrafficLightTrigger)
  platform::Handle<TrafficLight> trafficLight;
  static void Describe(platform::content::Fields<TrafficLightTrigger>& f) {
    f.Add("trafficLight", &TrafficLightTrigger::trafficLight);
  }
  void FailGame();
  void OnCarEnter(platform::Collider& other) override;
};

// Before the light: switches the detector and the light on when the player's car arrives.
class TrafficLightEnabler : public level::PlayerTrigger {
 public:
  ENGINE_TYPE(TrafficLightEnabler)
  platform::Handle<TrafficLightTrigger> detector;
  platform::Handle<TrafficLight> trafficLight;
  static void Describe(platform::content::Fields<TrafficLightEnabler>& f) {
    f.Add("detector", &TrafficLightEnabler::detector).Add("trafficLight", &TrafficLightEnabler::trafficLight);
  }
  void OnCarEnter(platform::Collider& other) override;
};

// Names a light for AI cars; no behaviour of its own.
class TrafficLightBotTrigger : public platform::Component {
 public:
  ENGINE_TYPE(TrafficLightBotTrigger)
  platform::Handle<TrafficLight> trafficLight;
  static void Describe(platform::content::Fields<TrafficLightBotTrigger>& f) {
    f.Add("trafficLight", &TrafficLightBotTrigger::trafficLight);
  }
};

}  // namespace level
