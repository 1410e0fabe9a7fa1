#pragma once
// A car template on a flat test ground, driven by scripted inputs frame by frame.
#include <functional>
#include <string>

#include "platform/content/Content.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "vehicle/sim/VT_CarController.h"
#include "vehicle/sim/VT_CarSettings.h"

namespace car_test {

inline engine::SceneObject* MakeFlatGround(float size = 3000) {
  auto* ground = engine::SceneObject::Create("Ground");
  ground->set_tag("Ground");
  ground->transform().set_position({0, -0.5f, 0});
  auto* box = ground->Attach<engine::BoxCollider>();
  box->size = {size, 1, size};
  box->Refresh();
  return ground;
}

// Instantiates "cars/<name>" at the origin, lets it settle and starts its engine as the
// HUD's start button does.
inline VT::Parking::VT_CarController* SpawnCar(engine::Engine& engine, const std::string& name, bool start = true) {
  VT::Parking::VT_CarSettings::ResetInstance();
  auto* tmpl = engine::ResourceStore::Load<engine::Template>("cars/" + name);
  if (tmpl == nullptr) return nullptr;
  engine::SceneObject* object = engine::Instantiate(*tmpl, {0, 0.05f, 0}, engine::Quaternion::identity());
  auto* car = object->FindComponent<VT::Parking::VT_CarController>();
  engine.RunFor(1.5f);
  if (start) {
    car->EngineStarted = true;
    car->ChangeEngine(true);
  }
  return car;
}

// Runs frames until `done` answers true or `seconds` of game time pass; `drive` sets the
// inputs before every frame. Returns the game time spent.
inline float Drive(engine::Engine& engine, VT::Parking::VT_CarController& car, float seconds,
                   const std::function<void(VT::Parking::VT_CarController&)>& drive,
                   const std::function<bool(VT::Parking::VT_CarController&)>& done = {}) {
  const float start = engine::Time::time();
  while (engine::Time::time() - start < seconds) {
    drive(car);
    engine.Frame();
    if (done && done(car)) break;
  }
  return engine::Time::time() - start;
}

// The speed the dashboard shows (km/h).
inline float Dashboard(const VT::Parking::VT_CarController& car) { return car.speed * 2.5f / 1.4285715f; }

}  // namespace car_test
