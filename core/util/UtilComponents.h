#pragma once
// Scene components that work on their own: the touch-over-UI flag, the showcase turntable, the
// canvas scaling by aspect ratio, the frame-time overlay, the version label, a first-person
// walker and an empty traffic marker.
#include "core/util/Singleton.h"
#include "platform/content/Fields.h"
#include "platform/math/Vector3.h"
#include "platform/ui/Graphics.h"

namespace core {

class InputReceiveManager : public Singleton<InputReceiveManager> {
 public:
  ENGINE_TYPE(InputReceiveManager)
  bool isOverUI = true;
  float clickTime = 1;
  bool isClick = false;
  static void Describe(platform::content::Fields<InputReceiveManager>& f) {
    f.Add("isOverUI", &InputReceiveManager::isOverUI).Add("clickTime", &InputReceiveManager::clickTime);
  }
  void OnUpdate() override;
};

class Rotation : public Singleton<Rotation> {
 public:
  ENGINE_TYPE(Rotation)
  platform::Handle<platform::SceneObject> Car;
  float speedRotation = 10;
  float scaleSpeedIdle = 10;
  bool isDrag = false;
  platform::Vector3 lastPos, firstPos, delta;
  float yPhaseTarget = 0, xPhaseTarget = 0;
  float xSensitivity = 0.1f, ySensitivity = 0.1f;
  int rotateDir = 1;
  platform::Handle<InputReceiveManager> inputReceiveManager;
  float currentScaleSpeed = 1;
  float temx = 0, temy = 0, tempDelta = 0;
  float targetRotation = 0;
  static void Describe(platform::content::Fields<Rotation>& f) {
    f.Add("Car", &Rotation::Car)
        .Add("speedRotation", &Rotation::speedRotation)
        .Add("scaleSpeedIdle", &Rotation::scaleSpeedIdle)
        .Add("xSensitivity", &Rotation::xSensitivity)
        .Add("ySensitivity", &Rotation::ySensitivity);
  }
  void OnStart() override;
  void OnPostUpdate() override;
};

class CanvasScale : public platform::Component {
 public:
  ENGINE_TYPE(CanvasScale)
  void OnCreate() override;
};

class FPSDisplay : public platform::Component {
 public:
  ENGINE_TYPE(FPSDisplay)
  float deltaTime = 0;
  void OnUpdate() override;
  // The label text for the current smoothed frame time.
  std::string Label() const;
};

class VersionInfo : public platform::Component {
 public:
  ENGINE_TYPE(VersionInfo)
  int bundleVersion = 0;
  platform::Handle<platform::ui::Text> txtVersion;
  static void Describe(platform::content::Fields<VersionInfo>& f) { f.Add("txtVersion", &VersionInfo::txtVersion); }
  void OnStart() override;
  void UpdateVersionInfo();
};

class CharacterControl : public platform::Component {
 public:
  ENGINE_TYPE(CharacterControl)
  float speed = 6;
  float xRotation = 0;
  platform::Handle<platform::Transform> cam;
  static void Describe(platform::content::Fields<CharacterControl>& f) { f.Add("speed", &CharacterControl::speed); }
  void OnStart() override;
  void OnUpdate() override;
};

class TrafficData : public platform::Component {
 public:
  ENGINE_TYPE(TrafficData)
};

}  // namespace core
