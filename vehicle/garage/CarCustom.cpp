#include "vehicle/garage/CarCustom.h"

#include "core/data/DataManager.h"
#include "platform/content/Content.h"
#include "vehicle/controls/LevelLink.h"
#include "vehicle/garage/GarageController.h"

namespace VT::Parking {

ENGINE_REGISTER(CarColor)
ENGINE_REGISTER(CarTire)
ENGINE_REGISTER(CarWheel)

engine::Material MaterialOf(const CustomModel& item) { return engine::Material{item.Mat, item.ColorCode, item.Mat}; }

void CarCustomBase::Subscribe(Handler onCarLoaded, engine::Event<int>& select, Handler onSelect) {
  const auto add = [this](engine::Event<int>& event, Handler handler) {
    tokens_.push_back({&event, event.Add([this, handler](int id) { (this->*handler)(id); })});
  };
  if (GarageController::Exists()) {
    add(GarageController::OnCarLoaded, onCarLoaded);
    add(select, onSelect);
  } else if (flow::Answered<LevelLink>()) {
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

void CarColor::Paint(const CustomModel* item) {
  if (item == nullptr || !colorMesh) return;
  colorMesh->set_material(MaterialOf(*item));
}

void CarColor::OnChangeCar(int carId) {
  DataManager* data = DataManager::Instance.get();
  if (data == nullptr) return;
  const std::shared_ptr<PlayerModel> player = LiveProfile();
  if (player == nullptr) return;
  if (!player->HasCar(carId) || !player->HasColor(carId, player->currentColor)) {
    Paint(data->BaseColor(carId));
  } else if (player->CurrentCar() != nullptr) {
    Paint(data->GetColor(player->currentColor));
  }
}

void CarColor::OnChangeColor(int colorId) {
  if (DataManager* data = DataManager::Instance.get()) Paint(data->GetColor(colorId));
}

// ---- tyres ----

void CarTire::OnEnable() {
  Subscribe(static_cast<Handler>(&CarTire::OnCarLoaded), GarageController::OnTireSelect,
            static_cast<Handler>(&CarTire::OnTireSelect));
}

void CarTire::Apply(const CustomModel* item) {
  if (item != nullptr) ChangeTire(MaterialOf(*item));
}

void CarTire::OnCarLoaded(int /*carId*/) {
  if (DataManager* data = DataManager::Instance.get()) Apply(data->CurrentTire());
}

void CarTire::OnTireSelect(int tireId) {
  if (DataManager* data = DataManager::Instance.get()) Apply(data->GetTire(tireId));
}

void CarTire::ChangeTire(const engine::Material& material) {
  for (const auto& tire : listTires) {
    if (engine::MeshRenderer* renderer = tire.get()) renderer->set_material(material);
  }
}

// ---- rims ----

void CarWheel::OnEnable() {
  Subscribe(static_cast<Handler>(&CarWheel::OnCarLoaded), GarageController::OnWheelSelect,
            static_cast<Handler>(&CarWheel::OnWheelSelect));
}

void CarWheel::Apply(const CustomModel* item) {
  if (item != nullptr && !item->Source.empty()) ChangeWheel(item->Source.Get());
}

void CarWheel::OnCarLoaded(int /*carId*/) {
  if (DataManager* data = DataManager::Instance.get()) Apply(data->CurrentWheel());
}

void CarWheel::OnWheelSelect(int wheelId) {
  if (DataManager* data = DataManager::Instance.get()) Apply(data->GetWheel(wheelId));
}

void CarWheel::ChangeWheel(const engine::Template* source) {
  if (source == nullptr) return;
  for (const auto& holder : listWheels) {
    engine::Transform* slot = holder.get();
    if (slot == nullptr) continue;
    for (const auto& child : slot->owner().children()) engine::Destroy(child.get());
    engine::SceneObject* rim = engine::Instantiate(*source, &slot->owner());
    rim->transform().set_localPosition(engine::Vector3::zero());
    rim->transform().set_localRotation(engine::Quaternion::identity());
  }
}

}  // namespace VT::Parking
