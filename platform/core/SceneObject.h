#pragma once
// Scene objects, their components and transforms.
//
// A scene object has a name, a tag, a layer, an own active flag, a parent and ordered
// children, a transform and components. Components receive the lifecycle hooks in this
// order: OnCreate (the first time the object is active in the hierarchy, synchronously),
// OnEnable (every time the component becomes enabled on an active object), OnStart (once,
// before its first update, physics step or contact), then OnPhysicsStep / OnUpdate /
// OnPostUpdate each step and frame, OnDisable, and OnDestroy when the object or the
// component is destroyed (at the end of the frame, or at once with DestroyNow).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/core/Routine.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace platform {

class Component;
class Scene;
class SceneObject;
class Transform;
class RectTransform;
class Collider;
struct Collision;

enum class Space { World, Self };

using RoutineId = int64_t;

class Component : public Object {
 public:
  Component();
  ~Component() override;

  SceneObject& owner() const { return *owner_; }
  Transform& transform() const;
  // A component carries the name of its object.
  const std::string& name() const;
  const std::string& tag() const;
  bool HasTag(std::string_view tag) const;

  bool enabled() const { return enabled_; }
  void set_enabled(bool enabled);
  bool isActiveAndEnabled() const;

  template <typename T>
  T* FindComponent() const;
  template <typename T>
  T* FindInChildren(bool includeInactive = false) const;
  template <typename T>
  T* FindInParents() const;

  // Routines. Starting one on an inactive object logs an error and runs nothing.
  RoutineId StartRoutine(Routine routine);
  void StopRoutine(RoutineId id);
  void StopAllRoutines();
  bool IsRoutineRunning(RoutineId id) const;

  // Named delayed calls on scaled time; cancelled by name or all at once, and when the
  // component is destroyed.
  void CallLater(std::string name, float delay, std::function<void()> call);
  void CallRepeating(std::string name, float delay, float rate, std::function<void()> call);
  void CancelCall(std::string_view name);
  void CancelCall();
  bool IsCallPending(std::string_view name) const;
  bool IsCallPending() const;

  // The registered type name (content files use it); empty for unregistered types.
  virtual std::string_view TypeName() const { return {}; }

  // Lifecycle hooks. The per-frame and per-step ones left as they are here tell the main loop
  // so, which then stops calling them on that component (an override never calls them).
  virtual void OnCreate() {}
  virtual void OnEnable() {}
  virtual void OnStart() {}
  virtual void OnUpdate() { emptyHookReached_ = true; }
  virtual void OnPostUpdate() { emptyHookReached_ = true; }
  virtual void OnPhysicsStep() { emptyHookReached_ = true; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}
  // Contacts, dispatched after each physics step. Those left as they are here tell the physics
  // world so, which then stops calling that one on the component (an override never calls them).
  virtual void OnTriggerBegin(Collider& /*other*/) { emptyContactHookReached_ = true; }
  virtual void OnTriggerOngoing(Collider& /*other*/) { emptyContactHookReached_ = true; }
  virtual void OnTriggerEnd(Collider& /*other*/) { emptyContactHookReached_ = true; }
  virtual void OnCollisionBegin(const Collision& /*collision*/) { emptyContactHookReached_ = true; }
  virtual void OnCollisionOngoing(const Collision& /*collision*/) { emptyContactHookReached_ = true; }
  virtual void OnCollisionEnd(const Collision& /*collision*/) { emptyContactHookReached_ = true; }

  // Lifecycle state (read by the main loop).
  bool created() const { return created_; }
  bool started() const { return started_; }
  bool destroyPending() const { return destroyPending_; }

