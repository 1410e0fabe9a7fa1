#pragma once
// Internal: what the world keeps of each body and collider (Bullet objects). Only the
// physics sources include this.
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace platform::physics_detail {

enum ObjectKind { kBodyObject = 1, kColliderObject = 2 };

inline btVector3 ToBt(const Vector3& v) { return {v.x, v.y, v.z}; }
inline btQuaternion ToBt(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
inline Vector3 FromBt(const btVector3& v) {
  return {static_cast<float>(v.x()), static_cast<float>(v.y()), static_cast<float>(v.z())};
}
inline Quaternion FromBt(const btQuaternion& q) {
  return {static_cast<float>(q.x()), static_cast<float>(q.y()), static_cast<float>(q.z()), static_cast<float>(q.w())};
}

struct BodyState;

struct ColliderState {
  Collider* collider = nullptr;
  const Transform* transform = nullptr;  // the collider's, held here for the steps' pose checks
  int64_t order = 0;
  BodyState* body = nullptr;
  std::unique_ptr<btCollisionShape> shape;
  // Own object: static colliders and triggers (a trigger on a body follows it).
  std::unique_ptr<btCollisionObject> object;
  // Pose relative to the body's object (no centre-of-mass shift).
  btTransform localToBody = btTransform::getIdentity();
  // Last world pose taken from the transform (static colliders), and the transform's pose mark
  // when it was last compared with it.
  Vector3 lastPosition;
  Quaternion lastRotation;
  uint32_t poseMark = 0;
  // What the world checks every step to follow a collider moved after it was added: its
  // object's ancestors (a change may hand it to another body) and, on a body, its pose
  // composed from the local poses up to the body's object.
  std::vector<const SceneObject*> ancestors;
  Vector3 poseKeyPosition;
  Quaternion poseKeyRotation;
};

struct BodyState {
  Rigidbody* body = nullptr;
  int64_t order = 0;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btRigidBody> rb;
  std::vector<ColliderState*> solids;  // compound children in order
  std::vector<ColliderState*> triggers;
  btVector3 com{0, 0, 0};  // local centre of mass used by the compound
  Vector3 lastPosition;
  Quaternion lastRotation;
  btVector3 preLinear{0, 0, 0};
  btVector3 preAngular{0, 0, 0};
  btVector3 preCom{0, 0, 0};
  bool sleeping = false;
  bool inWorld = false;
};

}  // namespace platform::physics_detail
