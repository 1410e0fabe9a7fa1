#pragma once
// Pieces for the driving-controls tests: a stand-in level controller that counts the notices it
// gets, a result-screen switch, a live profile, and a car without physics whose speed and
// direction the test sets.
#include <memory>

#include "core/flow/GameController.h"
#include "core/profile/PlayerModel.h"
#include "platform/core/SceneObject.h"
#include "vehicle/controls/LevelLink.h"
#include "vehicle/effects/VT_CarLight.h"
#include "vehicle/sim/VT_CarController.h"
#include "vehicle/sim/VT_CarSettings.h"

namespace controls_test {

class FakeLevel : public platform::Component, public vehicle::LevelLink, public vehicle::ResultScreensLink {
 public:
  int notStartEngine = 0;
  int notTightSeatbell = 0;
  bool seatBelt = false;
  bool resultShown = false;

  void OnCreate() override {
    core::flow::Register<vehicle::LevelLink>(*this, *this);
    core::flow::Register<vehicle::ResultScreensLink>(*this, *this);
  }
  void NotStartEngine() override { ++notStartEngine; }
  void NotTightSeatbell() override { ++notTightSeatbell; }
  bool isSeatBelt() const override { return seatBelt; }
  bool ResultScreenActive() const override { return resultShown; }
};

inline FakeLevel* MakeLevel() { return platform::SceneObject::Create("Level")->Attach<FakeLevel>(); }

// A game controller (its start-up sequence off) holding a fresh profile.
inline std::shared_ptr<core::PlayerModel> MakeProfile(core::DriveMobile type = core::DriveMobile::Steer) {
  auto* game = platform::SceneObject::Create("Game")->Attach<core::GameController>();
  game->set_enabled(false);
  game->_player = std::make_shared<core::PlayerModel>();
  game->_player->driveType = type;
  return game->_player;
}

// A car component with lights on a plain object; its own steps are off, so the test sets speed
// and direction, while gear routines still run on its object.
inline vehicle::VT_CarController* MakeStillCar() {
  auto* object = platform::SceneObject::Create("Car");
  auto* car = object->Attach<vehicle::VT_CarController>();
  car->set_enabled(false);
  car->engineRunning = true;
  auto* lights = object->Attach<vehicle::VT_CarLight>();
  lights->set_enabled(false);
  lights->ReverseLight = platform::SceneObject::Create("ReverseLight", object);
  lights->BrakeLight = platform::SceneObject::Create("BrakeLight", object);
  return car;
}

}  // namespace controls_test
