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

class FakeLevel : public engine::Component, public VT::Parking::LevelLink, public VT::Parking::ResultScreensLink {
 public:
  int notStartEngine = 0;
  int notTightSeatbell = 0;
  bool seatBelt = false;
  bool resultShown = false;

  void OnCreate() override {
    flow::Register<VT::Parking::LevelLink>(*this, *this);
    flow::Register<VT::Parking::ResultScreensLink>(*this, *this);
  }
  void NotStartEngine() override { ++notStartEngine; }
  void NotTightSeatbell() override { ++notTightSeatbell; }
  bool isSeatBelt() const override { return seatBelt; }
  bool ResultScreenActive() const override { return resultShown; }
};

inline FakeLevel* MakeLevel() { return engine::SceneObject::Create("Level")->Attach<FakeLevel>(); }

// A game controller (its start-up sequence off) holding a fresh profile.
inline std::shared_ptr<PlayerModel> MakeProfile(DriveMobile type = DriveMobile::Steer) {
  auto* game = engine::SceneObject::Create("Game")->Attach<GameController>();
  game->set_enabled(false);
  game->_player = std::make_shared<PlayerModel>();
  game->_player->driveType = type;
  return game->_player;
}

// A car component with lights on a plain object; its own steps are off, so the test sets speed
// and direction, while gear routines still run on its object.
inline VT::Parking::VT_CarController* MakeStillCar() {
  auto* object = engine::SceneObject::Create("Car");
  auto* car = object->Attach<VT::Parking::VT_CarController>();
  car->set_enabled(false);
  car->engineRunning = true;
  auto* lights = object->Attach<VT::Parking::VT_CarLight>();
  lights->set_enabled(false);
  lights->ReverseLight = engine::SceneObject::Create("ReverseLight", object);
  lights->BrakeLight = engine::SceneObject::Create("BrakeLight", object);
  return car;
}

}  // namespace controls_test
