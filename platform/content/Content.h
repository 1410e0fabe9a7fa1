#pragma once
// Content files under content/: scenes (content/scenes/<name>.json), templates and data
// assets (content/<name>.json), text and other resources by name, and the project file
// (content/project.json: build scenes, tags, layers, physics step).
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/content/Fields.h"
#include "platform/core/Engine.h"

namespace platform {

class Scene;

// An object tree to instantiate (a prefab). Loaded from a file whose top level holds "object".
class Template : public Asset {
 public:
  std::string_view TypeName() const override { return "Template"; }
  std::string file;
  // The object tree: a part of its parsed file, which other loads of that file may share.
  std::shared_ptr<const content::Json> root = std::make_shared<const content::Json>();
};

class TextAsset : public Asset {
 public:
  std::string_view TypeName() const override { return "TextAsset"; }
  std::string text;
};

// Instantiates a template: the clone is named "<name>(Clone)", placed under `parent` (or the
// active scene) at the given world pose, and gets its OnCreate and OnEnable before this returns
// when it is active. Throws content::ContentError for a broken template.
SceneObject* Instantiate(const Template& source, SceneObject* parent = nullptr);
SceneObject* Instantiate(const Template& source, const Vector3& position, const Quaternion& rotation,
                         SceneObject* parent = nullptr);

class ResourceStore {
 public:
  // The folder content is read from: GAME_CONTENT_DIR, else the one the build was made from.
  static const std::string& ContentRoot();
  static void SetContentRoot(std::string root);
  // content/<name> + extension; empty when no such file.
  static std::string PathOf(const std::string& name, const std::string& extension);

  // A data asset, template or text by name (without extension); nullptr when missing or broken,
  // with an error logged the first time. Loaded (or failed) once per engine and shared.
  template <typename T>
  static T* Load(const std::string& name) {
    std::string error;
    Asset* asset = content::LoadAssetByName(name, typeid(T), error);
    T* typed = dynamic_cast<T*>(asset);
    if (typed == nullptr) ReportMissing(name, error.empty() ? "wrong type" : error);
    return typed;
  }
  static void ReportMissing(const std::string& name, const std::string& why);
};

// Tags and the 32 named layers of the project.
class Layers {
 public:
  static int NameToLayer(std::string_view name);  // -1 when unknown
  static std::string LayerToName(int layer);      // "" when unnamed
  // Bit mask of the named layers (unknown names add nothing).
  static int GetMask(std::initializer_list<std::string_view> names);
  static bool IsTag(std::string_view tag);
};

namespace content {

// Project settings from content/project.json.

// What one graphics quality level draws: how far from the camera meshes are drawn (metres; 0: as
// far as the camera's own cull distances) and whether particles are.
struct QualityLevel {
  float drawDistance = 0;
  bool particles = true;
};

// An axis driven by keys or digital buttons, as a thumb pushes a stick: held, a key pushes the axis
// out slowly at first and faster the longer it is held, reaching full deflection after
// `secondsToFull` from the centre (the square of the time held, as a share of that); released (or
// with the other key), the axis goes back toward the centre at `returnPerSecond`. So a short tap
// moves it a little and holding moves it fully.
struct DigitalAxisSettings {
  std::string name;
  std::vector<std::string> positive;  // key names ("D", "RightArrow")
  std::vector<std::string> negative;
  float secondsToFull = 0.5f;
  float returnPerSecond = 6;
};

struct Project {
  std::vector<std::string> scenes;  // build order
  std::vector<std::string> tags;
  std::vector<std::string> layers;  // 32 entries
  float physicsDeltaTime = 0.02f;
  std::vector<QualityLevel> qualityLevels;  // by level, lowest first
  std::vector<DigitalAxisSettings> digitalAxes;
};
// Throws ContentError (and reads the file again at the next call) when the file is broken.
const Project& ProjectSettings();
void ReloadProject();
// The settings of quality `level` (the nearest level the project lists; everything drawn when it
// lists none).
QualityLevel QualitySettings(int level);
// Fails `ctx` unless `seconds` is a physics step the engine can run.
void CheckPhysicsStep(float seconds, const LoadContext& ctx);

bool SceneFileExists(const std::string& name);
int BuildIndexOf(const std::string& name);
// Builds the objects of content/scenes/<name>.json into `scene`.
void BuildScene(const std::string& name, Scene& scene);
// Builds objects from a JSON scene text (tests).
void BuildSceneFromJson(const Json& json, const std::string& file, Scene& scene);
// Parses a whole file; throws ContentError naming the file when unreadable.
std::shared_ptr<const Json> ReadJsonFile(const std::string& path);
// Keeps every file parsed from now on for later loads in this process, by any engine: a file read
// again whose text is the same is not parsed again. For tools that start many fresh games in one
// process (the level runner); the game parses each load. false forgets what was kept.
void KeepParsedFiles(bool keep);
// A file's place for error messages: the path relative to the content root.
std::string Describe(const std::string& path);

}  // namespace content
}  // namespace platform
