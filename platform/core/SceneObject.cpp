/*
 * Keeps the tree of scene objects: ownership, place in the world, active state and lookup. A
 * placed object is owned by its parent's child list or its scene's root list, so a move takes the
 * pointer out of one list and puts it into another. World poses are cached and worked out on read,
 * and a local change makes the cached poses below it stale. A rectangle derives its local position
 * from its parent's size and its own anchors on each read. Hooks, routines, timed calls and
 * destruction are handed to the current Engine.
 */
#include "platform/core/SceneObject.h"

#include <algorithm>
#include <atomic>

#include "platform/app/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/log/Log.h"

namespace platform {
namespace {
// Atomic, so objects constructed on different threads still get different ids. Ids start at 1.
std::atomic<int64_t> next_instance_id{1};

Vector3 SafeDivide(const Vector3& v, const Vector3& s) {
  // A zero divisor gives 0 for that axis instead of infinity or NaN, which would spread through
  // later poses.
  return {s.x != 0 ? v.x / s.x : 0.0f, s.y != 0 ? v.y / s.y : 0.0f, s.z != 0 ? v.z / s.z : 0.0f};
}
}  // namespace

// ---- Object ----

Object::Object() : id_(next_instance_id++), token_(std::make_shared<ObjectToken>()) { token_->object = this; }

Object::~Object() {
  // Handles share this token and may outlive the object, so it is the token that must record the
  // death.
  token_->alive = false;
  token_->object = nullptr;
}

// ---- Component ----

Component::Component() = default;
Component::~Component() = default;

const std::string& Component::name() const { return owner_->name(); }
const std::string& Component::tag() const { return owner_->tag(); }
bool Component::HasTag(std::string_view tag) const { return owner_->HasTag(tag); }

void Component::set_enabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (owner_ != nullptr) owner_->MarkLayoutChanged();
  // Hooks go only to a created, living component in an active object. Otherwise just the flag is
  // kept; AttachComponent reads it after the creation hook.
  if (owner_ != nullptr && owner_->effectiveActive() && created_ && !destroyed_) {
    Engine::Current().NotifyEnabled(*this, enabled);
  }
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && !destroyed_ && owner_ != nullptr && owner_->effectiveActive();
}

RoutineId Component::StartRoutine(Routine routine) {
  if (owner_ == nullptr || !owner_->effectiveActive()) {
    Log::Error("Routine couldn't be started because the object '" + name() + "' is inactive!");
    // 0 stands for "not started". The rejected routine is destroyed along with the parameter.
    return 0;
  }
  return Engine::Current().StartRoutine(*this, std::move(routine));
}
void Component::StopRoutine(RoutineId id) { Engine::Current().StopRoutine(id); }
void Component::StopAllRoutines() { Engine::Current().StopRoutines(*this); }
bool Component::IsRoutineRunning(RoutineId id) const { return Engine::Current().IsRoutineRunning(id); }

void Component::CallLater(std::string name, float delay, std::function<void()> call) {
  // -1 fills the place of the repeat rate, which CallRepeating passes for real.
  Engine::Current().AddDelayedCall(*this, std::move(name), delay, -1, std::move(call));
}
void Component::CallRepeating(std::string name, float delay, float rate, std::function<void()> call) {
  Engine::Current().AddDelayedCall(*this, std::move(name), delay, rate, std::move(call));
}
void Component::CancelCall(std::string_view name) { Engine::Current().CancelCall(*this, name, false); }
void Component::CancelCall() { Engine::Current().CancelCall(*this, {}, true); }
bool Component::IsCallPending(std::string_view name) const { return Engine::Current().IsCallPending(*this, name, false); }
bool Component::IsCallPending() const { return Engine::Current().IsCallPending(*this, {}, true); }

// ---- Transform ----

namespace {

// A row-major 3x3 matrix product for the world pose.
void Multiply(const float a[9], const float b[9], float out[9]) {
  // `out` must not overlap `a` or `b`, as it is written while both are still being read.
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) out[r * 3 + c] = a[r * 3] * b[c] + a[r * 3 + 1] * b[3 + c] + a[r * 3 + 2] * b[6 + c];
  }
}
float SafeInverse(float s) { return s != 0 ? 1.0f / s : 0.0f; }

}  // namespace

