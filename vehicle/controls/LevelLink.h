#pragma once
// What the driving controls and the car's customisation ask of the level controller and the
// screens, which are built on top of the vehicle. Each registers itself when it exists with
// flow::Seam<Role>::Register(*this, *this); absent (or destroyed), the calls do nothing.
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
  // The live level controller, or nullptr.
  static LevelLink* Get() { return core::flow::Seam<LevelLink>::Get(); }
};

// Whether the win or the fail screen shows (the controls step aside then).
class ResultScreensLink {
 public:
  virtual ~ResultScreensLink() = default;
  virtual bool ResultScreenActive() const = 0;
  static ResultScreensLink* Get() { return core::flow::Seam<ResultScreensLink>::Get(); }
};

}  // namespace vehicle
