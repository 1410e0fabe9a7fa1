#pragma once
// The city's traffic settings: it starts the traffic package once, hands the package's vehicle
// container to the level controller, keeps the package's gap to the player's car of every run
// (each level set-up places a new car), and answers the package's idle-removal rule every frame.
#include "platform/content/Fields.h"
#include "platform/core/SceneObject.h"
#include "platform/traffic/Traffic.h"

namespace vehicle {
class VT_CarController;
}

namespace level {

class TrafficController : public platform::Component, public platform::traffic::RemovalSettings {
 public:
  ENGINE_TYPE(TrafficController)
  static platform::Handle<TrafficController> Instance;

  platform::Handle<platform::Transform> player;
  int nrOfVehicles = 0;
  platform::traffic::VehiclePool vehiclePool;
  float minDistanceToAdd = 0;
  float distanceToRemove = 0;
  bool initStart = false;
  bool canRemovedVehicle = true;
  float timeIdle = 20;
  bool logDebug = false;
  static void Describe(platform::content::Fields<TrafficController>& f);

  // Initialises the traffic package with the current settings (once; later calls do nothing).
  void InitTrafficSystem();
  bool initialised() const { return initialised_; }
  // The scene's traffic package, or nullptr.
  platform::traffic::TrafficManager* Manager() const;

  bool canRemoveVehicle() const override { return canRemovedVehicle; }
  float idleTimeLimit() const override { return timeIdle; }

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnStart() override;
  void OnDestroy() override;

 private:
  bool initialised_ = false;
  platform::Event<platform::SceneObject&>::Token holderListener_ = 0;
  platform::Event<vehicle::VT_CarController&>::Token carListener_ = 0;
};

}  // namespace level