void Transform::set_localRotation(const Quaternion& q) {
  // Kept at unit length because FromParent uses the transposed matrix as the inverse, which holds
  // only for a pure rotation.
  localRotation_ = q.normalized();
  toParentStale_ = fromParentStale_ = true;
  PoseChanged();
}

const float* Transform::ToParent() const {
  if (toParentStale_) {
    float rotation[9];
    localRotation_.ToMatrix(rotation);
    const float scale[3] = {localScale_.x, localScale_.y, localScale_.z};
    for (int r = 0; r < 3; ++r) {
      // Scaling the columns applies the scale before the rotation: a scale of (2, 1, 1) doubles
      // column 0 and leaves the others.
      for (int c = 0; c < 3; ++c) toParent_[r * 3 + c] = rotation[r * 3 + c] * scale[c];
    }
    toParentStale_ = false;
  }
  return toParent_;
}

// Inverse scale (0 for a zero scale) times the inverse rotation.
const float* Transform::FromParent() const {
  if (fromParentStale_) {
    float rotation[9];
    localRotation_.ToMatrix(rotation);
    const float inverse[3] = {SafeInverse(localScale_.x), SafeInverse(localScale_.y), SafeInverse(localScale_.z)};
    for (int r = 0; r < 3; ++r) {
      // The swapped indices read the transpose, which undoes the rotation; scaling the rows then
      // removes the scale. On an axis of zero scale the row is all 0, so each point maps to 0
      // there.
      for (int c = 0; c < 3; ++c) fromParent_[r * 3 + c] = rotation[c * 3 + r] * inverse[r];
    }
    fromParentStale_ = false;
  }
  return fromParent_;
}

void Transform::PoseChanged() {
  // A pose never computed or already forgotten: so is every descendant's.
  if (worldStale_) return;
  worldStale_ = true;
  // Several changes with no read in between raise this by one, since the later calls return at the
  // stale check.
  ++poseChanges_;
  for (const auto& child : owner().children_) child->transform_->PoseChanged();
}

const Transform::WorldPose& Transform::RefreshWorld() const {
  const Vector3 shift = localPosition();
  const float* toParent = ToParent();
  // The cached inverse belonged to the previous pose.
  inverseStale_ = true;
  const SceneObject* parentObject = owner().parent_;
  if (parentObject == nullptr) {
    std::copy(toParent, toParent + 9, world_.toWorld);
    world_.toWorldShift = shift;
    world_.rotation = localRotation_;
    world_.scale = localScale_;
    // A transform that doesn't keep its pose stays stale, so the next read computes it again.
    worldStale_ = !keepsWorldPose_;
    return world_;
  }
  const Transform& parentTransform = *parentObject->transform_;
  const WorldPose& up = parentTransform.World();
  Multiply(up.toWorld, toParent, world_.toWorld);
  world_.toWorldShift = Apply(up.toWorld, shift) + up.toWorldShift;
  world_.rotation = up.rotation * localRotation_;
  // Multiplied axis by axis without regard to rotation, so it can differ from the matrix. Under a
  // parent of scale (2, 1, 1), a child turned 90 degrees about z reports (2, 1, 1), though the
  // matrix stretches the child's y axis.
  world_.scale = Vector3::Scale(up.scale, localScale_);
  // Fresh only when the parent is fresh too. PoseChanged stops at the first stale pose, so a fresh
  // child below a stale parent would miss later changes.
  worldStale_ = !keepsWorldPose_ || parentTransform.worldStale_;
  return world_;
}

