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

inline platform::SceneObject* MakeFlatGround(float size = 3000) {
  auto* ground = platform::SceneObject::Create("Ground");
  ground->set_tag("Ground");
  ground->transform().set_position({0, -0.5f, 0});
  auto* box = ground->Attach<platform::BoxCollider>();
  box->size = {size, 1, size};
  box->Refresh();
  return ground;
}

// Instantiates "cars/<name>" at the origin, lets it settle and starts its engine as the
// HUD's start button does.
inline vehicle::VT_CarController* SpawnCar(platform::Engine& engine, const std::string& name, bool start = true) {
  vehicle::VT_CarSettings::ResetInstance();
  auto* tmpl = platform::ResourceStore::Load<platform::Template>("cars/" + name);
  if (tmpl == nullptr) return nullptr;
  platform::SceneObject* object = platform::Instantiate(*tmpl, {0, 0.05f, 0}, platform::Quaternion::identity());
  auto* car = object->FindComponent<vehicle::VT_CarController>();
  engine.RunFor(1.5f);
  if (start) {
    car->EngineStarted = true;
    car->ChangeEngine(true);
  }
  return car;
}

// Runs frames until `done` answers true or `seconds` of game time pass; `drive` sets the
// inputs before every frame. Returns the game time spent.
inline float Drive(platform::Engine& engine, vehicle::VT_CarController& car, float seconds,
                   const std::function<void(vehicle::VT_CarController&)>& drive,
                   const std::function<bool(vehicle::VT_CarController&)>& done = {}) {
  const float start = platform::Time::time();
  while (platform::Time::time() - start < seconds) {
    drive(car);
    engine.Frame();
    if (done && done(car)) break;
  }
  return platform::Time::time() - start;
}

// The speed the dashboard shows (km/h).
inline float Dashboard(const vehicle::VT_CarController& car) { return car.speed * 2.5f / 1.4285715f; }

}  // namespace car_test
