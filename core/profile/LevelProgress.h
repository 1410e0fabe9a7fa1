#pragma once
// Level progress: what a finished run hands to the profile (its play time, score and stars,
// published by the level controller of the run). Counters saturate through AddSaturated.
#include "core/flow/Services.h"

// The outcome of the current level run, as the level commit reads it.
namespace core {

class LevelResultRole {
 public:
  virtual ~LevelResultRole() = default;
  virtual float PlayTime() const = 0;  // seconds of play
  virtual int Score() const = 0;
  virtual int Stars() const = 0;
};

}  // namespace core
