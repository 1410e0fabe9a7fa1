#include "platform/serial/Value.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>

namespace engine::serial {

DateTime DateTime::UtcNow() {
  const auto since = std::chrono::system_clock::now().time_since_epoch();
  const int64_t ticks = std::chrono::duration_cast<std::chrono::nanoseconds>(since).count() / 100;
  return DateTime{kUnixEpochTicks + ticks, DateKind::Utc};
}

DateTime DateTime::FromUnixSeconds(int64_t seconds, DateKind kind) {
  return DateTime{kUnixEpochTicks + seconds * kTicksPerSecond, kind};
}

int64_t DateTime::UnixSeconds() const {
  const int64_t rel = ticks - kUnixEpochTicks;
  int64_t seconds = rel / kTicksPerSecond;
  if (rel % kTicksPerSecond < 0) --seconds;
  return seconds;
}

uint64_t DateTime::Encode() const {
  return (static_cast<uint64_t>(ticks) & 0x3FFFFFFFFFFFFFFFull) | (static_cast<uint64_t>(kind) << 62);
}

bool DateTime::Decode(uint64_t raw, DateTime& out) {
  const auto ticks = static_cast<int64_t>(raw & 0x3FFFFFFFFFFFFFFFull);
  if (ticks > kMaxTicks) return false;
  out = DateTime{ticks, static_cast<DateKind>(raw >> 62)};
  return true;
}

int ClassDef::IndexOf(std::string_view member) const {
  for (size_t i = 0; i < members.size(); ++i) {
    if (members[i].name == member) return static_cast<int>(i);
  }
  return -1;
}

Schema::Schema(std::string library) : library_(std::move(library)) {}

const ClassDef& Schema::AddClass(std::string name, std::vector<MemberDef> members) {
  if (FindClass(name) != nullptr || HasEnum(name)) throw std::invalid_argument("schema: duplicate type " + name);
  classes_.push_back(ClassDef{std::move(name), std::move(members)});
  return classes_.back();
}

void Schema::AddEnum(std::string name) {
  if (FindClass(name) != nullptr || HasEnum(name)) throw std::invalid_argument("schema: duplicate type " + name);
  enums_.push_back(std::move(name));
}

const ClassDef* Schema::FindClass(std::string_view name) const {
  for (const ClassDef& def : classes_) {
    if (def.name == name) return &def;
  }
  return nullptr;
}

bool Schema::HasEnum(std::string_view name) const {
  return std::find(enums_.begin(), enums_.end(), name) != enums_.end();
}

}  // namespace engine::serial
