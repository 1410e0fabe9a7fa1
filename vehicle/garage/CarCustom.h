#pragma once
// The car's paint, tyres and rims as the player chose them. In the garage (a showroom exists)
// they follow the showroom's car-loaded and selection events, so each browsed item shows at
// once; in a level (a level controller exists) only the level's car-loaded event. An id the
// catalogue does not know changes nothing: the car keeps its look and its rims.
#include <vector>

#include "core/data/CatalogueRecords.h"
#include "platform/content/Fields.h"
#include "platform/core/Event.h"
#include "platform/render/Renderers.h"

namespace VT::Parking {

// The material a paint or tyre item stands for.
engine::Material MaterialOf(const CustomModel& item);

// Subscriptions kept while a customisation component is enabled.
class CarCustomBase : public engine::Component {
 protected:
  using Handler = void (CarCustomBase::*)(int);
  // Subscribes `onCarLoaded` to the showroom's or the level's car-loaded event, and `onSelect` to
  // `select` in the garage only.
  void Subscribe(Handler onCarLoaded, engine::Event<int>& select, Handler onSelect);
  void OnDisable() override;

 private:
  struct Token {
    engine::Event<int>* event;
    engine::Event<int>::Token token;
  };
  std::vector<Token> tokens_;
};

class CarColor : public CarCustomBase {
 public:
  ENGINE_TYPE(CarColor)
  engine::Handle<engine::MeshRenderer> colorMesh;
  static void Describe(engine::content::Fields<CarColor>& f) { f.Add("colorMesh", &CarColor::colorMesh); }

  void OnEnable() override;
  void OnChangeCar(int carId);
  void OnChangeColor(int colorId);

 private:
  void Paint(const CustomModel* item);
};

class CarTire : public CarCustomBase {
 public:
  ENGINE_TYPE(CarTire)
  std::vector<engine::Handle<engine::MeshRenderer>> listTires;
  static void Describe(engine::content::Fields<CarTire>& f) { f.Add("listTires", &CarTire::listTires); }

  void OnEnable() override;
  void OnCarLoaded(int carId);
  void OnTireSelect(int tireId);
  void ChangeTire(const engine::Material& material);

 private:
  void Apply(const CustomModel* item);
};

class CarWheel : public CarCustomBase {
 public:
  ENGINE_TYPE(CarWheel)
  std::vector<engine::Handle<engine::Transform>> listWheels;
  static void Describe(engine::content::Fields<CarWheel>& f) { f.Add("listWheels", &CarWheel::listWheels); }

  void OnEnable() override;
  void OnCarLoaded(int carId);
  void OnWheelSelect(int wheelId);
  // Replaces every holder's rim by one instance of `source`; none keeps the rims.
  void ChangeWheel(const engine::Template* source);

 private:
  void Apply(const CustomModel* item);
};

}  // namespace VT::Parking