// A pose that is not kept (under a rectangle) is worked out again on every read, and so is its
// inverse.
const Transform::LocalPose& Transform::RefreshInverse() const {
  const Vector3 shift = localPosition();
  const float* fromParent = FromParent();
  // Going up is "scale, then shift", so going down needs the shift brought into local units. With
  // scale 2 and shift 3, local 2 becomes 7; back again, 7 * 0.5 - 1.5 = 2.
  const Vector3 fromParentShift = -Apply(fromParent, shift);
  inverseStale_ = false;
  const SceneObject* parentObject = owner().parent_;
  if (parentObject == nullptr) {
    std::copy(fromParent, fromParent + 9, inverse_.toLocal);
    inverse_.toLocalShift = fromParentShift;
    return inverse_;
  }
  const LocalPose& up = parentObject->transform_->InverseOfCurrentWorld();
  // The order is the reverse of RefreshWorld: from world to the parent's space first, then from
  // there to this one.
  Multiply(fromParent, up.toLocal, inverse_.toLocal);
  inverse_.toLocalShift = Apply(fromParent, up.toLocalShift) + fromParentShift;
  return inverse_;
}

Transform* Transform::parent() const {
  SceneObject* p = owner().parent();
  return p != nullptr ? &p->transform() : nullptr;
}

void Transform::set_position(const Vector3& world) {
  const Transform* p = parent();
  set_localPosition(p != nullptr ? p->InverseTransformPoint(world) : world);
}

void Transform::set_rotation(const Quaternion& world) {
  const Transform* p = parent();
  // The world rotation is the parent's times the local one, so the parent's inverse goes on the
  // left. For a root, local and world are the same.
  set_localRotation(p != nullptr ? Quaternion::Inverse(p->rotation()) * world : world);
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
  set_position(p);
  set_rotation(q);
}


// A direction is only rotated and keeps its length. InverseTransformVector also removes the scale,
// and neither takes the position into account.
Vector3 Transform::InverseTransformDirection(const Vector3& d) const { return Quaternion::Inverse(rotation()) * d; }

Vector3 Transform::InverseTransformVector(const Vector3& v) const { return Apply(Inverse().toLocal, v); }

