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
#include <functional>
#include <map>
#include <memory>
#include <typeindex>
#include <vector>

#include "platform/core/Routine.h"
#include "platform/core/SceneObject.h"

namespace engine {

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

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Current();
  static Engine* TryCurrent();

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
    auto it = systemIndex_.find(typeid(T));
    if (it != systemIndex_.end()) return *static_cast<T*>(it->second);
    auto system = std::make_unique<T>();
    T* raw = system.get();
    systemIndex_.emplace(typeid(T), raw);
    systems_.push_back(std::move(system));
    return *raw;
  }
  template <typename T>
  T* FindSystem() {
    auto it = systemIndex_.find(typeid(T));
    return it == systemIndex_.end() ? nullptr : static_cast<T*>(it->second);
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
  static void Guard(const std::function<void()>& call);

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
  void Dispatch(void (Component::*hook)());
  void ForgetComponent(Component& component);
  void CompactRoutines();

  std::unique_ptr<SceneManager> scenes_;
  std::vector<std::unique_ptr<EngineSystem>> systems_;
  std::map<std::type_index, EngineSystem*> systemIndex_;
  std::vector<Component*> behaviours_;
  bool behavioursDirty_ = false;
  std::vector<Handle<Component>> pendingStarts_;
  std::vector<RoutineEntry> routines_;
  RoutineId nextRoutine_ = 1;
  int routineDepth_ = 0;
  std::vector<DelayedCall> delayedCalls_;
  std::vector<Handle<SceneObject>> destroyObjects_;
  std::vector<Handle<Component>> destroyComponents_;
  std::vector<DelayedDestroy> delayedDestroys_;
  double fixedAccumulator_ = 0;
  bool quitting_ = false;
  Engine* previous_ = nullptr;
};

}  // namespace engine
