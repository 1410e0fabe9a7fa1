/*
 * Runs the frame loop and carries scene objects and components through placing, activation, start,
 * per-frame hooks and destruction. Frame advances the clock, then drives hooks, routines, delayed
 * calls and systems in a fixed order, and leaves queued destruction to ProcessDestroys near its
 * end. Hooks may change nearly anything while a list is being walked, so loops go by index or over
 * handles, and entries are nulled or marked first and erased later. A component's life is kept in
 * flags such as created_, enableNotified_, started_ and destroyed_, which are set before the
 * matching hook runs so that a nested call finds the step already taken. hookRevision_ ties these
 * changes to Dispatch, which reuses its cached lists of live components until the number moves.
 */
#include "platform/core/Engine.h"

#include <algorithm>
#include <stdexcept>

#include "platform/app/Application.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/log/Log.h"

namespace platform {
namespace {
// Set by the constructor and put back by the destructor to the engine found before, so nested
// engines must be destroyed in reverse order of creation.
Engine* current_engine = nullptr;
// Longest stretch of scaled time one frame may turn into physics steps.
constexpr double kMaxPhysicsPerFrame = 1.0 / 3.0;
// The most physics steps one frame runs: that stretch at the shortest step the engine takes.
constexpr int kMaxPhysicsStepsPerFrame =
    static_cast<int>(kMaxPhysicsPerFrame / static_cast<double>(Time::kMinPhysicsDeltaTime)) + 2;

// Hooks may add, destroy or move the components and children of the object being walked:
// walk handles to the ones present at the start.
template <typename T>
std::vector<Handle<T>> Snapshot(const std::vector<std::unique_ptr<T>>& list) {
  std::vector<Handle<T>> out;
  out.reserve(list.size());
  for (const auto& item : list) out.emplace_back(item.get());
  return out;
}
}  // namespace

Engine::Engine() : previous_(current_engine) {
  SceneChanged();
  current_engine = this;
  Time::Reset();
  // Built after current_engine is set, so that anything looking up Current() during this
  // construction finds this engine.
  scenes_ = std::make_unique<SceneManager>();
}

// Objects go first, while systems and routines still exist, because TearDown calls into both. The
// engine stays current until the end, so hooks run on the way can still reach it through
// Current().
Engine::~Engine() {
  quitting_ = true;
  scenes_->DestroyAll();
  // The entries own their coroutine handles, so the ones left are destroyed here whether stopped
  // or not.
  for (auto& entry : routines_) {
    if (entry.handle) entry.handle.destroy();
  }
  routines_.clear();
  systems_.clear();
  systemSlots_.clear();
  scenes_.reset();
  current_engine = previous_;
}

Engine& Engine::Current() {
  if (current_engine == nullptr) throw std::logic_error("no engine is running");
  return *current_engine;
}

Engine* Engine::TryCurrent() { return current_engine; }

// Rethrows the exception in flight to find its type, so it may be called only while one is being
// handled; a bare throw with none active ends the program.
void Engine::LogCurrentException() {
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Exception(e);
  } catch (...) {
    Log::Exception("unknown exception");
  }
}

// ---- placing, activation ----

void Engine::Place(std::unique_ptr<SceneObject> object, SceneObject* parent, Scene* scene) {
  // Takes ownership of the object and hands it to the parent's children or the scene's roots. With
  // a parent, the scene argument is ignored and the parent's scene is used. With neither, the
  // active scene is taken, or the persistent one when none is active.
  SceneChanged();
  SceneObject* raw = object.get();
  raw->transform_->PoseChanged();
  if (parent != nullptr) {
    raw->set_parent(parent);
    raw->SetSceneRecursive(parent->scene_);
    parent->MarkLayoutChanged();
    parent->children_.push_back(std::move(object));
  } else {
    if (scene == nullptr) scene = SceneManager::GetActiveScene();
    if (scene == nullptr) scene = &SceneManager::persistentScene();
    raw->set_parent(nullptr);
    raw->SetSceneRecursive(scene);
    scene->roots_.push_back(std::move(object));
  }
  raw->Visit([](SceneObject& o) {
    o.placed_ = true;
    return true;
  });
  // Comes last, so that hooks set off by the activation see the object in its list, with its scene
  // and placed_ already set throughout the subtree.
  raw->UpdateActiveInHierarchy();
}

