#include "platform/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <LinearMath/btAabbUtil2.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include "platform/log/Log.h"
#include "platform/physics/PhysicsState.h"
#include "platform/physics/WheelCollider.h"

namespace platform {

using namespace physics_detail;

namespace {

// Contact points closer than this count as touching.
constexpr btScalar kTouchDistance = 0.001;

// How far past a shape's box a ray is still tested against it: well over the rounding of a pose
// far from the origin (a millimetre at 10 km) and the tolerance of the library's convex ray test.
constexpr btScalar kShapeSlack = 0.05;

// How far ahead a moving object's box in the broadphase reaches, as a share of its half size,
// on the side it moves to. A car leaves a tight box every step at town speeds, and each time
// the broadphase searches its trees for new pairs; with the lead it does so every few steps.
// The pairs the longer boxes bring only add a box test each in the narrowphase.
constexpr btScalar kLeafLead = 0.5;

// The world whose layer matrix the compound child filter reads (one thread).
PhysicsWorld* filtering_world = nullptr;

bool LayersPass(const ColliderState* a, const ColliderState* b) {
  if (filtering_world == nullptr || a == nullptr || b == nullptr) return true;
  return filtering_world->LayersCollide(a->collider->owner().layer(), b->collider->owner().layer());
}

bool ChildPairFilter(const btCollisionShape* s0, const btCollisionShape* s1) {
  return LayersPass(static_cast<const ColliderState*>(s0->getUserPointer()),
                    static_cast<const ColliderState*>(s1->getUserPointer()));
}

btTransform PoseOf(const Transform& t) { return btTransform(ToBt(t.rotation()), ToBt(t.position())); }

// The world pose of a collider's shape: its object's pose moved to the centre.
btTransform ColliderPose(const Collider& collider) {
  const Transform& t = collider.transform();
  return btTransform(ToBt(t.rotation()), ToBt(t.TransformPoint(collider.center())));
}

// The body a collider belongs to: the nearest one in the world at or above its object.
Rigidbody* NearestBody(const Collider& collider) {
  for (SceneObject* o = &collider.owner(); o != nullptr; o = o->parent()) {
    Rigidbody* rb = o->FindComponent<Rigidbody>();
    if (rb != nullptr && rb->state() != nullptr) return rb;
  }
  return nullptr;
}

void TakeAncestors(ColliderState& c) {
  c.ancestors.clear();
  for (const SceneObject* o = c.collider->owner().parent(); o != nullptr; o = o->parent())
    c.ancestors.push_back(o);
}

bool SameAncestors(const ColliderState& c) {
  const SceneObject* o = c.collider->owner().parent();
  for (const SceneObject* a : c.ancestors) {
    if (o != a) return false;
    o = o->parent();
  }
  return o == nullptr;
}

// The collider object's pose in its body object's space, composed from the local poses in
// between (no world round trip, so an untouched collider gives the same key every step).
void PoseKey(const ColliderState& c, Vector3* position, Quaternion* rotation) {
  Vector3 p;
  Quaternion q = Quaternion::identity();
  const SceneObject* stop = c.body != nullptr ? &c.body->body->owner() : nullptr;
  for (const SceneObject* o = &c.collider->owner(); o != nullptr && o != stop; o = o->parent()) {
    const Transform& t = o->transform();
    p = t.localPosition() + t.localRotation() * Vector3::Scale(t.localScale(), p);
    q = t.localRotation() * q;
  }
  *position = p;
  *rotation = q;
}

// The collider a contact or ray result refers to: the own object's collider, or the body's
// compound child.
ColliderState* Resolve(const btCollisionObject* object, int childIndex) {
  if (object == nullptr) return nullptr;
  if (object->getUserIndex() == kColliderObject) return static_cast<ColliderState*>(object->getUserPointer());
  auto* body = static_cast<BodyState*>(object->getUserPointer());
  if (body == nullptr || body->solids.empty()) return nullptr;
  if (childIndex < 0 || childIndex >= static_cast<int>(body->solids.size())) return body->solids.front();
  return body->solids[static_cast<size_t>(childIndex)];
}

BodyState* BodyOf(const btCollisionObject* object) {
  if (object->getUserIndex() == kBodyObject) return static_cast<BodyState*>(object->getUserPointer());
  return static_cast<ColliderState*>(object->getUserPointer())->body;
}

bool IsTriggerObject(const btCollisionObject* object) {
  return object->getUserIndex() == kColliderObject &&
         static_cast<ColliderState*>(object->getUserPointer())->collider->isTrigger();
}

bool PassesFilter(const ColliderState* c, const QueryFilter& filter) {
  if (c == nullptr) return false;
  if (c->collider->isTrigger() && !filter.includeTriggers) return false;
  if (filter.ignoreBody != nullptr && c->body != nullptr && c->body->body == filter.ignoreBody) return false;
  const int layer = c->collider->owner().layer();
  return (filter.layerMask & (1 << layer)) != 0;
}

struct PairFilter : public btOverlapFilterCallback {
  PhysicsWorld* world = nullptr;
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    auto* o0 = static_cast<btCollisionObject*>(p0->m_clientObject);
    auto* o1 = static_cast<btCollisionObject*>(p1->m_clientObject);
    BodyState* b0 = BodyOf(o0);
    BodyState* b1 = BodyOf(o1);
    if (b0 != nullptr && b0 == b1) return false;
    const bool trigger = IsTriggerObject(o0) || IsTriggerObject(o1);
    if (trigger) {
      if (b0 == nullptr && b1 == nullptr) return false;
    } else {
      const bool dynamic0 = b0 != nullptr && !b0->body->isKinematic();
      const bool dynamic1 = b1 != nullptr && !b1->body->isKinematic();
      if (!dynamic0 && !dynamic1) return false;
    }
    if (o0->getUserIndex() == kColliderObject && o1->getUserIndex() == kColliderObject) {
      return world->LayersCollide(static_cast<ColliderState*>(o0->getUserPointer())->collider->owner().layer(),
                                  static_cast<ColliderState*>(o1->getUserPointer())->collider->owner().layer());
    }
    return true;
  }
};

struct PairKey {
  int64_t a, b;
  bool operator<(const PairKey& o) const { return a != o.a ? a < o.a : b < o.b; }
};

struct PairData {
  Handle<Collider> a, b;
  bool trigger = false;
  bool touchedBefore = false;        // the pair touched in the step before too
  std::vector<ContactPoint> points;  // normals from b towards a
  Vector3 relativeVelocity;          // a relative to b
  Vector3 impulse;
};

// The contact hooks of a pair to call after a step: `self` hears `other` and then, for a pair
// whose sides are both still in the world, `other` hears `self`; each as it sees the contact.
struct Event {
  int kind;  // 0 enter, 1 stay, 2 exit
  bool trigger;
  int sides = 1;
  Handle<Collider> self;
  Handle<Collider> other;
  Collision collision[2];
};

// A pair ended because one side left the world (disabled, deactivated, destroyed): the other
// side hears the exit after the next step. What the exit shows of the side that left, should
// it be gone by then.
struct EndedPair {
  PairKey key;
  PairData data;
  bool aLeft = false;
  std::string name;
  std::string tag;
  int layer = 0;
  bool isTrigger = false;
};

// Stands in for a collider destroyed before the exit of its pair went out: an object outside
// every scene with the lost collider's name, tag and layer, freed after the dispatch.
class LostCollider : public Collider {
 public:
  btCollisionShape* CreateShape(const Vector3& /*scale*/) const override { return new btSphereShape(0); }
};

// The dynamics world, with the bounds of static colliders left alone by the step: the world
// refreshes them itself when their objects move. Refreshing them every step would move each of
// them back into the broadphase's tree of moving proxies, rebuilding it and slowing every query.
class DynamicsWorld : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
  // The world's bodies: every rigid body in this world is one of them (while in the world).
  const std::vector<std::unique_ptr<BodyState>>* bodies = nullptr;
  // The library walks every collision object for the kinematic bodies, most of them static
  // colliders; only bodies can be kinematic, and each is saved on its own, so walking the
  // bodies saves the same ones.
  void saveKinematicState(btScalar timeStep) override {
    for (const auto& b : *bodies) {
      btRigidBody& rb = *b->rb;
      if (b->inWorld && rb.getActivationState() != ISLAND_SLEEPING && rb.isKinematicObject()) rb.saveKinematicState(timeStep);
    }
  }
  void updateAabbs() override {
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
      btCollisionObject* object = m_collisionObjects[i];
      const int flags = object->getCollisionFlags();
      const bool fixed = object->getUserIndex() == kColliderObject && (flags & btCollisionObject::CF_STATIC_OBJECT) != 0 &&
                         (flags & btCollisionObject::CF_KINEMATIC_OBJECT) == 0;
      if (!fixed && (m_forceUpdateAllAabbs || object->isActive())) updateSingleAabb(object);
    }
  }
};

// A shape as the rays of a query meet it: a static collider's or a trigger's, or a body's
// compound child, with what every ray would otherwise work out again: its collider, its world
// pose and box (grown by kShapeSlack) and, for a box, the inverse pose.
struct PlacedShape {
  btCollisionObject* object = nullptr;
  const ColliderState* collider = nullptr;
  const btCollisionShape* shape = nullptr;
  int child = -1;  // compound child, else -1
  bool box = false;
  // A triangle mesh with its tree: a bundle of rays gathers its triangles once.
  bool mesh = false;
  btTransform pose;
  btTransform inverse;  // boxes and meshes only
  btVector3 half;       // boxes only: half extents with the margin
  btVector3 low, high;
  // Boxes only: the unit normals of its faces, worked out by the first bound that asks.
  mutable bool axesKnown = false;
  mutable btVector3 axes[3];
};

// A ray as the segment it casts along.
struct Segment {
  btVector3 from, to;
  btScalar length = 0;
};

// A triangle of a mesh in a bundle's box, in the mesh's own space, as the library's own walks of
// the mesh's tree hand it over.
struct GatheredTriangle {
  btVector3 v[3];
  int part = 0;
  int index = 0;
  // Its box, grown by what the ray test and the plane bounds let a crossing lie outside it.
  btVector3 low, high;
  // As the plane bounds take it, worked out by the first that asks (the mesh keeps its pose while
  // the triangle is kept): in the world with its unit normal and twice its area (placed 1), then
  // per edge the direction into it and how far outside a crossing still counts (placed 2).
  mutable int placed = 0;
  mutable btVector3 world[3], unit, inward[3];
  mutable btScalar area = 0, slack[3] = {};
};

// The triangles of one mesh in a bundle, in the world's scratch or a caster's cache.
struct TriangleRange {
  const std::vector<GatheredTriangle>* list = nullptr;
  size_t begin = 0, end = 0;
};

