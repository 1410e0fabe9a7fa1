#pragma once
// The main loop. One Engine is current at a time (the game's, or a test's fixture); it owns
// the scenes, the lifecycle queues, the routines and the engine systems (physics, tweens,
// input, audio) that hook into the frame.
//
// One frame: the clock advances by the frame length; systems' BeginFrame; physics steps
// while the scaled-time accumulator holds a fixed step (each: pending OnStart, OnPhysicsStep,
// physics-step routines, systems' PhysicsStep with contacts); pending OnStart; OnUpdate;
// routines; delayed calls; systems' AfterUpdate; OnPostUpdate; systems' LateFrame;
// end-of-frame routines; systems' EndFrame; destroys; scene operations.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Routine.h"
#include "platform/core/SceneObject.h"

namespace platform {

class SceneManager;

class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual void BeginFrame() {}
  virtual void PhysicsStep(float /*dt*/) {}
  virtual void AfterUpdate() {}
  virtual void LateFrame() {}
  virtual void EndFrame() {}
  // An object is about to be destroyed (systems drop what they keep of it).
  virtual void OnObjectDestroyed(SceneObject& /*object*/) {}
};

namespace detail {
// A number per system type, handed out on first use: systems are found by index, not by name.
inline size_t NextSystemSlot() {
  static std::atomic<size_t> next{0};
  return next++;
}
template <typename T>
size_t SystemSlot() {
  static const size_t slot = NextSystemSlot();
  return slot;
}
}  // namespace detail

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Current();
  static Engine* TryCurrent();

  // Changes whenever, in any engine, an object is placed, destroyed, activated, deactivated,
  // re-parented or re-ordered, or a component is attached or destroyed: a search of the scenes
  // can keep what it found while this stays the same (see SceneSearch).
  static uint64_t sceneRevision() { return sceneRevision_; }
  static void SceneChanged() { ++sceneRevision_; }

  // Runs one frame.
  void Frame();
  // Runs frames until `seconds` of unscaled time have passed.
  void RunFor(float seconds);
  void RunFrames(int frames);
  // Runs frames until `done` answers true or `maxSeconds` of unscaled time passed; returns done().
  bool RunUntil(const std::function<bool()>& done, float maxSeconds);
  // Sends the quit hooks to every active component, then destroys every object.
  void Quit();
  bool quitting() const { return quitting_; }
  void SetApplicationPaused(bool paused);

  SceneManager& scenes() { return *scenes_; }

  // The system of type T, created on first use.
  template <typename T>
  T& System() {
    if (T* found = FindSystem<T>()) return *found;
    const size_t slot = detail::SystemSlot<T>();
    auto system = std::make_unique<T>();
    T* raw = system.get();
    if (systemSlots_.size() <= slot) systemSlots_.resize(slot + 1, nullptr);
    systemSlots_[slot] = raw;
    systems_.push_back(std::move(system));
    return *raw;
  }
  template <typename T>
  T* FindSystem() {
    const size_t slot = detail::SystemSlot<T>();
    return slot < systemSlots_.size() ? static_cast<T*>(systemSlots_[slot]) : nullptr;
  }

  // Lifecycle plumbing used by scene objects and loaders.
  void Place(std::unique_ptr<SceneObject> object, SceneObject* parent, Scene* scene);
  void Activate(SceneObject& object);
  void Deactivate(SceneObject& object);
  void NotifyEnabled(Component& component, bool enabled);
  void Created(Component& component);
  void QueueDestroy(SceneObject& object, float delay = 0);
  void QueueDestroy(Component& component);
  void DestroyNow(SceneObject& object);
  void DestroyNow(Component& component);
  // Runs the disable and destroy hooks of a subtree and marks it dead (its owner frees it).
  void TearDown(SceneObject& object);
  // Runs `call`, logging an exception it throws.
  template <typename Call>
  static void Guard(Call&& call) {
    try {
      call();
    } catch (...) {
      LogCurrentException();
    }
  }
  // Logs the exception being handled.
  static void LogCurrentException();

  // Routines and delayed calls of components.
  RoutineId StartRoutine(Component& host, Routine routine);
  void StopRoutine(RoutineId id);
  void StopRoutines(const Component& host);
  void StopRoutines(const SceneObject& host);
  bool IsRoutineRunning(RoutineId id) const;
  void AddDelayedCall(Component& host, std::string name, float delay, float rate, std::function<void()> call);
  void CancelCall(const Component& host, std::string_view name, bool all);
  bool IsCallPending(const Component& host, std::string_view name, bool any) const;

 private:
  struct RoutineEntry {
    RoutineId id;
    Handle<Component> host;
    Routine::Handle handle;
    bool stopped = false;
  };
  struct DelayedCall {
    Handle<Component> host;
    std::string name;
    double due;
    float rate;  // below 0: once
    std::function<void()> call;
    bool cancelled = false;
  };
  struct DelayedDestroy {
    Handle<SceneObject> object;
    double due;
  };

  void RunStarts();
  static bool DestroyQueued(const Component& component);
  void RunRoutines(RoutinePhase phase);
  void RunDelayedCalls();
  void ProcessDestroys();
  // The per-frame hooks, each with the list of the components that may have it.
  enum Hook { kPhysicsStepHook, kUpdateHook, kPostUpdateHook, kHookCount };
  void Dispatch(Hook hook);
  // A component may have become live for the hooks, or stopped being so (started, enabled,
  // activated, deactivated, created, destroyed, dropped from a hook, or the lists compacted):
  // the next dispatch looks again.
  void HooksChanged() { ++hookRevision_; }
  static bool Live(const Component& component);
  void ForgetComponent(Component& component);
  // Takes the component off the hook's list.
  void DropHook(Component& component, Hook hook);
  void CompactBehaviours();
  // Tears down the queued objects, then takes them out of their parents' and scenes' lists in one
  // pass per list (destroying many siblings at once stays linear).
  void DestroyQueuedObjects(std::vector<Handle<SceneObject>> objects);
  void CompactRoutines();

  std::unique_ptr<SceneManager> scenes_;
  std::vector<std::unique_ptr<EngineSystem>> systems_;
  // The systems by their type's slot (nullptr: not created).
  std::vector<EngineSystem*> systemSlots_;
  // Created components in creation order; a forgotten one leaves a hole (nullptr) that the end
  // of a frame removes once holes are half the list, so each costs O(1) amortised.
  std::vector<Component*> behaviours_;
  size_t behaviourHoles_ = 0;
  // Per hook, the created components in creation order, less those found without it (a type
  // that keeps the empty hook leaves its list the first time it is called); holes as above.
  std::vector<Component*> hooked_[kHookCount];
  size_t hookHoles_[kHookCount] = {};
  // Per hook, the components of its list that were live (started, enabled, their object
  // active) when the list was last looked at, in list order; looked at again once
  // `hookRevision_` has moved since `liveRevision_`.
  struct LiveEntry {
    Component* component;
    size_t slot;  // its place in the hook's list
  };
  std::vector<LiveEntry> live_[kHookCount];
  uint64_t liveRevision_[kHookCount] = {};
  uint64_t hookRevision_ = 1;
  std::vector<Handle<Component>> pendingStarts_;
  std::vector<RoutineEntry> routines_;
  RoutineId nextRoutine_ = 1;
  int routineDepth_ = 0;
  std::vector<DelayedCall> delayedCalls_;
  std::vector<Handle<SceneObject>> destroyObjects_;
  std::vector<Handle<Component>> destroyComponents_;
  std::vector<DelayedDestroy> delayedDestroys_;
  double fixedAccumulator_ = 0;
  static inline uint64_t sceneRevision_ = 0;
  bool quitting_ = false;
  Engine* previous_ = nullptr;
};

}  // namespace platform
