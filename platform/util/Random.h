#pragma once
// Seedable deterministic random numbers (xoshiro128**). RandomSource is one independent stream;
// Random is the game-wide stream. The same seed always gives the same sequence.
#include <cstdint>
#include <utility>
#include <vector>

namespace platform {

class RandomSource {
 public:
  // Seeded from the system's entropy source.
  RandomSource();
  explicit RandomSource(std::uint32_t seed) { InitState(seed); }

  void InitState(std::uint32_t seed);

  std::uint32_t NextUInt();
  // In [0, 1], both ends included.
  float value();
  // In [min, max], both ends included.
  float Range(float min, float max);
  // In [min, max); min when max <= min.
  int Range(int min, int max);

  // Fisher-Yates shuffle of the whole vector.
  template <typename T>
  void Shuffle(std::vector<T>& items) {
    for (int i = static_cast<int>(items.size()) - 1; i > 0; --i) {
      using std::swap;
      swap(items[i], items[Range(0, i + 1)]);
    }
  }

 private:
  std::uint32_t state_[4] = {};
};

// The game-wide stream, for the main thread. Until InitState is called it starts from the system's
// entropy source.
class Random {
 public:
  static void InitState(std::uint32_t seed) { Global().InitState(seed); }
  static float value() { return Global().value(); }
  static float Range(float min, float max) { return Global().Range(min, max); }
  static int Range(int min, int max) { return Global().Range(min, max); }
  template <typename T>
  static void Shuffle(std::vector<T>& items) {
    Global().Shuffle(items);
  }

  static RandomSource& Global();
};

}  // namespace platform
