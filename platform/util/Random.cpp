#include "platform/util/Random.h"

#include <random>

namespace platform {
namespace {

std::uint32_t RotateLeft(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

// SplitMix64 step: spreads a small seed over the whole state so nearby seeds give unrelated streams.
std::uint64_t SplitMix64(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

}  // namespace

RandomSource::RandomSource() { InitState(std::random_device{}()); }

void RandomSource::InitState(std::uint32_t seed) {
  std::uint64_t x = seed;
  const std::uint64_t a = SplitMix64(x);
  const std::uint64_t b = SplitMix64(x);
  state_[0] = static_cast<std::uint32_t>(a);
  state_[1] = static_cast<std::uint32_t>(a >> 32);
  state_[2] = static_cast<std::uint32_t>(b);
  state_[3] = static_cast<std::uint32_t>(b >> 32);
  if ((state_[0] | state_[1] | state_[2] | state_[3]) == 0) state_[0] = 1;  // the one stuck state
}

std::uint32_t RandomSource::NextUInt() {
  const std::uint32_t result = RotateLeft(state_[1] * 5, 7) * 9;
  const std::uint32_t t = state_[1] << 9;
  state_[2] ^= state_[0];
  state_[3] ^= state_[1];
  state_[1] ^= state_[2];
  state_[0] ^= state_[3];
  state_[2] ^= t;
  state_[3] = RotateLeft(state_[3], 11);
  return result;
}

float RandomSource::value() {
  // 24 random bits over 2^24 - 1 steps: exactly representable, and both 0 and 1 can come up.
  return static_cast<float>(NextUInt() >> 8) / static_cast<float>((1u << 24) - 1);
}

float RandomSource::Range(float min, float max) {
  const float r = min + (max - min) * value();
  // Guard against rounding just past the end of the range.
  return min <= max ? (r < min ? min : (r > max ? max : r)) : (r < max ? max : (r > min ? min : r));
}

int RandomSource::Range(int min, int max) {
  if (max <= min) return min;
  const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(max) - min);
  // Unbiased: multiply into 64 bits and reject the few values that would favour low results.
  std::uint64_t product = static_cast<std::uint64_t>(NextUInt()) * span;
  auto low = static_cast<std::uint32_t>(product);
  if (low < span) {
    const std::uint32_t threshold = (0u - span) % span;
    while (low < threshold) {
      product = static_cast<std::uint64_t>(NextUInt()) * span;
      low = static_cast<std::uint32_t>(product);
    }
  }
  return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(product >> 32));
}

RandomSource& Random::Global() {
  static RandomSource global;
  return global;
}

}  // namespace platform
