#include "platform/content/Content.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "platform/audio/AudioClip.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/io/Files.h"
#include "platform/log/Log.h"

namespace platform {
namespace content {
namespace {

std::map<std::string, TypeInfo>& Types() {
  static std::map<std::string, TypeInfo> types;
  return types;
}

std::string& ContentRootRef() {
  static std::string root = [] {
    if (const char* env = std::getenv("GAME_CONTENT_DIR"); env != nullptr && *env != '\0') return std::string(env);
    return std::string(GAME_DEFAULT_CONTENT_DIR);
  }();
  return root;
}

std::unique_ptr<Project>& ProjectRef() {
  static std::unique_ptr<Project> project;
  return project;
}

// Assets loaded by the current engine, by name.
class AssetCache : public EngineSystem {
 public:
  std::map<std::string, std::unique_ptr<Asset>> assets;
  std::map<std::string, std::string> failures;
  std::set<std::string> reported;  // names whose failure has been logged
};

}  // namespace

void LoadContext::Fail(const std::string& what) const {
  std::string message = "content error in " + file_;
  if (!object.empty()) message += ": object '" + object + "'";
  if (!field.empty()) message += ": field '" + field + "'";
  throw ContentError(message + ": " + what);
}

void LoadContext::AddObject(const std::string& id, SceneObject* object) {
  if (!ids_.emplace(id, object).second) Fail("duplicate object id '" + id + "'");
}

SceneObject* LoadContext::FindObject(const std::string& id) const {
  auto it = ids_.find(id);
  return it == ids_.end() ? nullptr : it->second;
}

void LoadContext::Defer(std::function<void()> resolve) { deferred_.push_back({{object, field}, std::move(resolve)}); }

void LoadContext::ResolveDeferred() {
  for (auto& [place, resolve] : deferred_) {
    object = place.first;
    field = place.second;
    resolve();
  }
  deferred_.clear();
  object.clear();
  field.clear();
}

void ReadFields(const std::vector<FieldInfo>& fields, void* self, const Json& json, LoadContext& ctx,
                const std::string& typeName) {
  if (!json.is_object()) ctx.Fail("expected an object of fields for " + typeName);
  const std::string outer = ctx.field;
  for (const auto& [key, value] : json.items()) {
    const FieldInfo* info = nullptr;
    for (const auto& f : fields) {
      if (f.name == key) {
        info = &f;
        break;
      }
    }
    ctx.field = outer.empty() ? key : outer + "." + key;
    if (info == nullptr) ctx.Fail("unknown field of " + typeName);
    info->read(self, value, ctx);
  }
  ctx.field = outer;
}

void RegisterType(TypeInfo info) {
  std::string name = info.name;
  Types()[name] = std::move(info);
}

const TypeInfo* FindType(const std::string& name) {
  auto it = Types().find(name);
  return it == Types().end() ? nullptr : &it->second;
}

void ReadFloats(const Json& json, float* out, int count, LoadContext& ctx) {
  if (!json.is_array() || static_cast<int>(json.size()) != count) {
    ctx.Fail("expected a list of " + std::to_string(count) + " numbers");
  }
  for (int i = 0; i < count; ++i) ReadValue(json[static_cast<size_t>(i)], out[i], ctx);
}

void Codec<Quaternion>::Read(const Json& json, Quaternion& out, LoadContext& ctx) {
  if (json.is_array() && json.size() == 4) {
    float v[4];
    ReadFloats(json, v, 4, ctx);
    out = Quaternion(v[0], v[1], v[2], v[3]).normalized();
    return;
  }
  Vector3 euler;
  ReadFloats(json, &euler.x, 3, ctx);
  out = Quaternion::Euler(euler);
}

void Codec<Color>::Read(const Json& json, Color& out, LoadContext& ctx) {
  if (json.is_string()) {
    if (!Color::TryParseHex(json.get<std::string>(), out)) ctx.Fail("expected a colour like \"#RRGGBB\"");
    return;
  }
  if (json.is_array() && json.size() == 3) {
    float v[3];
    ReadFloats(json, v, 3, ctx);
    out = Color(v[0], v[1], v[2], 1.0f);
    return;
  }
  ReadFloats(json, &out.r, 4, ctx);
}

void Codec<AnimationCurve>::Read(const Json& json, AnimationCurve& out, LoadContext& ctx) {
  // {"keys": [[time, value], [time, value, in, out], ...], "smooth": true}
  if (!json.is_object() || !json.contains("keys") || !json["keys"].is_array()) {
    ctx.Fail("expected {\"keys\": [[time, value], ...]}");
  }
  for (const auto& [key, value] : json.items()) {
    if (key != "keys" && key != "smooth") ctx.Fail("unknown curve field '" + key + "'");
  }
  std::vector<Keyframe> keys;
  for (const auto& key : json["keys"]) {
    if (!key.is_array() || (key.size() != 2 && key.size() != 4))
      ctx.Fail("a key is [time, value] or [time, value, in, out]");
    float v[4] = {0, 0, 0, 0};
    ReadFloats(key, v, static_cast<int>(key.size()), ctx);
    keys.emplace_back(v[0], v[1], v[2], v[3]);
  }
  bool smooth = false;
  if (json.contains("smooth")) ReadValue(json["smooth"], smooth, ctx);
  out = AnimationCurve(std::move(keys), false);
  if (smooth) out.SmoothTangents();
}

// ---- files ----

namespace {
// Parsed files kept for later loads (KeepParsedFiles), by path, with the text they were parsed from.
struct KeptFile {
  std::string text;
  std::shared_ptr<const Json> json;
};
struct KeptFiles {
  bool keep = false;
  std::map<std::string, KeptFile> files;
};
KeptFiles& Kept() {
  // Never destroyed: a process that kept its files leaves without taking every parsed tree apart.
  static KeptFiles& kept = *new KeptFiles;
  return kept;
}
}  // namespace

void KeepParsedFiles(bool keep) {
  Kept().keep = keep;
  if (!keep) Kept().files.clear();
}

std::shared_ptr<const Json> ReadJsonFile(const std::string& path) {
  auto text = files::ReadAll(path);
  if (!text) throw ContentError("content error in " + Describe(path) + ": the file cannot be read");
  KeptFiles& kept = Kept();
  if (kept.keep) {
    // The file is read every time: only the very same text reuses what it parsed into.
    if (auto it = kept.files.find(path); it != kept.files.end() && it->second.text == *text) return it->second.json;
  }
  std::shared_ptr<const Json> json;
  try {
    json = std::make_shared<const Json>(Json::parse(*text));
  } catch (const Json::parse_error& e) {
    throw ContentError("content error in " + Describe(path) + ": unreadable JSON: " + e.what());
  }
  if (kept.keep) kept.files[path] = KeptFile{std::move(*text), json};
  return json;
}

std::string Describe(const std::string& path) {
  const std::string& root = ContentRootRef();
  if (path.rfind(root, 0) == 0 && path.size() > root.size())
    return path.substr(root.size() + (root.back() == '/' ? 0 : 1));
  return path;
}

namespace {

void ReadDigitalAxes(const Json& json, std::vector<DigitalAxisSettings>& out, LoadContext& ctx) {
  if (!json.is_array()) ctx.Fail("expected a list of axes");
  const std::string outer = ctx.field;
  for (size_t i = 0; i < json.size(); ++i) {
    const Json& entry = json[i];
    ctx.field = outer + "[" + std::to_string(i) + "]";
    if (!entry.is_object()) ctx.Fail("expected an axis: {\"name\", \"positive\", \"negative\", \"secondsToFull\", \"returnPerSecond\"}");
    DigitalAxisSettings axis;
    for (const auto& [key, value] : entry.items()) {
      ctx.field = outer + "[" + std::to_string(i) + "]." + key;
      if (key == "name") {
        ReadValue(value, axis.name, ctx);
      } else if (key == "positive" || key == "negative") {
        std::vector<std::string>& keys = key == "positive" ? axis.positive : axis.negative;
        ReadValue(value, keys, ctx);
        for (const std::string& k : keys) {
          if (KeyCodeFromName(k) == KeyCode::None) ctx.Fail("no key named '" + k + "'");
        }
      } else if (key == "secondsToFull") {
        ReadValue(value, axis.secondsToFull, ctx);
        if (!(axis.secondsToFull > 0 && axis.secondsToFull <= 10)) ctx.Fail("seconds above 0, at most 10");
      } else if (key == "returnPerSecond") {
        ReadValue(value, axis.returnPerSecond, ctx);
        if (!(axis.returnPerSecond > 0 && axis.returnPerSecond <= 1000)) {
          ctx.Fail("axis units per second above 0, at most 1000");
        }
      } else {
        ctx.Fail("unknown axis setting");
      }
    }
    ctx.field = outer + "[" + std::to_string(i) + "]";
    if (axis.name.empty()) ctx.Fail("an axis needs a name");
    out.push_back(std::move(axis));
  }
}

}  // namespace

const Project& ProjectSettings() {
  auto& project = ProjectRef();
  if (project) return *project;
  // Built aside and kept only when the whole file reads, so a broken file fails every time.
  auto read = std::make_unique<Project>();
  read->layers.resize(32);
  read->layers[0] = "Default";
  read->tags = {"Untagged", "MainCamera", "Player"};
  const std::string path = ResourceStore::PathOf("project", ".json");
  if (!path.empty()) {
    const std::shared_ptr<const Json> file = ReadJsonFile(path);
    const Json& json = *file;
    LoadContext ctx(Describe(path));
    if (!json.is_object()) ctx.Fail("the project file holds an object of settings");
    for (const auto& [key, value] : json.items()) {
      ctx.field = key;
      if (key == "scenes") {
        ReadValue(value, read->scenes, ctx);
      } else if (key == "tags") {
        ReadValue(value, read->tags, ctx);
      } else if (key == "layers") {
        std::vector<std::string> layers;
        ReadValue(value, layers, ctx);
        if (layers.size() > 32) ctx.Fail("at most 32 layers");
        for (size_t i = 0; i < layers.size(); ++i) read->layers[i] = layers[i];
      } else if (key == "physicsDeltaTime") {
        ReadValue(value, read->physicsDeltaTime, ctx);
        CheckPhysicsStep(read->physicsDeltaTime, ctx);
      } else if (key == "qualityLevels") {
        if (!value.is_array()) ctx.Fail("a list of quality levels");
        for (const Json& level : value) {
          if (!level.is_object()) ctx.Fail("a quality level is an object");
          QualityLevel q;
          if (level.contains("drawDistance")) ReadValue(level["drawDistance"], q.drawDistance, ctx);
          if (level.contains("particles")) ReadValue(level["particles"], q.particles, ctx);
          if (!(q.drawDistance >= 0)) ctx.Fail("drawDistance is a distance in metres, 0 or more");
          read->qualityLevels.push_back(q);
        }
      } else if (key == "digitalAxes") {
        ReadDigitalAxes(value, read->digitalAxes, ctx);
      } else {
        ctx.Fail("unknown project setting");
      }
    }
  }
  project = std::move(read);
  return *project;
}

void CheckPhysicsStep(float seconds, const LoadContext& ctx) {
  if (!Time::IsPhysicsDeltaTimeValid(seconds)) ctx.Fail(Time::PhysicsDeltaTimeProblem(seconds));
}

void ReloadProject() { ProjectRef().reset(); }

QualityLevel QualitySettings(int level) {
  const std::vector<QualityLevel>& levels = ProjectSettings().qualityLevels;
  if (levels.empty()) return {};
  return levels[static_cast<size_t>(std::clamp(level, 0, static_cast<int>(levels.size()) - 1))];
}

// ---- objects ----

namespace {

void ReadRect(const Json& json, RectTransform& rect, LoadContext& ctx) {
  if (!json.is_object()) ctx.Fail("expected an object of rect fields");
  const std::string outer = ctx.field;
  auto read = [&](const char* key, auto setter) {
    if (!json.contains(key)) return;
    ctx.field = std::string("rect.") + key;
    Vector2 v;
    ReadValue(json[key], v, ctx);
    setter(v);
  };
  read("anchorMin", [&](Vector2 v) { rect.set_anchorMin(v); });
  read("anchorMax", [&](Vector2 v) { rect.set_anchorMax(v); });
  read("pivot", [&](Vector2 v) { rect.set_pivot(v); });
  read("anchoredPosition", [&](Vector2 v) { rect.set_anchoredPosition(v); });
  read("sizeOffset", [&](Vector2 v) { rect.set_sizeOffset(v); });
  for (const auto& [key, value] : json.items()) {
    if (key != "anchorMin" && key != "anchorMax" && key != "pivot" && key != "anchoredPosition" && key != "sizeOffset") {
      ctx.field = "rect." + key;
      ctx.Fail("unknown rect field");
    }
  }
  ctx.field = outer;
}

std::unique_ptr<SceneObject> BuildObject(const Json& json, LoadContext& ctx, int depth);

void ApplyObjectFields(const Json& json, SceneObject& object, LoadContext& ctx, int depth) {
  static const char* kKnown[] = {"id",       "name",     "tag",   "layer",      "active",   "rect",
                                 "position", "rotation", "scale", "components", "children", "template"};
  for (const auto& [key, value] : json.items()) {
    bool known = false;
    for (const char* k : kKnown) known = known || key == k;
    if (!known) {
      ctx.field = key;
      ctx.Fail("unknown object key");
    }
  }
  if (json.contains("tag")) {
    ctx.field = "tag";
    std::string tag;
    ReadValue(json["tag"], tag, ctx);
    if (!Layers::IsTag(tag)) ctx.Fail("unknown tag '" + tag + "'");
    object.set_tag(tag);
  }
  if (json.contains("layer")) {
    ctx.field = "layer";
    const Json& layer = json["layer"];
    if (layer.is_string()) {
      const int index = Layers::NameToLayer(layer.get<std::string>());
      if (index < 0) ctx.Fail("unknown layer '" + layer.get<std::string>() + "'");
      object.set_layer(index);
    } else {
      int index = 0;
      ReadValue(layer, index, ctx);
      if (index < 0 || index > 31) ctx.Fail("layer out of range");
      object.set_layer(index);
    }
  }
  if (json.contains("active")) {
    ctx.field = "active";
    bool active = true;
    ReadValue(json["active"], active, ctx);
    object.SetActive(active);
  }
  if (json.contains("rect")) {
    ctx.field = "rect";
    RectTransform* rect = object.rectTransform();
    if (rect == nullptr) ctx.Fail("a template instance cannot become a rect object");
    ReadRect(json["rect"], *rect, ctx);
  }
  Transform& t = object.transform();
  if (json.contains("position")) {
    ctx.field = "position";
    Vector3 p;
    ReadValue(json["position"], p, ctx);
    t.set_localPosition(p);
  }
  if (json.contains("rotation")) {
    ctx.field = "rotation";
    Quaternion q;
    ReadValue(json["rotation"], q, ctx);
    t.set_localRotation(q);
  }
  if (json.contains("scale")) {
    ctx.field = "scale";
    Vector3 s;
    ReadValue(json["scale"], s, ctx);
    t.set_localScale(s);
  }
  ctx.field.clear();
  if (json.contains("components")) {
    const Json& list = json["components"];
    if (!list.is_array()) {
      ctx.field = "components";
      ctx.Fail("expected a list");
    }
    for (const Json& entry : list) {
      ctx.field.clear();
      if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
        ctx.field = "components";
        ctx.Fail("a component needs a \"type\"");
      }
      const std::string type = entry["type"].get<std::string>();
      const TypeInfo* info = FindType(type);
      if (info == nullptr || !info->makeComponent) {
        ctx.field = "components";
        ctx.Fail("unknown component type '" + type + "'");
      }
      std::unique_ptr<Component> component = info->makeComponent();
      for (const auto& [key, value] : entry.items()) {
        if (key != "type" && key != "fields" && key != "enabled" && key != "id") {
          ctx.field = type + "." + key;
          ctx.Fail("unknown component key");
        }
      }
      if (entry.contains("enabled")) {
        ctx.field = type + ".enabled";
        bool enabled = true;
        ReadValue(entry["enabled"], enabled, ctx);
        component->set_enabled(enabled);
      }
      if (entry.contains("fields")) {
        if (info->fields == nullptr) {
          ctx.field = type;
          ctx.Fail("the component has no authored fields");
        }
        ctx.field.clear();
        ReadFields(*info->fields, component.get(), entry["fields"], ctx, type);
      }
      object.AttachComponent(std::move(component));
    }
  }
  ctx.field.clear();
  if (json.contains("children")) {
    const Json& list = json["children"];
    if (!list.is_array()) {
      ctx.field = "children";
      ctx.Fail("expected a list");
    }
    const std::string parentName = ctx.object;
    for (const Json& child : list) {
      // The parent is not placed yet: this only links the child; hooks run once the root is placed.
      Engine::Current().Place(BuildObject(child, ctx, depth + 1), &object, object.scene());
      ctx.object = parentName;
    }
  }
}

std::unique_ptr<SceneObject> InstantiateTemplateTree(const Template& source, LoadContext& outer, int depth);

std::unique_ptr<SceneObject> BuildObject(const Json& json, LoadContext& ctx, int depth) {
  if (depth > 64) ctx.Fail("objects nested too deep");
  if (!json.is_object()) ctx.Fail("an object entry must be a JSON object");
  std::string name = "Object";
  if (json.contains("name")) {
    ctx.field = "name";
    ReadValue(json["name"], name, ctx);
  }
  ctx.object = name;
  ctx.field.clear();
  std::unique_ptr<SceneObject> object;
  if (json.contains("template")) {
    ctx.field = "template";
    std::string templateName;
    ReadValue(json["template"], templateName, ctx);
    std::string error;
    auto* tmpl = dynamic_cast<Template*>(LoadAssetByName(templateName, typeid(Template), error));
    if (tmpl == nullptr) ctx.Fail(error.empty() ? "not a template: " + templateName : error);
    object = InstantiateTemplateTree(*tmpl, ctx, depth);
    if (json.contains("name")) object->set_name(name);
    ctx.object = object->name();
  } else {
    bool rect = json.contains("rect");
    object = std::make_unique<SceneObject>(name, rect);
  }
  if (json.contains("id")) {
    ctx.field = "id";
    std::string id;
    ReadValue(json["id"], id, ctx);
    ctx.AddObject(id, object.get());
  }
  ApplyObjectFields(json, *object, ctx, depth);
  return object;
}

// Builds a detached tree from a template; references resolve inside the template's own file.
std::unique_ptr<SceneObject> InstantiateTemplateTree(const Template& source, LoadContext& outer, int depth) {
  (void)outer;
  LoadContext ctx(source.file);
  std::unique_ptr<SceneObject> object = BuildObject(*source.root, ctx, depth + 1);
  ctx.ResolveDeferred();
  return object;
}

}  // namespace

// Children are placed under their parent while building; Place with an unplaced parent only
// links them (hooks run when the root is placed).
void BuildSceneFromJson(const Json& json, const std::string& file, Scene& scene) {
  LoadContext ctx(file);
  if (!json.is_object() || !json.contains("objects") || !json["objects"].is_array()) {
    ctx.Fail("a scene file holds {\"objects\": [...]}");
  }
  std::vector<std::unique_ptr<SceneObject>> roots;
  for (const Json& entry : json["objects"]) roots.push_back(BuildObject(entry, ctx, 0));
  ctx.ResolveDeferred();
  for (auto& root : roots) Engine::Current().Place(std::move(root), nullptr, &scene);
}

void BuildScene(const std::string& name, Scene& scene) {
  const std::string path = ResourceStore::PathOf("scenes/" + name, ".json");
  if (path.empty()) throw ContentError("content error: no scene file for '" + name + "'");
  BuildSceneFromJson(*ReadJsonFile(path), Describe(path), scene);
}

bool SceneFileExists(const std::string& name) { return !ResourceStore::PathOf("scenes/" + name, ".json").empty(); }

int BuildIndexOf(const std::string& name) {
  const auto& scenes = ProjectSettings().scenes;
  for (size_t i = 0; i < scenes.size(); ++i) {
    if (scenes[i] == name) return static_cast<int>(i);
  }
  return -1;
}

Asset* LoadAssetByName(const std::string& name, const std::type_info& type, std::string& error) {
  AssetCache& cache = Engine::Current().System<AssetCache>();
  if (auto it = cache.assets.find(name); it != cache.assets.end()) return it->second.get();
  if (auto it = cache.failures.find(name); it != cache.failures.end()) {
    error = it->second;
    return nullptr;
  }
  std::unique_ptr<Asset> asset;
  try {
    if (type == typeid(TextAsset)) {
      const std::string path = ResourceStore::PathOf(name, ".txt");
      if (path.empty()) throw ContentError("no text resource '" + name + "'");
      auto text = std::make_unique<TextAsset>();
      text->text = files::ReadAll(path).value_or("");
      asset = std::move(text);
    } else if (type == typeid(AudioClip)) {
      const std::string path = ResourceStore::PathOf(name, ".wav");
      if (path.empty()) throw ContentError("no audio clip '" + name + "'");
      asset = AudioClip::FromWav(files::ReadAll(path).value_or(""), Describe(path));
    } else {
      const std::string path = ResourceStore::PathOf(name, ".json");
      if (path.empty()) throw ContentError("no resource '" + name + "'");
      const std::shared_ptr<const Json> parsed = ReadJsonFile(path);
      const Json& json = *parsed;
      const std::string file = Describe(path);
      if (json.is_object() && json.contains("object")) {
        auto tmpl = std::make_unique<Template>();
        tmpl->file = file;
        tmpl->root = std::shared_ptr<const Json>(parsed, &json["object"]);
        asset = std::move(tmpl);
      } else {
        LoadContext ctx(file);
        if (!json.is_object() || !json.contains("type") || !json["type"].is_string()) {
          ctx.Fail("a data asset holds {\"type\": ..., \"fields\": {...}}");
        }
        const std::string typeName = json["type"].get<std::string>();
        const TypeInfo* info = FindType(typeName);
        if (info == nullptr || !info->makeAsset) ctx.Fail("unknown asset type '" + typeName + "'");
        asset = info->makeAsset();
        asset->set_name(name);
        // Registered before reading so assets that refer to each other resolve.
        Asset* raw = asset.get();
        cache.assets[name] = std::move(asset);
        try {
          if (json.contains("fields")) {
            if (info->fields == nullptr) ctx.Fail("the asset type has no authored fields");
            ReadFields(*info->fields, raw, json["fields"], ctx, typeName);
          }
          // A data asset has no objects: any object reference in it is an error.
          ctx.ResolveDeferred();
        } catch (...) {
          cache.assets.erase(name);
          throw;
        }
        return raw;
      }
    }
  } catch (const ContentError& e) {
    error = e.what();
    cache.failures[name] = error;
    return nullptr;
  }
  asset->set_name(name);
  Asset* raw = asset.get();
  cache.assets[name] = std::move(asset);
  return raw;
}

}  // namespace content

