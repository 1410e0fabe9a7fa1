/*
 * Loads and unloads scenes through a queue of operations. BeginLoad and BeginUnload only queue;
 * Advance moves the front operation along once per call and, when its frames are up, hands it to
 * Activate or FinishUnload, while LoadScene takes its own operation out of the queue and activates
 * it within the call. Activate lists the new scene before building its content, and FinishUnload
 * tears the objects down before unlisting theirs. The persistent scene is held apart from the
 * list, so a Single load leaves it alone.
 */
#include <algorithm>
#include <stdexcept>

#include "platform/content/Content.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/log/Log.h"

namespace platform {
namespace {

// Tears down every root of `scene`. Hooks may move roots away (walk handles, not the list) or
// add new ones (torn down by the next pass).
void TearDownRoots(Scene& scene, std::vector<std::unique_ptr<SceneObject>>& roots) {
  Engine& engine = Engine::Current();
  // Repeats until a pass finds no root alive, which also covers roots that hooks add during a
  // pass.
  for (;;) {
    std::vector<Handle<SceneObject>> live;
    for (const auto& root : roots) {
      if (root->alive()) live.emplace_back(root.get());
    }
    if (live.empty()) return;
    for (const Handle<SceneObject>& root : live) {
      // Hooks of an earlier root in this pass may have destroyed this one, moved it to another
      // scene or put it under a parent; in those cases it is no longer this scene's root to tear
      // down.
      if (root && root->scene() == &scene && root->parent() == nullptr) engine.TearDown(*root);
    }
  }
}

}  // namespace

SceneManager::SceneManager() : persistent_(std::make_unique<Scene>("KeepAcrossScenes", -1)) {
  persistent_->loaded_ = true;
}

SceneManager::~SceneManager() = default;

SceneManager& SceneManager::Get() { return Engine::Current().scenes(); }

Scene* SceneManager::GetActiveScene() { return Get().active_; }

void SceneManager::SetActiveScene(Scene* scene) {
  SceneManager& m = Get();
  // Being listed is not enough: a scene with a slow activation is in the list while loaded_ is
  // still false.
  if (scene == nullptr || !scene->loaded_ ||
      std::none_of(m.scenes_.begin(), m.scenes_.end(), [scene](const auto& s) { return s.get() == scene; })) {
    throw std::runtime_error("SetActiveScene failed: the scene is not loaded");
  }
  if (m.failActivate_.count(scene->name()) != 0) {
    throw std::runtime_error("SetActiveScene failed for scene '" + scene->name() + "'");
  }
  m.active_ = scene;
}

int SceneManager::sceneCount() { return static_cast<int>(Get().scenes_.size()); }

Scene* SceneManager::GetSceneAt(int index) {
  SceneManager& m = Get();
  if (index < 0 || index >= static_cast<int>(m.scenes_.size())) return nullptr;
  return m.scenes_[static_cast<size_t>(index)].get();
}

Scene* SceneManager::GetSceneByName(std::string_view name) {
  for (auto& scene : Get().scenes_) {
    // Additive loads can list the same name twice; the one loaded first is returned.
    if (scene->name() == name) return scene.get();
  }
  return nullptr;
}

Scene& SceneManager::persistentScene() { return *Get().persistent_; }

Event<Scene&, LoadSceneMode>& SceneManager::sceneLoaded() { return Get().loaded_; }
Event<Scene&>& SceneManager::sceneUnloaded() { return Get().unloaded_; }
Event<Scene&, const std::string&>& SceneManager::sceneBroken() { return Get().broken_; }

bool SceneManager::SceneExists(const std::string& name) {
  return Get().codeScenes_.count(name) != 0 || content::SceneFileExists(name);
}

void SceneManager::RegisterScene(const std::string& name, SceneBuilder builder) {
  Get().codeScenes_[name] = std::move(builder);
}

void SceneManager::InjectLoadStartFailure(const std::string& name) { Get().failStart_.insert(name); }
void SceneManager::InjectUnloadStartFailure(const std::string& name) { Get().failUnload_.insert(name); }
void SceneManager::InjectActivationFailure(const std::string& name) { Get().failActivate_.insert(name); }
void SceneManager::InjectSlowActivation(const std::string& name, int frames) { Get().slow_[name] = frames; }
// At least 1, since Advance divides by this number.
void SceneManager::SetOperationFrames(int frames) { Get().operationFrames_ = std::max(1, frames); }
// Countdowns already running and the number of operation frames stay as they are.
void SceneManager::ClearInjections() {
  SceneManager& m = Get();
  m.failStart_.clear();
  m.failUnload_.clear();
  m.failActivate_.clear();
  m.slow_.clear();
}

std::shared_ptr<SceneOperation> SceneManager::BeginLoad(const std::string& name, LoadSceneMode mode) {
  SceneManager& m = Get();
  if (m.failStart_.count(name) != 0) {
    Log::Error("Scene '" + name + "' couldn't be loaded");
    return nullptr;
  }
  if (!SceneExists(name)) {
    Log::Error("Scene '" + name + "' couldn't be loaded because it is not in the content");
    return nullptr;
  }
  auto op = std::make_shared<SceneOperation>();
  // The target stays null for a load, as its scene is created only in Activate.
  m.operations_.push_back({op, name, mode, false, nullptr});
  return op;
}

// The result tells whether the load could start. It is true even when building the content throws,
// which is reported through sceneBroken.
bool SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
  auto op = BeginLoad(name, mode);
  if (!op) return false;
  SceneManager& m = Get();
  // Complete this operation now, in order with nothing else.
  auto it = std::find_if(m.operations_.begin(), m.operations_.end(), [&](const Operation& o) { return o.op == op; });
  // Taken out of the queue before activation, because scene builders and listeners may queue
  // operations themselves and so invalidate the iterator.
  Operation operation = std::move(*it);
  m.operations_.erase(it);
  m.Activate(operation);
  return true;
}

