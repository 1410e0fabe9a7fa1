#pragma once
// Tuning shared by every car, read from the resource "Car_Settings".
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/content/Fields.h"

namespace vehicle {

class VT_CarSettings : public platform::Asset {
 public:
  std::string_view TypeName() const override { return "VT_CarSettings"; }
  bool overrideFixedTimeStep = true;
  float fixedTimeStep = 0.02f;
  float maxAngularVelocity = 6;
  float inverseBrake = 0;
  std::string verticalInput = "Vertical";
  std::string horizontalInput = "Horizontal";
  bool runEngineAtAwake = true;
  float engineStartDelay = 1;
  bool autoReverse = true;
  bool autoReset = true;
  bool useAccelerometer = false;
  bool useSteering = true;
  bool autoResetSteer = true;
  bool useFuel = false;
  bool useOrbitOnFPS = false;
  float UIButtonSensitivity = 3;
  float UIButtonGravity = 5;
  float gyroSensitivity = 2;
  platform::AudioClip* reversingClip = nullptr;
  platform::AudioClip* brakeClip = nullptr;
  float maxBrakeVolume = 0.1f;

  // The cached asset; while empty every read tries to load "Car_Settings" again.
  static VT_CarSettings* Instance();
  // Drops the cache (a new engine, a test).
  static void ResetInstance();

  static void Describe(platform::content::Fields<VT_CarSettings>& f);
};

}  // namespace vehicle
