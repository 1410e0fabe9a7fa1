#pragma once
// What the driving controls and the car's customisation ask of the level controller and the
// screens, which are built on top of the vehicle: roles of the one registry (core/flow/Roles.h);
// while one is unanswered, the calls do nothing.
#include <memory>

#include "core/flow/GameController.h"
#include "core/flow/Services.h"
#include "platform/core/Event.h"

namespace vehicle {

// The game controller's live profile, or none.
inline std::shared_ptr<core::PlayerModel> LiveProfile() {
  core::GameController* game = core::GameController::Instance.get();
  return game != nullptr ? game->_player : nullptr;
}

class LevelLink {
 public:
  virtual ~LevelLink() = default;
  // The player pressed a pedal with the engine off.
  virtual void NotStartEngine() = 0;
  // The player drove off without the seat belt.
  virtual void NotTightSeatbell() = 0;
  virtual bool isSeatBelt() const = 0;

  // The level controller's car-loaded event (car id), raised when it places the player's car.
  static platform::Event<int>& OnCarLoaded() {
    static platform::Event<int> event;
    return event;
  }
};

// Whether the win or the fail screen shows (the controls step aside then).
class ResultScreensLink {
 public:
  virtual ~ResultScreensLink() = default;
  virtual bool ResultScreenActive() const = 0;
};

}  // namespace vehicle