 private:
  friend class SceneObject;
  friend class Engine;
  friend class PhysicsWorld;
  SceneObject* owner_ = nullptr;
  // The component's place in the engine's list of created components (none: not listed), and
  // whether it ever hosted a routine or a delayed call: forgetting a component costs O(1).
  static constexpr size_t kNoSlot = static_cast<size_t>(-1);
  size_t behaviourSlot_ = kNoSlot;
  // Its places in the main loop's lists of components with an OnPhysicsStep, OnUpdate and
  // OnPostUpdate (none: the type has no such hook, or the component is not listed).
  size_t hookSlots_[3] = {kNoSlot, kNoSlot, kNoSlot};
  // Set by the empty per-frame hooks above (one thread).
  static inline bool emptyHookReached_ = false;
  // Set by the empty contact hooks above; per component, the contact hooks found empty, one bit
  // each (trigger begin, ongoing and end, then collision begin, ongoing and end). It shares a byte
  // with the two flags below, so a component takes no more room for it.
  static inline bool emptyContactHookReached_ = false;
  uint8_t emptyContactHooks_ : 6 = 0;
  bool hostedRoutine_ : 1 = false;
  bool hostedCall_ : 1 = false;
  bool enabled_ = true;
  bool created_ = false;
  bool enableNotified_ = false;
  bool started_ = false;
  bool destroyPending_ = false;
  bool destroyed_ = false;
};

// Local pose relative to the parent, and the world pose read through the hierarchy. A plain
// transform keeps its world pose until it or an ancestor changes; a rectangle's depends on its
// parent's size and the screen, so it and everything under it compute theirs on every read.
class Transform : public Component {
  // Set while toParent_ (or fromParent_) is older than the local rotation and scale. First, so
  // they take the spare byte at the end of the component instead of a word of their own.
  mutable bool toParentStale_ : 1 = true;
  mutable bool fromParentStale_ : 1 = true;

 public:
  Transform() = default;
  virtual Vector3 localPosition() const { return localPosition_; }
  virtual void set_localPosition(const Vector3& p) {
    localPosition_ = p;
    PoseChanged();
  }
  const Quaternion& localRotation() const { return localRotation_; }
  void set_localRotation(const Quaternion& q);
  const Vector3& localScale() const { return localScale_; }
  void set_localScale(const Vector3& s) {
    localScale_ = s;
    toParentStale_ = fromParentStale_ = true;
    PoseChanged();
  }
  Vector3 localAngles() const { return localRotation_.angles(); }
  void set_localAngles(const Vector3& e) { set_localRotation(Quaternion::Euler(e)); }

  // The readers of the world pose are inline: most reads find it kept and cost a load.
  Vector3 position() const { return World().toWorldShift; }
  void set_position(const Vector3& p);
  Quaternion rotation() const { return World().rotation; }
  void set_rotation(const Quaternion& q);
  Vector3 angles() const { return rotation().angles(); }
  void set_angles(const Vector3& e) { set_rotation(Quaternion::Euler(e)); }
  Vector3 worldScale() const { return World().scale; }
  // A mark of the world pose as it is now: a later read of the same mark (never 0) means the
  // world pose has not changed since. 0 for a pose that is never kept (under a rectangle).
  uint32_t poseMark() const {
    World();
    return worldStale_ ? 0 : poseChanges_;
  }
  void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

  Vector3 right() const { return rotation() * Vector3::right(); }
  Vector3 up() const { return rotation() * Vector3::up(); }
  Vector3 forward() const { return rotation() * Vector3::forward(); }
  void set_forward(const Vector3& f) { set_rotation(Quaternion::LookRotation(f)); }

  // Local space to world space: points get scale, rotation and position; directions only
  // rotation; vectors scale and rotation.
  Vector3 TransformPoint(const Vector3& p) const {
    const WorldPose& w = World();
    return Apply(w.toWorld, p) + w.toWorldShift;
  }
  Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
  Vector3 TransformVector(const Vector3& v) const { return Apply(World().toWorld, v); }
  Vector3 InverseTransformPoint(const Vector3& p) const {
    const LocalPose& w = Inverse();
    return Apply(w.toLocal, p) + w.toLocalShift;
  }
  Vector3 InverseTransformDirection(const Vector3& d) const;
  Vector3 InverseTransformVector(const Vector3& v) const;

  void Translate(const Vector3& delta, Space space = Space::Self);
  void Rotate(const Vector3& eulers, Space space = Space::Self);
  void Rotate(const Vector3& axis, float angle, Space space = Space::Self);
  void RotateAround(const Vector3& point, const Vector3& axis, float angle);
  void LookAt(const Vector3& worldPosition, const Vector3& worldUp = Vector3::up());
  void LookAt(const Transform& target, const Vector3& worldUp = Vector3::up());

