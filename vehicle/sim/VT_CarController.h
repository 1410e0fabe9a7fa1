#pragma once
// The player's car: runs the drivetrain every physics step and owns the car's life cycle
// (start-up, engine switch, flip and stuck resets, energy) and its collision rules.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Event.h"
#include "platform/physics/Collider.h"
#include "vehicle/sim/VT_Core.h"
#include "vehicle/sim/VT_WheelCollider.h"

namespace vehicle {
class VT_Damage;
}

namespace vehicle {

class VT_CarSound;
class VT_CarLight;

class VT_CarController : public VT_Core {
 public:
  ENGINE_TYPE(VT_CarController)
  // Raised once per car at its start-up, after the car has found its sound component.
  using OnCarSpawn = platform::Event<VT_CarController&>;
  static OnCarSpawn OnCarSpawned;

  platform::Handle<VT_CarSound> carSound;
  float resetTime = 0;
  float resetTimeCheck = 3;
  std::string trapTag = "Trap";
  float timeAnimTrap = 1;
  float timeAnimObstacle = 1;
  float maxEnergy = 100;
  float energy = 100;
  float energyConsumption = 1;
  bool colliding = false;
  platform::Handle<platform::Transform> hood;
  platform::Handle<vehicle::VT_Damage> carDamage;
  bool NGear = false, PGear = false;
  platform::Handle<platform::SceneObject> smokeHit;
  platform::Handle<platform::SceneObject> carDamageVfx;
  bool isTimeUp = false;
  bool EngineStarted = false;
  std::vector<platform::Handle<platform::WheelCollider>> wheelColliders;
  float timer = 3;
  platform::Handle<platform::SceneObject> policeDecal, policeLight;

  void OnStart() override;
  void OnPhysicsStep() override;
  void OnCollisionBegin(const platform::Collision& collision) override;

  void ChangeEngine(bool running);
  void SetMaxSpeed(float maxSpeed);
  void ActivePolice(bool active);
  void ActiveDamagedVfx(float currDuration);
  bool CheckBound(const platform::Collider& other);
  bool InverseDirect() const;
  // The body's forward speed in car space (m/s; 0 without a body).
  float ForwardSpeed() const;

  void GearBox();
  void ResetCar();
  void Fuel();
  void CountDownResetCar();

  static void Describe(platform::content::Fields<VT_CarController>& f);

 private:
  // The AI-car step of the collision rules.
  void HitAICar(const platform::Collision& collision);
  platform::Routine ReleaseContacts(float seconds);
  platform::Routine StartEngineDelayed(float seconds);
};

}  // namespace vehicle
