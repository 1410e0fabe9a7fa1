#include "platform/serial/Value.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>

namespace platform::serial {

std::string DecodeUtf8(std::string_view bytes) {
  static constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
  std::string out;
  out.reserve(bytes.size());
  size_t i = 0;
  while (i < bytes.size()) {
    const auto lead = static_cast<uint8_t>(bytes[i]);
    if (lead < 0x80) {
      out += static_cast<char>(lead);
      ++i;
      continue;
    }
    // The continuation bytes a lead needs and the range its first continuation must lie in.
    int need = 0;
    uint8_t low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
      need = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      need = 2;
      if (lead == 0xE0) low = 0xA0;
      if (lead == 0xED) high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      need = 3;
      if (lead == 0xF0) low = 0x90;
      if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
    }
    size_t end = i + 1;
    bool whole = need > 0;
    for (int k = 0; k < need; ++k, ++end) {
      const bool inRange = end < bytes.size() && static_cast<uint8_t>(bytes[end]) >= (k == 0 ? low : 0x80) &&
                           static_cast<uint8_t>(bytes[end]) <= (k == 0 ? high : 0xBF);
      if (!inRange) {
        whole = false;
        break;
      }
    }
    if (whole) {
      out.append(bytes.substr(i, end - i));
    } else {
      out += kReplacement;  // the lead and the continuations that were right so far
    }
    i = end;
  }
  return out;
}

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

}  // namespace platform::serial
