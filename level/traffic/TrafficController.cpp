#include "level/traffic/TrafficController.h"

#include "level/traffic/StreetLevel.h"
#include "platform/log/Log.h"
#include "vehicle/sim/VT_CarController.h"

engine::Handle<TrafficController> TrafficController::Instance;

void TrafficController::Describe(engine::content::Fields<TrafficController>& f) {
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
  holderListener_ = engine::traffic::TrafficManager::HolderCreated().Add(
      [](engine::SceneObject& holder) { street::TakeTrafficHolder(holder); });
  // A replay or the next level in this scene places a new car: the traffic must keep its gap to
  // that one, not to the destroyed car of the run before.
  engine::Handle<TrafficController> self(this);
  carListener_ = VT::Parking::VT_CarController::OnCarSpawned.Add([self](VT::Parking::VT_CarController& car) {
    TrafficController* controller = self.get();
    if (controller == nullptr || !controller->initialised_) return;
    if (engine::traffic::TrafficManager* manager = controller->Manager()) manager->SetObstacle(&car.transform());
  });
}

void TrafficController::OnEnable() {
  if (Instance.get() == this) engine::traffic::TrafficManager::SetRemovalSettings(this, this);
}

void TrafficController::OnDisable() {
  if (Instance.get() == this) engine::traffic::TrafficManager::SetRemovalSettings(nullptr, nullptr);
}

engine::traffic::TrafficManager* TrafficController::Manager() const {
  return engine::SceneObject::FindFirst<engine::traffic::TrafficManager>(true);
}

void TrafficController::InitTrafficSystem() {
  if (initialised_) return;
  engine::traffic::TrafficManager* manager = Manager();
  if (manager == nullptr) {
    engine::Log::Warning("[TrafficSystem]: no traffic package in the scene");
    return;
  }
  initialised_ = true;
  if (logDebug) engine::Log::Info("[TrafficSystem]: Init traffic system");
  manager->Initialize(player.get(), nrOfVehicles, vehiclePool, minDistanceToAdd, distanceToRemove);
  manager->SetObstacle(street::PlayerCarTransform());
}

void TrafficController::OnStart() {
  if (initStart) InitTrafficSystem();
  if (engine::Transform* cam = street::LevelCameraTransform()) player = cam;
}

void TrafficController::OnDestroy() {
  engine::traffic::TrafficManager::HolderCreated().Remove(holderListener_);
  VT::Parking::VT_CarController::OnCarSpawned.Remove(carListener_);
  if (Instance.get() == this) Instance.reset();
}
