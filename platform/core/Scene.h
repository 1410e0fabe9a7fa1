#pragma once
// Scenes and the scene manager. Scenes are named files under content/scenes; loads and
// unloads are asynchronous and advance once per frame.
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/SceneObject.h"

namespace platform {

class Scene {
 public:
  Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}
  const std::string& name() const { return name_; }
  int buildIndex() const { return buildIndex_; }
  bool isLoaded() const { return loaded_; }
  int rootCount() const { return static_cast<int>(roots_.size()); }
  std::vector<SceneObject*> GetRootObjects() const;
  const std::vector<std::unique_ptr<SceneObject>>& roots() const { return roots_; }

 private:
  friend class SceneManager;
  friend class SceneObject;
  friend class Engine;
  friend void KeepAcrossScenes(SceneObject* object);
  std::string name_;
  int buildIndex_;
  bool loaded_ = false;
  std::vector<std::unique_ptr<SceneObject>> roots_;
};

enum class LoadSceneMode { Single, Additive };

class SceneOperation {
 public:
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  bool activateWhenReady = true;
  // Called once when the operation is done.
  Event<SceneOperation&> completed;

 private:
  friend class SceneManager;
  float progress_ = 0;
  bool done_ = false;
};

class SceneManager {
 public:
  // Fills a scene made in code (tests, tools) instead of from a file.
  using SceneBuilder = std::function<void(Scene& scene)>;

  SceneManager();
  ~SceneManager();

  // The scene that new objects go into.
  static Scene* GetActiveScene();
  // Throws std::runtime_error when the scene is not loaded (or an activation failure is injected).
  static void SetActiveScene(Scene* scene);
  // Loaded scenes in load order (the survive-loads scene is not counted).
  static int sceneCount();
  static Scene* GetSceneAt(int index);
  static Scene* GetSceneByName(std::string_view name);
  // The scene of objects kept across loads.
  static Scene& persistentScene();

  // Starts a load; nullptr (and an error logged) when it cannot start.
  static std::shared_ptr<SceneOperation> BeginLoad(const std::string& name, LoadSceneMode mode);
  // Loads at once (at the end of this call).
  static bool LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
  // Starts an unload; nullptr when the scene is not loaded or is the only loaded scene.
  static std::shared_ptr<SceneOperation> BeginUnload(Scene* scene);
  static std::shared_ptr<SceneOperation> BeginUnload(const std::string& name);

  static Event<Scene&, LoadSceneMode>& sceneLoaded();
  static Event<Scene&>& sceneUnloaded();
  // A scene whose content could not be built (a broken scene or template file): the scene is
  // loaded with what was built before the error, which is logged and passed on with the message.
  static Event<Scene&, const std::string&>& sceneBroken();

  // A scene file content/scenes/<name>.json, or a scene registered in code.
  static bool SceneExists(const std::string& name);
  static void RegisterScene(const std::string& name, SceneBuilder builder);

  // Test seams.
  static void InjectLoadStartFailure(const std::string& name);
  static void InjectUnloadStartFailure(const std::string& name);
  static void InjectActivationFailure(const std::string& name);
  // The scene reports itself loaded only `frames` frames after its load is done.
  static void InjectSlowActivation(const std::string& name, int frames);
  // Frames a load or unload takes to reach 0.9 (at least 1).
  static void SetOperationFrames(int frames);
  static void ClearInjections();

  // Called by the main loop once a frame.
  void Advance();
  void DestroyAll();

 private:
  struct Operation {
    std::shared_ptr<SceneOperation> op;
    std::string name;
    LoadSceneMode mode;
    bool unload;
    Scene* target;
    int frames = 0;
  };
  static SceneManager& Get();
  void Activate(Operation& operation);
  void FinishUnload(Scene* scene);
  void Finish(SceneOperation& op);

  std::vector<std::unique_ptr<Scene>> scenes_;
  std::unique_ptr<Scene> persistent_;
  Scene* active_ = nullptr;
  std::vector<Operation> operations_;
  std::set<std::string> failStart_, failUnload_, failActivate_;
  std::map<std::string, int> slow_;
  std::map<std::string, SceneBuilder> codeScenes_;
  std::map<Scene*, int> slowCountdown_;
  int operationFrames_ = 2;
  Event<Scene&, LoadSceneMode> loaded_;
  Event<Scene&> unloaded_;
  Event<Scene&, const std::string&> broken_;
};

}  // namespace platform
