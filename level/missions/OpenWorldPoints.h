#pragma once
// The small points of the open world: the challenge markers that slow time and offer a level, a
// taxi job or free coins; the speed cameras that pay coins for passing above their target speeds;
// the time pick-ups; the breakable props; the labels that face the camera; the camera's per-layer
// draw distances.
#include <string>
#include <vector>

#include "core/data/CatalogueRecords.h"
#include "core/data/GameEnums.h"
#include "level/missions/LevelTaxi.h"
#include "level/rules/PlayerTrigger.h"
#include "platform/content/Fields.h"
#include "platform/core/SceneObject.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Graphics.h"

// A challenge marker in the city.
namespace level {

class AcceptPoint : public level::PlayerTrigger {
 public:
  ENGINE_TYPE(AcceptPoint)
  bool canTrigger = true;
  platform::Handle<platform::Collider> collider;  // not used
  const core::LevelModel* level = nullptr;
  core::LEVEL_MODE levelMode = core::LEVEL_MODE::NONE;
  bool isFreeCoin = false;
  bool isTaxiLevel = false;
  TaxiData* taxiData = nullptr;
  const LevelTaxi* levelTaxi = nullptr;

  static void Describe(platform::content::Fields<AcceptPoint>& f);

  // The offer's accept actions.
  void StartLevel();
  void StartLevelTaxi();
  // The offered taxi job (the profile's next one) and level (the mode's first); none when the
  // catalogue has none.
  const LevelTaxi* RandomLevelTaxi();
  const core::LevelModel* RandomLevel() const;
  void AddLevelAction();
  void AddLevelTaxiAction();
  void EnterLevel();
  void OnAcceptLicense();
  void OnAcceptAccademy();
  void OnAcceptPlaza();
  void OnAcceptIndian() { OnAcceptLicense(); }
  void OnAcceptIndo() { OnAcceptLicense(); }

  // The level the open offer stands for (kept from the entry to the accept).
  const core::LevelModel* offered() const { return offered_; }

 protected:
  void OnCarEnter(platform::Collider& car) override;
  void OnCarExit(platform::Collider& car) override;

 private:
  void LeaveCityFor(int levelId);
  const core::LevelModel* offered_ = nullptr;
  bool accepted_ = false;
};

// One reward tier of a speed camera.
struct TargetReward {
  int id = 0;
  int target = 0;  // displayed speed to reach
  int reward = 0;  // coins
  bool collected = false;
  platform::Handle<platform::SceneObject> star;

  static void Describe(platform::content::Fields<TargetReward>& f);
};

// A speed camera.
class SpeedPoint : public level::PlayerTrigger {
 public:
  ENGINE_TYPE(SpeedPoint)
  int lastSpeed = 0;
  int currentSpeed = 0;
  std::vector<TargetReward> targetList;
  platform::Handle<platform::ui::Text> txtTarget;
  platform::Handle<platform::SceneObject> kmh;
  platform::Handle<platform::Collider> col;
  int _currentTarget = 1;
  int _coinToAdd = 0;
  static void Describe(platform::content::Fields<SpeedPoint>& f);
  // Back to the first tier.
  void SetData();
  TargetReward* GetTargetByID(int id);

  void OnStart() override;
  void OnUpdate() override;

 protected:
  void OnCarEnter(platform::Collider& car) override;

 private:
  void ShowTiers();
  HeadingIcon icon_;  // the camera's last child, carrying its map icon
};

// A time pick-up of the open world.
class OpenWorldWaypoint : public level::PlayerTrigger {
 public:
  ENGINE_TYPE(OpenWorldWaypoint)
  platform::Handle<platform::Collider> collider;
  bool canTrigger = true;
  float timeToIncreased = 0;
  platform::Handle<platform::Component> levelController;

  static void Describe(platform::content::Fields<OpenWorldWaypoint>& f);
  void IncreasedTime();
  void OnCreate() override;

 protected:
  void OnCarEnter(platform::Collider& car) override;
};

}  // namespace level

namespace level {

// A breakable prop of the city (a cone, a bin, a barrier): it takes a rigid body at the first hit
// that counts, plays its effect, and goes some seconds after a hard hit or once tipped over.
class DamageableItem : public platform::Component {
 public:
  ENGINE_TYPE(DamageableItem)
  int numberMass = 100;
  float timeDestroy = 8;
  bool isHumanImpact = false;
  platform::Handle<platform::Rigidbody> _rb;
  platform::Handle<platform::ParticleSystem> _particle;
  bool _isDestroy = false;
  bool _updateAchievement = false;  // not used
  int _massDefault = 100;
  float _timeDestroyDefault = 8;
  std::vector<std::string> _tagsNoCollision;
  std::vector<std::string> _layersNoCollision;
  float _forceDestroy = 3;
  float _upDestroy = 0.75f;

  static void Describe(platform::content::Fields<DamageableItem>& f);
  // Schedules the removal, once.
  void DestroyItemOnMap();
  void DestroyItem();

  void OnCreate() override;
  void OnStart() override;
  void OnCollisionBegin(const platform::Collision& collision) override;
  void OnDestroy() override;

 private:
  void AddBody();
  platform::TweenHandle removal_;
};

// A world-space label that turns towards the camera and grows with its distance.
class RotateCanvas : public platform::Component {
 public:
  ENGINE_TYPE(RotateCanvas)
  platform::Handle<platform::Camera> cam;
  platform::Handle<platform::Transform> objectRotate;
  platform::Handle<platform::Transform> objectScale;
  float rotateSpeed = 0;
  float baseDistance = 10;
  float baseScale = 1;
  float heightAdjustmentFactor = 1;
  float heightMulti = 1;
  float minDistance = 5;
  float maxDistance = 20;
  platform::Vector3 _defaultScale;
  platform::Vector3 _defaultPosition;
  bool canScale = false;
  bool canRotate = false;

  static void Describe(platform::content::Fields<RotateCanvas>& f);
  // The scale factor of a label `distance` metres from the camera (1 outside the range).
  float ScaleAt(float distance) const;
  void OnStart() override;
  void OnUpdate() override;

 private:
  bool warned_ = false;
};

// An image that turns towards the camera.
class RotateImage : public platform::Component {
 public:
  ENGINE_TYPE(RotateImage)
  platform::Handle<platform::Camera> cam;
  platform::Handle<platform::Transform> objectRotate;
  float rotateSpeed = 0;
  static void Describe(platform::content::Fields<RotateImage>& f);
  void OnStart() override;
  void OnUpdate() override;
};

// The per-layer draw distances of a camera (0: its far plane).
class CameraRenderManager : public platform::Component {
 public:
  ENGINE_TYPE(CameraRenderManager)
  platform::Handle<platform::Camera> m_camera;
  std::vector<float> camLength;
  static void Describe(platform::content::Fields<CameraRenderManager>& f);
  void OnStart() override;
};

}  // namespace level