// Gives the object's components their create and enable hooks before going down to the children,
// so a parent is ready before its descendants. The active flag is set first and read again at each
// step, because a hook may switch the object off, which ends the walk.
void Engine::Activate(SceneObject& object) {
  SceneChanged();
  HooksChanged();
  object.effectiveActive_ = true;
  // Components added by a hook get their hooks from AttachComponent.
  for (const Handle<Component>& handle : Snapshot(object.components_)) {
    if (!object.effectiveActive_) break;
    Component* c = handle.get();
    if (c == nullptr || c->destroyed_) continue;
    if (!c->created_) Created(*c);
    // The handle is tested again because OnCreate may have destroyed the component, leaving c
    // dangling. The enableNotified_ test avoids a second OnEnable when a hook has already caused
    // one.
    if (handle && c->enabled_ && !c->enableNotified_ && object.effectiveActive_) NotifyEnabled(*c, true);
  }
  // A child moved elsewhere meanwhile has been updated by the move.
  for (const Handle<SceneObject>& child : Snapshot(object.children_)) {
    if (!object.effectiveActive_) break;
    if (child && child->parent_ == &object) child->UpdateActiveInHierarchy();
  }
}

// Mirrors Activate: the flag drops first, then components get OnDisable, routines stop, and
// children follow. Only components that were told they are enabled are notified, which keeps
// OnEnable and OnDisable paired.
void Engine::Deactivate(SceneObject& object) {
  SceneChanged();
  HooksChanged();
  object.effectiveActive_ = false;
  // A disable hook that activates the object again has run the activation: stop here.
  for (const Handle<Component>& handle : Snapshot(object.components_)) {
    if (object.effectiveActive_) return;
    Component* c = handle.get();
    if (c != nullptr && c->enableNotified_) NotifyEnabled(*c, false);
  }
  if (object.effectiveActive_) return;
  // NotifyEnabled leaves routines alone, so they are stopped here for the whole object. Delayed
  // calls are not touched and stay pending.
  StopRoutines(object);
  for (const Handle<SceneObject>& child : Snapshot(object.children_)) {
    if (object.effectiveActive_) break;
    if (child && child->parent_ == &object) child->UpdateActiveInHierarchy();
  }
}

// Registers the component once and then runs OnCreate. The stored slots let ForgetComponent and
// DropHook clear its entries without searching.
void Engine::Created(Component& component) {
  if (component.created_) return;
  component.created_ = true;
  HooksChanged();
  component.behaviourSlot_ = behaviours_.size();
  behaviours_.push_back(&component);
  // The component joins the list of each hook, whether or not it overrides that hook; Dispatch
  // takes it off after the first call that reaches the empty version.
  for (int h = 0; h < kHookCount; ++h) {
    component.hookSlots_[h] = hooked_[h].size();
    hooked_[h].push_back(&component);
  }
  // Runs after registration, so if OnCreate destroys the component, ForgetComponent finds the
  // slots to clear.
  Guard([&] { component.OnCreate(); });
}

// Sends OnEnable or OnDisable only when the state differs from the last one sent. The flag changes
// before the hook, so a nested call with the same value returns at once.
void Engine::NotifyEnabled(Component& component, bool enabled) {
  HooksChanged();
  if (component.enableNotified_ == enabled) return;
  component.enableNotified_ = enabled;
  if (enabled) {
    // A component switched off and on before its start is queued twice; RunStarts skips the second
    // entry because started_ is set by then.
    if (!component.started_) pendingStarts_.emplace_back(&component);
    Guard([&] { component.OnEnable(); });
  } else {
    Guard([&] { component.OnDisable(); });
  }
}

// ---- destruction ----

