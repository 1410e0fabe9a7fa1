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

namespace vehicle {

// The material a paint or tyre item stands for.
platform::Material MaterialOf(const core::CustomModel& item);

// Subscriptions kept while a customisation component is enabled.
class CarCustomBase : public platform::Component {
 protected:
  using Handler = void (CarCustomBase::*)(int);
  // Subscribes `onCarLoaded` to the showroom's or the level's car-loaded event, and `onSelect` to
  // `select` in the garage only.
  void Subscribe(Handler onCarLoaded, platform::Event<int>& select, Handler onSelect);
  void OnDisable() override;

 private:
  struct Token {
    platform::Event<int>* event;
    platform::Event<int>::Token token;
  };
  std::vector<Token> tokens_;
};

class CarColor : public CarCustomBase {
 public:
  ENGINE_TYPE(CarColor)
  platform::Handle<platform::MeshRenderer> colorMesh;
  static void Describe(platform::content::Fields<CarColor>& f) { f.Add("colorMesh", &CarColor::colorMesh); }

  void OnEnable() override;
  void OnChangeCar(int carId);
  void OnChangeColor(int colorId);

 private:
  void Paint(const core::CustomModel* item);
};

class CarTire : public CarCustomBase {
 public:
  ENGINE_TYPE(CarTire)
  std::vector<platform::Handle<platform::MeshRenderer>> listTires;
  static void Describe(platform::content::Fields<CarTire>& f) { f.Add("listTires", &CarTire::listTires); }

  void OnEnable() override;
  void OnCarLoaded(int carId);
  void OnTireSelect(int tireId);
  void ChangeTire(const platform::Material& material);

 private:
  void Apply(const core::CustomModel* item);
};

class CarWheel : public CarCustomBase {
 public:
  ENGINE_TYPE(CarWheel)
  std::vector<platform::Handle<platform::Transform>> listWheels;
  static void Describe(platform::content::Fields<CarWheel>& f) { f.Add("listWheels", &CarWheel::listWheels); }

  void OnEnable() override;
  void OnCarLoaded(int carId);
  void OnWheelSelect(int wheelId);
  // Replaces every holder's rim by one instance of `source`; none keeps the rims.
  void ChangeWheel(const platform::Template* source);

 private:
  void Apply(const core::CustomModel* item);
};

}  // namespace vehicle
