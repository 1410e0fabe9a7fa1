#pragma once
// Easing functions of the tween library: the standard in, out and in-out families, each a
// map from normalised time (0..1) to normalised progress (0 at the start, 1 at the end).
namespace platform {

enum class Ease {
  Unset,  // the library's default ease (see TweenSettings)
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InElastic,
  OutElastic,
  InOutElastic,
  InBack,
  OutBack,
  InOutBack,
  InBounce,
  OutBounce,
  InOutBounce,
};

// The library's standard overshoot of the Back eases (also the Elastic amplitude).
inline constexpr float kDefaultOvershoot = 1.70158f;

// Progress of `ease` at normalised time t. `overshoot` is the Back overshoot or the Elastic
// amplitude; `period` the Elastic period (0: the standard period).
float EaseValue(Ease ease, float t, float overshoot = kDefaultOvershoot, float period = 0);

}  // namespace platform
