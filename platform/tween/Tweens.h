#pragma once
// The tween library's entry points, on the current engine's TweenSystem. Each returns the
// new tween for chaining options; a TweenHandle keeps a weak reference to it. Transform
// tweens take their transform as target, so killing or completing by target reaches them.
#include <functional>
#include <string_view>
#include <type_traits>

#include "platform/core/SceneObject.h"
#include "platform/tween/PropertyTween.h"
#include "platform/tween/Tween.h"

namespace platform {

class Tweens {
 public:
  static TweenSystem& System();
  static TweenSettings& Settings() { return System().settings(); }

  // A value read and written through a getter and a setter (float, int, vectors, colours,
  // rotations); `target`, when given, ties the tween to that object.
  template <typename T>
  static PropertyTween<T>& To(std::type_identity_t<std::function<T()>> getter,
                              std::type_identity_t<std::function<void(T)>> setter, T end, float duration,
                              const Object* target = nullptr) {
    auto& tween = System().Add(std::make_shared<PropertyTween<T>>(std::move(getter), std::move(setter), end, duration));
    if (target != nullptr) tween.SetTarget(target);
    return tween;
  }

  // World and local position.
  static PropertyTween<Vector3>& Move(Transform& transform, const Vector3& to, float duration);
  static PropertyTween<float>& MoveX(Transform& transform, float to, float duration);
  static PropertyTween<float>& MoveY(Transform& transform, float to, float duration);
  static PropertyTween<float>& MoveZ(Transform& transform, float to, float duration);
  static PropertyTween<Vector3>& LocalMove(Transform& transform, const Vector3& to, float duration);
  static PropertyTween<float>& LocalMoveX(Transform& transform, float to, float duration);
  static PropertyTween<float>& LocalMoveY(Transform& transform, float to, float duration);
  static PropertyTween<float>& LocalMoveZ(Transform& transform, float to, float duration);
  // Anchored position of a rect transform.
  static PropertyTween<Vector2>& AnchorPos(RectTransform& rect, const Vector2& to, float duration);
  static PropertyTween<float>& AnchorPosX(RectTransform& rect, float to, float duration);
  static PropertyTween<float>& AnchorPosY(RectTransform& rect, float to, float duration);
  // Size (sizeOffset) of a rect transform.
  static PropertyTween<Vector2>& Size(RectTransform& rect, const Vector2& to, float duration);
  // Local scale.
  static PropertyTween<Vector3>& Scale(Transform& transform, const Vector3& to, float duration);
  static PropertyTween<Vector3>& Scale(Transform& transform, float to, float duration);
  // Rotation to Euler angles (degrees), world or local, along the shortest way.
  static PropertyTween<Quaternion>& Rotate(Transform& transform, const Vector3& euler, float duration);
  static PropertyTween<Quaternion>& LocalRotate(Transform& transform, const Vector3& euler, float duration);
  // Turns the transform to face a world point (picked when the tween starts).
  static PropertyTween<Quaternion>& LookAt(Transform& transform, const Vector3& worldPoint, float duration,
                                           const Vector3& up = Vector3::up());
  // A call after `delay` seconds (a tween of that length with no value).
  static Tween& DelayedCall(float delay, std::function<void()> call);
  static Sequence& CreateSequence();

  // Control (see TweenSystem).
  static int Kill(const Object& target, bool complete = false) { return System().Kill(target, complete); }
  static int Kill(std::string_view id, bool complete = false) { return System().Kill(id, complete); }
  static int Complete(const Object& target) { return System().Complete(target); }
  static int Complete(std::string_view id) { return System().Complete(id); }
  static int CompleteAll() { return System().CompleteAll(); }
  static int KillAll(bool complete = false) { return System().KillAll(complete); }
  static bool IsTweening(const Object& target) { return System().IsTweening(target); }
  static bool IsTweening(std::string_view id) { return System().IsTweening(id); }
};

}  // namespace platform