std::shared_ptr<SceneOperation> SceneManager::BeginUnload(Scene* scene) {
  SceneManager& m = Get();
  const auto it = std::find_if(m.scenes_.begin(), m.scenes_.end(), [scene](const auto& s) { return s.get() == scene; });
  if (scene == nullptr || it == m.scenes_.end()) {
    Log::Error("Unloading a scene that is not loaded");
    return nullptr;
  }
  if (m.scenes_.size() < 2 || m.failUnload_.count(scene->name()) != 0) {
    Log::Error("Unloading the scene '" + scene->name() + "' is not possible");
    return nullptr;
  }
  for (const auto& o : m.operations_) {
    // A second request for the same scene shares the pending operation, so both callers see the
    // same completion.
    if (o.unload && o.target == scene) return o.op;
  }
  auto op = std::make_shared<SceneOperation>();
  m.operations_.push_back({op, scene->name(), LoadSceneMode::Additive, true, scene});
  return op;
}

std::shared_ptr<SceneOperation> SceneManager::BeginUnload(const std::string& name) {
  return BeginUnload(GetSceneByName(name));
}

void SceneManager::Finish(SceneOperation& op) {
  // Set before the event, so that listeners already read the operation as done.
  op.progress_ = 1;
  op.done_ = true;
  Engine::Guard([&] { op.completed.Invoke(op); });
}

void SceneManager::FinishUnload(Scene* scene) {
  auto it = std::find_if(scenes_.begin(), scenes_.end(), [scene](const auto& s) { return s.get() == scene; });
  if (it == scenes_.end()) return;
  // Runs while the scene is still listed and loaded, so hooks can look it up during the teardown.
  TearDownRoots(*scene, scene->roots_);
  scene->roots_.clear();
  // Keeps the scene object in existence after it leaves the list, until the listeners below have
  // received it.
  std::unique_ptr<Scene> owned = std::move(*it);
  scenes_.erase(it);
  owned->loaded_ = false;
  // The countdown is keyed by address; a leftover entry would make Advance write to a destroyed
  // scene.
  slowCountdown_.erase(scene);
  // Unloads still queued for this scene have nothing left to do (a later scene may get its address).
  for (auto& o : operations_) {
    if (o.unload && o.target == scene) o.target = nullptr;
  }
  // The active role falls to the scene loaded earliest among those that remain.
  if (active_ == scene) active_ = scenes_.empty() ? nullptr : scenes_.front().get();
  Engine::Guard([&] { unloaded_.Invoke(*owned); });
}