// Whether two boxes (half extents and poses) overlap or touch, by their separating axes: the
// faces of each and the nine crossings of their edges. Where they do, `normal` is the face axis
// they overlap least along, pointing from b towards a, and `depth` how far.
bool BoxesTouch(const btVector3& ha, const btTransform& ta, const btVector3& hb, const btTransform& tb,
                btVector3* normal, btScalar* depth) {
  const btMatrix3x3& a = ta.getBasis();
  const btMatrix3x3& b = tb.getBasis();
  // b's axes in a's frame; the absolute values padded so that nearly parallel edges, whose
  // crossing is nearly zero, do not pass for a separating axis.
  btScalar r[3][3], abs[3][3];
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      r[i][j] = a.getColumn(i).dot(b.getColumn(j));
      abs[i][j] = std::fabs(r[i][j]) + btScalar(1e-6);
    }
  }
  const btVector3 offset = tb.getOrigin() - ta.getOrigin();
  const btScalar t[3] = {offset.dot(a.getColumn(0)), offset.dot(a.getColumn(1)), offset.dot(a.getColumn(2))};
  btScalar least = BT_LARGE_FLOAT;
  auto face = [&](btScalar reach, btScalar apart, const btVector3& axis) {
    const btScalar overlap = reach - std::fabs(apart);
    if (overlap < 0) return false;
    if (overlap < least) {
      least = overlap;
      *normal = apart > 0 ? -axis : axis;
    }
    return true;
  };
  for (int i = 0; i < 3; ++i) {
    if (!face(ha[i] + hb[0] * abs[i][0] + hb[1] * abs[i][1] + hb[2] * abs[i][2], t[i], a.getColumn(i))) return false;
  }
  for (int j = 0; j < 3; ++j) {
    const btScalar reach = ha[0] * abs[0][j] + ha[1] * abs[1][j] + ha[2] * abs[2][j] + hb[j];
    if (!face(reach, t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j], b.getColumn(j))) return false;
  }
  // The other two axes after each one, in turn.
  constexpr int kNext[3] = {1, 2, 0}, kAfterNext[3] = {2, 0, 1};
  for (int i = 0; i < 3; ++i) {
    const int i1 = kNext[i], i2 = kAfterNext[i];
    for (int j = 0; j < 3; ++j) {
      const int j1 = kNext[j], j2 = kAfterNext[j];
      const btScalar reach = ha[i1] * abs[i2][j] + ha[i2] * abs[i1][j] + hb[j1] * abs[i][j2] + hb[j2] * abs[i][j1];
      if (std::fabs(t[i2] * r[i1][j] - t[i1] * r[i2][j]) > reach) return false;
    }
  }
  *depth = least;
  return true;
}

// A box against a box when either is a trigger's: its pair only needs to know whether they
// touch, which the separating axes tell at a fraction of the cost of the library's clipping of
// the contact patch (a car standing in a zone pays it every step). A touching pair gets one
// point, midway between the centres, as deep as the boxes overlap along the axis found; nothing
// is carried over from the step before.
class TriggerBoxBox : public btCollisionAlgorithm {
 public:
  TriggerBoxBox(const btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* w0,
                const btCollisionObjectWrapper* w1)
      : btCollisionAlgorithm(ci),
        manifold_(m_dispatcher->getNewManifold(w0->getCollisionObject(), w1->getCollisionObject())) {}
  ~TriggerBoxBox() override { m_dispatcher->releaseManifold(manifold_); }
  void processCollision(const btCollisionObjectWrapper* w0, const btCollisionObjectWrapper* w1,
                        const btDispatcherInfo& /*info*/, btManifoldResult* result) override {
    manifold_->clearManifold();
    result->setPersistentManifold(manifold_);
    const auto* a = static_cast<const btBoxShape*>(w0->getCollisionShape());
    const auto* b = static_cast<const btBoxShape*>(w1->getCollisionShape());
    btVector3 normal;
    btScalar depth;
    if (!BoxesTouch(a->getHalfExtentsWithMargin(), w0->getWorldTransform(), b->getHalfExtentsWithMargin(),
                    w1->getWorldTransform(), &normal, &depth)) {
      return;
    }
    const btVector3 middle = (w0->getWorldTransform().getOrigin() + w1->getWorldTransform().getOrigin()) * 0.5;
    result->addContactPoint(normal, middle, -depth);
  }
  btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                 btManifoldResult*) override {
    return 1;
  }
  void getAllContactManifolds(btManifoldArray& manifolds) override { manifolds.push_back(manifold_); }

  // Makes this for box pairs with a trigger, the library's own algorithm for the others.
  struct Maker : public btCollisionAlgorithmCreateFunc {
    btCollisionAlgorithmCreateFunc* solid = nullptr;
    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                   const btCollisionObjectWrapper* w0,
                                                   const btCollisionObjectWrapper* w1) override {
      if (!IsTriggerObject(w0->getCollisionObject()) && !IsTriggerObject(w1->getCollisionObject())) {
        return solid->CreateCollisionAlgorithm(ci, w0, w1);
      }
      void* memory = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(TriggerBoxBox));
      return new (memory) TriggerBoxBox(ci, w0, w1);
    }
  };

 private:
  btPersistentManifold* manifold_;
};

// A body's boxes against a trigger's box. The library's compound pair does this for it too, but
// it first refreshes the points of every child's manifold (which the trigger's box pair clears
// anyway when it runs) and then works out every child's box a second time to see which pairs to
// drop. This visits the same children in the same order, makes and frees each child's pair (and
// its manifold) at the same moments, and works a box out once.
class TriggerCompoundBox : public btCollisionAlgorithm {
 public:
  TriggerCompoundBox(const btCollisionAlgorithmConstructionInfo& ci, bool swapped, const btCompoundShape& compound)
      : btCollisionAlgorithm(ci),
        swapped_(swapped),
        revision_(compound.getUpdateRevision()),
        children_(static_cast<size_t>(compound.getNumChildShapes())) {}
  ~TriggerCompoundBox() override { FreeChildren(); }

  void processCollision(const btCollisionObjectWrapper* w0, const btCollisionObjectWrapper* w1,
                        const btDispatcherInfo& info, btManifoldResult* result) override {
    const btCollisionObjectWrapper* compoundWrap = swapped_ ? w1 : w0;
    const btCollisionObjectWrapper* otherWrap = swapped_ ? w0 : w1;
    const auto& compound = *static_cast<const btCompoundShape*>(compoundWrap->getCollisionShape());
    if (compound.getUpdateRevision() != revision_) {
      FreeChildren();
      children_.assign(static_cast<size_t>(compound.getNumChildShapes()), Child{});
      revision_ = compound.getUpdateRevision();
    }
    if (children_.empty()) return;
    for (Child& c : children_) c.kept = false;
    btVector3 otherLow, otherHigh;
    otherWrap->getCollisionShape()->getAabb(otherWrap->getWorldTransform(), otherLow, otherHigh);
    Visit visit(*this, compound, compoundWrap, otherWrap, otherLow, otherHigh, info, result);
    if (const btDbvt* tree = compound.getDynamicAabbTree()) {
      const btTransform otherInCompound = compoundWrap->getWorldTransform().inverse() * otherWrap->getWorldTransform();
      btVector3 low, high;
      otherWrap->getCollisionShape()->getAabb(otherInCompound, low, high);
      const ATTRIBUTE_ALIGNED16(btDbvtVolume) bounds = btDbvtVolume::FromMM(low, high);
      tree->collideTVNoStackAlloc(tree->m_root, bounds, stack_, visit);
    } else {
      for (int i = 0; i < compound.getNumChildShapes(); ++i) visit.Child(i);
    }
    // A pair whose boxes no longer meet goes (one whose boxes met above stays).
    for (size_t i = 0; i < children_.size(); ++i) {
      Child& c = children_[i];
      if (c.pair == nullptr || c.kept) continue;
      const int index = static_cast<int>(i);
      btVector3 low, high;
      compound.getChildShape(index)->getAabb(compoundWrap->getWorldTransform() * compound.getChildTransform(index), low,
                                             high);
      if (!TestAabbAgainstAabb2(low, high, otherLow, otherHigh)) Free(c);
    }
  }
  btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                 btManifoldResult*) override {
    return 1;
  }
  void getAllContactManifolds(btManifoldArray& manifolds) override {
    for (Child& c : children_) {
      if (c.pair != nullptr) c.pair->getAllContactManifolds(manifolds);
    }
  }

  // Makes this for a body's compound of boxes against a trigger's box, the library's own
  // compound pair for the others.
  struct Maker : public btCollisionAlgorithmCreateFunc {
    btCollisionAlgorithmCreateFunc* library = nullptr;
    bool compoundFirst = true;
    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                   const btCollisionObjectWrapper* w0,
                                                   const btCollisionObjectWrapper* w1) override {
      const btCollisionObjectWrapper* compoundWrap = compoundFirst ? w0 : w1;
      const btCollisionObjectWrapper* otherWrap = compoundFirst ? w1 : w0;
      const auto& compound = *static_cast<const btCompoundShape*>(compoundWrap->getCollisionShape());
      bool boxes = IsTriggerObject(otherWrap->getCollisionObject());
      for (int i = 0; boxes && i < compound.getNumChildShapes(); ++i)
        boxes = compound.getChildShape(i)->getShapeType() == BOX_SHAPE_PROXYTYPE;
      if (!boxes) return library->CreateCollisionAlgorithm(ci, w0, w1);
      void* memory = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(TriggerCompoundBox));
      return new (memory) TriggerCompoundBox(ci, !compoundFirst, compound);
    }
  };

 private:
  struct Child {
    btCollisionAlgorithm* pair = nullptr;
    bool kept = false;  // its boxes met in this run
  };

  // One child against the other object, as the library's compound pair runs it.
  struct Visit : btDbvt::ICollide {
    TriggerCompoundBox& self;
    const btCompoundShape& compound;
    const btCollisionObjectWrapper* compoundWrap;
    const btCollisionObjectWrapper* otherWrap;
    const btVector3& otherLow;
    const btVector3& otherHigh;
    const btDispatcherInfo& info;
    btManifoldResult* result;
    Visit(TriggerCompoundBox& self, const btCompoundShape& compound, const btCollisionObjectWrapper* compoundWrap,
          const btCollisionObjectWrapper* otherWrap, const btVector3& otherLow, const btVector3& otherHigh,
          const btDispatcherInfo& info, btManifoldResult* result)
        : self(self),
          compound(compound),
          compoundWrap(compoundWrap),
          otherWrap(otherWrap),
          otherLow(otherLow),
          otherHigh(otherHigh),
          info(info),
          result(result) {}
    void Process(const btDbvtNode* leaf) override { Child(leaf->dataAsInt); }
    void Child(int index) {
      const btCollisionShape* shape = compound.getChildShape(index);
      const btTransform pose = compoundWrap->getWorldTransform() * compound.getChildTransform(index);
      btVector3 low, high;
      shape->getAabb(pose, low, high);
      if (gCompoundChildShapePairCallback != nullptr &&
          !gCompoundChildShapePairCallback(otherWrap->getCollisionShape(), shape)) {
        return;
      }
      if (!TestAabbAgainstAabb2(low, high, otherLow, otherHigh)) return;
      TriggerCompoundBox::Child& child = self.children_[static_cast<size_t>(index)];
      child.kept = true;
      btCollisionObjectWrapper childWrap(compoundWrap, shape, compoundWrap->getCollisionObject(), pose, -1, index);
      if (child.pair == nullptr)
        child.pair = self.m_dispatcher->findAlgorithm(&childWrap, otherWrap, nullptr, BT_CONTACT_POINT_ALGORITHMS);
      const bool first = result->getBody0Internal() == compoundWrap->getCollisionObject();
      const btCollisionObjectWrapper* held = first ? result->getBody0Wrap() : result->getBody1Wrap();
      if (first) {
        result->setBody0Wrap(&childWrap);
        result->setShapeIdentifiersA(-1, index);
      } else {
        result->setBody1Wrap(&childWrap);
        result->setShapeIdentifiersB(-1, index);
      }
      child.pair->processCollision(&childWrap, otherWrap, info, result);
      if (first) {
        result->setBody0Wrap(held);
      } else {
        result->setBody1Wrap(held);
      }
    }
  };

  void Free(Child& c) {
    c.pair->~btCollisionAlgorithm();
    m_dispatcher->freeCollisionAlgorithm(c.pair);
    c.pair = nullptr;
  }
  void FreeChildren() {
    for (Child& c : children_) {
      if (c.pair != nullptr) Free(c);
    }
  }

  bool swapped_;
  int revision_;
  std::vector<Child> children_;
  btAlignedObjectArray<const btDbvtNode*> stack_;
};

}  // namespace

