#pragma once
// Small scenes for the physics tests: flat ground and a four-wheeled test car.
#include <array>

#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"

namespace physics_test {

inline platform::SceneObject* MakeGround(float size = 200) {
  auto* ground = platform::SceneObject::Create("Ground");
  ground->transform().set_position({0, -0.5f, 0});
  ground->Attach<platform::BoxCollider>()->size = {size, 1, size};
  // The collider reads its size when enabled: refresh after setting it.
  ground->FindComponent<platform::BoxCollider>()->Refresh();
  return ground;
}

struct TestCar {
  platform::SceneObject* root = nullptr;
  platform::Rigidbody* body = nullptr;
  std::array<platform::WheelCollider*, 4> wheels{};  // FL, FR, RL, RR
};

inline TestCar MakeCar(const platform::Vector3& at = {0, 0.8f, 0}) {
  TestCar car;
  car.root = platform::SceneObject::Create("Car");
  car.root->transform().set_position(at);
  auto* box = car.root->Attach<platform::BoxCollider>();
  box->size = {1.7f, 0.6f, 4.0f};
  box->set_center({0, 0.3f, 0});
  car.body = car.root->Attach<platform::Rigidbody>();
  car.body->set_mass(1200);
  car.body->set_centerOfMass({0, 0, 0});
  const platform::Vector3 spots[4] = {{-0.75f, 0, 1.3f}, {0.75f, 0, 1.3f}, {-0.75f, 0, -1.3f}, {0.75f, 0, -1.3f}};
  for (int i = 0; i < 4; ++i) {
    auto* w = platform::SceneObject::Create("Wheel" + std::to_string(i), car.root);
    w->transform().set_localPosition(spots[i]);
    auto* wheel = w->Attach<platform::WheelCollider>();
    wheel->mass = 80;
    wheel->suspensionSpring = {35000, 4500, 0.5f};
    wheel->forwardFriction = {0.2f, 1, 0.8f, 0.75f, 1};
    wheel->sidewaysFriction = {0.25f, 1, 0.5f, 0.75f, 1};
    car.wheels[static_cast<size_t>(i)] = wheel;
  }
  return car;
}

}  // namespace physics_test
