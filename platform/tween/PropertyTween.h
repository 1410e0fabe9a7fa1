#pragma once
// A tween of one value read and written through a getter and a setter.
#include <cmath>
#include <functional>
#include <type_traits>
#include <utility>

#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/tween/Tween.h"

namespace platform {

// How each tweenable type is interpolated, offset and snapped.
template <typename T>
struct TweenValue {
  static T Lerp(const T& a, const T& b, float t) { return T::LerpUnclamped(a, b, t); }
  static T Offset(const T& base, const T& by) { return base + by; }
  static T Difference(const T& a, const T& b) { return a - b; }
  static T Scale(const T& v, int times) { return v * static_cast<float>(times); }
  static T Snap(T v) {
    if constexpr (std::is_same_v<T, Color>) {
      return {std::round(v.r), std::round(v.g), std::round(v.b), std::round(v.a)};
    } else if constexpr (std::is_same_v<T, Vector2>) {
      return {std::round(v.x), std::round(v.y)};
    } else {
      return {std::round(v.x), std::round(v.y), std::round(v.z)};
    }
  }
};

template <>
struct TweenValue<float> {
  static float Lerp(float a, float b, float t) { return a + (b - a) * t; }
  static float Offset(float base, float by) { return base + by; }
  static float Difference(float a, float b) { return a - b; }
  static float Scale(float v, int times) { return v * static_cast<float>(times); }
  static float Snap(float v) { return std::round(v); }
};

template <>
struct TweenValue<int> {
  static int Lerp(int a, int b, float t) {
    return static_cast<int>(std::lround(a + static_cast<double>(b - a) * static_cast<double>(t)));
  }
  static int Offset(int base, int by) { return base + by; }
  static int Difference(int a, int b) { return a - b; }
  static int Scale(int v, int times) { return v * times; }
  static int Snap(int v) { return v; }
};

// Rotations take the shortest way; relative ends are applied after the start rotation, and
// incremental loops repeat the turn.
template <>
struct TweenValue<Quaternion> {
  static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t) {
    return Quaternion::SlerpUnclamped(a, b, t);
  }
  static Quaternion Offset(const Quaternion& base, const Quaternion& by) { return base * by; }
  static Quaternion Difference(const Quaternion& a, const Quaternion& b) { return Quaternion::Inverse(b) * a; }
  static Quaternion Scale(const Quaternion& v, int times) {
    Quaternion out = Quaternion::identity();
    for (int i = 0; i < times; ++i) out = out * v;
    return out;
  }
  static Quaternion Snap(const Quaternion& v) { return v; }
};

template <typename T>
class PropertyTween : public Tween {
 public:
  using Getter = std::function<T()>;
  using Setter = std::function<void(T)>;
  PropertyTween(Getter getter, Setter setter, T end, float duration)
      : Tween(duration), end_(std::move(end)), getter_(std::move(getter)), setter_(std::move(setter)) {}

  // The values of the running tween (valid once it has started).
  const T& startValue() const { return from_; }
  const T& endValue() const { return to_; }

 protected:
  void Startup() override {
    from_ = getter_();
    to_ = relative() ? TweenValue<T>::Offset(from_, end_) : end_;
  }
  void Apply(float progress, int loop) override {
    T value = TweenValue<T>::Lerp(from_, to_, progress);
    if (loopType() == LoopType::Incremental && loop > 0) {
      value = TweenValue<T>::Offset(value, TweenValue<T>::Scale(TweenValue<T>::Difference(to_, from_), loop));
    }
    if (snapping()) value = TweenValue<T>::Snap(value);
    setter_(value);
  }
  // The end value as set (an offset when relative); subclasses may pick it at start-up.
  T end_;

 private:
  Getter getter_;
  Setter setter_;
  T from_{};
  T to_{};
};

}  // namespace platform
