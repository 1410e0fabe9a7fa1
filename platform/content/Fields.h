#pragma once
// Authored values. Every component and data asset that content files configure registers
// its fields once, by name and type:
//
//   class Blinker : public platform::Component {
//    public:
//     ENGINE_TYPE(Blinker)
//     float interval = 0.5f;
//     platform::Handle<platform::SceneObject> lamp;
//     static void Describe(platform::content::Fields<Blinker>& f) {
//       f.Add("interval", &Blinker::interval).Add("lamp", &Blinker::lamp);
//     }
//   };
//   ENGINE_REGISTER(Blinker)        // in the .cpp
//
// Field values in files: numbers, strings, booleans, [x, y, z] vectors, [x, y, z] Euler
// angles for rotations, "#RRGGBB" or [r, g, b, a] colours, lists, nested objects for
// described records, {"ref": "<object id>"} for objects and components of the same file,
// and asset names (strings) for data assets and templates.
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/core/SceneObject.h"
#include "platform/math/AnimationCurve.h"
#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/math/Vector4.h"

namespace platform {

// Base of data assets loaded by name (records, settings, catalogues).
class Asset : public Object {
 public:
  virtual std::string_view TypeName() const { return {}; }
};

namespace content {

using Json = nlohmann::json;

// A broken content file: the message names the file, the object and the field.
class ContentError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What a loader knows while reading one file: where it is (for errors) and the objects of
// the file by id (for references, resolved once every object exists).
class LoadContext {
 public:
  explicit LoadContext(std::string file) : file_(std::move(file)) {}
  const std::string& file() const { return file_; }
  std::string object;
  std::string field;

  [[noreturn]] void Fail(const std::string& what) const;
  void AddObject(const std::string& id, SceneObject* object);
  SceneObject* FindObject(const std::string& id) const;
  // Runs `resolve` after every object of the file exists, with this place for errors.
  void Defer(std::function<void()> resolve);
  void ResolveDeferred();

 private:
  std::string file_;
  std::map<std::string, SceneObject*> ids_;
  std::vector<std::pair<std::pair<std::string, std::string>, std::function<void()>>> deferred_;
};

// Loads the data asset `name` of type T (see ResourceStore); declared here for field codecs.
Asset* LoadAssetByName(const std::string& name, const std::type_info& type, std::string& error);

template <typename T, typename = void>
struct Codec;

template <typename T>
void ReadValue(const Json& json, T& out, LoadContext& ctx) {
  Codec<T>::Read(json, out, ctx);
}

template <typename C>
class Fields;

template <typename T>
concept Described = requires(Fields<T>& f) {
  T::Describe(f);
};

struct FieldInfo {
  std::string name;
  std::function<void(void* self, const Json& json, LoadContext& ctx)> read;
};

template <typename C>
class Fields {
 public:
  template <typename F, typename B>
  requires std::is_base_of_v<B, C> Fields& Add(std::string name, F B::*member) {
    fields_.push_back({std::move(name), [member](void* self, const Json& json, LoadContext& ctx) {
                         ReadValue(json, static_cast<C*>(self)->*member, ctx);
                       }});
    return *this;
  }
  // A field read by a function (for values kept in another form).
  Fields& Custom(std::string name, std::function<void(C&, const Json&, LoadContext&)> read) {
    fields_.push_back({std::move(name), [read = std::move(read)](void* self, const Json& json, LoadContext& ctx) {
                         read(*static_cast<C*>(self), json, ctx);
                       }});
    return *this;
  }
  std::vector<FieldInfo>& list() { return fields_; }

