#pragma once
// Level progress: what a finished run hands to the profile (its play time, score and stars,
// published by the level controller of the run), and counter arithmetic that saturates instead
// of overflowing, since the counters come from a stored file.
#include <cstdint>
#include <limits>

#include "core/flow/Services.h"

// The outcome of the current level run, as the level commit reads it.
class LevelResultRole {
 public:
  virtual ~LevelResultRole() = default;
  virtual float PlayTime() const = 0;  // seconds of play
  virtual int Score() const = 0;
  virtual int Stars() const = 0;
  static LevelResultRole* Get() { return flow::Seam<LevelResultRole>::Get(); }
};

namespace progress {

// a + b, held within the range of int.
inline int SaturatingAdd(int a, int b) {
  const int64_t sum = static_cast<int64_t>(a) + b;
  if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(sum);
}

}  // namespace progress