struct PhysicsWorld::Impl {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  TriggerBoxBox::Maker triggerBoxBox;
  TriggerCompoundBox::Maker triggerCompoundBox, triggerBoxCompound;
  btSequentialImpulseConstraintSolver solver;
  DynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  PairFilter filter;
  std::vector<std::unique_ptr<BodyState>> bodies;
  std::vector<std::unique_ptr<ColliderState>> colliders;
  // The same colliders parted into those on a body and the static ones, each in the order above.
  std::vector<ColliderState*> onBodies;
  std::vector<ColliderState*> statics;
  std::vector<Handle<WheelCollider>> wheels;
  // Scratch of the step (one thread, no step runs inside another): the wheels it runs, its
  // contact events and the components one event reaches.
  std::vector<WheelCollider*> runningWheels;
  std::vector<Event> events;
  std::vector<Handle<Component>> receivers;
  std::map<PairKey, PairData> pairs;
  // Nodes of the last step's pairs, emptied (with their room for points), for this step's.
  std::vector<std::map<PairKey, PairData>::node_type> spareNodes;
  std::vector<EndedPair> ended;
  // The scene's parent changes when the colliders' ancestors were last compared.
  uint64_t comparedParentChanges = UINT64_MAX;
  int64_t nextOrder = 1;
  // Scratch of the queries (one thread, no query runs inside another).
  std::vector<btCollisionObject*> candidates;
  std::vector<Segment> segments;
  std::vector<PlacedShape> shapes;
  std::vector<const PlacedShape*> bundle;
  // The triangles of the meshes in the last gathered bundle, in the order the mesh's tree is
  // walked in, and per entry of `bundle` the range of its own (empty but for meshes).
  std::vector<GatheredTriangle> triangles;
  std::vector<TriangleRange> bundleTriangles;
  // Counts the colliders added and taken out: a caster's cache of triangles holds only while it
  // stands still (no shape it points at can have gone).
  uint64_t colliderChanges = 0;
  // The wheels of one body, while they run: a box that holds every ray they cast this step, the
  // moving objects in it with their shapes laid out for the filter of the first bundle and the
  // static shapes around it, kept by that bundle's cache (all fetched with it), so the body's
  // wheels share one search and one layout. Nothing moves in the world while the wheels run.
  struct WheelGroup {
    const Rigidbody* body = nullptr;
    int wheels = 0;
    btVector3 low, high;
    bool fetched = false;
    std::vector<btCollisionObject*> objects;
    QueryFilter filter;
    std::vector<PlacedShape> shapes;
    GatherCache::Kept* statics = nullptr;
  };
  std::vector<WheelGroup> wheelGroups;
  size_t groupCount = 0;
  WheelGroup* runningGroup = nullptr;
  // The shapes the filter lets through that reach into low..high, kept until the next query:
  // with a caster's cache, its static shapes and the moving ones (the running wheel group's
  // when it holds the box).
  const std::vector<const PlacedShape*>& Bundle(const btVector3& low, const btVector3& high, const QueryFilter& filter,
                                                GatherCache::Kept* kept);

  // The collider leaves the world: its pairs end, the other sides hear the exit after the
  // next step, and it hears nothing of pairs that ended earlier.
  void EndPairs(const Collider& leaving) {
    const int64_t id = leaving.instance_id();
    std::erase_if(ended, [id](const EndedPair& e) { return e.key.a == id || e.key.b == id; });
    for (auto it = pairs.begin(); it != pairs.end();) {
      if (it->first.a != id && it->first.b != id) {
        ++it;
        continue;
      }
      EndedPair e;
      e.key = it->first;
      e.data = std::move(it->second);
      e.aLeft = it->first.a == id;
      if (leaving.alive()) {
        e.name = leaving.owner().name();
        e.tag = leaving.owner().tag();
        e.layer = leaving.owner().layer();
        e.isTrigger = leaving.isTrigger();
      }
      ended.push_back(std::move(e));
      it = pairs.erase(it);
    }
  }

  BodyState* Find(const Rigidbody& body) {
    for (auto& b : bodies) {
      if (b->body == &body) return b.get();
    }
    return nullptr;
  }
  ColliderState* Find(const Collider& collider) {
    for (auto& c : colliders) {
      if (c->collider == &collider) return c.get();
    }
    return nullptr;
  }

  // The boxes static colliders moved through (before and after) since the log was last emptied,
  // which `staticMoveLogs` counts: the casters' kept static shapes are checked against them.
  struct StaticMove {
    btVector3 low, high;
  };
  std::vector<StaticMove> staticMoves;
  uint64_t staticMoveLogs = 0;
  // A static collider's object was placed anew; low..high is the box it had.
  void StaticMoved(const btCollisionObject& object, btVector3 low, btVector3 high);
  // Tells this world from any other made before or after it (a cache may outlive its world).
  static inline uint64_t worldsMade = 0;
  const uint64_t serial = ++worldsMade;
};

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {
  impl_->filter.world = this;
  impl_->world.bodies = &impl_->bodies;
  impl_->world.getPairCache()->setOverlapFilterCallback(&impl_->filter);
  impl_->world.setGravity(ToBt(gravity_));
  impl_->world.getSolverInfo().m_numIterations = 10;
  impl_->broadphase.setVelocityPrediction(kLeafLead);
  impl_->triggerBoxBox.solid = impl_->config.getCollisionAlgorithmCreateFunc(BOX_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE);
  impl_->dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &impl_->triggerBoxBox);
  impl_->triggerCompoundBox.library =
      impl_->config.getCollisionAlgorithmCreateFunc(COMPOUND_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE);
  impl_->dispatcher.registerCollisionCreateFunc(COMPOUND_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE,
                                                &impl_->triggerCompoundBox);
  impl_->triggerBoxCompound.library =
      impl_->config.getCollisionAlgorithmCreateFunc(BOX_SHAPE_PROXYTYPE, COMPOUND_SHAPE_PROXYTYPE);
  impl_->triggerBoxCompound.compoundFirst = false;
  impl_->dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, COMPOUND_SHAPE_PROXYTYPE,
                                                &impl_->triggerBoxCompound);
  gCompoundChildShapePairCallback = &ChildPairFilter;
  gCompoundCompoundChildShapePairCallback = &ChildPairFilter;
}

PhysicsWorld::~PhysicsWorld() {
  for (auto& c : impl_->colliders) {
    if (c->object) impl_->world.removeCollisionObject(c->object.get());
    c->collider->set_state(nullptr);
  }
  for (auto& b : impl_->bodies) {
    if (b->inWorld) impl_->world.removeRigidBody(b->rb.get());
    b->body->set_state(nullptr);
  }
  if (filtering_world == this) filtering_world = nullptr;
}

void PhysicsWorld::set_gravity(const Vector3& g) {
  gravity_ = g;
  for (auto& b : impl_->bodies) b->rb->setGravity(b->body->useGravity() ? ToBt(g) : btVector3(0, 0, 0));
}

void PhysicsWorld::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
  if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) return;
  const uint32_t bit1 = 1u << layer2;
  const uint32_t bit2 = 1u << layer1;
  if (ignore) {
    ignoreMatrix_[layer1] |= bit1;
    ignoreMatrix_[layer2] |= bit2;
  } else {
    ignoreMatrix_[layer1] &= ~bit1;
    ignoreMatrix_[layer2] &= ~bit2;
  }
  impl_->world.getBroadphase()->resetPool(&impl_->dispatcher);
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layer1, int layer2) const {
  if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) return false;
  return (ignoreMatrix_[layer1] & (1u << layer2)) != 0;
}

// ---- structure ----

namespace {

void ApplyBodySettings(BodyState& s, const Vector3& gravity) {
  Rigidbody& body = *s.body;
  btRigidBody& rb = *s.rb;
  int flags = rb.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
  if (body.isKinematic()) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  rb.setCollisionFlags(flags);
  rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
  rb.setGravity(body.useGravity() ? ToBt(gravity) : btVector3(0, 0, 0));
  rb.setDamping(0, 0);
  const int c = body.constraints();
  rb.setLinearFactor(
      btVector3((c & kFreezePositionX) ? 0 : 1, (c & kFreezePositionY) ? 0 : 1, (c & kFreezePositionZ) ? 0 : 1));
  rb.setAngularFactor(
      btVector3((c & kFreezeRotationX) ? 0 : 1, (c & kFreezeRotationY) ? 0 : 1, (c & kFreezeRotationZ) ? 0 : 1));
  const btScalar mass = body.isKinematic() ? 0 : std::max(body.mass(), 1e-7f);
  btVector3 inertia(0, 0, 0);
  if (!body.isKinematic()) {
    if (s.solids.empty()) {
      inertia = btVector3(1, 1, 1) * (0.1 * mass);
    } else {
      s.compound->calculateLocalInertia(mass, inertia);
    }
  }
  rb.setMassProps(mass, inertia);
  rb.updateInertiaTensor();
  rb.setFriction(s.solids.empty() ? 0.6 : s.solids.front()->collider->friction());
  rb.setRestitution(s.solids.empty() ? 0 : s.solids.front()->collider->bounciness());
  if (body.isKinematic() || !s.sleeping) rb.forceActivationState(DISABLE_DEACTIVATION);
}

}  // namespace

namespace {
// The centre of mass the compound uses: the authored one, else the middle of the solid
// colliders' centres.
btVector3 ChooseCom(const BodyState& s, bool authored, const Vector3& local) {
  if (authored || s.solids.empty()) return ToBt(local);
  btVector3 sum(0, 0, 0);
  for (const ColliderState* c : s.solids) sum += c->localToBody.getOrigin();
  return sum / static_cast<btScalar>(s.solids.size());
}

btTransform BodyObjectPose(const BodyState& s) {
  btTransform t = s.rb->getWorldTransform();
  return t * btTransform(btQuaternion::getIdentity(), -s.com);
}
}  // namespace

void physics_detail::RebuildBody(PhysicsWorld& world, btDiscreteDynamicsWorld& dynamics, BodyState& s) {
  Rigidbody& body = *s.body;
  const bool wasInWorld = s.inWorld;
  btTransform objectPose = wasInWorld ? BodyObjectPose(s) : PoseOf(body.transform());
  btVector3 lin = wasInWorld ? s.rb->getLinearVelocity() : ToBt(body.velocity_);
  btVector3 ang = wasInWorld ? s.rb->getAngularVelocity() : ToBt(body.angularVelocity_);
  if (wasInWorld) {
    dynamics.removeRigidBody(s.rb.get());
    s.inWorld = false;
  }
  s.com = ChooseCom(s, body.centerOfMassSet_, body.centerOfMass_);
  auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(s.solids.size()));
  const btTransform shift(btQuaternion::getIdentity(), -s.com);
  for (ColliderState* c : s.solids) compound->addChildShape(shift * c->localToBody, c->shape.get());
  s.rb->setCollisionShape(compound.get());
  s.compound = std::move(compound);
  ApplyBodySettings(s, world.gravity());
  s.rb->setWorldTransform(objectPose * btTransform(btQuaternion::getIdentity(), s.com));
  s.rb->setInterpolationWorldTransform(s.rb->getWorldTransform());
  dynamics.addRigidBody(s.rb.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  ApplyBodySettings(s, world.gravity());
  s.rb->setLinearVelocity(lin);
  s.rb->setAngularVelocity(ang);
  s.inWorld = true;
  s.lastPosition = body.transform().position();
  s.lastRotation = body.transform().rotation();
}