void Engine::QueueDestroy(SceneObject& object, float delay) {
  if (object.destroyPending_) return;
  // The delay counts in scaled time. Asked at time 10 with a delay of 2, the object is destroyed
  // by the first ProcessDestroys that sees a time of 12 or more. Until then destroyQueued_ is not
  // set by this request, so its components can still start.
  if (delay > 0) {
    delayedDestroys_.push_back({&object, Time::state().time + delay});
    return;
  }
  // DestroyQueued looks for this flag up the parent chain, so components anywhere below the object
  // are also kept from starting.
  object.destroyQueued_ = true;
  destroyObjects_.emplace_back(&object);
}

void Engine::QueueDestroy(Component& component) {
  if (component.destroyPending_) return;
  // Place and TearDown use the object's transform_ without a null check, so a transform has to
  // last as long as its object.
  if (dynamic_cast<Transform*>(&component) != nullptr) {
    Log::Error("Destroying a transform is not allowed; destroy its object instead");
    return;
  }
  component.destroyPending_ = true;
  destroyComponents_.emplace_back(&component);
}

// Removes the engine's raw pointers to a component and must run before its memory is freed. Slots
// are nulled rather than erased, since a loop further up the stack may be walking the same list
// and other components' slots must stay right.
void Engine::ForgetComponent(Component& component) {
  HooksChanged();
  if (component.behaviourSlot_ != Component::kNoSlot) {
    behaviours_[component.behaviourSlot_] = nullptr;
    component.behaviourSlot_ = Component::kNoSlot;
    ++behaviourHoles_;
  }
  for (int h = 0; h < kHookCount; ++h) DropHook(component, static_cast<Hook>(h));
  // The two flags are set by StartRoutine and AddDelayedCall, so a component that hosted neither
  // skips the scan of those lists.
  if (component.hostedRoutine_) StopRoutines(component);
  if (component.hostedCall_) {
    for (auto& invoke : delayedCalls_) {
      // Only marked here, as RunDelayedCalls may be walking the list; it erases cancelled entries
      // at the end of its pass.
      if (invoke.host.get() == &component) invoke.cancelled = true;
    }
  }
}

void Engine::DropHook(Component& component, Hook hook) {
  size_t& slot = component.hookSlots_[hook];
  if (slot == Component::kNoSlot) return;
  // The cached live list may hold this component's raw pointer, so it has to be rebuilt before the
  // next dispatch uses it.
  HooksChanged();
  hooked_[hook][slot] = nullptr;
  slot = Component::kNoSlot;
  ++hookHoles_[hook];
}

// Closes up a list once at least half of it is holes. With 10 entries, 4 holes give 8, which is
// below 10, and the list is left; 5 holes give 10, and it is compacted.
void Engine::CompactBehaviours() {
  for (int h = 0; h < kHookCount; ++h) {
    std::vector<Component*>& list = hooked_[h];
    if (hookHoles_[h] == 0 || hookHoles_[h] * 2 < list.size()) continue;
    std::erase(list, nullptr);
    // Erasing shifts the entries, so each stored slot is renumbered; a stale one would make
    // DropHook null another component's entry.
    for (size_t i = 0; i < list.size(); ++i) list[i]->hookSlots_[h] = i;
    hookHoles_[h] = 0;
    HooksChanged();
  }
  if (behaviourHoles_ == 0 || behaviourHoles_ * 2 < behaviours_.size()) return;
  std::erase(behaviours_, nullptr);
  for (size_t i = 0; i < behaviours_.size(); ++i) behaviours_[i]->behaviourSlot_ = i;
  behaviourHoles_ = 0;
}

