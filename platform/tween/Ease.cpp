#include "platform/tween/Ease.h"

#include <cmath>
#include <numbers>

namespace platform {
namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
constexpr float kHalfPi = 0.5f * std::numbers::pi_v<float>;

float OutBounce(float t) {
  if (t < 1.0f / 2.75f) return 7.5625f * t * t;
  if (t < 2.0f / 2.75f) {
    t -= 1.5f / 2.75f;
    return 7.5625f * t * t + 0.75f;
  }
  if (t < 2.5f / 2.75f) {
    t -= 2.25f / 2.75f;
    return 7.5625f * t * t + 0.9375f;
  }
  t -= 2.625f / 2.75f;
  return 7.5625f * t * t + 0.984375f;
}

// Elastic oscillation: amplitude below 1 is raised to 1 (the curve must reach its end).
void ElasticShape(float overshoot, float& period, float defaultPeriod, float& amplitude, float& shift) {
  if (period == 0) period = defaultPeriod;
  amplitude = overshoot;
  if (amplitude < 1) {
    amplitude = 1;
    shift = period / 4;
  } else {
    shift = period / kTwoPi * std::asin(1 / amplitude);
  }
}

float Elastic(Ease ease, float t, float overshoot, float period) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  float a = 0;
  float s = 0;
  if (ease == Ease::InElastic) {
    ElasticShape(overshoot, period, 0.3f, a, s);
    t -= 1;
    return -(a * std::pow(2.0f, 10 * t) * std::sin((t - s) * kTwoPi / period));
  }
  if (ease == Ease::OutElastic) {
    ElasticShape(overshoot, period, 0.3f, a, s);
    return a * std::pow(2.0f, -10 * t) * std::sin((t - s) * kTwoPi / period) + 1;
  }
  ElasticShape(overshoot, period, 0.45f, a, s);
  t = t * 2 - 1;
  if (t < 0) return -0.5f * (a * std::pow(2.0f, 10 * t) * std::sin((t - s) * kTwoPi / period));
  return a * std::pow(2.0f, -10 * t) * std::sin((t - s) * kTwoPi / period) * 0.5f + 1;
}

}  // namespace

float EaseValue(Ease ease, float t, float overshoot, float period) {
  switch (ease) {
    case Ease::Unset:
    case Ease::OutQuad:
      return -t * (t - 2);
    case Ease::Linear:
      return t;
    case Ease::InSine:
      return 1 - std::cos(t * kHalfPi);
    case Ease::OutSine:
      return std::sin(t * kHalfPi);
    case Ease::InOutSine:
      return -0.5f * (std::cos(std::numbers::pi_v<float> * t) - 1);
    case Ease::InQuad:
      return t * t;
    case Ease::InOutQuad:
      return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
    case Ease::InCubic:
      return t * t * t;
    case Ease::OutCubic: {
      const float u = 1 - t;
      return 1 - u * u * u;
    }
    case Ease::InOutCubic: {
      if (t < 0.5f) return 4 * t * t * t;
      const float u = -2 * t + 2;
      return 1 - u * u * u / 2;
    }
    case Ease::InQuart:
      return t * t * t * t;
    case Ease::OutQuart: {
      const float u = 1 - t;
      return 1 - u * u * u * u;
    }
    case Ease::InOutQuart: {
      if (t < 0.5f) return 8 * t * t * t * t;
      const float u = -2 * t + 2;
      return 1 - u * u * u * u / 2;
    }
    case Ease::InQuint:
      return t * t * t * t * t;
    case Ease::OutQuint: {
      const float u = 1 - t;
      return 1 - u * u * u * u * u;
    }
    case Ease::InOutQuint: {
      if (t < 0.5f) return 16 * t * t * t * t * t;
      const float u = -2 * t + 2;
      return 1 - u * u * u * u * u / 2;
    }
    case Ease::InExpo:
      return t <= 0 ? 0 : std::pow(2.0f, 10 * (t - 1));
    case Ease::OutExpo:
      return t >= 1 ? 1 : 1 - std::pow(2.0f, -10 * t);
    case Ease::InOutExpo:
      if (t <= 0) return 0;
      if (t >= 1) return 1;
      return t < 0.5f ? 0.5f * std::pow(2.0f, 20 * t - 10) : 0.5f * (2 - std::pow(2.0f, -20 * t + 10));
    case Ease::InCirc:
      return 1 - std::sqrt(std::fmax(0.0f, 1 - t * t));
    case Ease::OutCirc: {
      const float u = t - 1;
      return std::sqrt(std::fmax(0.0f, 1 - u * u));
    }
    case Ease::InOutCirc: {
      if (t < 0.5f) return (1 - std::sqrt(std::fmax(0.0f, 1 - 4 * t * t))) / 2;
      const float u = -2 * t + 2;
      return (std::sqrt(std::fmax(0.0f, 1 - u * u)) + 1) / 2;
    }
    case Ease::InElastic:
    case Ease::OutElastic:
    case Ease::InOutElastic:
      return Elastic(ease, t, overshoot, period);
    case Ease::InBack:
      return t * t * ((overshoot + 1) * t - overshoot);
    case Ease::OutBack: {
      const float u = t - 1;
      return u * u * ((overshoot + 1) * u + overshoot) + 1;
    }
    case Ease::InOutBack: {
      const float s = overshoot * 1.525f;
      float u = t * 2;
      if (u < 1) return 0.5f * (u * u * ((s + 1) * u - s));
      u -= 2;
      return 0.5f * (u * u * ((s + 1) * u + s) + 2);
    }
    case Ease::InBounce:
      return 1 - OutBounce(1 - t);
    case Ease::OutBounce:
      return OutBounce(t);
    case Ease::InOutBounce:
      return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) * 0.5f : OutBounce(2 * t - 1) * 0.5f + 0.5f;
  }
  return t;
}

}  // namespace platform
