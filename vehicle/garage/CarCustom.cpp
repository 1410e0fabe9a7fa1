#include "vehicle/garage/CarCustom.h"

#include "core/data/DataManager.h"
#include "platform/content/Content.h"
#include "vehicle/controls/LevelLink.h"
#include "vehicle/garage/GarageController.h"

namespace vehicle {

ENGINE_REGISTER(CarColor)
ENGINE_REGISTER(CarTire)
ENGINE_REGISTER(CarWheel)

platform::Material MaterialOf(const core::CustomModel& item) {
  return platform::Material{item.Mat, item.ColorCode, item.Mat};
}

void CarCustomBase::Subscribe(Handler onCarLoaded, platform::Event<int>& select, Handler onSelect) {
  const auto add = [this](platform::Event<int>& event, Handler handler) {
    tokens_.push_back({&event, event.Add([this, handler](int id) { (this->*handler)(id); })});
  };
  if (GarageController::Exists()) {
    add(GarageController::OnCarLoaded, onCarLoaded);
    add(select, onSelect);
  } else if (core::flow::Answered<LevelLink>()) {
    add(LevelLink::OnCarLoaded(), onCarLoaded);
  }
}

void CarCustomBase::OnDisable() {
  for (const Token& t : tokens_) t.event->Remove(t.token);
  tokens_.clear();
}

// ---- paint ----

void CarColor::OnEnable() {
  Subscribe(static_cast<Handler>(&CarColor::OnChangeCar), GarageController::OnColorSelect,
            static_cast<Handler>(&CarColor::OnChangeColor));
}

void CarColor::Paint(const core::CustomModel* item) {
  if (item == nullptr || !colorMesh) return;
  colorMesh->set_material(MaterialOf(*item));
}

void CarColor::OnChangeCar(int carId) {
  core::DataManager* data = core::DataManager::Instance.get();
  if (data == nullptr) return;
  const std::shared_ptr<core::PlayerModel> player = LiveProfile();
  if (player == nullptr) return;
  if (!player->HasCar(carId) || !player->HasColor(carId, player->currentColor)) {
    Paint(data->BaseColor(carId));
  } else if (player->CurrentCar() != nullptr) {
    Paint(data->GetColor(player->currentColor));
  }
}

void CarColor::OnChangeColor(int colorId) {
  if (core::DataManager* data = core::DataManager::Instance.get()) Paint(data->GetColor(colorId));
}

// ---- tyres ----

void CarTire::OnEnable() {
  Subscribe(static_cast<Handler>(&CarTire::OnCarLoaded), GarageController::OnTireSelect,
            static_cast<Handler>(&CarTire::OnTireSelect));
}

void CarTire::Apply(const core::CustomModel* item) {
  if (item != nullptr) ChangeTire(MaterialOf(*item));
}

void CarTire::OnCarLoaded(int /*carId*/) {
  if (core::DataManager* data = core::DataManager::Instance.get()) Apply(data->CurrentTire());
}

void CarTire::OnTireSelect(int tireId) {
  if (core::DataManager* data = core::DataManager::Instance.get()) Apply(data->GetTire(tireId));
}

void CarTire::ChangeTire(const platform::Material& material) {
  for (const auto& tire : listTires) {
    if (platform::MeshRenderer* renderer = tire.get()) renderer->set_material(material);
  }
}

// ---- rims ----

void CarWheel::OnEnable() {
  Subscribe(static_cast<Handler>(&CarWheel::OnCarLoaded), GarageController::OnWheelSelect,
            static_cast<Handler>(&CarWheel::OnWheelSelect));
}

void CarWheel::Apply(const core::CustomModel* item) {
  if (item != nullptr && !item->Source.empty()) ChangeWheel(item->Source.Get());
}

void CarWheel::OnCarLoaded(int /*carId*/) {
  if (core::DataManager* data = core::DataManager::Instance.get()) Apply(data->CurrentWheel());
}

void CarWheel::OnWheelSelect(int wheelId) {
  if (core::DataManager* data = core::DataManager::Instance.get()) Apply(data->GetWheel(wheelId));
}

void CarWheel::ChangeWheel(const platform::Template* source) {
  if (source == nullptr) return;
  for (const auto& holder : listWheels) {
    platform::Transform* slot = holder.get();
    if (slot == nullptr) continue;
    for (const auto& child : slot->owner().children()) platform::Destroy(child.get());
    platform::SceneObject* rim = platform::Instantiate(*source, &slot->owner());
    rim->transform().set_localPosition(platform::Vector3::zero());
    rim->transform().set_localRotation(platform::Quaternion::identity());
  }
}

}  // namespace vehicle
