#include "vehicle/garage/GarageController.h"

#include "core/data/DataManager.h"
#include "core/flow/GameController.h"
#include "core/profile/Utility.h"
#include "platform/content/Content.h"
#include "platform/io/Files.h"
#include "platform/log/Log.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/Camera.h"
#include "platform/ui/SceneEvent.h"
#include "vehicle/controls/LevelLink.h"
#include "vehicle/effects/VT_Damage.h"
#include "vehicle/garage/MeshDataConverter.h"
#include "vehicle/sim/CarSeams.h"
#include "vehicle/sim/VT_Core.h"

namespace vehicle {

ENGINE_REGISTER(GarageController)
ENGINE_METHOD(GarageController, LoadCar)
ENGINE_METHOD(GarageController, ChangeColor)
ENGINE_METHOD(GarageController, ChangeWheel)
ENGINE_METHOD(GarageController, ChangeTire)

platform::Handle<GarageController> GarageController::Instance;

void GarageController::Describe(platform::content::Fields<GarageController>& f) {
  f.Custom("groundMask",
           [](GarageController& self, const platform::content::Json& json, platform::content::LoadContext& ctx) {
             std::vector<std::string> names;
             platform::content::ReadValue(json, names, ctx);
             self.groundMask = 0;
             for (const std::string& name : names) {
               const int layer = platform::Layers::NameToLayer(name);
               if (layer < 0) ctx.Fail("unknown layer '" + name + "'");
               self.groundMask |= 1 << layer;
             }
           })
      .Add("carModel", &GarageController::carModel)
      .Add("loadParticle", &GarageController::loadParticle)
      .Add("unlockParticle", &GarageController::unlockParticle)
      .Add("repairParticle", &GarageController::repairParticle)
      .Add("carHolder", &GarageController::carHolder);
}

void GarageController::OnCreate() {
  Instance = this;
  CarSeams::garageShowroom = this;
  if (core::GameController* game = core::GameController::Instance.get()) {
    if (platform::Camera* camera = platform::Camera::main()) game->mainCam = &camera->owner();
  }
}

void GarageController::OnEnable() { _player = LiveProfile(); }

void GarageController::OnStart() {
  if (platform::Transform* holder = carHolder.get()) {
    platform::RayHit hit;
    platform::QueryFilter filter;
    filter.layerMask = groundMask;
    if (platform::PhysicsWorld::Current().Raycast(holder->position(), platform::Vector3::down(), &hit, 2, filter)) {
      platform::Log::Info("Garage floor hit: " + hit.collider->owner().name());
      holder->set_position(hit.point);
    }
  }
  _player = LiveProfile();
  if (_player != nullptr && _player->currentCar > 0) LoadCar(_player->currentCar);
}

void GarageController::LoadCar(int current) {
  if (_player == nullptr) _player = LiveProfile();
  core::DataManager* data = core::DataManager::Instance.get();
  platform::Transform* holder = carHolder.get();
  if (current <= 0 || data == nullptr || holder == nullptr || _player == nullptr) return;
  core::CarModel* car = data->GetCar(current);
  if (car == nullptr || car->carId <= 0 || car->carSource.empty()) return;
  const platform::Template* source = car->carSource.Get();
  if (source == nullptr) return;

  currentCar = current;
  for (const auto& child : holder->owner().children()) platform::Destroy(child.get());
  platform::SceneObject* instance =
      platform::Instantiate(*source, holder->position(), holder->rotation(), &holder->owner());
  carInstance = instance;

  RestoreSnapshots(*instance);
  for (platform::WheelCollider* wheel : instance->FindAllInChildren<platform::WheelCollider>(true)) {
    wheel->suspensionDistance = 0.1f;
  }
  if (GarageScreenLink* screen = core::flow::Find<GarageScreenLink>();
      screen != nullptr && screen->GarageScreenActive()) {
    screen->ShowCarInfo(current);
    screen->SetActiveButton(current);
  }
  OnCarLoaded.Invoke(current);
  if (platform::ParticleSystem* particle = loadParticle.get()) particle->Play();
  AnnounceParts(current, car->baseColor);
  core::Utility::SaveGameData(*_player);
}

void GarageController::RestoreSnapshots(platform::SceneObject& car) {
  const auto folder = MeshDataConverter::CarFolder(car);
  if (!folder || !platform::files::IsDirectory(*folder)) return;
  auto* damage = car.FindInChildren<vehicle::VT_Damage>(true);
  platform::SceneObject* body = damage != nullptr ? damage->carBody.get() : nullptr;
  if (body == nullptr) return;
  auto* core = car.FindInChildren<VT_Core>(true);
  const auto underWheel = [core](const platform::Transform& t) {
    if (core == nullptr) return false;
    for (const auto* wheel : {&core->FLWheel, &core->FRWheel, &core->RLWheel, &core->RRWheel}) {
      if (wheel->get() != nullptr && t.IsChildOf(*wheel->get())) return true;
    }
    return false;
  };
  std::vector<platform::MeshFilter*> kept;
  for (platform::MeshFilter* filter : body->FindAllInChildren<platform::MeshFilter>(true)) {
    if (filter->hasMesh() && !filter->sharedMesh()->isReadable) {
      platform::Log::Error("Not deformable mesh detected. Mesh of the " + filter->owner().name() +
                         " isReadable is false; Read/Write must be enabled in import settings for this model!");
      continue;
    }
    if (underWheel(filter->transform())) continue;
    kept.push_back(filter);
  }
  if (platform::MeshFilter* brakeLights = damage->brakeLights.get()) kept.push_back(brakeLights);
  for (platform::MeshFilter* filter : kept) {
    const auto record = MeshDataConverter::LoadModel(car, filter->owner());
    if (!record || record->verts.empty() || !filter->hasMesh()) continue;
    if (static_cast<int>(record->verts.size()) != filter->sharedMesh()->vertexCount()) continue;
    filter->mesh()->set_vertices(record->verts);
  }
}

void GarageController::AnnounceParts(int current, int baseColor) {
  core::PlayerModel& player = *_player;
  if (player.CurrentCar() != nullptr) {
    std::shared_ptr<core::PlayerCar> owned;
    for (const auto& record : player.listCar) {
      if (record != nullptr && record->carId == current) {
        owned = record;
        break;
      }
    }
    if (owned != nullptr && owned->carId > 0) {
      player.currentColor = owned->color > 0 ? owned->color : baseColor;
      player.currentWheel = std::max(owned->wheel, 1);
      player.currentTire = std::max(owned->tire, 1);
      OnColorSelect.Invoke(player.currentColor);
      OnWheelSelect.Invoke(player.currentWheel);
      OnTireSelect.Invoke(player.currentTire);
    } else {
      OnColorSelect.Invoke(baseColor);
      OnWheelSelect.Invoke(1);
      OnTireSelect.Invoke(1);
    }
    return;
  }
  if (player.HasColor(player.currentCar, player.currentColor)) {
    OnColorSelect.Invoke(player.currentColor);
  } else {
    player.currentColor = baseColor;
  }
  if (player.HasTire(player.currentCar, player.currentTire)) {
    OnTireSelect.Invoke(player.currentTire);
  } else {
    OnTireSelect.Invoke(1);
    player.currentTire = 1;
  }
  if (player.HasWheel(player.currentCar, player.currentWheel)) {
    OnWheelSelect.Invoke(player.currentWheel);
  } else {
    player.currentWheel = 1;
    OnWheelSelect.Invoke(1);
  }
}

}  // namespace vehicle