// Runs the end-of-life hooks of an object and its subtree without freeing the object: the caller
// drops it from its owner's list. Systems are told first, while the components are still intact,
// and children follow the object's own components.
void Engine::TearDown(SceneObject& object) {
  SceneChanged();
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnObjectDestroyed(object);
  const bool wasActive = object.effectiveActive_;
  object.destroyPending_ = true;
  object.effectiveActive_ = false;
  // Components added by a destroy hook are never created; they are marked dead below.
  for (const Handle<Component>& handle : Snapshot(object.components_)) {
    Component* c = handle.get();
    if (c == nullptr || c->destroyed_) continue;
    if (c->enableNotified_) NotifyEnabled(*c, false);
    // The disable hook may have destroyed the component, either freeing it or finishing its
    // destruction, so both cases are checked before c is used further.
    if (!handle || c->destroyed_) continue;
    // Set before OnDestroy, so a DestroyNow on this same component from inside the hook returns
    // early instead of freeing it under the loop.
    c->destroyed_ = true;
    if (c->created_) Guard([c] { c->OnDestroy(); });
    ForgetComponent(*c);
    c->MarkDead();
  }
  for (size_t i = 0; i < object.components_.size(); ++i) {
    Component& c = *object.components_[i];
    if (c.destroyed_) continue;
    c.destroyed_ = true;
    ForgetComponent(c);
    c.MarkDead();
  }
  (void)wasActive;
  for (const Handle<SceneObject>& child : Snapshot(object.children_)) {
    if (child && child->parent_ == &object) TearDown(*child);
  }
  // Its components' routines were stopped as each was forgotten; a routine whose host is gone
  // is dropped by the next pass.
  object.transform_->MarkDead();
  object.MarkDead();
}

// The reference must not be used afterwards: for a placed object, DetachSelf hands over ownership
// and the reset frees it. An object that was never placed is only torn down, and whoever holds it
// frees it.
void Engine::DestroyNow(SceneObject& object) {
  if (!object.alive()) return;
  TearDown(object);
  if (object.placed_) {
    std::unique_ptr<SceneObject> self = object.DetachSelf();
    self.reset();
  }
}

void Engine::DestroyNow(Component& component) {
  if (component.destroyed_) return;
  if (dynamic_cast<Transform*>(&component) != nullptr) return;
  // OnDisable may free the component, so the handle is made beforehand to tell whether the
  // reference can still be used.
  const Handle<Component> handle(&component);
  if (component.enableNotified_) NotifyEnabled(component, false);
  if (!handle || component.destroyed_) return;  // the disable hook destroyed it already
  component.destroyed_ = true;
  if (component.created_) Guard([&] { component.OnDestroy(); });
  ForgetComponent(component);
  component.MarkDead();
  SceneChanged();
  // The owner is fetched while the component still exists, as the erase below frees it. The
  // position is searched for only now, since the hooks may have changed the list.
  SceneObject& owner = component.owner();
  owner.MarkLayoutChanged();
  auto& list = owner.components_;
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &component; });
  if (it != list.end()) list.erase(it);
}

// Moves delayed requests that have come due to the object queue, then empties both queues,
// components before objects. A delayed request made by a destroy hook during this pass waits for
// the next call.
void Engine::ProcessDestroys() {
  const double now = Time::state().time;
  for (auto it = delayedDestroys_.begin(); it != delayedDestroys_.end();) {
    if (!it->object) {
      it = delayedDestroys_.erase(it);
    } else if (it->due <= now) {
      destroyObjects_.push_back(it->object);
      it = delayedDestroys_.erase(it);
    } else {
      ++it;
    }
  }
  // Destroy hooks may destroy more: loop until nothing is left.
  while (!destroyComponents_.empty() || !destroyObjects_.empty()) {
    // The queue is moved to a local because destroy hooks append to the member while this batch
    // runs. The clear gives the moved-from vector a definite empty state.
    auto components = std::move(destroyComponents_);
    destroyComponents_.clear();
    for (auto& handle : components) {
      if (Component* c = handle.get()) DestroyNow(*c);
    }
    auto objects = std::move(destroyObjects_);
    destroyObjects_.clear();
    DestroyQueuedObjects(std::move(objects));
  }
  CompactBehaviours();
}