namespace {
void PlaceColliderObject(ColliderState& c) {
  if (!c.object) return;
  if (c.body != nullptr) {
    c.object->setWorldTransform(BodyObjectPose(*c.body) * c.localToBody);
  } else {
    const Transform& t = c.collider->transform();
    c.object->setWorldTransform(ColliderPose(*c.collider));
    c.lastPosition = t.position();
    c.lastRotation = t.rotation();
  }
}
}  // namespace

void PhysicsWorld::AddBody(Rigidbody& body) {
  if (impl_->Find(body) != nullptr) return;
  auto state = std::make_unique<BodyState>();
  state->body = &body;
  state->order = impl_->nextOrder++;
  state->rb = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(body.mass(), nullptr, nullptr));
  state->rb->setUserIndex(kBodyObject);
  state->rb->setUserPointer(state.get());
  BodyState* raw = state.get();
  impl_->bodies.push_back(std::move(state));
  body.set_state(raw);
  RebuildBody(*this, impl_->world, *raw);
  // Colliders below whose nearest body this now is move onto it.
  for (Collider* c : body.owner().FindAllInChildren<Collider>()) {
    if (c->state() != nullptr && c->FindInParents<Rigidbody>() == &body) RebuildCollider(*c);
  }
}

void PhysicsWorld::RefitBody(Rigidbody& body) {
  if (body.state() != nullptr) RebuildBody(*this, impl_->world, *body.state());
}

void PhysicsWorld::RemoveBody(Rigidbody& body) {
  BodyState* s = impl_->Find(body);
  if (s == nullptr) return;
  std::vector<Collider*> moved;
  for (ColliderState* c : s->solids) moved.push_back(c->collider);
  for (ColliderState* c : s->triggers) moved.push_back(c->collider);
  for (Collider* c : moved) DetachCollider(*c);
  body.velocity_ = FromBt(s->rb->getLinearVelocity());
  body.angularVelocity_ = FromBt(s->rb->getAngularVelocity());
  if (s->inWorld) impl_->world.removeRigidBody(s->rb.get());
  body.set_state(nullptr);
  std::erase_if(impl_->bodies, [s](const auto& b) { return b.get() == s; });
  // Back to the next body up, or static; those going away with the body leave the world.
  for (Collider* c : moved) {
    if (c->alive() && c->isActiveAndEnabled()) {
      AddCollider(*c);
    } else {
      impl_->EndPairs(*c);
    }
  }
}

