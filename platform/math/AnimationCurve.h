#pragma once
// A curve of keys joined by cubic Hermite segments.
#include <vector>

namespace platform {

struct Keyframe {
  float time = 0.0f;
  float value = 0.0f;
  float inTangent = 0.0f;   // slope arriving at the key
  float outTangent = 0.0f;  // slope leaving the key

  constexpr Keyframe() = default;
  constexpr Keyframe(float time_, float value_) : time(time_), value(value_) {}
  constexpr Keyframe(float time_, float value_, float inTangent_, float outTangent_)
      : time(time_), value(value_), inTangent(inTangent_), outTangent(outTangent_) {}
};

class AnimationCurve {
 public:
  // With `smoothTangents`, every key added later gets smooth tangents (see SmoothTangents()).
  explicit AnimationCurve(bool smoothTangents = false) : autoSmooth_(smoothTangents) {}
  // Keys are sorted by time; of keys at the same time only the first is kept.
  explicit AnimationCurve(std::vector<Keyframe> keys, bool smoothTangents = false);

  static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
  static AnimationCurve Constant(float timeStart, float timeEnd, float value);

  // Inserts the key in time order and returns its index; a key at a time already present is not
  // added and -1 is returned.
  int AddKey(const Keyframe& key);
  int AddKey(float time, float value) { return AddKey(Keyframe(time, value)); }
  const std::vector<Keyframe>& keys() const { return keys_; }
  int length() const { return static_cast<int>(keys_.size()); }
  void Clear() { keys_.clear(); }

  // The curve's value at `time`: 0 without keys, the end values outside the key range.
  float Evaluate(float time) const;

  // Recomputes every tangent: an inner key gets the slopes of its two segments averaged, each weighted
  // by the other segment's duration; an end key gets the slope of its one segment. A single key is flat.
  void SmoothTangents();

 private:
  std::vector<Keyframe> keys_;
  bool autoSmooth_ = false;
};

}  // namespace platform