void Engine::DestroyQueuedObjects(std::vector<Handle<SceneObject>> objects) {
  // The lists the torn-down objects sit in: a live parent's children or a scene's roots.
  std::vector<Handle<SceneObject>> parents;
  std::vector<Scene*> scenes;
  for (auto& handle : objects) {
    SceneObject* o = handle.get();
    // An object queued twice, or queued along with one of its ancestors, is already gone or dead
    // when its turn comes, and is skipped.
    if (o == nullptr || !o->alive()) continue;
    TearDown(*o);
    // An unplaced object sits in no list, so there is nothing to sweep for it.
    if (!o->placed_) continue;
    if (o->parent_ != nullptr) {
      parents.emplace_back(o->parent_);
    } else if (o->scene_ != nullptr) {
      scenes.push_back(o->scene_);
    }
  }
  const auto dead = [](const std::unique_ptr<SceneObject>& o) { return !o->alive(); };
  // Each list once (many siblings share one); a parent torn down too is freed, with its
  // subtree, from its own list.
  std::erase_if(parents, [](const Handle<SceneObject>& p) { return !p || !p->alive(); });
  // Sorting by address brings equal parents together for unique. A hundred queued siblings record
  // their parent a hundred times, yet its children are swept once.
  std::sort(parents.begin(), parents.end(),
            [](const Handle<SceneObject>& a, const Handle<SceneObject>& b) { return a.get() < b.get(); });
  parents.erase(std::unique(parents.begin(), parents.end(),
                            [](const Handle<SceneObject>& a, const Handle<SceneObject>& b) { return a.get() == b.get(); }),
                parents.end());
  for (const Handle<SceneObject>& parent : parents) {
    if (parent && parent->alive()) std::erase_if(parent->children_, dead);
  }
  std::sort(scenes.begin(), scenes.end());
  scenes.erase(std::unique(scenes.begin(), scenes.end()), scenes.end());
  for (Scene* scene : scenes) {
    // A destroy hook may have unloaded the scene meanwhile: sweep only scenes still there.
    bool loaded = scene == &SceneManager::persistentScene();
    // The scene pointer is only compared by address here and is dereferenced after a match,
    // because an unloaded scene's pointer may dangle.
    for (int i = 0; !loaded && i < SceneManager::sceneCount(); ++i) loaded = SceneManager::GetSceneAt(i) == scene;
    if (loaded) std::erase_if(scene->roots_, dead);
  }
}

// ---- routines and delayed calls ----

RoutineId Engine::StartRoutine(Component& host, Routine routine) {
  // Ids count up from 1, so 0 tells the caller that nothing was started.
  if (!routine.valid()) return 0;
  host.hostedRoutine_ = true;
  const RoutineId id = nextRoutine_++;
  // Ownership of the coroutine passes from the Routine to the entry; CompactRoutines or the
  // engine's destructor destroys it.
  Routine::Handle handle = routine.release();
  routines_.push_back({id, &host, handle});
  // While the depth is above 0 no entry is erased, so a routine that starts another cannot have
  // its own coroutine destroyed while it runs.
  ++routineDepth_;
  const bool finished = Routine::Begin(handle);
  --routineDepth_;
  if (finished) {
    // Looked up by id, since Begin may have started further routines and made the vector
    // reallocate.
    for (auto& entry : routines_) {
      if (entry.id == id) entry.stopped = true;
    }
  }
  if (routineDepth_ == 0) CompactRoutines();
  return id;
}

// Only marks the entry, so a routine can stop itself; its coroutine is destroyed later by
// CompactRoutines.
void Engine::StopRoutine(RoutineId id) {
  for (auto& entry : routines_) {
    if (entry.id == id) entry.stopped = true;
  }
}

void Engine::StopRoutines(const Component& host) {
  for (auto& entry : routines_) {
    if (entry.host.get() == &host || !entry.host) entry.stopped = true;
  }
}

// Matches components that sit directly on this object, not those of its children; Deactivate
// reaches the children by its own descent.
void Engine::StopRoutines(const SceneObject& host) {
  for (auto& entry : routines_) {
    Component* c = entry.host.get();
    if (c == nullptr || &c->owner() == &host) entry.stopped = true;
  }
}

bool Engine::IsRoutineRunning(RoutineId id) const {
  return std::any_of(routines_.begin(), routines_.end(),
                     [id](const RoutineEntry& e) { return e.id == id && !e.stopped; });
}