void PhysicsWorld::AddCollider(Collider& collider) {
  if (impl_->Find(collider) != nullptr) return;
  ++impl_->colliderChanges;
  auto state = std::make_unique<ColliderState>();
  ColliderState& c = *state;
  c.collider = &collider;
  c.transform = &collider.transform();
  c.order = impl_->nextOrder++;
  c.shape.reset(collider.CreateShape(collider.transform().worldScale()));
  c.shape->setUserPointer(&c);
  Rigidbody* owner = NearestBody(collider);
  collider.set_state(&c);
  impl_->colliders.push_back(std::move(state));
  TakeAncestors(c);
  if (owner != nullptr) {
    c.body = owner->state();
    c.localToBody = PoseOf(owner->transform()).inverse() * ColliderPose(collider);
    PoseKey(c, &c.poseKeyPosition, &c.poseKeyRotation);
  }
  (owner != nullptr ? impl_->onBodies : impl_->statics).push_back(&c);
  if (collider.isTrigger() || owner == nullptr) {
    c.object = std::make_unique<btCollisionObject>();
    c.object->setCollisionShape(c.shape.get());
    c.object->setUserIndex(kColliderObject);
    c.object->setUserPointer(&c);
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (collider.isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (owner != nullptr) flags = btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE;
    c.object->setCollisionFlags(flags);
    c.object->setFriction(collider.friction());
    c.object->setRestitution(collider.bounciness());
    c.object->forceActivationState(DISABLE_DEACTIVATION);
    PlaceColliderObject(c);
    impl_->world.addCollisionObject(c.object.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    if (owner != nullptr) c.body->triggers.push_back(&c);
  } else {
    if (auto* mesh = dynamic_cast<MeshCollider*>(&collider); mesh != nullptr && !mesh->convex) {
      Log::Warning("The triangle mesh collider of " + collider.name() + " moves with a rigid body: using its hull");
    }
    c.body->solids.push_back(&c);
    RebuildBody(*this, impl_->world, *c.body);
  }
}

void PhysicsWorld::RemoveCollider(Collider& collider) {
  if (impl_->Find(collider) == nullptr) return;
  impl_->EndPairs(collider);
  DetachCollider(collider);
}

void PhysicsWorld::DetachCollider(Collider& collider) {
  ColliderState* c = impl_->Find(collider);
  if (c == nullptr) return;
  ++impl_->colliderChanges;
  std::erase(c->body != nullptr ? impl_->onBodies : impl_->statics, c);
  if (c->object) impl_->world.removeCollisionObject(c->object.get());
  if (c->body != nullptr) {
    std::erase(c->body->triggers, c);
    const size_t before = c->body->solids.size();
    std::erase(c->body->solids, c);
    if (c->body->solids.size() != before) {
      BodyState* body = c->body;
      // The compound still points at the shape: rebuild before the shape goes.
      RebuildBody(*this, impl_->world, *body);
    }
  }
  collider.set_state(nullptr);
  std::erase_if(impl_->colliders, [c](const auto& p) { return p.get() == c; });
}

void PhysicsWorld::RebuildCollider(Collider& collider) {
  if (impl_->Find(collider) == nullptr) return;
  DetachCollider(collider);
  AddCollider(collider);
}

void PhysicsWorld::AddWheel(WheelCollider& wheel) {
  for (auto& w : impl_->wheels) {
    if (w.get() == &wheel) return;
  }
  impl_->wheels.emplace_back(&wheel);
}

void PhysicsWorld::RemoveWheel(WheelCollider& wheel) {
  std::erase_if(impl_->wheels, [&](const Handle<WheelCollider>& w) { return !w || w.get() == &wheel; });
}

void PhysicsWorld::OnObjectDestroyed(SceneObject& object) {
  for (Collider* c : object.FindComponents<Collider>()) RemoveCollider(*c);
  for (WheelCollider* w : object.FindComponents<WheelCollider>()) RemoveWheel(*w);
  if (Rigidbody* rb = object.FindComponent<Rigidbody>()) RemoveBody(*rb);
}

// ---- the step ----

namespace {

void SyncIn(BodyState& s) {
  Transform& t = s.body->transform();
  const Vector3 p = t.position();
  const Quaternion q = t.rotation();
  if (s.body->isKinematic() || p != s.lastPosition || q != s.lastRotation) {
    const btTransform pose = btTransform(ToBt(q), ToBt(p)) * btTransform(btQuaternion::getIdentity(), s.com);
    s.rb->setWorldTransform(pose);
    s.rb->setInterpolationWorldTransform(pose);
    s.lastPosition = p;
    s.lastRotation = q;
  }
  if (s.body->isKinematic()) {
    s.rb->setLinearVelocity(btVector3(0, 0, 0));
    s.rb->setAngularVelocity(btVector3(0, 0, 0));
  }
}

void SyncOut(BodyState& s, float dt) {
  Rigidbody& body = *s.body;
  if (body.isKinematic()) return;
  btRigidBody& rb = *s.rb;
  // Drag as the engine defines it, then the spin limit.
  if (body.drag() > 0) rb.setLinearVelocity(rb.getLinearVelocity() / (1 + body.drag() * dt));
  if (body.angularDrag() > 0) rb.setAngularVelocity(rb.getAngularVelocity() / (1 + body.angularDrag() * dt));
  const btScalar w = rb.getAngularVelocity().length();
  if (w > body.maxAngularVelocity() && w > 0)
    rb.setAngularVelocity(rb.getAngularVelocity() * (body.maxAngularVelocity() / w));
  const btTransform pose = BodyObjectPose(s);
  Transform& t = body.transform();
  t.SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
  s.lastPosition = t.position();
  s.lastRotation = t.rotation();
}

}  // namespace

void PhysicsWorld::FollowMovedColliders() {
  std::vector<Collider*> rehome;
  std::vector<BodyState*> refit;
  // A collider on a body moved within it since it was last looked at.
  auto followPose = [&refit](ColliderState& c) {
    Vector3 position;
    Quaternion rotation;
    PoseKey(c, &position, &rotation);
    if (position == c.poseKeyPosition && rotation == c.poseKeyRotation) return;
    c.poseKeyPosition = position;
    c.poseKeyRotation = rotation;
    c.localToBody = PoseOf(c.body->body->transform()).inverse() * ColliderPose(*c.collider);
    // A solid is a child of the body's compound: refit the body (shape, centre of mass, inertia).
    if (!c.object && std::find(refit.begin(), refit.end(), c.body) == refit.end()) refit.push_back(c.body);
  };
  // No object anywhere got another parent since the last step: every collider keeps its ancestors.
  const bool reparented = SceneObject::parentChanges() != impl_->comparedParentChanges;
  impl_->comparedParentChanges = SceneObject::parentChanges();
  if (!reparented) {
    for (ColliderState* c : impl_->onBodies) followPose(*c);
  } else {
    for (auto& c : impl_->colliders) {
      if (!SameAncestors(*c)) {
        TakeAncestors(*c);
        const Rigidbody* owner = c->body != nullptr ? c->body->body : nullptr;
        if (NearestBody(*c->collider) != owner) {
          rehome.push_back(c->collider);
          continue;
        }
      }
      if (c->body != nullptr) followPose(*c);  // static colliders follow their world pose in the step
    }
  }
  for (Collider* c : rehome) RebuildCollider(*c);
  for (BodyState* b : refit) RebuildBody(*this, impl_->world, *b);
}

void PhysicsWorld::PhysicsStep(float dt) {
  Impl& impl = *impl_;
  filtering_world = this;
  ++stepCount_;
  for (auto& b : impl.bodies) SyncIn(*b);
  FollowMovedColliders();
  for (ColliderState* c : impl.statics) {
    const Transform& t = *c->transform;
    const uint32_t mark = t.poseMark();
    if (mark != 0 && mark == c->poseMark) continue;  // not moved since it was last compared
    c->poseMark = mark;
    if (t.position() != c->lastPosition || t.rotation() != c->lastRotation) {
      const btBroadphaseProxy& proxy = *c->object->getBroadphaseHandle();
      const btVector3 low = proxy.m_aabbMin, high = proxy.m_aabbMax;
      PlaceColliderObject(*c);
      impl.world.updateSingleAabb(c->object.get());
      impl.StaticMoved(*c->object, low, high);
    }
  }
  for (ColliderState* c : impl.onBodies) {
    if (c->object) PlaceColliderObject(*c);
  }
  // Wheels push the bodies before the step.
  std::erase_if(impl.wheels, [](const Handle<WheelCollider>& w) { return !w; });
  // The wheels as they are now: a wheel's step runs no game code, so none comes or goes meanwhile.
  std::vector<WheelCollider*>& wheels = impl.runningWheels;
  wheels.clear();
  for (const auto& w : impl.wheels) wheels.push_back(w.get());
  impl.groupCount = 0;
  // A car's wheels mostly come one after another, so the group found last is tried first.
  size_t lastGroup = 0;
  auto groupOf = [&impl, &lastGroup](const Rigidbody* body) -> Impl::WheelGroup& {
    if (lastGroup < impl.groupCount && impl.wheelGroups[lastGroup].body == body) return impl.wheelGroups[lastGroup];
    for (size_t g = 0; g < impl.groupCount; ++g) {
      if (impl.wheelGroups[g].body == body) {
        lastGroup = g;
        return impl.wheelGroups[g];
      }
    }
    if (impl.groupCount == impl.wheelGroups.size()) impl.wheelGroups.emplace_back();
    lastGroup = impl.groupCount;
    Impl::WheelGroup& group = impl.wheelGroups[impl.groupCount++];
    group.body = body;
    group.wheels = 0;
    group.fetched = false;
    group.low = btVector3(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
    group.high = -group.low;
    return group;
  };
  for (WheelCollider* w : wheels) {
    if (!w->isActiveAndEnabled()) continue;
    Impl::WheelGroup& group = groupOf(w->FindBody());
    ++group.wheels;
    // Every ray of the wheel starts within its radius of the mount and runs down through the
    // wheel and its travel: all within twice the radius and the travel of the mount.
    const btVector3 mount = ToBt(w->transform().TransformPoint(w->center));
    const float reach = 2 * std::max(w->radius, 0.01f) + std::max(w->suspensionDistance, 0.0f) + 0.01f;
    const btVector3 extent(reach, reach, reach);
    group.low.setMin(mount - extent);
    group.high.setMax(mount + extent);
  }
  for (WheelCollider* w : wheels) {
    if (!w->isActiveAndEnabled()) continue;
    impl.runningGroup = &groupOf(w->body_.get());
    w->bodyWheels_ = impl.runningGroup->wheels;
    w->Simulate(dt);
  }
  impl.runningGroup = nullptr;
  for (auto& b : impl.bodies) {
    b->preLinear = b->rb->getLinearVelocity();
    b->preAngular = b->rb->getAngularVelocity();
    b->preCom = b->rb->getCenterOfMassPosition();
  }
  impl.world.stepSimulation(dt, 0, dt);
  for (auto& b : impl.bodies) SyncOut(*b, dt);
  for (ColliderState* c : impl.onBodies) {
    if (c->object) PlaceColliderObject(*c);
  }

  // Contacts of this step, per collider pair.
  std::map<PairKey, PairData> current;
  auto pairOf = [&current, &impl](const PairKey& key) -> PairData& {
    if (auto it = current.find(key); it != current.end()) return it->second;
    // A pair that touched in the step before goes on in its node, which holds its colliders.
    if (auto last = impl.pairs.find(key); last != impl.pairs.end()) {
      auto node = impl.pairs.extract(last);
      PairData& data = node.mapped();
      data.touchedBefore = true;
      data.points.clear();
      data.impulse = Vector3();
      return current.insert(std::move(node)).position->second;
    }
    if (impl.spareNodes.empty()) return current[key];
    auto node = std::move(impl.spareNodes.back());
    impl.spareNodes.pop_back();
    node.key() = key;
    return current.insert(std::move(node)).position->second;
  };
  auto pointVelocity = [](const ColliderState* c, const btVector3& p) {
    if (c->body == nullptr) return btVector3(0, 0, 0);
    return c->body->preLinear + c->body->preAngular.cross(p - c->body->preCom);
  };
  const int manifolds = impl.dispatcher.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    btPersistentManifold* m = impl.dispatcher.getManifoldByIndexInternal(i);
    for (int j = 0; j < m->getNumContacts(); ++j) {
      const btManifoldPoint& pt = m->getContactPoint(j);
      if (pt.getDistance() > kTouchDistance) continue;
      ColliderState* c0 = Resolve(m->getBody0(), pt.m_index0);
      ColliderState* c1 = Resolve(m->getBody1(), pt.m_index1);
      if (c0 == nullptr || c1 == nullptr || c0 == c1) continue;
      if (!LayersPass(c0, c1)) continue;
      btVector3 normal = pt.m_normalWorldOnB;  // from 1 towards 0
      // Pairs are keyed by the colliders' ids, which a collider keeps when it is rebuilt.
      if (c1->collider->instance_id() < c0->collider->instance_id()) {
        std::swap(c0, c1);
        normal = -normal;
      }
      PairData& data = pairOf({c0->collider->instance_id(), c1->collider->instance_id()});
      if (data.points.empty()) {
        if (data.a.get() != c0->collider) data.a = c0->collider;
        if (data.b.get() != c1->collider) data.b = c1->collider;
        data.trigger = c0->collider->isTrigger() || c1->collider->isTrigger();
        const btVector3 p = (pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5;
        data.relativeVelocity = FromBt(pointVelocity(c0, p) - pointVelocity(c1, p));
      }
      ContactPoint cp;
      cp.point = FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5);
      cp.normal = FromBt(normal);
      cp.separation = static_cast<float>(pt.getDistance());
      data.points.push_back(cp);
      data.impulse += FromBt(normal * pt.getAppliedImpulse());
    }
  }

  std::vector<Event>& events = impl.events;
  events.clear();
  events.reserve(impl.ended.size() + current.size() + impl.pairs.size());
  // The contact as one side of the pair sees it.
  auto view = [](Collision& c, int kind, const PairData& d, int side, Collider* other) {
    c.collider = other;
    c.rigidbody = other->attachedRigidbody();
    c.object = &other->owner();
    c.relativeVelocity = side == 0 ? d.relativeVelocity : -d.relativeVelocity;
    c.impulse = side == 0 ? d.impulse : -d.impulse;
    // Trigger hooks get the other collider only: their events carry no points.
    if (kind != 2 && !d.trigger) {
      c.contacts = d.points;
      if (side == 1) {
        for (auto& p : c.contacts) p.normal = -p.normal;
      }
    }
  };
  auto addSide = [&](int kind, const PairData& d, int side, Collider* other) -> Event& {
    Event& e = events.emplace_back();
    e.kind = kind;
    e.trigger = d.trigger;
    e.self = side == 0 ? d.a : d.b;
    e.other = other;
    view(e.collision[0], kind, d, side, other);
    return e;
  };
  auto add = [&](int kind, const PairData& d) {
    if (!d.a || !d.b) return;
    Event& e = addSide(kind, d, 0, d.b.get());
    e.sides = 2;
    view(e.collision[1], kind, d, 1, d.a.get());
  };
  // Pairs ended by a side leaving the world go first: a collider re-enabled since then and
  // still touching starts afresh below. The side still in the world hears the exit.
  std::vector<std::unique_ptr<SceneObject>> lost;
  for (const EndedPair& ended : impl.ended) {
    const Handle<Collider>& stays = ended.aLeft ? ended.data.b : ended.data.a;
    if (!stays || stays->state() == nullptr) continue;
    Collider* left = (ended.aLeft ? ended.data.a : ended.data.b).get();
    if (left == nullptr) {
      lost.push_back(std::make_unique<SceneObject>(ended.name));
      lost.back()->set_tag(ended.tag);
      lost.back()->set_layer(ended.layer);
      left = lost.back()->Attach<LostCollider>();
      left->set_isTrigger(ended.isTrigger);
    }
    addSide(2, ended.data, ended.aLeft ? 1 : 0, left);
  }
  impl.ended.clear();
  for (const auto& [key, data] : current) add(data.touchedBefore ? 1 : 0, data);
  // The pairs of the step before still here are those that touch no more.
  for (const auto& [key, data] : impl.pairs) {
    if (data.a && data.b && data.a->state() != nullptr && data.b->state() != nullptr) {
      add(2, data);
    }
  }
  while (!impl.pairs.empty()) {
    auto node = impl.pairs.extract(impl.pairs.begin());
    std::vector<ContactPoint> room = std::move(node.mapped().points);
    room.clear();
    node.mapped() = PairData{};
    node.mapped().points = std::move(room);
    impl.spareNodes.push_back(std::move(node));
  }
  impl.pairs = std::move(current);
  filtering_world = nullptr;

  std::vector<Handle<Component>>& receivers = impl.receivers;
  auto dispatch = [&receivers](const Event& e, const Handle<Collider>& selfHandle, const Handle<Collider>& otherHandle,
                               const Collision& collision) {
    Collider* self = selfHandle.get();
    Collider* other = otherHandle.get();
    if (self == nullptr || other == nullptr) return;
    // The components of the collider's object and of its body's, less those whose type has
    // been found without this hook.
    const auto hook = static_cast<uint8_t>(1u << ((e.trigger ? 0 : 3) + e.kind));
    auto append = [&receivers, hook](SceneObject& object) {
      for (const auto& c : object.components()) {
        if (c->alive() && c->isActiveAndEnabled() && (c->emptyContactHooks_ & hook) == 0) receivers.emplace_back(c.get());
      }
    };
    receivers.clear();
    append(self->owner());
    if (Rigidbody* rb = self->attachedRigidbody(); rb != nullptr && &rb->owner() != &self->owner()) append(rb->owner());
    for (auto& handle : receivers) {
      Component* c = handle.get();
      if (c == nullptr || !c->isActiveAndEnabled() || !otherHandle) continue;
      Component& receiver = *c;
      Collider& with = *other;
      Component::emptyContactHookReached_ = false;
      Engine::Guard([&] {
        if (e.trigger) {
          if (e.kind == 0) receiver.OnTriggerBegin(with);
          if (e.kind == 1) receiver.OnTriggerOngoing(with);
          if (e.kind == 2) receiver.OnTriggerEnd(with);
        } else {
          if (e.kind == 0) receiver.OnCollisionBegin(collision);
          if (e.kind == 1) receiver.OnCollisionOngoing(collision);
          if (e.kind == 2) receiver.OnCollisionEnd(collision);
        }
      });
      if (Component::emptyContactHookReached_) {
        if (Component* still = handle.get()) still->emptyContactHooks_ |= hook;
      }
    }
  };
  for (const Event& e : events) {
    dispatch(e, e.self, e.other, e.collision[0]);
    if (e.sides == 2) dispatch(e, e.other, e.self, e.collision[1]);
  }
  events.clear();
  receivers.clear();
}

// ---- queries ----

namespace {

// The library's setMin and setMax without their branches, which the corners of a bundle's rays
// leave unpredictable (the same x, y and z; the boxes' fourth component is never read).
void SetMin(btVector3& low, const btVector3& p) {
  low = btVector3(std::min(low.x(), p.x()), std::min(low.y(), p.y()), std::min(low.z(), p.z()));
}
void SetMax(btVector3& high, const btVector3& p) {
  high = btVector3(std::max(high.x(), p.x()), std::max(high.y(), p.y()), std::max(high.z(), p.z()));
}

struct RayCallback : public btCollisionWorld::RayResultCallback {
  QueryFilter filter;
  btVector3 from, to;
  bool all = false;
  // The body's compound child under test, else -1.
  int child = -1;
  // Every hit (all), or the nearest so far (built into a hit once, by Nearest).
  std::vector<RayHit> hits;
  bool hasNearest = false;
  const ColliderState* nearestCollider = nullptr;
  btScalar nearestFraction = 0;
  btVector3 nearestNormal;
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    const int index = child >= 0 ? child : (r.m_localShapeInfo != nullptr ? r.m_localShapeInfo->m_triangleIndex : -1);
    btVector3 normal = normalInWorldSpace ? r.m_hitNormalLocal
                                          : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    return Add(r.m_collisionObject, index, r.m_hitFraction, normal);
  }
  btScalar Add(const btCollisionObject* object, int index, btScalar fraction, const btVector3& normal) {
    if (!all && fraction > m_closestHitFraction) return m_closestHitFraction;
    const ColliderState* c = Resolve(object, index);
    if (!PassesFilter(c, filter)) return m_closestHitFraction;
    return Take(object, c, fraction, normal);
  }
  // A hit on a collider the filter lets through.
  btScalar Take(const btCollisionObject* object, const ColliderState* c, btScalar fraction, const btVector3& normal) {
    if (all) {
      hits.push_back(MakeHit(c, fraction, normal));
      return m_closestHitFraction;
    }
    if (fraction > m_closestHitFraction) return m_closestHitFraction;
    m_closestHitFraction = fraction;
    m_collisionObject = object;
    nearestCollider = c;
    nearestFraction = fraction;
    nearestNormal = normal;
    hasNearest = true;
    return fraction;
  }
  RayHit Nearest() const { return MakeHit(nearestCollider, nearestFraction, nearestNormal); }
  RayHit MakeHit(const ColliderState* c, btScalar fraction, const btVector3& normal) const {
    RayHit hit;
    hit.collider = c->collider;
    const btVector3 p = from.lerp(to, fraction);
    hit.point = FromBt(p);
    hit.normal = FromBt(normal.normalized());
    hit.distance = static_cast<float>((p - from).length());
    return hit;
  }
};

// The segment from -> to against a box (half extents `half` at `pose`, `inverse` its inverse):
// the entry fraction and the world normal of the face it enters. A segment that starts inside
// does not hit.
bool RayBox(const btTransform& pose, const btTransform& inverse, const btVector3& half, const btVector3& from,
            const btVector3& to, btScalar* fraction, btVector3* normal) {
  const btVector3 a = inverse * from;
  const btVector3 d = inverse * to - a;
  btScalar enter = 0;
  btScalar leave = 1;
  int axis = -1;
  btScalar side = 0;
  for (int i = 0; i < 3; ++i) {
    if (std::fabs(d[i]) < btScalar(1e-12)) {
      if (a[i] < -half[i] || a[i] > half[i]) return false;
      continue;
    }
    btScalar t1 = (-half[i] - a[i]) / d[i];
    btScalar t2 = (half[i] - a[i]) / d[i];
    btScalar s = -1;
    if (t1 > t2) {
      std::swap(t1, t2);
      s = 1;
    }
    if (t1 > enter) {
      enter = t1;
      axis = i;
      side = s;
    }
    leave = std::min(leave, t2);
    if (enter > leave) return false;
  }
  if (axis < 0) return false;
  btVector3 n(0, 0, 0);
  n[axis] = side;
  *fraction = enter;
  *normal = pose.getBasis() * n;
  return true;
}

// Objects whose boxes the ray crosses, in broadphase order.
struct RayCandidates : public btBroadphaseRayCallback {
  std::vector<btCollisionObject*>& objects;
  RayCandidates(const btVector3& from, const btVector3& to, std::vector<btCollisionObject*>& out) : objects(out) {
    objects.clear();
    btVector3 dir = to - from;
    dir.normalize();
    for (int i = 0; i < 3; ++i) {
      m_rayDirectionInverse[i] = dir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
      m_signs[i] = m_rayDirectionInverse[i] < 0 ? 1u : 0u;
    }
    m_lambda_max = dir.dot(to - from);
  }
  bool process(const btBroadphaseProxy* proxy) override {
    objects.push_back(static_cast<btCollisionObject*>(proxy->m_clientObject));
    return true;
  }
};

bool BoxesOverlap(const btVector3& low0, const btVector3& high0, const btVector3& low1, const btVector3& high1) {
  return low0.x() <= high1.x() && low1.x() <= high0.x() && low0.y() <= high1.y() && low1.y() <= high0.y() &&
         low0.z() <= high1.z() && low1.z() <= high0.z();
}

// Places the shapes of `objects` for rays that stay within low..high: those whose boxes reach
// into it and whose colliders the filter lets through, in the objects' order and, within a
// body, the compound's (the order the rays meet them in, so ties go the same way).
void PlaceShapes(const std::vector<btCollisionObject*>& objects, const QueryFilter& filter, const btVector3& low,
                 const btVector3& high, std::vector<PlacedShape>& out) {
  out.clear();
  const btVector3 slack(kShapeSlack, kShapeSlack, kShapeSlack);
  auto place = [&](btCollisionObject* object, int child, const ColliderState* c, const btCollisionShape* shape,
                   const btTransform& pose) {
    PlacedShape s;
    shape->getAabb(pose, s.low, s.high);
    s.low -= slack;
    s.high += slack;
    if (!BoxesOverlap(s.low, s.high, low, high)) return;
    s.object = object;
    s.collider = c;
    s.shape = shape;
    s.child = child;
    s.pose = pose;
    if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
      s.box = true;
      s.inverse = pose.inverse();
      s.half = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
    } else if (shape->getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE) {
      s.mesh = true;
      s.inverse = pose.inverse();
    }
    out.push_back(s);
  };
  for (btCollisionObject* object : objects) {
    if (object->getUserIndex() == kBodyObject) {
      const BodyState& body = *static_cast<const BodyState*>(object->getUserPointer());
      // The filter lets no part of an ignored body through.
      if (!body.compound || body.body == filter.ignoreBody) continue;
      const btCompoundShape& compound = *body.compound;
      for (int i = 0; i < compound.getNumChildShapes(); ++i) {
        const ColliderState* c = Resolve(object, i);
        if (!PassesFilter(c, filter)) continue;
        place(object, i, c, compound.getChildShape(i), object->getWorldTransform() * compound.getChildTransform(i));
      }
    } else if (const ColliderState* c = Resolve(object, -1); PassesFilter(c, filter)) {
      place(object, -1, c, object->getCollisionShape(), object->getWorldTransform());
    }
  }
}

// The ray of `cb` against one placed shape. Boxes are tested exactly: the library's convex ray
// test iterates to a tolerance that grows with the shape, and on a large ground box it gives
// normals a degree or more off and misses now and then (a wheel on it would be pushed sideways
// and drop its contact).
void RayShape(RayCallback& cb, const PlacedShape& s) {
  if (s.box) {
    btScalar fraction;
    btVector3 normal;
    if (RayBox(s.pose, s.inverse, s.half, cb.from, cb.to, &fraction, &normal)) cb.Take(s.object, s.collider, fraction, normal);
    return;
  }
  cb.child = s.child;
  btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), cb.from),
                                  btTransform(btQuaternion::getIdentity(), cb.to), s.object, s.shape, s.pose, cb);
  cb.child = -1;
}

