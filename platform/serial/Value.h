#pragma once
// The value model of the binary object stream: classes with named, typed members, enumerations,
// generic lists of class instances, strings and date-times. A Schema names the classes and
// enumerations a stream may hold; the reader builds nothing outside it.
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform::serial {

enum class DateKind : uint8_t { Unspecified = 0, Utc = 1, Local = 2, LocalAmbiguous = 3 };

// An instant as the stream stores it: 100 ns ticks since 0001-01-01T00:00 plus the kind bits.
struct DateTime {
  static constexpr int64_t kUnixEpochTicks = 621355968000000000;
  static constexpr int64_t kMaxTicks = 3155378975999999999;  // 9999-12-31T23:59:59.9999999
  static constexpr int64_t kTicksPerSecond = 10000000;

  int64_t ticks = 0;
  DateKind kind = DateKind::Unspecified;

  static DateTime UtcNow();
  static DateTime FromUnixSeconds(int64_t seconds, DateKind kind = DateKind::Utc);
  // Seconds since 1970-01-01 (fractions dropped towards minus infinity).
  int64_t UnixSeconds() const;
  // The 64-bit form of the stream: ticks in bits 0-61, kind in bits 62-63.
  uint64_t Encode() const;
  // False when the ticks lie beyond the last representable instant.
  static bool Decode(uint64_t raw, DateTime& out);
  bool operator==(const DateTime&) const = default;
};

// The text of UTF-8 bytes as the format's own runtime decodes it: every ill-formed sequence (each
// maximal part of one) becomes U+FFFD, so the result is always valid UTF-8.
std::string DecodeUtf8(std::string_view bytes);

enum class TypeKind : uint8_t { Bool, Int32, Int64, Single, DateTime, String, Enum, Class, List };

// The declared type of a member. `name` is the class or enumeration name for Enum and Class,
// the element class name for List.
struct TypeRef {
  TypeKind kind = TypeKind::Int32;
  std::string name;
  bool operator==(const TypeRef&) const = default;
};

struct MemberDef {
  std::string name;
  TypeRef type;
};

struct ClassDef {
  std::string name;
  std::vector<MemberDef> members;
  // Index of the member called `member`, or -1.
  int IndexOf(std::string_view member) const;
};

class Schema {
 public:
  // `library` is the full library name recorded for every class of the schema, e.g.
  // "Module, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null".
  explicit Schema(std::string library);

  const ClassDef& AddClass(std::string name, std::vector<MemberDef> members);
  void AddEnum(std::string name);
  const ClassDef* FindClass(std::string_view name) const;
  bool HasEnum(std::string_view name) const;
  const std::string& Library() const { return library_; }

 private:
  std::string library_;
  std::deque<ClassDef> classes_;  // stable addresses: objects point at their ClassDef
  std::vector<std::string> enums_;
};

struct Object;
struct List;
using ObjectPtr = std::shared_ptr<Object>;
using ListPtr = std::shared_ptr<List>;

// A member the stream did not carry (the reader leaves it for the caller's default).
struct Absent {
  bool operator==(const Absent&) const = default;
};
// A null reference.
struct Null {
  bool operator==(const Null&) const = default;
};
struct EnumValue {
  int32_t value = 0;
  bool operator==(const EnumValue&) const = default;
};

using Value =
    std::variant<Absent, Null, bool, int32_t, int64_t, float, DateTime, std::string, EnumValue, ObjectPtr, ListPtr>;

// An instance of a schema class; `members` follow the order of `type->members`.
struct Object {
  explicit Object(const ClassDef& def) : type(&def), members(def.members.size()) {}
  const ClassDef* type;
  std::vector<Value> members;
};

// A generic list of class instances (null entries allowed); the element class comes from the
// member's TypeRef. Shared instances are shared pointers, and the writer keeps them shared.
struct List {
  std::vector<ObjectPtr> items;
  int32_t version = 0;
};

}  // namespace platform::serial
