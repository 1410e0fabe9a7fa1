#pragma once
// Colliders: box, sphere, capsule and mesh (convex or triangles). A collider belongs to the
// rigid body of its nearest parent (itself included) or, without one, is static. A trigger
// collider reports overlaps and does not push. Its layer is its object's layer.
#include <vector>

#include "platform/content/Fields.h"
#include "platform/core/SceneObject.h"
#include "platform/math/Bounds.h"
#include "platform/math/Vector3.h"

class btCollisionShape;

namespace platform {

class Rigidbody;

namespace physics_detail {
struct ColliderState;
}

class Collider : public Component {
 public:
  ~Collider() override;

  bool isTrigger() const { return isTrigger_; }
  void set_isTrigger(bool trigger);
  Vector3 center() const { return center_; }
  void set_center(const Vector3& center);
  float friction() const { return friction_; }
  float bounciness() const { return bounciness_; }
  // The rigid body this collider moves with, or nullptr for a static collider.
  Rigidbody* attachedRigidbody() const;
  // World axis-aligned box of the collider (empty at the object's position while not in a world).
  Bounds bounds() const;

  void OnEnable() override;
  void OnDisable() override;

  // The collision shape for the collider at the given world scale (owned by the caller).
  virtual btCollisionShape* CreateShape(const Vector3& scale) const = 0;
  // Rebuilds the collider after a change of its shape fields.
  void Refresh();

  physics_detail::ColliderState* state() const { return state_; }
  void set_state(physics_detail::ColliderState* state) { state_ = state; }

 protected:
  template <typename T>
  static void DescribeCommon(content::Fields<T>& f) {
    f.Add("isTrigger", &Collider::isTrigger_)
        .Add("center", &Collider::center_)
        .Add("friction", &Collider::friction_)
        .Add("bounciness", &Collider::bounciness_);
  }

 private:
  bool isTrigger_ = false;
  Vector3 center_;
  float friction_ = 0.6f;
  float bounciness_ = 0;
  physics_detail::ColliderState* state_ = nullptr;
};

class BoxCollider : public Collider {
 public:
  ENGINE_TYPE(BoxCollider)
  Vector3 size{1, 1, 1};
  btCollisionShape* CreateShape(const Vector3& scale) const override;
  static void Describe(content::Fields<BoxCollider>& f);
};

class SphereCollider : public Collider {
 public:
  ENGINE_TYPE(SphereCollider)
  float radius = 0.5f;
  btCollisionShape* CreateShape(const Vector3& scale) const override;
  static void Describe(content::Fields<SphereCollider>& f);
};

class CapsuleCollider : public Collider {
 public:
  ENGINE_TYPE(CapsuleCollider)
  float radius = 0.5f;
  float height = 2;
  int direction = 1;  // axis: 0 x, 1 y, 2 z
  btCollisionShape* CreateShape(const Vector3& scale) const override;
  static void Describe(content::Fields<CapsuleCollider>& f);
};

// A mesh given by vertices and triangle indices. Convex meshes use their hull; a triangle
// mesh is static only (on a rigid body it is used as its convex hull, with a warning).
class MeshCollider : public Collider {
 public:
  ENGINE_TYPE(MeshCollider)
  std::vector<Vector3> vertices;
  std::vector<int> triangles;
  bool convex = false;
  btCollisionShape* CreateShape(const Vector3& scale) const override;
  static void Describe(content::Fields<MeshCollider>& f);
};

struct ContactPoint {
  Vector3 point;
  // Points from the other collider towards this one.
  Vector3 normal;
  float separation = 0;
};

// One contact as seen from one side: the other collider and its body, the touching points
// and the velocity of this side relative to the other just before the step.
struct Collision {
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;
  SceneObject* object = nullptr;
  std::vector<ContactPoint> contacts;
  Vector3 relativeVelocity;
  Vector3 impulse;
  int contactCount() const { return static_cast<int>(contacts.size()); }
  const ContactPoint& GetContact(int index) const { return contacts.at(static_cast<size_t>(index)); }
  Transform* transform() const { return object != nullptr ? &object->transform() : nullptr; }
};

}  // namespace platform