// `scratch` and `shapes` hold the candidates (kept by the world between queries, so a query
// allocates nothing).
void RunRay(btCollisionWorld& world, RayCallback& cb, std::vector<btCollisionObject*>& scratch,
            std::vector<PlacedShape>& shapes) {
  RayCandidates candidates(cb.from, cb.to, scratch);
  world.getBroadphase()->rayTest(cb.from, cb.to, candidates);
  btVector3 low = cb.from;
  btVector3 high = cb.from;
  SetMin(low, cb.to);
  SetMax(high, cb.to);
  PlaceShapes(candidates.objects, cb.filter, low, high, shapes);
  for (const PlacedShape& s : shapes) RayShape(cb, s);
}

// Objects whose boxes overlap a box.
struct BoxCandidates : public btBroadphaseAabbCallback {
  std::vector<btCollisionObject*>& objects;
  explicit BoxCandidates(std::vector<btCollisionObject*>& out) : objects(out) { objects.clear(); }
  bool process(const btBroadphaseProxy* proxy) override {
    objects.push_back(static_cast<btCollisionObject*>(proxy->m_clientObject));
    return true;
  }
};

struct OverlapCallback : public btCollisionWorld::ContactResultCallback {
  QueryFilter filter;
  std::map<int64_t, Collider*> found;
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
    return filter.includeTriggers || !IsTriggerObject(o);
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                           const btCollisionObjectWrapper* w1, int, int index1) override {
    if (cp.getDistance() > kTouchDistance) return 0;
    ColliderState* c = Resolve(w1->getCollisionObject(), index1);
    if (PassesFilter(c, filter)) found.emplace(c->order, c->collider);
    return 0;
  }
};

}  // namespace

std::vector<RayHit> PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                             const QueryFilter& filter) {
  const float len = direction.length();
  if (len <= 0 || maxDistance <= 0) return {};
  const float distance = std::min(maxDistance, 1e6f);
  RayCallback cb;
  cb.m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
  cb.filter = filter;
  cb.all = true;
  cb.from = ToBt(origin);
  cb.to = ToBt(origin + direction * (distance / len));
  RunRay(impl_->world, cb, impl_->candidates, impl_->shapes);
  std::stable_sort(cb.hits.begin(), cb.hits.end(),
                   [](const RayHit& a, const RayHit& b) { return a.distance < b.distance; });
  return cb.hits;
}

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, RayHit* hit, float maxDistance,
                           const QueryFilter& filter) {
  const float len = direction.length();
  if (len <= 0 || maxDistance <= 0) return false;
  const float distance = std::min(maxDistance, 1e6f);
  RayCallback cb;
  cb.m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
  cb.filter = filter;
  cb.from = ToBt(origin);
  cb.to = ToBt(origin + direction * (distance / len));
  RunRay(impl_->world, cb, impl_->candidates, impl_->shapes);
  if (!cb.hasNearest) return false;
  if (hit != nullptr) *hit = cb.Nearest();
  return true;
}