// ---- public entry points ----

const std::string& ResourceStore::ContentRoot() { return content::ContentRootRef(); }

void ResourceStore::SetContentRoot(std::string root) {
  content::ContentRootRef() = std::move(root);
  content::ReloadProject();
}

std::string ResourceStore::PathOf(const std::string& name, const std::string& extension) {
  if (name.empty() || name.find("..") != std::string::npos || name.front() == '/') return {};
  std::string path = files::Join(ContentRoot(), name);
  if (path.size() < extension.size() ||
      path.compare(path.size() - extension.size(), extension.size(), extension) != 0) {
    path += extension;
  }
  return files::Exists(path) && !files::IsDirectory(path) ? path : std::string{};
}

void ResourceStore::ReportMissing(const std::string& name, const std::string& why) {
  // A failure is remembered with the asset cache: every later call gets none without a new line.
  if (!Engine::Current().System<content::AssetCache>().reported.insert(name).second) return;
  Log::Error("Resource '" + name + "' could not be loaded: " + why);
}

namespace {
// A detached copy of the template's tree, named as a clone; placing it runs its hooks.
std::unique_ptr<SceneObject> BuildClone(const Template& source) {
  content::LoadContext ctx(source.file);
  auto object = content::BuildObject(*source.root, ctx, 0);
  ctx.ResolveDeferred();
  object->set_name(object->name() + "(Clone)");
  return object;
}
}  // namespace

