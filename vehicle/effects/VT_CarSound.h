#pragma once
// The car's audio: two engine loops pitched by engine speed, the reverse beeper, the brake
// squeal (four sources made at creation under "All Audio Sources") and the speed-pitched car
// loop on the car object itself. Every volume follows the player's sound setting.
#include "platform/audio/Audio.h"
#include "platform/content/Fields.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Rigidbody.h"

namespace vehicle {

class VT_CarController;

class VT_CarSound : public platform::Component {
 public:
  ENGINE_TYPE(VT_CarSound)
  platform::Handle<platform::AudioSource> engineSoundOn, engineSoundIdle, reversingSound, brakeSound;
  platform::AudioClip* engineClipOn = nullptr;
  platform::AudioClip* engineClipIdle = nullptr;
  platform::Handle<VT_CarController> _car;
  float minEnginePitch = 0.75f;
  float maxEnginePitch = 1.75f;
  float minEngineVolume = 0.05f;
  float maxEngineVolume = 0.85f;
  float minSpeed = 0;  // m/s
  float maxSpeed = 0;  // m/s
  float currentSpeed = 0;
  platform::Handle<platform::Rigidbody> carRb;
  platform::Handle<platform::AudioSource> carAudio;
  float minPitch = 0.2f;
  float maxPitch = 1;
  float pitchFromCar = 0;
  float carSpeedMax = 20;  // km/h

  // The player's sound volume (1 without a game controller).
  float PlayerSound() const;
  platform::AudioClip* reversingClip() const;
  platform::AudioClip* brakeClip() const;
  float MaxBrakeVolume() const;

  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;

  void ResumeCarSound();
  void PauseCarSound();
  // Physics step: engine loops, reverse beeper, brake squeal.
  void ApplyEngineSound();
  void GearSound();
  void PeripheralSounds();
  // Every frame: the car loop.
  void EngineSound();

  static void Describe(platform::content::Fields<VT_CarSound>& f);

 private:
  platform::AudioSource* CreateSource(const std::string& name, platform::AudioClip* clip, bool playNow);
};

}  // namespace vehicle