namespace {

// The box that holds `count` segments.
void BoxOf(const Segment* segments, int count, btVector3* low, btVector3* high) {
  *low = btVector3(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
  *high = -*low;
  for (int i = 0; i < count; ++i) {
    SetMin(*low, segments[i].from);
    SetMin(*low, segments[i].to);
    SetMax(*high, segments[i].from);
    SetMax(*high, segments[i].to);
  }
}

// Each of `count` rays as a segment, in `segments`, and the box that holds them.
void SegmentsOf(const PhysicsWorld::Ray* rays, int count, std::vector<Segment>& segments, btVector3* low,
                btVector3* high) {
  segments.resize(static_cast<size_t>(count));
  *low = btVector3(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
  *high = -*low;
  // A bundle's rays mostly share their direction: its length is worked out once for them.
  const Vector3* lengthOf = nullptr;
  float len = 0;
  for (int i = 0; i < count; ++i) {
    const PhysicsWorld::Ray& r = rays[i];
    if (lengthOf == nullptr || !(r.direction.x == lengthOf->x && r.direction.y == lengthOf->y &&
                                 r.direction.z == lengthOf->z)) {
      len = r.direction.length();
      lengthOf = &r.direction;
    }
    const bool cast = len > 0 && r.maxDistance > 0;
    const float distance = cast ? std::min(r.maxDistance, 1e6f) : 0.0f;
    const btVector3 from = ToBt(r.origin);
    const btVector3 to = cast ? ToBt(r.origin + r.direction * (distance / len)) : from;
    segments[static_cast<size_t>(i)] = {from, to, distance};
    SetMin(*low, from);
    SetMin(*low, to);
    SetMax(*high, from);
    SetMax(*high, to);
  }
}

// How far a plane's signed distances may be off from what a ray test against it works out.
constexpr btScalar kPlaneTolerance = 1e-3f;

// Lowers `nearest[i]` to a distance along segment i no further than where it could cross the
// plane through `point` with unit normal `normal` (left alone where it cannot cross it, or
// where `within` says the crossing lies off the part of the plane that is there).
template <typename Within>
void BoundByPlane(const btVector3& point, const btVector3& normal, const Segment* segments, int count, float* nearest,
                  Within&& within) {
  for (int i = 0; i < count; ++i) {
    const auto& [from, to, length] = segments[i];
    const btScalar a = normal.dot(from - point);
    const btScalar b = normal.dot(to - point);
    if (a * b > 0 && std::min(std::fabs(a), std::fabs(b)) > kPlaneTolerance) continue;
    const btScalar span = std::fabs(a) + std::fabs(b);
    const btScalar share = span > 0 ? std::max(std::fabs(a) - kPlaneTolerance, btScalar(0)) / span : 0;
    const float bound = static_cast<float>(share * length);
    // Only a lower bound is news; whether the crossing lies on the plane's part costs more.
    if (bound >= nearest[i]) continue;
    if (span > 0 && !within(from + (to - from) * (std::fabs(a) / span))) continue;
    nearest[i] = bound;
  }
}

// The triangles a concave shape has within a box, as bounds on the segments.
struct PlaneBounds : public btTriangleCallback {
  const btTransform& pose;
  const Segment* segments;
  int count;
  float* nearest;
  PlaneBounds(const btTransform& p, const Segment* s, int c, float* n) : pose(p), segments(s), count(c), nearest(n) {}
  void processTriangle(btVector3* triangle, int part, int index) override {
    Meet(GatheredTriangle{{triangle[0], triangle[1], triangle[2]}, part, index, {}, {}});
  }
  // A triangle, placed in the world by the first bound that meets it.
  void Meet(const GatheredTriangle& t) {
    if (t.placed == 0) {
      for (int k = 0; k < 3; ++k) t.world[k] = pose * t.v[k];
      const btVector3 n = (t.world[1] - t.world[0]).cross(t.world[2] - t.world[0]);
      t.area = n.length();
      if (t.area > 0) t.unit = n / t.area;
      t.placed = 1;
    }
    // A triangle without area turns no ray.
    if (t.area <= 0) return;
    // A crossing counts when it lies within the triangle or near its edges: the ray test lets
    // a hit lie a little outside, by a share of the triangle's height over the edge.
    auto within = [&t](const btVector3& p) {
      if (t.placed == 1) {
        for (int e = 0; e < 3; ++e) {
          const btVector3 edge = t.world[(e + 1) % 3] - t.world[e];
          const btScalar length = edge.length();
          t.inward[e] = length > 0 ? t.unit.cross(edge) / length : btVector3(0, 0, 0);
          t.slack[e] = length > 0 ? kPlaneTolerance + btScalar(1e-3) * t.area / length : 0;
        }
        t.placed = 2;
      }
      for (int e = 0; e < 3; ++e) {
        if (t.inward[e].dot(p - t.world[e]) < -t.slack[e]) return false;
      }
      return true;
    };
    BoundByPlane(t.world[0], t.unit, segments, count, nearest, within);
  }
};

// The box in a shape's own space that holds a world box, grown by kShapeSlack.
void LocalBox(const btTransform& inverse, const btVector3& low, const btVector3& high, btVector3* localLow,
              btVector3* localHigh) {
  btTransformAabb(low, high, kShapeSlack, inverse, *localLow, *localHigh);
}

// Keeps the triangles a mesh hands over.
struct TriangleGatherer : public btTriangleCallback {
  std::vector<GatheredTriangle>& out;
  explicit TriangleGatherer(std::vector<GatheredTriangle>& o) : out(o) {}
  void processTriangle(btVector3* triangle, int part, int index) override {
    GatheredTriangle t{{triangle[0], triangle[1], triangle[2]}, part, index, triangle[0], triangle[0]};
    for (int k = 1; k < 3; ++k) {
      SetMin(t.low, triangle[k]);
      SetMax(t.high, triangle[k]);
    }
    // A ray test counts a hit up to 2e-4 of the triangle's height over an edge outside it, the
    // plane bounds up to a millimetre and 1e-3 of it: both within this of its box.
    const btScalar slack = kShapeSlack + btScalar(2e-3) * (t.high - t.low).length();
    t.low -= btVector3(slack, slack, slack);
    t.high += btVector3(slack, slack, slack);
    out.push_back(t);
  }
};

// The ray of `cb` against a mesh's gathered triangles, carried into the mesh's space and met by
// the library's own triangle test in the order its walk of the tree would meet them: the hits
// of a cast through the tree, without the walk. The gathered triangles hold every one the walk
// would test (their box holds the ray's), and the others cannot be hit.
struct MeshRay : public btTriangleRaycastCallback {
  RayCallback& cb;
  const PlacedShape& shape;
  MeshRay(RayCallback& c, const PlacedShape& s)
      : btTriangleRaycastCallback(s.inverse * c.from, s.inverse * c.to, c.m_flags), cb(c), shape(s) {
    m_hitFraction = c.m_closestHitFraction;
  }
  btScalar reportHit(const btVector3& normal, btScalar fraction, int /*part*/, int index) override {
    return cb.Add(shape.object, shape.child >= 0 ? shape.child : index, fraction, shape.pose.getBasis() * normal);
  }
  void Meet(const GatheredTriangle& t) {
    btVector3 v[3] = {t.v[0], t.v[1], t.v[2]};
    processTriangle(v, t.part, t.index);
  }
};
}  // namespace

namespace {
// Whether an object of the world is a static collider's (on no body): it moves only where the
// game places it.
bool IsStaticObject(const btCollisionObject* object) {
  return object->getUserIndex() == kColliderObject &&
         static_cast<const ColliderState*>(object->getUserPointer())->body == nullptr;
}

bool Holds(const btVector3& low, const btVector3& high, const btVector3& innerLow, const btVector3& innerHigh) {
  return low.x() <= innerLow.x() && low.y() <= innerLow.y() && low.z() <= innerLow.z() && innerHigh.x() <= high.x() &&
         innerHigh.y() <= high.y() && innerHigh.z() <= high.z();
}

// How much further than its bundle's box a cache gathers triangles, so that the next few bundles
// of a wheel rolling on find theirs there (m).
constexpr btScalar kCacheReach = 0.5f;
// How much further a cache keeps static shapes: this (m), and this share of the bundle box's
// longest side (a car's obstacle rays span tens of metres and swing round as it turns).
constexpr btScalar kStaticReach = 1.0f;
constexpr btScalar kStaticReachShare = 0.25f;
// How many static moves the world logs before it empties the log (every cache then looks its
// static shapes up again).
constexpr size_t kStaticMoveLog = 256;
}  // namespace

// What a caster keeps from one bundle to the next.
struct PhysicsWorld::GatherCache::Kept {
  struct Mesh {
    const btCollisionShape* shape = nullptr;
    btTransform pose;
    // The box of the mesh's space they were gathered in.
    btVector3 low, high;
    std::vector<GatheredTriangle> triangles;
    bool used = false;
  };
  uint64_t world = 0;  // the serial of the world it holds shapes of
  uint64_t colliderChanges = 0;
  // The triangles, per mesh of the last bundle.
  std::vector<std::unique_ptr<Mesh>> meshes;
  // The shapes of the static colliders whose boxes reach into staticLow..staticHigh, whatever
  // the filter, with how far the world's log of static moves had been read.
  bool staticsKnown = false;
  btVector3 staticLow, staticHigh;
  uint64_t moveLogs = 0;
  size_t movesSeen = 0;
  std::vector<PlacedShape> statics;
  btAlignedObjectArray<const btDbvtNode*> stack;

  // Holds the static shapes for low..high: looked up again where the box leaves the kept one or a
  // static collider moved through that.
  void KeepStatics(PhysicsWorld::Impl& impl, const btVector3& low, const btVector3& high) {
    bool valid = staticsKnown && moveLogs == impl.staticMoveLogs && Holds(staticLow, staticHigh, low, high);
    for (size_t i = movesSeen; valid && i < impl.staticMoves.size(); ++i) {
      valid = !BoxesOverlap(impl.staticMoves[i].low, impl.staticMoves[i].high, staticLow, staticHigh);
    }
    moveLogs = impl.staticMoveLogs;
    movesSeen = impl.staticMoves.size();
    if (valid) return;
    const btVector3 side = high - low;
    const btScalar r = kStaticReach + kStaticReachShare * std::max({side.x(), side.y(), side.z()});
    const btVector3 reach(r, r, r);
    staticLow = low - reach;
    staticHigh = high + reach;
    BoxCandidates found(impl.candidates);
    impl.world.getBroadphase()->aabbTest(staticLow, staticHigh, found);
    std::erase_if(found.objects, [](const btCollisionObject* o) { return !IsStaticObject(o); });
    PlaceShapes(found.objects, QueryFilter{}, staticLow, staticHigh, statics);
    staticsKnown = true;
  }

  // The objects other than static colliders whose boxes overlap low..high. Each of them has its
  // box refreshed every step, which keeps it in the broadphase's tree of moving proxies; only
  // static colliders settle in the other.
  void FindMoving(const btDbvtBroadphase& broadphase, const btVector3& low, const btVector3& high,
                  std::vector<btCollisionObject*>& out) {
    struct Leaves : btDbvt::ICollide {
      std::vector<btCollisionObject*>& out;
      explicit Leaves(std::vector<btCollisionObject*>& o) : out(o) {}
      void Process(const btDbvtNode* leaf) override {
        auto* object = static_cast<btCollisionObject*>(static_cast<btBroadphaseProxy*>(leaf->data)->m_clientObject);
        if (!IsStaticObject(object)) out.push_back(object);
      }
    } leaves(out);
    out.clear();
    const btDbvt& moving = broadphase.m_sets[0];
    moving.collideTVNoStackAlloc(moving.m_root, btDbvtVolume::FromMM(low, high), stack, leaves);
  }
};

void PhysicsWorld::Impl::StaticMoved(const btCollisionObject& object, btVector3 low, btVector3 high) {
  const btBroadphaseProxy& proxy = *object.getBroadphaseHandle();
  SetMin(low, proxy.m_aabbMin);
  SetMax(high, proxy.m_aabbMax);
  if (staticMoves.size() == kStaticMoveLog) {
    staticMoves.clear();
    ++staticMoveLogs;
  }
  staticMoves.push_back({low, high});
}

const std::vector<const PlacedShape*>& PhysicsWorld::Impl::Bundle(const btVector3& low, const btVector3& high,
                                                                 const QueryFilter& filter, GatherCache::Kept* kept) {
  bundle.clear();
  if (kept == nullptr) {
    BoxCandidates found(candidates);
    world.getBroadphase()->aabbTest(low, high, found);
    PlaceShapes(found.objects, filter, low, high, shapes);
    for (const PlacedShape& s : shapes) bundle.push_back(&s);
    return bundle;
  }
  // What moves first, as a search of the world meets it first.
  WheelGroup* group = runningGroup;
  const GatherCache::Kept* statics = kept;
  if (group != nullptr && Holds(group->low, group->high, low, high)) {
    // A wheel's bundle: the shapes of its body's box, less those that lie off the bundle.
    if (!group->fetched || !(group->filter == filter)) {
      if (!group->fetched) {
        kept->FindMoving(broadphase, group->low, group->high, group->objects);
        kept->KeepStatics(*this, group->low, group->high);
        group->statics = kept;
        group->fetched = true;
      }
      group->filter = filter;
      PlaceShapes(group->objects, filter, group->low, group->high, group->shapes);
    }
    for (const PlacedShape& s : group->shapes) {
      if (BoxesOverlap(s.low, s.high, low, high)) bundle.push_back(&s);
    }
    statics = group->statics;
  } else {
    kept->FindMoving(broadphase, low, high, candidates);
    PlaceShapes(candidates, filter, low, high, shapes);
    for (const PlacedShape& s : shapes) bundle.push_back(&s);
    kept->KeepStatics(*this, low, high);
  }
  // A static shape counts where a search of the bundle's own box would find it: its object's
  // leaf in the broadphase meets the box too.
  const btDbvtVolume box = btDbvtVolume::FromMM(low, high);
  for (const PlacedShape& s : statics->statics) {
    if (BoxesOverlap(s.low, s.high, low, high) &&
        Intersect(static_cast<const btDbvtProxy*>(s.object->getBroadphaseHandle())->leaf->volume, box) &&
        PassesFilter(s.collider, filter)) {
      bundle.push_back(&s);
    }
  }
  return bundle;
}

namespace {
// Has `callback` meet the gathered triangles whose boxes reach into low..high (the mesh's space),
// in their order.
template <typename Callback>
void HandTriangles(const TriangleRange& range, const btVector3& low, const btVector3& high, Callback& callback) {
  for (size_t t = range.begin; t < range.end; ++t) {
    const GatheredTriangle& triangle = (*range.list)[t];
    if (BoxesOverlap(triangle.low, triangle.high, low, high)) callback.Meet(triangle);
  }
}
}  // namespace

PhysicsWorld::GatherCache::GatherCache() = default;
PhysicsWorld::GatherCache::~GatherCache() = default;

namespace {
bool SamePose(const btTransform& a, const btTransform& b) {
  for (int r = 0; r < 3; ++r) {
    if (a.getBasis()[r] != b.getBasis()[r]) return false;
  }
  return a.getOrigin() == b.getOrigin();
}

}  // namespace

PhysicsWorld::RayBundle PhysicsWorld::GatherRays(const Ray* rays, int count, const QueryFilter& filter,
                                                 GatherCache* cache) {
  Impl& impl = *impl_;
  count = std::max(count, 0);
  btVector3 low, high;
  SegmentsOf(rays, count, impl.segments, &low, &high);
  impl.triangles.clear();
  impl.bundleTriangles.clear();
  impl.bundle.clear();
  if (count == 0) return RayBundle(impl, 0, filter);
  GatherCache::Kept* kept = nullptr;
  if (cache != nullptr) {
    if (!cache->kept_) cache->kept_ = std::make_unique<GatherCache::Kept>();
    kept = cache->kept_.get();
    if (kept->world != impl.serial || kept->colliderChanges != impl.colliderChanges) {
      kept->meshes.clear();
      kept->staticsKnown = false;
      kept->world = impl.serial;
      kept->colliderChanges = impl.colliderChanges;
    }
    for (auto& m : kept->meshes) m->used = false;
  }
  const std::vector<const PlacedShape*>& bundle = impl.Bundle(low, high, filter, kept);
  impl.bundleTriangles.resize(bundle.size());
  for (size_t j = 0; j < bundle.size(); ++j) {
    const PlacedShape* s = bundle[j];
    if (!s->mesh) continue;
    btVector3 localLow, localHigh;
    LocalBox(s->inverse, low, high, &localLow, &localHigh);
    auto gather = [&](std::vector<GatheredTriangle>& into, const btVector3& from, const btVector3& to) {
      TriangleGatherer gatherer(into);
      static_cast<const btConcaveShape*>(s->shape)->processAllTriangles(&gatherer, from, to);
    };
    if (kept == nullptr) {
      const size_t begin = impl.triangles.size();
      gather(impl.triangles, localLow, localHigh);
      impl.bundleTriangles[j] = {&impl.triangles, begin, impl.triangles.size()};
      continue;
    }
    GatherCache::Kept::Mesh* mesh = nullptr;
    for (auto& m : kept->meshes) {
      if (m->shape == s->shape && !m->used) mesh = m.get();
    }
    if (mesh == nullptr) mesh = kept->meshes.emplace_back(std::make_unique<GatherCache::Kept::Mesh>()).get();
    if (mesh->shape != s->shape || !SamePose(mesh->pose, s->pose) || !Holds(mesh->low, mesh->high, localLow, localHigh)) {
      const btVector3 reach(kCacheReach, kCacheReach, kCacheReach);
      mesh->shape = s->shape;
      mesh->pose = s->pose;
      mesh->low = localLow - reach;
      mesh->high = localHigh + reach;
      mesh->triangles.clear();
      gather(mesh->triangles, mesh->low, mesh->high);
    }
    mesh->used = true;
    impl.bundleTriangles[j] = {&mesh->triangles, 0, mesh->triangles.size()};
  }
  if (kept != nullptr) std::erase_if(kept->meshes, [](const auto& m) { return !m->used; });
  return RayBundle(impl, count, filter);
}

int PhysicsWorld::RayBundle::Cast(int first, int count, RayHit* hits, bool* found) const {
  int hitCount = 0;
  for (int k = 0; k < count; ++k) {
    found[k] = false;
    const int i = first + k;
    if (i < 0 || i >= count_) continue;
    const auto& [from, to, length] = impl_.segments[static_cast<size_t>(i)];
    if (from == to) continue;
    RayCallback cb;
    cb.m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    cb.filter = filter_;
    cb.from = from;
    cb.to = to;
    btVector3 rayLow = from;
    btVector3 rayHigh = from;
    SetMin(rayLow, to);
    SetMax(rayHigh, to);
    for (size_t j = 0; j < impl_.bundle.size(); ++j) {
      const PlacedShape& s = *impl_.bundle[j];
      if (!BoxesOverlap(s.low, s.high, rayLow, rayHigh)) continue;
      if (!s.mesh) {
        RayShape(cb, s);
        continue;
      }
      MeshRay ray(cb, s);
      btVector3 localLow = ray.m_from;
      btVector3 localHigh = ray.m_from;
      SetMin(localLow, ray.m_to);
      SetMax(localHigh, ray.m_to);
      HandTriangles(impl_.bundleTriangles[j], localLow, localHigh, ray);
    }
    if (!cb.hasNearest) continue;
    hits[k] = cb.Nearest();
    found[k] = true;
    ++hitCount;
  }
  return hitCount;
}

bool PhysicsWorld::RayBundle::Bound(int first, int count, float* nearest) const {
  first = std::clamp(first, 0, count_);
  count = std::clamp(count, 0, count_ - first);
  if (count == 0) return true;
  const Segment* segments = impl_.segments.data() + first;
  btVector3 low, high;
  BoxOf(segments, count, &low, &high);
  // A face plane is of interest only where the segments' box reaches it: elsewhere every segment
  // is found clear of it one by one. The box is clear of a plane when it lies on one side of it
  // by more than the tolerance and what rounding can take off a segment's own test.
  const btVector3 centre = (low + high) * btScalar(0.5);
  const btVector3 extent = (high - low) * btScalar(0.5);
  const btVector3 reachScale = low.absolute() + high.absolute();
  auto clearOf = [&](const btVector3& point, const btVector3& normal) {
    const btScalar d = normal.dot(centre - point);
    const btScalar reach = normal.absolute().dot(extent);
    const btVector3 scale = point.absolute() + reachScale;
    const btScalar clear = kPlaneTolerance + 16 * SIMD_EPSILON * (scale.x() + scale.y() + scale.z());
    return d - reach > clear || d + reach < -clear;
  };
  for (size_t j = 0; j < impl_.bundle.size(); ++j) {
    const PlacedShape& s = *impl_.bundle[j];
    if (!BoxesOverlap(s.low, s.high, low, high)) continue;
    if (s.box) {
      // A ray enters a box through one of its faces.
      if (!s.axesKnown) {
        for (int axis = 0; axis < 3; ++axis) s.axes[axis] = s.pose.getBasis().getColumn(axis).normalized();
        s.axesKnown = true;
      }
      for (int axis = 0; axis < 3; ++axis) {
        const btVector3& n = s.axes[axis];
        for (const btScalar side : {btScalar(-1), btScalar(1)}) {
          const btVector3 point = s.pose.getOrigin() + n * (side * s.half[axis]);
          if (clearOf(point, n)) continue;
          BoundByPlane(point, n, segments, count, nearest, [](const btVector3&) { return true; });
        }
      }
    } else if (s.mesh) {
      PlaneBounds bounds(s.pose, segments, count, nearest);
      btVector3 localLow, localHigh;
      LocalBox(s.inverse, low, high, &localLow, &localHigh);
      HandTriangles(impl_.bundleTriangles[j], localLow, localHigh, bounds);
    } else if (s.shape->isConcave()) {
      btVector3 localLow, localHigh;
      LocalBox(s.pose.inverse(), low, high, &localLow, &localHigh);
      PlaneBounds bounds(s.pose, segments, count, nearest);
      static_cast<const btConcaveShape*>(s.shape)->processAllTriangles(&bounds, localLow, localHigh);
    } else {
      // A rounded shape: no plane bounds where a ray meets it.
      return false;
    }
  }
  return true;
}

int PhysicsWorld::RaycastEach(const Ray* rays, int count, RayHit* hits, bool* found, const QueryFilter& filter,
                              GatherCache* cache) {
  return GatherRays(rays, count, filter, cache).Cast(0, count, hits, found);
}

bool PhysicsWorld::NearestBounds(const Ray* rays, int count, float* nearest, const QueryFilter& filter) {
  for (int i = 0; i < count; ++i) nearest[i] = 1e30f;
  return GatherRays(rays, count, filter).Bound(0, count, nearest);
}

bool PhysicsWorld::Linecast(const Vector3& start, const Vector3& end, RayHit* hit, const QueryFilter& filter) {
  return Raycast(start, end - start, hit, (end - start).length(), filter);
}

std::vector<RayHit> PhysicsWorld::LinecastAll(const Vector3& start, const Vector3& end, const QueryFilter& filter) {
  return RaycastAll(start, end - start, (end - start).length(), filter);
}

namespace {
std::vector<Collider*> Overlap(btCollisionWorld& world, btCollisionShape& shape, const btTransform& pose,
                               const QueryFilter& filter) {
  btCollisionObject probe;
  probe.setCollisionShape(&shape);
  probe.setWorldTransform(pose);
  OverlapCallback cb;
  cb.filter = filter;
  world.contactTest(&probe, cb);
  std::vector<Collider*> out;
  for (auto& [order, c] : cb.found) out.push_back(c);
  return out;
}
}  // namespace

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vector3& center, float radius, const QueryFilter& filter) {
  btSphereShape shape(radius);
  return Overlap(impl_->world, shape, btTransform(btQuaternion::getIdentity(), ToBt(center)), filter);
}

std::vector<Collider*> PhysicsWorld::OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                                const Quaternion& rotation, const QueryFilter& filter) {
  btBoxShape shape(ToBt(halfExtents));
  return Overlap(impl_->world, shape, btTransform(ToBt(rotation), ToBt(center)), filter);
}

}  // namespace platform
