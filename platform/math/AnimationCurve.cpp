#include "platform/math/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace platform {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys, bool smoothTangents)
    : autoSmooth_(smoothTangents) {
  std::stable_sort(keys.begin(), keys.end(),
                   [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
  keys.erase(std::unique(keys.begin(), keys.end(),
                         [](const Keyframe& a, const Keyframe& b) { return a.time == b.time; }),
             keys.end());
  keys_ = std::move(keys);
  if (autoSmooth_) SmoothTangents();
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
  if (timeStart == timeEnd) return AnimationCurve({Keyframe(timeStart, valueStart)});
  const float slope = (valueEnd - valueStart) / (timeEnd - timeStart);
  return AnimationCurve(
      {Keyframe(timeStart, valueStart, 0.0f, slope), Keyframe(timeEnd, valueEnd, slope, 0.0f)});
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
  return AnimationCurve({Keyframe(timeStart, value), Keyframe(timeEnd, value)});
}

int AnimationCurve::AddKey(const Keyframe& key) {
  const auto at = std::lower_bound(keys_.begin(), keys_.end(), key.time,
                                   [](const Keyframe& k, float t) { return k.time < t; });
  if (at != keys_.end() && at->time == key.time) return -1;
  const int index = static_cast<int>(at - keys_.begin());
  keys_.insert(at, key);
  if (autoSmooth_) SmoothTangents();
  return index;
}

float AnimationCurve::Evaluate(float time) const {
  if (keys_.empty()) return 0.0f;
  if (time <= keys_.front().time) return keys_.front().value;
  if (time >= keys_.back().time) return keys_.back().value;
  const auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                     [](float t, const Keyframe& k) { return t < k.time; });
  const Keyframe& k0 = *(next - 1);
  const Keyframe& k1 = *next;
  // A stepped segment (infinite tangent) holds the left value.
  if (!std::isfinite(k0.outTangent) || !std::isfinite(k1.inTangent)) return k0.value;
  const float span = k1.time - k0.time;
  const float s = (time - k0.time) / span;
  const float s2 = s * s;
  const float s3 = s2 * s;
  const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
  const float h10 = s3 - 2.0f * s2 + s;
  const float h01 = -2.0f * s3 + 3.0f * s2;
  const float h11 = s3 - s2;
  return h00 * k0.value + h10 * span * k0.outTangent + h01 * k1.value + h11 * span * k1.inTangent;
}

void AnimationCurve::SmoothTangents() {
  const std::size_t n = keys_.size();
  if (n == 1) {
    keys_[0].inTangent = keys_[0].outTangent = 0.0f;
    return;
  }
  auto slope = [this](std::size_t i) {  // slope of the segment from key i to key i + 1
    return (keys_[i + 1].value - keys_[i].value) / (keys_[i + 1].time - keys_[i].time);
  };
  for (std::size_t i = 0; i < n; ++i) {
    float tangent;
    if (i == 0) {
      tangent = slope(0);
    } else if (i == n - 1) {
      tangent = slope(n - 2);
    } else {
      const float lenLeft = keys_[i].time - keys_[i - 1].time;
      const float lenRight = keys_[i + 1].time - keys_[i].time;
      tangent = (slope(i - 1) * lenRight + slope(i) * lenLeft) / (lenLeft + lenRight);
    }
    keys_[i].inTangent = keys_[i].outTangent = tangent;
  }
}

}  // namespace platform