  // Hierarchy, forwarded to the object.
  Transform* parent() const;
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int childCount() const;
  Transform* GetChild(int index) const;
  // A child by name, or a path of names separated by '/'.
  Transform* Find(std::string_view name) const;
  Transform& root();
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  bool IsChildOf(const Transform& other) const;

 protected:
  // For rectangles, whose world pose is never kept.
  explicit Transform(bool keepsWorldPose) : keepsWorldPose_(keepsWorldPose) {}
  // Forgets the world pose of this transform and of everything under it: call after any change of
  // the local pose or of the parent.
  void PoseChanged();

  Vector3 localPosition_;
  Quaternion localRotation_ = Quaternion::identity();
  Vector3 localScale_ = Vector3::one();

 private:
  friend class SceneObject;
  friend class Engine;
  // Local to world as a 3x3 matrix (rotation and scale, row-major) and a translation, and the
  // world rotation and scale.
  struct WorldPose {
    float toWorld[9];
    Vector3 toWorldShift;
    Quaternion rotation;
    Vector3 scale;
  };
  // World to local alike: most poses are only ever read the other way, so it is worked out on
  // the first read after each change of the world pose.
  struct LocalPose {
    float toLocal[9];
    Vector3 toLocalShift;
  };
  const WorldPose& World() const { return worldStale_ ? RefreshWorld() : world_; }
  const WorldPose& RefreshWorld() const;
  const LocalPose& Inverse() const {
    World();
    return InverseOfCurrentWorld();
  }
  // Inverse() once World() has been read on this transform (and so on its ancestors).
  const LocalPose& InverseOfCurrentWorld() const {
    return inverseStale_ || worldStale_ ? RefreshInverse() : inverse_;
  }
  const LocalPose& RefreshInverse() const;
  // The kept local matrices, rebuilt on the first read after the local rotation or scale changed.
  const float* ToParent() const;
  const float* FromParent() const;
  // A row-major 3x3 matrix times a vector.
  static Vector3 Apply(const float m[9], const Vector3& v) {
    return {m[0] * v.x + m[1] * v.y + m[2] * v.z, m[3] * v.x + m[4] * v.y + m[5] * v.z,
            m[6] * v.x + m[7] * v.y + m[8] * v.z};
  }

  mutable WorldPose world_{};
  mutable LocalPose inverse_{};
  // Local to parent (rotation times scale) and parent to local (inverse scale times the inverse
  // rotation), row-major: most children keep their local pose while their parent moves, so
  // their recompute is then only the products with the parent's pose.
  mutable float toParent_[9]{};
  mutable float fromParent_[9]{};
  // Set while world_ is out of date. Invariant: a transform whose pose is out of date has every
  // descendant's out of date too, so forgetting stops at the first one already forgotten.
  mutable bool worldStale_ : 1 = true;
  // Set while inverse_ is older than world_.
  mutable bool inverseStale_ : 1 = true;
  bool keepsWorldPose_ : 1 = true;
  // The times the kept world pose was forgotten (see poseMark), in the same word as the flags.
  uint32_t poseChanges_ : 29 = 1;
};

// The transform of user-interface elements: a rectangle placed by anchors inside the
// parent's rectangle. The pivot sits at the anchor reference point plus anchoredPosition.
class RectTransform : public Transform {
 public:
  RectTransform() : Transform(false) {}
  Vector3 localPosition() const override;
  void set_localPosition(const Vector3& p) override;

  Vector2 anchorMin() const { return anchorMin_; }
  void set_anchorMin(const Vector2& v) { Change(anchorMin_, v); }
  Vector2 anchorMax() const { return anchorMax_; }
  void set_anchorMax(const Vector2& v) { Change(anchorMax_, v); }
  Vector2 pivot() const { return pivot_; }
  void set_pivot(const Vector2& v) { Change(pivot_, v); }
  Vector2 anchoredPosition() const { return anchoredPosition_; }
  void set_anchoredPosition(const Vector2& v) { Change(anchoredPosition_, v); }
  Vector2 sizeOffset() const { return sizeOffset_; }
  void set_sizeOffset(const Vector2& v) { Change(sizeOffset_, v); }
  // Sets the size along one axis (0 horizontal, 1 vertical) as the engine's layout does.
  void SetSizeWithCurrentAnchors(int axis, float size);

