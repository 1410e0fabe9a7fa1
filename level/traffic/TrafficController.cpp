#include "level/traffic/TrafficController.h"

#include "level/traffic/StreetLevel.h"
#include "platform/log/Log.h"
#include "vehicle/sim/VT_CarController.h"

namespace level {

platform::Handle<TrafficController> TrafficController::Instance;

void TrafficController::Describe(platform::content::Fields<TrafficController>& f) {
  f.Add("player", &TrafficController::player)
      .Add("nrOfVehicles", &TrafficController::nrOfVehicles)
      .Add("vehiclePool", &TrafficController::vehiclePool)
      .Add("minDistanceToAdd", &TrafficController::minDistanceToAdd)
      .Add("distanceToRemove", &TrafficController::distanceToRemove)
      .Add("initStart", &TrafficController::initStart)
      .Add("canRemovedVehicle", &TrafficController::canRemovedVehicle)
      .Add("timeIdle", &TrafficController::timeIdle)
      .Add("logDebug", &TrafficController::logDebug);
}
ENGINE_REGISTER(TrafficController)

void TrafficController::OnCreate() {
  if (!Instance) Instance = this;
  // The package's vehicle container goes to the level controller, whoever started the traffic.
  holderListener_ = platform::traffic::TrafficManager::HolderCreated().Add(
      [](platform::SceneObject& holder) { street::TakeTrafficHolder(holder); });
  // A replay or the next level in this scene places a new car: the traffic must keep its gap to
  // that one, not to the destroyed car of the run before.
  platform::Handle<TrafficController> self(this);
  carListener_ = vehicle::VT_CarController::OnCarSpawned.Add([self](vehicle::VT_CarController& car) {
    TrafficController* controller = self.get();
    if (controller == nullptr || !controller->initialised_) return;
    if (platform::traffic::TrafficManager* manager = controller->Manager()) manager->SetObstacle(&car.transform());
  });
}

void TrafficController::OnEnable() {
  if (Instance.get() == this) platform::traffic::TrafficManager::SetRemovalSettings(this, this);
}

void TrafficController::OnDisable() {
  if (Instance.get() == this) platform::traffic::TrafficManager::SetRemovalSettings(nullptr, nullptr);
}

platform::traffic::TrafficManager* TrafficController::Manager() const {
  return platform::SceneObject::FindFirst<platform::traffic::TrafficManager>(true);
}

void TrafficController::InitTrafficSystem() {
  if (initialised_) return;
  platform::traffic::TrafficManager* manager = Manager();
  if (manager == nullptr) {
    platform::Log::Warning("[TrafficSystem]: no traffic package in the scene");
    return;
  }
  initialised_ = true;
  if (logDebug) platform::Log::Info("[TrafficSystem]: Init traffic system");
  manager->Initialize(player.get(), nrOfVehicles, vehiclePool, minDistanceToAdd, distanceToRemove);
  manager->SetObstacle(street::PlayerCarTransform());
}

void TrafficController::OnStart() {
  if (initStart) InitTrafficSystem();
  if (platform::Transform* cam = street::LevelCameraTransform()) player = cam;
}

void TrafficController::OnDestroy() {
  platform::traffic::TrafficManager::HolderCreated().Remove(holderListener_);
  vehicle::VT_CarController::OnCarSpawned.Remove(carListener_);
  if (Instance.get() == this) Instance.reset();
}

}  // namespace level