// Call only with routineDepth_ at 0: destroying a coroutine that is not suspended is undefined
// behaviour.
void Engine::CompactRoutines() {
  std::erase_if(routines_, [](RoutineEntry& e) {
    if (!e.stopped) return false;
    if (e.handle) e.handle.destroy();
    return true;
  });
}

// Advances each routine present at the start by one step for the given phase. Indices stay valid
// throughout because the raised depth holds compaction back.
void Engine::RunRoutines(RoutinePhase phase) {
  Routine::SetPhase(phase);
  ++routineDepth_;
  // Routines started while this runs are resumed from the next pass on.
  const size_t count = routines_.size();
  for (size_t i = 0; i < count && i < routines_.size(); ++i) {
    if (routines_[i].stopped) continue;
    if (!routines_[i].host) {
      routines_[i].stopped = true;
      continue;
    }
    // Handle and id are copied out because Advance can run code that starts routines, which may
    // reallocate the vector and invalidate references into it.
    const Routine::Handle handle = routines_[i].handle;
    const RoutineId id = routines_[i].id;
    const bool finished = Routine::Advance(handle, phase);
    if (finished) {
      for (auto& entry : routines_) {
        if (entry.id == id) entry.stopped = true;
      }
    }
  }
  --routineDepth_;
  if (routineDepth_ == 0) CompactRoutines();
}

void Engine::AddDelayedCall(Component& host, std::string name, float delay, float rate, std::function<void()> call) {
  host.hostedCall_ = true;
  // A negative delay counts as 0, and the due time is in scaled time, so a time scale of 0 holds
  // the call back.
  delayedCalls_.push_back({&host, std::move(name), Time::state().time + std::max(0.0f, delay), rate, std::move(call)});
}

// With `all` set the name is ignored and every call of this host is cancelled.
void Engine::CancelCall(const Component& host, std::string_view name, bool all) {
  for (auto& invoke : delayedCalls_) {
    if (invoke.host.get() == &host && (all || invoke.name == name)) invoke.cancelled = true;
  }
}

bool Engine::IsCallPending(const Component& host, std::string_view name, bool any) const {
  return std::any_of(delayedCalls_.begin(), delayedCalls_.end(), [&](const DelayedCall& e) {
    return !e.cancelled && e.host.get() == &host && (any || e.name == name);
  });
}

// Runs the calls that are due, each at most once per pass; calls added meanwhile wait for the next
// pass. The pass checks that the host exists, not that it is enabled or active.
void Engine::RunDelayedCalls() {
  const double now = Time::state().time;
  const size_t count = delayedCalls_.size();
  for (size_t i = 0; i < count && i < delayedCalls_.size(); ++i) {
    if (delayedCalls_[i].cancelled || !delayedCalls_[i].host) {
      delayedCalls_[i].cancelled = true;
      continue;
    }
    if (delayedCalls_[i].due > now) continue;
    // Copied because the call may add others and reallocate the vector, which would destroy the
    // function while it runs.
    auto call = delayedCalls_[i].call;
    if (delayedCalls_[i].rate >= 0) {
      // Counts on from the old due time rather than from now, so late frames cause no drift. Due
      // at 1.0 with a rate of 0.5 and run at 1.2, the call is next due at 1.5. The floor keeps a
      // rate of 0 moving forward.
      delayedCalls_[i].due += std::max(delayedCalls_[i].rate, 1e-4f);
    } else {
      // Marked before the call runs, so IsCallPending no longer counts it from inside the call.
      delayedCalls_[i].cancelled = true;
    }
    Guard(call);
  }
  std::erase_if(delayedCalls_, [](const DelayedCall& e) { return e.cancelled; });
}

// ---- the frame ----

bool Engine::DestroyQueued(const Component& component) {
  if (component.destroyPending_) return true;
  for (const SceneObject* o = component.owner_; o != nullptr; o = o->parent_) {
    if (o->destroyQueued_) return true;
  }
  return false;
}