  // The rectangle's size, from the parent's size and the anchors.
  Vector2 size() const;
  // The rectangle in local space (relative to the pivot): x, y, width, height.
  Vector2 rectMin() const;
  // The parent's size, or the screen's for a root rectangle.
  Vector2 parentSize() const;
  // size() and localPosition() inside a parent rectangle of the given size and pivot, for passes
  // that walk a tree from the top and already know each parent's rectangle.
  Vector2 SizeIn(const Vector2& parentSize) const;
  Vector3 LocalPositionIn(const Vector2& parentSize, const Vector2& parentPivot) const;
  // World positions of the corners: bottom-left, top-left, top-right, bottom-right.
  void GetWorldCorners(Vector3 out[4]) const;

 private:
  Vector2 AnchorReference() const;
  Vector2 AnchorReference(const Vector2& parentSize, const Vector2& parentPivot) const;
  // Sets a value the layout reads, marking the object for it when the value differs at all.
  void Change(Vector2& field, const Vector2& v);
  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector2 anchoredPosition_;
  Vector2 sizeOffset_{100, 100};
  float z_ = 0;
};

class SceneObject : public Object {
 public:
  // Creates an active object at the root of the active scene (or under `parent`).
  static SceneObject* Create(std::string name = "New Object", SceneObject* parent = nullptr, bool rect = false);
  ~SceneObject() override;

  const std::string& tag() const { return tag_; }
  void set_tag(std::string tag) { tag_ = std::move(tag); }
  bool HasTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void set_layer(int layer) { layer_ = layer; }

  bool ownActive() const { return ownActive_; }
  bool effectiveActive() const { return effectiveActive_; }
  void SetActive(bool active);

  Transform& transform() const { return *transform_; }
  // The rect transform, or nullptr for a plain object.
  RectTransform* rectTransform() const {
    return transform_->keepsWorldPose_ ? nullptr : static_cast<RectTransform*>(transform_.get());
  }

