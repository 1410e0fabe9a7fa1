#include "level/traffic/TrafficLight.h"

#include <cmath>

#include "level/controller/LevelSeams.h"
#include "level/traffic/StreetLevel.h"
#include "platform/core/Time.h"
#include "platform/i18n/Localization.h"

namespace level {

void TrafficLight::Describe(platform::content::Fields<TrafficLight>& f) {
  f.Add("driveLight", &TrafficLight::driveLight)
      .Add("greenDriveLight", &TrafficLight::greenDriveLight)
      .Add("redDriveLight", &TrafficLight::redDriveLight)
      .Add("yellowDriveLight", &TrafficLight::yellowDriveLight)
      .Add("greenWalkLight", &TrafficLight::greenWalkLight)
      .Add("redWalkLight", &TrafficLight::redWalkLight)
      .Add("lightSwitchInterval", &TrafficLight::lightSwitchInterval)
      .Add("switchTimer", &TrafficLight::switchTimer);
}
ENGINE_REGISTER(TrafficLight)
ENGINE_REGISTER(TrafficLightTrigger)
ENGINE_REGISTER(TrafficLightEnabler)
ENGINE_REGISTER(TrafficLightBotTrigger)

void TrafficLight::SetLamp(const platform::Material& material) {
  lamp_ = material.name;
  if (platform::MeshRenderer* renderer = driveLight.get()) renderer->set_material(material);
}

const std::string& TrafficLight::lamp() const { return lamp_; }

void TrafficLight::OnStart() {
  isGreen = false;
  SetLamp(redDriveLight);
}

void TrafficLight::OnPhysicsStep() {
  switchTimer -= platform::Time::physicsDeltaTime();
  if (switchTimer <= 0) SwitchLight();
}

void TrafficLight::SwitchLight() {
  SetLamp(yellowDriveLight);
  closing_ = isGreen;
  StartRoutine(isGreen ? switchToRedLight() : switchToGreenLight());
  switchTimer = lightSwitchInterval + 2;
}

platform::Routine TrafficLight::switchToGreenLight() {
  isGreen = true;
  co_await platform::WaitGameSeconds(1);
  SetLamp(greenDriveLight);
}

platform::Routine TrafficLight::switchToRedLight() {
  co_await platform::WaitGameSeconds(1);
  isGreen = false;
  closing_ = false;
  SetLamp(redDriveLight);
}

void TrafficLight::OnCarStay(platform::Collider& /*car*/) {
  if (!street::LevelPlaying()) return;
  level::LevelHudRole* hud = core::flow::Find<level::LevelHudRole>();
  if (!isGreen && switchTimer >= 0) {
    if (hud != nullptr) {
      hud->ShowNotifCountdown(platform::i18n::Shown("Traffic light will turn green in "), static_cast<int>(std::floor(switchTimer)),
                              platform::Color(1, 0, 0, 1), true);
    }
  } else if (!isGreenNoti) {
    const bool counting = hud != nullptr && hud->isCounting1();
    if (auto* streetHud = core::flow::Find<street::StreetHudRole>()) {
      streetHud->ShowNotificationSpec(platform::i18n::Shown("You can go now"), platform::Color(0.372549f, 0.03921569f, 0.03921569f, 1),
                                      counting);
    }
    if (hud != nullptr) hud->ClearCounting();
    isGreenNoti = true;
  }
}

void TrafficLightTrigger::OnCarEnter(platform::Collider& /*car*/) {
  if (!street::LevelPlaying()) return;
  TrafficLight* light = trafficLight.get();
  if (light == nullptr) return;
  if (light->isGreen) {
    owner().SetActive(false);
  } else {
    FailGame();
  }
}

void TrafficLightTrigger::FailGame() {
  street::Notice(platform::i18n::Shown("You must wait for traffic light turn green."));
  if (street::LevelUsesScore()) {
    street::NotFollowSign();
  } else {
    street::LoseExam();
  }
}

void TrafficLightEnabler::OnCarEnter(platform::Collider& /*car*/) {
  if (TrafficLightTrigger* d = detector.get()) d->owner().SetActive(true);
  if (TrafficLight* light = trafficLight.get()) light->set_enabled(true);
}

}  // namespace level