void Transform::Translate(const Vector3& delta, Space space) {
  set_position(position() + (space == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(const Vector3& eulers, Space space) {
  const Quaternion q = Quaternion::Euler(eulers);
  if (space == Space::Self) {
    // Multiplying on the right turns about the object's own axes; the other branch multiplies on
    // the left to turn about the world's.
    set_localRotation(localRotation_ * q);
  } else {
    set_rotation(q * rotation());
  }
}

void Transform::Rotate(const Vector3& axis, float angle, Space space) {
  if (space == Space::Self) {
    set_localRotation(localRotation_ * Quaternion::AngleAxis(angle, axis));
  } else {
    set_rotation(Quaternion::AngleAxis(angle, axis) * rotation());
  }
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float angle) {
  const Quaternion q = Quaternion::AngleAxis(angle, axis);
  // The offset from the point is turned, then the object itself by the same rotation, so it keeps
  // the same side towards the point. Half a turn about y around the origin takes (1, 0, 0) to (-1,
  // 0, 0).
  set_position(point + q * (position() - point));
  set_rotation(q * rotation());
}

void Transform::LookAt(const Vector3& worldPosition, const Vector3& worldUp) {
  const Vector3 forward = worldPosition - position();
  // Below a distance of 0.00001 there is no usable direction, so the rotation is left unchanged.
  if (forward.lengthSquared() < 1e-10f) return;
  set_rotation(Quaternion::LookRotation(forward, worldUp));
}

void Transform::LookAt(const Transform& target, const Vector3& worldUp) { LookAt(target.position(), worldUp); }

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  owner().SetParent(parent != nullptr ? &parent->owner() : nullptr, worldPositionStays);
}
int Transform::childCount() const { return owner().childCount(); }
Transform* Transform::GetChild(int index) const {
  SceneObject* child = owner().GetChild(index);
  return child != nullptr ? &child->transform() : nullptr;
}
Transform* Transform::Find(std::string_view name) const {
  for (const auto& child : owner().children()) {
    if (child->name() == name && !child->destroyPending()) return &child->transform();
  }
  // Direct children were compared by their full name above, so a child whose own name contains a
  // slash wins over a path.
  if (name.find('/') != std::string_view::npos) {
    SceneObject* found = owner().FindChild(name);
    return found != nullptr ? &found->transform() : nullptr;
  }
  return nullptr;
}
Transform& Transform::root() {
  Transform* t = this;
  while (t->parent() != nullptr) t = t->parent();
  return *t;
}
int Transform::GetSiblingIndex() const { return owner().GetSiblingIndex(); }
void Transform::SetSiblingIndex(int index) { owner().SetSiblingIndex(index); }
// Any index past the end will do, because SetSiblingIndex clamps it to the last place.
void Transform::SetAsLastSibling() { owner().SetSiblingIndex(1 << 30); }
bool Transform::IsChildOf(const Transform& other) const {
  // Starts at this transform, so a transform counts as a child of itself.
  for (const Transform* t = this; t != nullptr; t = t->parent()) {
    if (t == &other) return true;
  }
  return false;
}

// ---- RectTransform ----

Vector2 RectTransform::parentSize() const {
  // Goes up through rectangle parents, since the size of each depends on the one above. With no
  // parent, or one that isn't a rectangle, the screen size is used.
  if (const Transform* p = parent()) {
    if (const auto* rect = dynamic_cast<const RectTransform*>(p)) return rect->size();
  }
  return {static_cast<float>(Application::ScreenWidth()), static_cast<float>(Application::ScreenHeight())};
}

Vector2 RectTransform::size() const { return SizeIn(parentSize()); }

Vector2 RectTransform::SizeIn(const Vector2& ps) const {
  // In a parent 800 wide, anchors 0.25 and 0.75 span 400, and an offset of -20 gives 380. With
  // equal anchors the offset alone is the size.
  return {ps.x * (anchorMax_.x - anchorMin_.x) + sizeOffset_.x, ps.y * (anchorMax_.y - anchorMin_.y) + sizeOffset_.y};
}

Vector2 RectTransform::rectMin() const {
  const Vector2 s = size();
  // The lower corner measured from the pivot: a width of 200 with pivot 0.25 starts at -50.
  return {-s.x * pivot_.x, -s.y * pivot_.y};
}

Vector2 RectTransform::AnchorReference() const {
  // A parent that isn't a rectangle is treated as having its pivot in the centre.
  Vector2 parentPivot{0.5f, 0.5f};
  if (const auto* rect = dynamic_cast<const RectTransform*>(parent())) parentPivot = rect->pivot();
  return AnchorReference(parentSize(), parentPivot);
}

Vector2 RectTransform::AnchorReference(const Vector2& ps, const Vector2& parentPivot) const {
  // Coordinates count from the parent's pivot. For a parent 800 wide with pivot 0.5, the left edge
  // is -400; anchors 0.25 and 0.75 give an area from -200 that is 400 wide; an own pivot of 0.25
  // then puts the reference at -200 + 100 = -100.
  const Vector2 parentMin{-ps.x * parentPivot.x, -ps.y * parentPivot.y};
  const Vector2 areaMin{parentMin.x + ps.x * anchorMin_.x, parentMin.y + ps.y * anchorMin_.y};
  const Vector2 areaSize{ps.x * (anchorMax_.x - anchorMin_.x), ps.y * (anchorMax_.y - anchorMin_.y)};
  return {areaMin.x + areaSize.x * pivot_.x, areaMin.y + areaSize.y * pivot_.y};
}

Vector3 RectTransform::localPosition() const {
  const Vector2 ref = AnchorReference();
  return {ref.x + anchoredPosition_.x, ref.y + anchoredPosition_.y, z_};
}

Vector3 RectTransform::LocalPositionIn(const Vector2& parentSize, const Vector2& parentPivot) const {
  const Vector2 ref = AnchorReference(parentSize, parentPivot);
  return {ref.x + anchoredPosition_.x, ref.y + anchoredPosition_.y, z_};
}

void RectTransform::Change(Vector2& field, const Vector2& v) {
  // Writing an equal value marks nothing, so setters called over and over don't trigger new
  // layouts.
  if (field.x == v.x && field.y == v.y) return;
  field = v;
  owner().MarkLayoutChanged();
}

void RectTransform::set_localPosition(const Vector3& p) {
  const Vector2 ref = AnchorReference();
  // The inverse of localPosition(): with a reference of -100, a wanted x of 20 is stored as 120.
  // What is stored is relative to the anchors, so the local position moves when the parent's size
  // does.
  Change(anchoredPosition_, {p.x - ref.x, p.y - ref.y});
  z_ = p.z;
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float value) {
  const Vector2 ps = parentSize();
  Vector2 offset = sizeOffset_;
  if (axis == 0) {
    // Solves SizeIn for the offset. For a width of 300 in a parent 800 wide with anchors 0.25 and
    // 0.75, it is 300 - 400 = -100. An axis other than 0 means the height.
    offset.x = value - ps.x * (anchorMax_.x - anchorMin_.x);
  } else {
    offset.y = value - ps.y * (anchorMax_.y - anchorMin_.y);
  }
  Change(sizeOffset_, offset);
}

void RectTransform::GetWorldCorners(Vector3 out[4]) const {
  const Vector2 min = rectMin();
  const Vector2 s = size();
  // With y upwards the order is lower left, upper left, upper right, lower right.
  out[0] = TransformPoint({min.x, min.y, 0});
  out[1] = TransformPoint({min.x, min.y + s.y, 0});
  out[2] = TransformPoint({min.x + s.x, min.y + s.y, 0});
  out[3] = TransformPoint({min.x + s.x, min.y, 0});
}

// ---- SceneObject ----

SceneObject::SceneObject(std::string name, bool rect) {
  set_name(std::move(name));
  if (rect) {
    transform_ = std::make_unique<RectTransform>();
  } else {
    transform_ = std::make_unique<Transform>();
  }
  transform_->owner_ = this;
}

SceneObject::~SceneObject() {
  // Children go first so their components never see a dead parent.
  children_.clear();
  components_.clear();
}

SceneObject* SceneObject::Create(std::string name, SceneObject* parent, bool rect) {
  auto object = std::make_unique<SceneObject>(std::move(name), rect);
  SceneObject* raw = object.get();
  // Ownership goes to the engine's placement here, which is why the raw pointer is taken
  // beforehand.
  Engine::Current().Place(std::move(object), parent, nullptr);
  return raw;
}

Component* SceneObject::AttachComponent(std::unique_ptr<Component> component) {
  Component* raw = component.get();
  raw->owner_ = this;
  components_.push_back(std::move(component));
  MarkLayoutChanged();
  Engine::SceneChanged();
  // In an inactive object the component is just stored, and no hook runs here.
  if (effectiveActive_) {
    Engine& engine = Engine::Current();
    const Handle<Component> handle(raw);
    engine.Created(*raw);
    // The creation hook may have destroyed the component at once.
    if (handle && raw->enabled_ && effectiveActive_) engine.NotifyEnabled(*raw, true);
  }
  return raw;
}

void SceneObject::SetActive(bool active) {
  if (ownActive_ == active) return;
  ownActive_ = active;
  MarkLayoutChanged();
  // Before placement only the flag is stored, as an unplaced object can't be active in the
  // hierarchy.
  if (placed_) UpdateActiveInHierarchy();
}

void SceneObject::UpdateActiveInHierarchy() {
  // Reads the parent's effective state, so a parent has to be updated before its children. An
  // object that is active itself stays inactive below an inactive parent.
  const bool should = placed_ && ownActive_ && !destroyPending_ && (parent_ == nullptr || parent_->effectiveActive_);
  // Without this check the activation hooks would run again when nothing has changed.
  if (should == effectiveActive_) return;
  if (should) {
    Engine::Current().Activate(*this);
  } else {
    Engine::Current().Deactivate(*this);
  }
}

SceneObject* SceneObject::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[static_cast<size_t>(index)].get();
}

// An empty path returns this object itself, and a trailing slash makes no difference: "A/B/" gives
// B.
SceneObject* SceneObject::FindChild(std::string_view path) const {
  const SceneObject* current = this;
  while (!path.empty() && current != nullptr) {
    const size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    const SceneObject* next = nullptr;
    for (const auto& child : current->children_) {
      if (child->name() == part && !child->destroyPending_) {
        // Only the first living match is followed. With two children "A" of which just the second
        // has a "B", "A/B" finds nothing.
        next = child.get();
        break;
      }
    }
    current = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<SceneObject*>(current);
}

void SceneObject::MarkLayoutChanged() {
  // Stops at the first object already marked, since its own marking has climbed from there.
  for (SceneObject* o = this; o != nullptr && !o->layoutChanged_; o = o->parent_) o->layoutChanged_ = true;
}

void SceneObject::ClearLayoutChanged() {
  // Marks climb to the ancestors, so an unmarked object is taken to have no marked descendants and
  // its subtree is skipped.
  if (!layoutChanged_) return;
  layoutChanged_ = false;
  for (const auto& child : children_) child->ClearLayoutChanged();
}

// The object must be placed, as the search below counts on finding it in the list. The caller
// becomes the sole owner: dropping the result destroys the whole subtree. The parent and scene
// links are left for the caller to update.
std::unique_ptr<SceneObject> SceneObject::DetachSelf() {
  if (parent_ != nullptr) parent_->MarkLayoutChanged();
  Engine::SceneChanged();
  auto& siblings = parent_ != nullptr ? parent_->children_ : scene_->roots_;
  auto it = std::find_if(siblings.begin(), siblings.end(), [this](const auto& p) { return p.get() == this; });
  std::unique_ptr<SceneObject> self = std::move(*it);
  siblings.erase(it);
  return self;
}

void SceneObject::SetSceneRecursive(Scene* scene) {
  scene_ = scene;
  for (auto& child : children_) child->SetSceneRecursive(scene);
}

void SceneObject::SetParent(SceneObject* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  // A cycle would cut the subtree off from its scene and leave objects owning each other.
  for (const SceneObject* p = parent; p != nullptr; p = p->parent_) {
    if (p == this) {
      Log::Error("Cannot make an object a child of itself or of its descendants: " + name());
      return;
    }
  }
  // Read before relinking, because world values are computed through the current parent.
  const Vector3 worldPos = transform_->position();
  const Quaternion worldRot = transform_->rotation();
  const Vector3 worldScale = transform_->worldScale();
  // An unplaced object is in no owning list, so only its link changes, and worldPositionStays has
  // no effect.
  if (!placed_) {
    set_parent(parent);
    transform_->PoseChanged();
    return;
  }
  std::unique_ptr<SceneObject> self = DetachSelf();
  set_parent(parent);
  transform_->PoseChanged();
  if (parent != nullptr) {
    SetSceneRecursive(parent->scene_);
    parent->children_.push_back(std::move(self));
  } else {
    // An object that becomes a root stays in its own scene, even when another scene is active.
    Scene* target = scene_ != nullptr ? scene_ : SceneManager::GetActiveScene();
    SetSceneRecursive(target);
    target->roots_.push_back(std::move(self));
  }
  if (worldPositionStays) {
    transform_->set_position(worldPos);
    transform_->set_rotation(worldRot);
    const Vector3 parentScale = parent != nullptr ? parent->transform().worldScale() : Vector3::one();
    // Divides axis by axis: a world scale of 2 under a parent of scale 4 needs a local 0.5. An
    // axis where the parent's scale is 0 becomes 0.
    transform_->set_localScale(SafeDivide(worldScale, parentScale));
  }
  // Comes last, so hooks run by a change of state see the new parent and pose.
  UpdateActiveInHierarchy();
}

int SceneObject::GetSiblingIndex() const {
  const auto& siblings = parent_ != nullptr ? parent_->children_ : scene_->roots_;
  for (size_t i = 0; i < siblings.size(); ++i) {
    if (siblings[i].get() == this) return static_cast<int>(i);
  }
  return 0;
}

void SceneObject::SetSiblingIndex(int index) {
  if (!placed_) return;
  auto& siblings = parent_ != nullptr ? parent_->children_ : scene_->roots_;
  const int from = GetSiblingIndex();
  // `to` is the final place, counted after removal. Moving A to 2 in A, B, C, D first leaves B, C,
  // D and then gives B, C, A, D.
  const int to = std::clamp(index, 0, static_cast<int>(siblings.size()) - 1);
  if (from == to) return;
  if (parent_ != nullptr) parent_->MarkLayoutChanged();
  Engine::SceneChanged();
  std::unique_ptr<SceneObject> self = std::move(siblings[static_cast<size_t>(from)]);
  siblings.erase(siblings.begin() + from);
  siblings.insert(siblings.begin() + to, std::move(self));
}

bool SceneObject::Visit(const std::function<bool(SceneObject&)>& visit) {
  // Skips an object awaiting destruction together with its subtree. True lets the walk go on to
  // its siblings, while false ends the whole walk.
  if (destroyPending_) return true;
  if (!visit(*this)) return false;
  // Uses an index because the callback may add children, and a growing vector would invalidate
  // iterators.
  for (size_t i = 0; i < children_.size(); ++i) {
    if (!children_[i]->Visit(visit)) return false;
  }
  return true;
}

void SceneObject::VisitAll(const std::function<bool(SceneObject&)>& visit) {
  auto visitScene = [&](Scene& scene) {
    for (size_t i = 0; i < scene.roots_.size(); ++i) {
      if (!scene.roots_[i]->Visit(visit)) return false;
    }
    return true;
  };
  for (int i = 0; i < SceneManager::sceneCount(); ++i) {
    if (!visitScene(*SceneManager::GetSceneAt(i))) return;
  }
  // Persistent objects come last, so in searches that stop at the first match, objects of the
  // loaded scenes win.
  visitScene(SceneManager::persistentScene());
}

SceneObject* SceneObject::Find(std::string_view name) {
  if (name.find('/') != std::string_view::npos) {
    const size_t slash = name.find('/');
    const std::string_view rootName = name.substr(0, slash);
    SceneObject* found = nullptr;
    VisitAll([&](SceneObject& o) {
      // The first part must name an active root, and the object at the end must be active too. If
      // a root of that name lacks the path, the walk goes on to the next root.
      if (o.parent_ == nullptr && o.effectiveActive_ && o.name() == rootName) {
        SceneObject* child = o.FindChild(name.substr(slash + 1));
        if (child != nullptr && child->effectiveActive_) found = child;
      }
      return found == nullptr;
    });
    return found;
  }
  SceneObject* found = nullptr;
  VisitAll([&](SceneObject& o) {
    // Matches at any depth; a parent is tested before its children.
    if (o.effectiveActive_ && o.name() == name) found = &o;
    return found == nullptr;
  });
  return found;
}

SceneObject* SceneObject::FindWithTag(std::string_view tag) {
  SceneObject* found = nullptr;
  VisitAll([&](SceneObject& o) {
    if (o.effectiveActive_ && o.tag_ == tag) found = &o;
    return found == nullptr;
  });
  return found;
}

std::vector<SceneObject*> SceneObject::FindObjectsWithTag(std::string_view tag) {
  std::vector<SceneObject*> out;
  VisitAll([&](SceneObject& o) {
    if (o.effectiveActive_ && o.tag_ == tag) out.push_back(&o);
    return true;
  });
  return out;
}

std::vector<SceneObject*> Scene::GetRootObjects() const {
  std::vector<SceneObject*> out;
  for (const auto& root : roots_) {
    if (!root->destroyPending()) out.push_back(root.get());
  }
  return out;
}

// ---- destruction ----

void Destroy(SceneObject* object) {
  if (object != nullptr) Engine::Current().QueueDestroy(*object);
}
void Destroy(Component* component) {
  if (component != nullptr) Engine::Current().QueueDestroy(*component);
}
void Destroy(SceneObject* object, float delay) {
  if (object != nullptr) Engine::Current().QueueDestroy(*object, delay);
}
void DestroyNow(SceneObject* object) {
  if (object != nullptr) Engine::Current().DestroyNow(*object);
}
void DestroyNow(Component* component) {
  if (component != nullptr) Engine::Current().DestroyNow(*component);
}

void KeepAcrossScenes(SceneObject* object) {
  if (object == nullptr) return;
  // The whole tree moves, even when a child is passed in, because only roots sit in a scene's own
  // list.
  SceneObject* root = &object->transform().root().owner();
  Scene& persistent = SceneManager::persistentScene();
  // An unplaced root is in no list, so there would be nothing to detach.
  if (root->scene() == &persistent || !root->placed_) return;
  std::unique_ptr<SceneObject> self = root->DetachSelf();
  // The object remains a root, so its pose and active state need no update.
  root->SetSceneRecursive(&persistent);
  persistent.roots_.push_back(std::move(self));
}

}  // namespace platform
