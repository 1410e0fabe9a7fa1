#pragma once
// The physics world of one engine (an engine system): it steps the rigid bodies on the
// fixed step after every OnPhysicsStep, runs the wheel colliders before each step, and
// dispatches the contacts of the step to the components afterwards (trigger and collision
// enter, stay and exit, enabled components of the collider's object and of its body's
// object). A pair that ends because one side leaves the world (its collider or body
// disabled, its object deactivated or destroyed) sends the exit once, after the next step,
// to the side still there; the side that left hears nothing, and coming back while still
// touching is a new enter. Colliders moved, turned or re-parented inside or between bodies
// are followed every step. Queries: ray casts, line casts and overlap tests. One thread,
// fixed order: the same inputs give the same trajectory.
//
//   auto& world = platform::Engine::Current().System<platform::PhysicsWorld>();
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace platform {

class WheelCollider;

struct RayHit {
  Collider* collider = nullptr;
  Vector3 point;
  Vector3 normal;
  float distance = 0;
  Rigidbody* rigidbody() const { return collider != nullptr ? collider->attachedRigidbody() : nullptr; }
  Transform* transform() const { return collider != nullptr ? &collider->transform() : nullptr; }
};

// Every layer.
inline constexpr int kAllLayers = -1;

struct QueryFilter {
  int layerMask = kAllLayers;
  bool includeTriggers = true;
  // Colliders of this body are skipped (the wheel's own car).
  const Rigidbody* ignoreBody = nullptr;
  bool operator==(const QueryFilter&) const = default;
};

class PhysicsWorld : public EngineSystem {
 public:
  struct Impl;
  PhysicsWorld();
  ~PhysicsWorld() override;

  static PhysicsWorld& Current() { return Engine::Current().System<PhysicsWorld>(); }

  Vector3 gravity() const { return gravity_; }
  void set_gravity(const Vector3& g);

  // Layer collision matrix: pairs of layers that neither touch nor trigger each other.
  void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
  bool GetIgnoreLayerCollision(int layer1, int layer2) const;
  bool LayersCollide(int layer1, int layer2) const { return !GetIgnoreLayerCollision(layer1, layer2); }

  // Nearest hit along a ray (direction need not be unit); false when none.
  bool Raycast(const Vector3& origin, const Vector3& direction, RayHit* hit, float maxDistance = 1e30f,
               const QueryFilter& filter = {});
  // Every hit, nearest first.
  std::vector<RayHit> RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance = 1e30f,
                                 const QueryFilter& filter = {});
  // The nearest hit of each of `count` rays (found[i] false where none; hits[i] then untouched),
  // with one broadphase query for them all: for bundles of short rays close together, such as
  // a wheel's, or a car's obstacle rays; a caster that casts again and again nearby passes its
  // own cache (below). Returns how many hit.
  struct Ray {
    Vector3 origin;
    Vector3 direction;  // need not be unit
    float maxDistance = 1e30f;
  };
  class GatherCache;
  int RaycastEach(const Ray* rays, int count, RayHit* hits, bool* found, const QueryFilter& filter = {},
                  GatherCache* cache = nullptr);
  // Without casting them: for each of `count` rays, a distance along it no further than its
  // nearest hit would be (1e30 where it can hit nothing), from the planes of the triangles and
  // box faces within the rays' box. False when something there is neither a box nor a
  // triangle mesh (a sphere, a capsule, a hull), so that no such bound is known.
  bool NearestBounds(const Ray* rays, int count, float* nearest, const QueryFilter& filter = {});
  // A bundle whose rays are cast or bounded a few at a time (a wheel casts its centre ray,
  // bounds the others and casts them only where they could matter): the shapes in the rays'
  // common box and the triangles of the meshes among them are gathered once for all of them.
  // Valid until the next query or step of the world.
  class RayBundle {
   public:
    // RaycastEach on rays first..first+count-1 (hits[0] and found[0] are the first's).
    int Cast(int first, int count, RayHit* hits, bool* found) const;
    // NearestBounds on those rays, where each nearest[i] comes in as the distance beyond which
    // its bound is of no interest (1e30: any bound) and is lowered only below it.
    bool Bound(int first, int count, float* nearest) const;

   private:
    friend class PhysicsWorld;
    RayBundle(Impl& impl, int count, const QueryFilter& filter) : impl_(impl), count_(count), filter_(filter) {}
    Impl& impl_;
    int count_;
    QueryFilter filter_;
  };
  // What a caster's bundles gathered, kept by the caster from one bundle to the next (a
  // wheel's or a car's lies close to its last): while a bundle lies within what the cache holds
  // and no collider has come or gone in the world since, the static colliders' shapes around it
  // (unless one of them moved nearby) and the meshes' triangles come from the cache instead of
  // from a search of the world and walks of their trees; only what moves is looked up afresh.
  // The same answers either way.
  class GatherCache {
   public:
    GatherCache();
    ~GatherCache();
    GatherCache(const GatherCache&) = delete;
    GatherCache& operator=(const GatherCache&) = delete;

   private:
    friend class PhysicsWorld;
    struct Kept;
    std::unique_ptr<Kept> kept_;
  };
  RayBundle GatherRays(const Ray* rays, int count, const QueryFilter& filter = {}, GatherCache* cache = nullptr);
  bool Linecast(const Vector3& start, const Vector3& end, RayHit* hit, const QueryFilter& filter = {});
  std::vector<RayHit> LinecastAll(const Vector3& start, const Vector3& end, const QueryFilter& filter = {});
  // Colliders touching a sphere or a box (ordered by creation).
  std::vector<Collider*> OverlapSphere(const Vector3& center, float radius, const QueryFilter& filter = {});
  std::vector<Collider*> OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                    const Quaternion& rotation = Quaternion::identity(),
                                    const QueryFilter& filter = {});

  // Runs one step of `dt` seconds (the engine calls it at the fixed step).
  void PhysicsStep(float dt) override;
  void OnObjectDestroyed(SceneObject& object) override;

  // Plumbing for the components.
  void AddBody(Rigidbody& body);
  void RemoveBody(Rigidbody& body);
  void AddCollider(Collider& collider);
  // The collider leaves the world (disabled, deactivated, destroyed): the colliders it was
  // touching hear the exit after the next step.
  void RemoveCollider(Collider& collider);
  // Takes the collider out and puts it back (new shape, new body); its contacts go on.
  void RebuildCollider(Collider& collider);
  void AddWheel(WheelCollider& wheel);
  void RemoveWheel(WheelCollider& wheel);
  // Number of steps run.
  int64_t stepCount() const { return stepCount_; }

  // Refits a body after a change of its mass, kinematic flag, constraints or centre of mass.
  void RefitBody(Rigidbody& body);

 private:
  // Takes the collider's Bullet objects out of the world, keeping its pairs.
  void DetachCollider(Collider& collider);
  // Follows colliders moved, turned or re-parented since they were added.
  void FollowMovedColliders();
  std::unique_ptr<Impl> impl_;
  Vector3 gravity_{0, -9.81f, 0};
  uint32_t ignoreMatrix_[32] = {};
  int64_t stepCount_ = 0;
};

}  // namespace platform