SceneObject* Instantiate(const Template& source, SceneObject* parent) {
  auto object = BuildClone(source);
  SceneObject* raw = object.get();
  Engine::Current().Place(std::move(object), parent, nullptr);
  return raw;
}

SceneObject* Instantiate(const Template& source, const Vector3& position, const Quaternion& rotation,
                         SceneObject* parent) {
  auto object = BuildClone(source);
  // Pose in world space: set it before placing (the parent's pose applies once placed).
  if (parent != nullptr) {
    object->transform().set_localPosition(parent->transform().InverseTransformPoint(position));
    object->transform().set_localRotation(Quaternion::Inverse(parent->transform().rotation()) * rotation);
  } else {
    object->transform().set_localPosition(position);
    object->transform().set_localRotation(rotation);
  }
  SceneObject* raw = object.get();
  Engine::Current().Place(std::move(object), parent, nullptr);
  return raw;
}

int Layers::NameToLayer(std::string_view name) {
  const auto& layers = content::ProjectSettings().layers;
  for (size_t i = 0; i < layers.size(); ++i) {
    if (!layers[i].empty() && layers[i] == name) return static_cast<int>(i);
  }
  return -1;
}

std::string Layers::LayerToName(int layer) {
  const auto& layers = content::ProjectSettings().layers;
  if (layer < 0 || layer >= static_cast<int>(layers.size())) return {};
  return layers[static_cast<size_t>(layer)];
}

int Layers::GetMask(std::initializer_list<std::string_view> names) {
  int mask = 0;
  for (auto name : names) {
    const int layer = NameToLayer(name);
    if (layer >= 0) mask |= 1 << layer;
  }
  return mask;
}

bool Layers::IsTag(std::string_view tag) {
  const auto& tags = content::ProjectSettings().tags;
  for (const auto& t : tags) {
    if (t == tag) return true;
  }
  return false;
}

}  // namespace platform