void SceneManager::Activate(Operation& operation) {
  if (operation.mode == LoadSceneMode::Single) {
    while (!scenes_.empty()) FinishUnload(scenes_.back().get());
  }
  auto scene = std::make_unique<Scene>(operation.name, content::BuildIndexOf(operation.name));
  Scene* raw = scene.get();
  // Listed before its content is built, so lookups made during the build already find it.
  scenes_.push_back(std::move(scene));
  const int slow = slow_.count(operation.name) != 0 ? slow_[operation.name] : 0;
  raw->loaded_ = slow <= 0;
  // A countdown of 3 goes to 2, 1 and 0 in later Advance calls, and the scene counts as loaded on
  // the third.
  if (slow > 0) slowCountdown_[raw] = slow;
  if (active_ == nullptr || operation.mode == LoadSceneMode::Single) {
    raw->loaded_ = true;  // the first scene is always usable
    active_ = raw;
    slowCountdown_.erase(raw);
  }
  // A scene registered in code takes precedence over a file of the same name.
  auto code = codeScenes_.find(operation.name);
  Scene* previousActive = active_;
  try {
    if (code != codeScenes_.end()) {
      // The builder's new objects go into the active scene, so this scene takes that role while
      // the builder runs. BuildScene is given the scene directly instead.
      active_ = raw;
      code->second(*raw);
    } else {
      content::BuildScene(operation.name, *raw);
    }
  } catch (const std::exception& e) {
    Log::Exception(e);
    const std::string message = e.what();
    Engine::Guard([&] { broken_.Invoke(*raw, message); });
  }
  // Also reached after an exception, since the catch block falls through to here.
  if (code != codeScenes_.end()) active_ = previousActive;
  // A slow scene is not announced here but by Advance when its countdown ends, although its
  // operation finishes now.
  if (raw->loaded_) Engine::Guard([&] { loaded_.Invoke(*raw, operation.mode); });
  if (operation.op) Finish(*operation.op);
}

void SceneManager::Advance() {
  for (auto it = slowCountdown_.begin(); it != slowCountdown_.end();) {
    if (--it->second <= 0) {
      it->first->loaded_ = true;
      Scene* scene = it->first;
      it = slowCountdown_.erase(it);
      // Single loads and the first load drop their countdown in Activate, so a scene that gets
      // here was loaded additively.
      Engine::Guard([&] { loaded_.Invoke(*scene, LoadSceneMode::Additive); });
    } else {
      ++it;
    }
  }
  // Operations finish one at a time, in the order they were started.
  if (operations_.empty()) return;
  Operation& front = operations_.front();
  front.frames += 1;
  // With the default of 2 frames the step is 0.45: progress reads 0.45 after the first call and
  // 0.9 in the second, which also completes the operation.
  const float step = 0.9f / static_cast<float>(operationFrames_);
  front.op->progress_ = std::min(0.9f, static_cast<float>(front.frames) * step);
  if (front.frames < operationFrames_) return;
  // A load that may not activate yet stays at the front at 0.9 and holds back everything queued
  // behind it. Unloads ignore the flag.
  if (!front.unload && !front.op->activateWhenReady) return;
  // Moved out and erased first, because activation and listeners may change the queue, after which
  // `front` would no longer be valid.
  Operation operation = std::move(front);
  operations_.erase(operations_.begin());
  if (operation.unload) {
    // Checked again although BeginUnload did so: earlier operations may have left this as the only
    // scene. A null target means the scene has already gone. The operation is finished in each of
    // these cases, so waiting callers are released.
    if (operation.target != nullptr && scenes_.size() < 2) {
      Log::Error("Unloading the scene '" + operation.name + "' is not possible");
    } else if (operation.target != nullptr) {
      FinishUnload(operation.target);
    }
    Finish(*operation.op);
  } else {
    Activate(operation);
  }
}

// Takes the persistent scene first, then the others from the last loaded to the first. No
// sceneUnloaded event is sent, and queued operations are dropped without being completed.
void SceneManager::DestroyAll() {
  TearDownRoots(*persistent_, persistent_->roots_);
  persistent_->roots_.clear();
  while (!scenes_.empty()) {
    TearDownRoots(*scenes_.back(), scenes_.back()->roots_);
    scenes_.pop_back();
  }
  active_ = nullptr;
  operations_.clear();
}

}  // namespace platform