void Engine::RunStarts() {
  // Repeats until the queue is empty, so a component enabled by another's OnStart also starts in
  // this pass.
  while (!pendingStarts_.empty()) {
    auto pending = std::move(pendingStarts_);
    pendingStarts_.clear();
    for (auto& handle : pending) {
      Component* c = handle.get();
      // A component whose destruction is already asked for never starts.
      if (c == nullptr || c->started_ || !c->isActiveAndEnabled() || DestroyQueued(*c)) continue;
      c->started_ = true;
      HooksChanged();
      Guard([c] { c->OnStart(); });
    }
  }
}

bool Engine::Live(const Component& component) {
  // Dispatch caches this answer, so code that changes one of these four fields must also call
  // HooksChanged, or the cached list goes stale.
  return component.started_ && component.enabled_ && !component.destroyed_ && component.owner_->effectiveActive_;
}

void Engine::Dispatch(Hook hook) {
  // By index and up to the count at the start: a hook may create components (called from the
  // next pass on) or destroy them (their entries turn null).
  std::vector<Component*>& list = hooked_[hook];
  const size_t count = list.size();
  const auto call = [&](Component* c) __attribute__((always_inline)) {
    if (c == nullptr || !Live(*c)) return;
    try {
      // Cleared before each call, so a set flag afterwards comes from this call and not from an
      // earlier component's.
      Component::emptyHookReached_ = false;
      switch (hook) {
        case kPhysicsStepHook: c->OnPhysicsStep(); break;
        case kUpdateHook: c->OnUpdate(); break;
        default: c->OnPostUpdate(); break;
      }
      // The empty hook did nothing, so the component is still there.
      if (Component::emptyHookReached_) DropHook(*c, hook);
    } catch (...) {
      LogCurrentException();
    }
  };
  std::vector<LiveEntry>& live = live_[hook];
  // Rebuilt only when the revision has moved; a steady scene skips the walk over holes and
  // inactive entries.
  if (liveRevision_[hook] != hookRevision_) {
    live.clear();
    for (size_t i = 0; i < count; ++i) {
      if (list[i] != nullptr && Live(*list[i])) live.push_back({list[i], i});
    }
    liveRevision_[hook] = hookRevision_;
  }
  // The live ones while nothing changes what is live: meanwhile none of them is destroyed and
  // neither list is rebuilt, grown or closed up. Once a hook has changed it, every entry from
  // the one after the last called, as a hook may have woken one further down.
  const uint64_t revision = hookRevision_;
  const LiveEntry* walk = live.data();
  const size_t liveCount = live.size();
  for (size_t k = 0; k < liveCount; ++k) {
    call(walk[k].component);
    if (hookRevision_ == revision) continue;
    // Say A, B and C hold slots 0, 1 and 2, and B has started but is disabled, so the live list is
    // A and C. If A's hook enables B, the walk resumes at slot 1 and calls B, then C. Each entry
    // is checked for liveness again on the way.
    for (size_t i = walk[k].slot + 1; i < count; ++i) call(list[i]);
    return;
  }
}