  SceneObject* parent() const { return parent_; }
  // Goes up whenever any object anywhere is given another parent: an ancestor chain read when
  // it had some value is the same while it keeps it.
  static uint64_t parentChanges() { return parentChanges_; }
  const std::vector<std::unique_ptr<SceneObject>>& children() const { return children_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  SceneObject* GetChild(int index) const;
  // A descendant by name, or by a path of names separated by '/'.
  SceneObject* FindChild(std::string_view path) const;
  // Moves the object under `parent` (nullptr: the root of its scene), keeping its world
  // pose unless `worldPositionStays` is false.
  void SetParent(SceneObject* parent, bool worldPositionStays = true);
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  Scene* scene() const { return scene_; }

  template <typename T, typename... Args>
  T* Attach(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    AttachComponent(std::move(component));
    return raw;
  }
  Component* AttachComponent(std::unique_ptr<Component> component);
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  template <typename T>
  T* FindComponent() const {
    if constexpr (std::is_base_of_v<T, Transform> || std::is_base_of_v<Transform, T>) {
      if (auto* t = dynamic_cast<T*>(transform_.get())) return t;
    }
    for (const auto& c : components_) {
      if (c->destroyed_) continue;
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
  }
  template <typename T>
  std::vector<T*> FindComponents() const {
    std::vector<T*> out;
    AppendComponents<T>(out);
    return out;
  }
  // Adds this object's components of type T to `out`, as FindComponents lists them.
  template <typename T>
  void AppendComponents(std::vector<T*>& out) const {
    for (const auto& c : components_) {
      if (c->destroyed_) continue;
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
  }
  // Self first, then descendants depth-first in hierarchy order.
  template <typename T>
  T* FindInChildren(bool includeInactive = false) const {
    if (!includeInactive && !effectiveActive_) return nullptr;
    if (T* t = FindComponent<T>()) return t;
    for (const auto& child : children_) {
      if (T* t = child->FindInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
  }
  template <typename T>
  std::vector<T*> FindAllInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  // Self first, then the ancestors.
  template <typename T>
  T* FindInParents() const {
    for (const SceneObject* o = this; o != nullptr; o = o->parent_) {
      if (T* t = o->FindComponent<T>()) return t;
    }
    return nullptr;
  }

  // Searches of every loaded scene. Find and FindWithTag see active objects only.
  static SceneObject* Find(std::string_view name);
  static SceneObject* FindWithTag(std::string_view tag);
  static std::vector<SceneObject*> FindObjectsWithTag(std::string_view tag);
  template <typename T>
  static T* FindFirst(bool includeInactive = false) {
    T* found = nullptr;
    VisitAll([&](SceneObject& o) {
      if (found == nullptr && (includeInactive || o.effectiveActive_)) found = o.FindComponent<T>();
      return found == nullptr;
    });
    return found;
  }
  template <typename T>
  static std::vector<T*> FindAll(bool includeInactive = false) {
    std::vector<T*> out;
    VisitAll([&](SceneObject& o) {
      if (includeInactive || o.effectiveActive_) o.AppendComponents<T>(out);
      return true;
    });
    return out;
  }
  // Calls `visit` for every object of every loaded scene, depth-first; stops when it answers false.
  static void VisitAll(const std::function<bool(SceneObject&)>& visit);
  // Same within this object's subtree; false when stopped.
  bool Visit(const std::function<bool(SceneObject&)>& visit);

  bool destroyPending() const { return destroyPending_; }
  // Marks that something the user-interface layout reads changed on this object (a rectangle,
  // a component switched, a child's activity, the children themselves): it and its ancestors up
  // to the first already marked, so a root canvas is marked while anything under it is.
  void MarkLayoutChanged();
  bool layoutChanged() const { return layoutChanged_; }
  // Clears the marks of the object and of everything under it (before a layout of it).
  void ClearLayoutChanged();
  // Whether the object is part of a scene yet.
  bool placed() const { return placed_; }

  // For the loaders: an object that is not yet part of a scene gets no hooks until it is
  // placed with Engine::Place.
  explicit SceneObject(std::string name, bool rect = false);

 private:
  friend class Engine;
  friend class Scene;
  friend class Transform;
  friend void KeepAcrossScenes(SceneObject* object);
  template <typename T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !effectiveActive_) return;
    AppendComponents<T>(out);
    for (const auto& child : children_) child->CollectInChildren<T>(out, includeInactive);
  }
  void UpdateActiveInHierarchy();
  std::unique_ptr<SceneObject> DetachSelf();
  void SetSceneRecursive(Scene* scene);

  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool destroyQueued_ = false;  // Destroy was called; it happens at the end of the frame
  bool ownActive_ = true;
  bool effectiveActive_ = false;
  bool placed_ = false;
  bool destroyPending_ = false;
  // Invariant: a marked object has every ancestor marked. New objects start marked.
  bool layoutChanged_ = true;
  void set_parent(SceneObject* parent) {
    parent_ = parent;
    ++parentChanges_;
  }
  SceneObject* parent_ = nullptr;
  static inline uint64_t parentChanges_ = 0;  // one thread
  Scene* scene_ = nullptr;
  std::unique_ptr<Transform> transform_;
  std::vector<std::unique_ptr<Component>> components_;
  std::vector<std::unique_ptr<SceneObject>> children_;
};

inline Transform& Component::transform() const { return owner_->transform(); }

template <typename T>
T* Component::FindComponent() const {
  return owner_->FindComponent<T>();
}
template <typename T>
T* Component::FindInChildren(bool includeInactive) const {
  return owner_->FindInChildren<T>(includeInactive);
}
template <typename T>
T* Component::FindInParents() const {
  return owner_->FindInParents<T>();
}

// Destroys an object (with its children and components) or a component at the end of the
// frame, after OnDisable and OnDestroy. Handles read as none from then on.
void Destroy(SceneObject* object);
void Destroy(Component* component);
void Destroy(SceneObject* object, float delay);
// Destroys at once. Never call it on the object whose hook is running.
void DestroyNow(SceneObject* object);
void DestroyNow(Component* component);
// Moves a root object (or the root of `object`) into the scene that survives scene loads.
void KeepAcrossScenes(SceneObject* object);

}  // namespace platform
