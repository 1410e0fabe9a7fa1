/*
 * Turns authored collider fields into Bullet shapes and ties each collider to the physics world.
 * Enabling registers the collider; the world then calls CreateShape with the object's world scale
 * and stores its record through set_state, so a non-null state_ means "in a world". The queries
 * here read that record, which is replaced on every rebuild and must not be held across one. Scale
 * is baked into the shape, so it is read only when the shape is built.
 */
#include "platform/physics/Collider.h"

#include <btBulletCollisionCommon.h>

#include <cmath>

#include "platform/log/Log.h"
#include "platform/physics/PhysicsState.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform {

using namespace physics_detail;

ENGINE_REGISTER(BoxCollider)
ENGINE_REGISTER(SphereCollider)
ENGINE_REGISTER(CapsuleCollider)
ENGINE_REGISTER(MeshCollider)

namespace {
PhysicsWorld* FindWorld() {
  Engine* e = Engine::TryCurrent();
  return e != nullptr ? e->FindSystem<PhysicsWorld>() : nullptr;
}
Vector3 Abs(const Vector3& v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
float MaxOf(const Vector3& v) { return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}); }
}  // namespace

Collider::~Collider() {
  if (state_ != nullptr) {
    // No engine or world may be left at teardown, so a failed lookup just skips the removal.
    if (PhysicsWorld* w = FindWorld()) w->RemoveCollider(*this);
  }
}

void Collider::OnEnable() { PhysicsWorld::Current().AddCollider(*this); }

void Collider::OnDisable() {
  if (PhysicsWorld* w = FindWorld()) w->RemoveCollider(*this);
}

void Collider::Refresh() {
  // The world detaches and re-adds the collider without ending its contact pairs, so ongoing
  // contacts carry on. Outside a world the changed fields simply wait for the next enable.
  if (state_ != nullptr) PhysicsWorld::Current().RebuildCollider(*this);
}

void Collider::set_isTrigger(bool trigger) {
  if (trigger == isTrigger_) return;
  isTrigger_ = trigger;
  Refresh();
}

void Collider::set_center(const Vector3& center) {
  center_ = center;
  Refresh();
}

Rigidbody* Collider::attachedRigidbody() const {
  return state_ != nullptr && state_->body != nullptr ? state_->body->body : nullptr;
}

Bounds Collider::bounds() const {
  // Outside a world the box has zero size and ignores center_.
  if (state_ == nullptr) return Bounds::FromCenterSize(transform().position(), Vector3::zero());
  btTransform pose;
  if (state_->object) {
    pose = state_->object->getWorldTransform();
  } else {
    const BodyState& b = *state_->body;
    // A solid has no object of its own. Bullet places the body at its centre of mass, so -com
    // leads back to the object's origin first: with com (0,1,0) and the body at y 6, localToBody
    // applies from y 5.
    pose = b.rb->getWorldTransform() * btTransform(btQuaternion::getIdentity(), -b.com) * state_->localToBody;
  }
  btVector3 lo, hi;
  state_->shape->getAabb(pose, lo, hi);
  return Bounds::FromMinMax(FromBt(lo), FromBt(hi));
}

void BoxCollider::Describe(content::Fields<BoxCollider>& f) {
  DescribeCommon(f);
  f.Add("size", &BoxCollider::size);
}

btCollisionShape* BoxCollider::CreateShape(const Vector3& scale) const {
  const Vector3 half = Abs(Vector3::Scale(size, scale)) * 0.5f;
  auto* shape = new btBoxShape(ToBt(half));
  // The margin shrinks with thin boxes: a smallest half extent of 0.5 gives 0.04, one of 0.05
  // gives 0.01.
  shape->setMargin(std::min<btScalar>(0.04, 0.2 * std::min({half.x, half.y, half.z})));
  return shape;
}

void SphereCollider::Describe(content::Fields<SphereCollider>& f) {
  DescribeCommon(f);
  f.Add("radius", &SphereCollider::radius);
}

btCollisionShape* SphereCollider::CreateShape(const Vector3& scale) const {
  return new btSphereShape(std::fabs(radius) * MaxOf(scale));
}

void CapsuleCollider::Describe(content::Fields<CapsuleCollider>& f) {
  DescribeCommon(f);
  f.Add("radius", &CapsuleCollider::radius)
      .Add("height", &CapsuleCollider::height)
      .Add("direction", &CapsuleCollider::direction);
}

btCollisionShape* CapsuleCollider::CreateShape(const Vector3& scale) const {
  const Vector3 s = Abs(scale);
  const int axis = direction < 0 || direction > 2 ? 1 : direction;
  const float along = s[axis];
  const float across = axis == 0 ? std::max(s.y, s.z) : (axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y));
  const float r = std::fabs(radius) * across;
  // height includes both caps, while Bullet wants the distance between their centres: height 2 and
  // radius 0.5 at scale 1 give 1. A height below the diameter gives 0, a sphere.
  const float cylinder = std::max(0.0f, std::fabs(height) * along - 2 * r);
  if (axis == 0) return new btCapsuleShapeX(r, cylinder);
  if (axis == 2) return new btCapsuleShapeZ(r, cylinder);
  return new btCapsuleShape(r, cylinder);
}

void MeshCollider::Describe(content::Fields<MeshCollider>& f) {
  DescribeCommon(f);
  f.Add("vertices", &MeshCollider::vertices)
      .Add("triangles", &MeshCollider::triangles)
      .Add("convex", &MeshCollider::convex);
}

namespace {
// A triangle mesh shape that owns its mesh.
class OwnedMeshShape : public btBvhTriangleMeshShape {
 public:
  // The base is initialised before mesh_, so it reads the pointer before the move empties it.
  explicit OwnedMeshShape(std::unique_ptr<btTriangleMesh> mesh)
      : btBvhTriangleMeshShape(mesh.get(), true), mesh_(std::move(mesh)) {}

 private:
  std::unique_ptr<btTriangleMesh> mesh_;
};
}  // namespace

btCollisionShape* MeshCollider::CreateShape(const Vector3& scale) const {
  const int count = static_cast<int>(vertices.size());
  bool valid = triangles.size() >= 3 && triangles.size() % 3 == 0;
  // The triangle loop below indexes vertices unchecked, so one bad index rejects the whole list.
  for (int index : triangles) valid = valid && index >= 0 && index < count;
  const bool hull = convex || FindInParents<Rigidbody>() != nullptr;
  if (hull || !valid) {
    if (!valid && !convex) Log::Warning("The mesh collider of " + name() + " has broken triangles: using its hull");
    auto* shape = new btConvexHullShape();
    for (const Vector3& v : vertices) shape->addPoint(ToBt(Vector3::Scale(v, scale)), false);
    // Without vertices, a single point at the origin keeps the hull from being empty.
    if (vertices.empty()) shape->addPoint(btVector3(0, 0, 0), false);
    shape->recalcLocalAabb();
    return shape;
  }
  auto mesh = std::make_unique<btTriangleMesh>(true, false);
  for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
    mesh->addTriangle(ToBt(Vector3::Scale(vertices[static_cast<size_t>(triangles[i])], scale)),
                      ToBt(Vector3::Scale(vertices[static_cast<size_t>(triangles[i + 1])], scale)),
                      ToBt(Vector3::Scale(vertices[static_cast<size_t>(triangles[i + 2])], scale)));
  }
  return new OwnedMeshShape(std::move(mesh));
}

}  // namespace platform