void Engine::Frame() {
  Time::State& t = Time::state();
  const int target = Application::TargetFrameRate();
  float frame = target > 0 ? 1.0f / static_cast<float>(target) : t.frameLength;
  if (t.nextFrameLength > 0) {  // a window's frame: the real time that passed
    // Overrides the target rate for one frame only, since it is zeroed once read.
    frame = t.nextFrameLength;
    t.nextFrameLength = 0;
  }
  t.frameCount += 1;
  t.realDeltaTime = frame;
  // Only the scaled clock follows timeScale: a frame of 0.02 at scale 0.5 adds 0.01 to time and
  // 0.02 to realTime.
  t.deltaTime = frame * t.timeScale;
  // Moves a fifth of the way towards the new value each frame: from 0.010 with a new delta of
  // 0.020 it becomes 0.012. The first frame has nothing to smooth from and takes its delta as it
  // is.
  t.smoothDeltaTime = t.frameCount == 1 ? t.deltaTime : t.smoothDeltaTime + (t.deltaTime - t.smoothDeltaTime) * 0.2f;
  t.realTime += frame;
  t.time += t.deltaTime;

  // By index: a system may create another one (a click starting the first tween) while they run.
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->BeginFrame();

  // Caps the backlog so one long frame cannot set off an ever longer run of steps. With a step of
  // 0.02, a frame of 2 seconds leaves about 0.353, which gives 17 steps and carries about 0.013
  // over.
  fixedAccumulator_ = std::min(fixedAccumulator_ + t.deltaTime, kMaxPhysicsPerFrame + t.physicsDeltaTime);
  // The 1e-9 absorbs rounding, so a sum that falls just short of a whole step still runs it now
  // rather than a frame late.
  for (int steps = 0; t.physicsDeltaTime > 0 && fixedAccumulator_ + 1e-9 >= t.physicsDeltaTime; ++steps) {
    if (steps == kMaxPhysicsStepsPerFrame) {
      fixedAccumulator_ = 0;  // a step set below the range from code: the frame's time is dropped
      break;
    }
    fixedAccumulator_ -= t.physicsDeltaTime;
    t.inPhysicsStep = true;
    t.physicsStepCount += 1;
    t.physicsTime += t.physicsDeltaTime;
    // Repeated in each step, so a component woken by the previous step gets OnStart before its
    // first OnPhysicsStep.
    RunStarts();
    Dispatch(kPhysicsStepHook);
    RunRoutines(RoutinePhase::FixedStep);
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->PhysicsStep(t.physicsDeltaTime);
    t.inPhysicsStep = false;
  }

  RunStarts();
  Dispatch(kUpdateHook);
  RunRoutines(RoutinePhase::Update);
  RunDelayedCalls();
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->AfterUpdate();
  Dispatch(kPostUpdateHook);
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->LateFrame();
  RunRoutines(RoutinePhase::EndOfFrame);
  // Code running from here until the next RunRoutines sees the Update phase instead of EndOfFrame.
  Routine::SetPhase(RoutinePhase::Update);
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->EndFrame();
  ProcessDestroys();
  scenes_->Advance();
  // A second pass, so that destruction queued while the scene operations ran does not wait for the
  // next frame.
  ProcessDestroys();
}

void Engine::RunFrames(int frames) {
  for (int i = 0; i < frames && !Application::QuitRequested(); ++i) Frame();
}

void Engine::RunFor(float seconds) {
  // Measured in real time, so it ends even at a time scale of 0. The small margin keeps a rounding
  // error from adding one more frame.
  const double end = Time::state().realTime + seconds - 1e-9;
  while (Time::state().realTime < end && !Application::QuitRequested()) Frame();
}

bool Engine::RunUntil(const std::function<bool()>& done, float maxSeconds) {
  // The condition is tested before each frame and once more for the result, so it must bear
  // repeated calls. If it already holds, no frame runs.
  const double end = Time::state().realTime + maxSeconds;
  while (!done() && Time::state().realTime < end && !Application::QuitRequested()) Frame();
  return done();
}

void Engine::SetApplicationPaused(bool paused) {
  // The size is read anew each turn, so a component created by one of these hooks is visited too,
  // while a destroyed one shows up as a null entry.
  for (size_t i = 0; i < behaviours_.size(); ++i) {
    Component* c = behaviours_[i];
    if (c != nullptr && c->isActiveAndEnabled()) Guard([&] { c->OnApplicationPause(paused); });
  }
}

void Engine::Quit() {
  if (quitting_) return;
  // Set before the hooks, so a Quit called from one of them returns at once. The quit hooks all
  // run before DestroyAll, while the scenes are still in place.
  quitting_ = true;
  for (size_t i = 0; i < behaviours_.size(); ++i) {
    Component* c = behaviours_[i];
    if (c != nullptr && c->isActiveAndEnabled()) Guard([&] { c->OnApplicationQuit(); });
  }
  scenes_->DestroyAll();
  // Handles what the hooks queued for destruction, since no further frame may come to do it.
  ProcessDestroys();
}

}  // namespace platform