 private:
  std::vector<FieldInfo> fields_;
};

// Fields of T, collected once.
template <Described T>
const std::vector<FieldInfo>& FieldsOf() {
  static const std::vector<FieldInfo> fields = [] {
    Fields<T> f;
    T::Describe(f);
    return std::move(f.list());
  }();
  return fields;
}

// Reads a JSON object of named fields into `self`; unknown names are errors.
void ReadFields(const std::vector<FieldInfo>& fields, void* self, const Json& json, LoadContext& ctx,
                const std::string& typeName);

// Registered component and asset types.
struct TypeInfo {
  std::string name;
  std::function<std::unique_ptr<Component>()> makeComponent;
  std::function<std::unique_ptr<Asset>()> makeAsset;
  const std::vector<FieldInfo>* fields = nullptr;
};
void RegisterType(TypeInfo info);
const TypeInfo* FindType(const std::string& name);

template <typename T>
struct Registrar {
  explicit Registrar(const char* name) {
    TypeInfo info;
    // Content files use the bare class name.
    const std::string full = name;
    const size_t colon = full.rfind(':');
    info.name = colon == std::string::npos ? full : full.substr(colon + 1);
    if constexpr (std::is_base_of_v<Component, T>) {
      info.makeComponent = [] { return std::make_unique<T>(); };
    } else {
      info.makeAsset = [] { return std::make_unique<T>(); };
    }
    if constexpr (Described<T>) info.fields = &FieldsOf<T>();
    RegisterType(std::move(info));
  }
};

// ---- codecs ----

template <typename T>
struct Codec<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
  static void Read(const Json& json, T& out, LoadContext& ctx) {
    if (!json.is_number()) ctx.Fail("expected a number");
    if constexpr (std::is_integral_v<T>) {
      if (!json.is_number_integer()) ctx.Fail("expected a whole number");
      using Limits = std::numeric_limits<T>;
      const bool fits = json.is_number_unsigned()
                            ? json.get<uint64_t>() <= static_cast<uint64_t>(Limits::max())
                            : json.get<int64_t>() >= static_cast<int64_t>(Limits::min()) &&
                                  (json.get<int64_t>() < 0 ||
                                   static_cast<uint64_t>(json.get<int64_t>()) <= static_cast<uint64_t>(Limits::max()));
      if (!fits) ctx.Fail("whole number out of range");
    } else {
      // A number beyond the type's range would become infinity.
      const double value = json.get<double>();
      if (!std::isfinite(value) || std::fabs(value) > static_cast<double>(std::numeric_limits<T>::max())) {
        ctx.Fail("number out of range");
      }
    }
    out = json.get<T>();
  }
};

template <>
struct Codec<bool> {
  static void Read(const Json& json, bool& out, LoadContext& ctx) {
    if (!json.is_boolean()) ctx.Fail("expected true or false");
    out = json.get<bool>();
  }
};

template <typename T>
struct Codec<T, std::enable_if_t<std::is_enum_v<T>>> {
  static void Read(const Json& json, T& out, LoadContext& ctx) {
    std::underlying_type_t<T> value{};
    if (!json.is_number_integer()) ctx.Fail("expected a whole number for an enumeration");
    Codec<std::underlying_type_t<T>>::Read(json, value, ctx);
    out = static_cast<T>(value);
  }
};

template <>
struct Codec<std::string> {
  static void Read(const Json& json, std::string& out, LoadContext& ctx) {
    if (!json.is_string()) ctx.Fail("expected a string");
    out = json.get<std::string>();
  }
};

void ReadFloats(const Json& json, float* out, int count, LoadContext& ctx);

template <>
struct Codec<Vector2> {
  static void Read(const Json& json, Vector2& out, LoadContext& ctx) { ReadFloats(json, &out.x, 2, ctx); }
};
template <>
struct Codec<Vector3> {
  static void Read(const Json& json, Vector3& out, LoadContext& ctx) { ReadFloats(json, &out.x, 3, ctx); }
};
template <>
struct Codec<Vector4> {
  static void Read(const Json& json, Vector4& out, LoadContext& ctx) { ReadFloats(json, &out.x, 4, ctx); }
};
template <>
struct Codec<Quaternion> {
  static void Read(const Json& json, Quaternion& out, LoadContext& ctx);
};
template <>
struct Codec<Color> {
  static void Read(const Json& json, Color& out, LoadContext& ctx);
};
template <>
struct Codec<AnimationCurve> {
  static void Read(const Json& json, AnimationCurve& out, LoadContext& ctx);
};

template <typename T>
struct Codec<std::vector<T>> {
  static void Read(const Json& json, std::vector<T>& out, LoadContext& ctx) {
    if (!json.is_array()) ctx.Fail("expected a list");
    out.clear();
    out.resize(json.size());
    const std::string field = ctx.field;
    for (size_t i = 0; i < json.size(); ++i) {
      ctx.field = field + "[" + std::to_string(i) + "]";
      ReadValue(json[i], out[i], ctx);
    }
    ctx.field = field;
  }
};

// A described record written inline.
template <Described T>
requires(!std::is_base_of_v<Object, T>) struct Codec<T> {
  static void Read(const Json& json, T& out, LoadContext& ctx) {
    const std::string field = ctx.field;
    ReadFields(FieldsOf<T>(), &out, json, ctx, field);
    ctx.field = field;
  }
};

// A described record held by pointer (null allowed).
template <Described T>
requires(!std::is_base_of_v<Object, T>) struct Codec<std::shared_ptr<T>> {
  static void Read(const Json& json, std::shared_ptr<T>& out, LoadContext& ctx) {
    if (json.is_null()) {
      out.reset();
      return;
    }
    out = std::make_shared<T>();
    ReadValue(json, *out, ctx);
  }
};

// Objects and components of the same file: {"ref": "<id>"} or null.
template <typename T>
struct Codec<Handle<T>> {
  static void Read(const Json& json, Handle<T>& out, LoadContext& ctx) {
    if (json.is_null()) {
      out.reset();
      return;
    }
    if (!json.is_object() || !json.contains("ref") || !json["ref"].is_string()) {
      ctx.Fail("expected {\"ref\": \"<object id>\"} or null");
    }
    const std::string id = json["ref"].get<std::string>();
    Handle<T>* target = &out;
    ctx.Defer([target, id, &ctx] {
      SceneObject* object = ctx.FindObject(id);
      if (object == nullptr) ctx.Fail("reference to unknown object id '" + id + "'");
      if constexpr (std::is_same_v<T, SceneObject>) {
        *target = object;
      } else {
        T* component = object->FindComponent<T>();
        if (component == nullptr) ctx.Fail("object '" + id + "' has no component of the referenced type");
        *target = component;
      }
    });
  }
};

// Data assets and templates by name.
template <typename T>
requires std::is_base_of_v<Asset, T>
struct Codec<T*> {
  static void Read(const Json& json, T*& out, LoadContext& ctx) {
    if (json.is_null()) {
      out = nullptr;
      return;
    }
    if (!json.is_string()) ctx.Fail("expected an asset name");
    std::string error;
    Asset* asset = LoadAssetByName(json.get<std::string>(), typeid(T), error);
    if (asset == nullptr) ctx.Fail(error);
    out = dynamic_cast<T*>(asset);
    if (out == nullptr) ctx.Fail("asset '" + json.get<std::string>() + "' is of another type");
  }
};

}  // namespace content
}  // namespace platform

// Inside a registered class: its name for content files.
#define ENGINE_TYPE(Type) \
  std::string_view TypeName() const override { return #Type; }

// In one .cpp of a registered class.
#define ENGINE_REGISTER(Type) ENGINE_REGISTER_AT(Type, __LINE__)
#define ENGINE_REGISTER_AT(Type, line) ENGINE_REGISTER_AT2(Type, line)
#define ENGINE_REGISTER_AT2(Type, line) \
  [[maybe_unused]] static const ::platform::content::Registrar<Type> engine_registrar_##line(#Type);
