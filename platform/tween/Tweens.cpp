#include "platform/tween/Tweens.h"

namespace platform {
namespace {

// One coordinate of a vector-valued property, the others read afresh at every write.
template <typename V, typename Get, typename Set>
PropertyTween<float>& Axis(Transform& transform, int axis, float to, float duration, Get get, Set set) {
  Transform* t = &transform;
  return Tweens::To<float>([t, axis, get] { return (t->*get)()[axis]; },
                           [t, axis, get, set](float v) {
                             V value = (t->*get)();
                             value[axis] = v;
                             (t->*set)(value);
                           },
                           to, duration, &transform);
}

template <typename Get, typename Set>
PropertyTween<float>& RectAxis(RectTransform& rect, int axis, float to, float duration, Get get, Set set) {
  RectTransform* r = &rect;
  return Tweens::To<float>([r, axis, get] { return (r->*get)()[axis]; },
                           [r, axis, get, set](float v) {
                             Vector2 value = (r->*get)();
                             value[axis] = v;
                             (r->*set)(value);
                           },
                           to, duration, &rect);
}

// A rotation tween whose end is worked out when it starts.
class LookAtTween : public PropertyTween<Quaternion> {
 public:
  LookAtTween(Transform& transform, Vector3 point, Vector3 up, float duration)
      : PropertyTween<Quaternion>([t = &transform] { return t->rotation(); },
                                  [t = &transform](Quaternion q) { t->set_rotation(q); }, Quaternion::identity(),
                                  duration),
        transform_(&transform),
        point_(point),
        up_(up) {}

 protected:
  void Startup() override {
    const Vector3 direction = point_ - transform_->position();
    end_ = direction == Vector3::zero() ? transform_->rotation() : Quaternion::LookRotation(direction, up_);
    PropertyTween<Quaternion>::Startup();
  }

 private:
  Transform* transform_;
  Vector3 point_;
  Vector3 up_;
};

}  // namespace

TweenSystem& Tweens::System() { return Engine::Current().System<TweenSystem>(); }

PropertyTween<Vector3>& Tweens::Move(Transform& transform, const Vector3& to, float duration) {
  Transform* t = &transform;
  return To<Vector3>([t] { return t->position(); }, [t](Vector3 v) { t->set_position(v); }, to, duration, t);
}
PropertyTween<float>& Tweens::MoveX(Transform& transform, float to, float duration) {
  return Axis<Vector3>(transform, 0, to, duration, &Transform::position, &Transform::set_position);
}
PropertyTween<float>& Tweens::MoveY(Transform& transform, float to, float duration) {
  return Axis<Vector3>(transform, 1, to, duration, &Transform::position, &Transform::set_position);
}
PropertyTween<float>& Tweens::MoveZ(Transform& transform, float to, float duration) {
  return Axis<Vector3>(transform, 2, to, duration, &Transform::position, &Transform::set_position);
}
PropertyTween<Vector3>& Tweens::LocalMove(Transform& transform, const Vector3& to, float duration) {
  Transform* t = &transform;
  return To<Vector3>([t] { return t->localPosition(); }, [t](Vector3 v) { t->set_localPosition(v); }, to, duration, t);
}
PropertyTween<float>& Tweens::LocalMoveX(Transform& transform, float to, float duration) {
  return Axis<Vector3>(transform, 0, to, duration, &Transform::localPosition, &Transform::set_localPosition);
}
PropertyTween<float>& Tweens::LocalMoveY(Transform& transform, float to, float duration) {
  return Axis<Vector3>(transform, 1, to, duration, &Transform::localPosition, &Transform::set_localPosition);
}
PropertyTween<float>& Tweens::LocalMoveZ(Transform& transform, float to, float duration) {
  return Axis<Vector3>(transform, 2, to, duration, &Transform::localPosition, &Transform::set_localPosition);
}

PropertyTween<Vector2>& Tweens::AnchorPos(RectTransform& rect, const Vector2& to, float duration) {
  RectTransform* r = &rect;
  return To<Vector2>([r] { return r->anchoredPosition(); }, [r](Vector2 v) { r->set_anchoredPosition(v); }, to,
                     duration, r);
}
PropertyTween<float>& Tweens::AnchorPosX(RectTransform& rect, float to, float duration) {
  return RectAxis(rect, 0, to, duration, &RectTransform::anchoredPosition, &RectTransform::set_anchoredPosition);
}
PropertyTween<float>& Tweens::AnchorPosY(RectTransform& rect, float to, float duration) {
  return RectAxis(rect, 1, to, duration, &RectTransform::anchoredPosition, &RectTransform::set_anchoredPosition);
}
PropertyTween<Vector2>& Tweens::Size(RectTransform& rect, const Vector2& to, float duration) {
  RectTransform* r = &rect;
  return To<Vector2>([r] { return r->sizeOffset(); }, [r](Vector2 v) { r->set_sizeOffset(v); }, to, duration, r);
}

PropertyTween<Vector3>& Tweens::Scale(Transform& transform, const Vector3& to, float duration) {
  Transform* t = &transform;
  return To<Vector3>([t] { return t->localScale(); }, [t](Vector3 v) { t->set_localScale(v); }, to, duration, t);
}
PropertyTween<Vector3>& Tweens::Scale(Transform& transform, float to, float duration) {
  return Scale(transform, Vector3{to, to, to}, duration);
}

PropertyTween<Quaternion>& Tweens::Rotate(Transform& transform, const Vector3& euler, float duration) {
  Transform* t = &transform;
  return To<Quaternion>([t] { return t->rotation(); }, [t](Quaternion q) { t->set_rotation(q); },
                        Quaternion::Euler(euler), duration, t);
}
PropertyTween<Quaternion>& Tweens::LocalRotate(Transform& transform, const Vector3& euler, float duration) {
  Transform* t = &transform;
  return To<Quaternion>([t] { return t->localRotation(); }, [t](Quaternion q) { t->set_localRotation(q); },
                        Quaternion::Euler(euler), duration, t);
}
PropertyTween<Quaternion>& Tweens::LookAt(Transform& transform, const Vector3& worldPoint, float duration,
                                          const Vector3& up) {
  auto& tween = System().Add(std::make_shared<LookAtTween>(transform, worldPoint, up, duration));
  tween.SetTarget(&transform);
  return tween;
}

namespace {
class CallTween : public Tween {
 public:
  explicit CallTween(float delay) : Tween(delay) {}
};
}  // namespace

Tween& Tweens::DelayedCall(float delay, std::function<void()> call) {
  auto& tween = System().Add(std::make_shared<CallTween>(delay));
  tween.SetEase(Ease::Linear).OnComplete(std::move(call));
  return tween;
}

Sequence& Tweens::CreateSequence() { return System().Add(std::make_shared<Sequence>()); }

}  // namespace platform
