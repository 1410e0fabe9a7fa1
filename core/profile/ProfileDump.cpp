#include "core/profile/ProfileDump.h"

#include <charconv>
#include <nlohmann/json.hpp>

#include "core/profile/ProfileCodec.h"

namespace core {

namespace {

namespace serial = platform::serial;
using Json = nlohmann::ordered_json;

Json ToJson(const serial::Value& value);

Json ToJson(const serial::Object* object) {
  if (object == nullptr) return nullptr;
  Json out = Json::object();
  for (size_t i = 0; i < object->members.size(); ++i) out[object->type->members[i].name] = ToJson(object->members[i]);
  return out;
}

Json ToJson(const serial::Value& value) {
  return std::visit(
      [](const auto& v) -> Json {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, serial::Absent> || std::is_same_v<T, serial::Null>) {
          return nullptr;
        } else if constexpr (std::is_same_v<T, float>) {
          // The shortest text of the float read back as a double, so 0.1f shows as 0.1; a value
          // that text cannot carry (a subnormal) goes as it is, and NaN or infinity as null.
          double out = static_cast<double>(v);
          char text[32];
          const auto end = std::to_chars(text, text + sizeof text, v).ptr;
          double shortest = 0;
          if (std::from_chars(text, end, shortest).ec == std::errc()) out = shortest;
          return out;
        } else if constexpr (std::is_same_v<T, serial::DateTime>) {
          return Json{{"ticks", v.ticks}, {"kind", static_cast<int>(v.kind)}};
        } else if constexpr (std::is_same_v<T, serial::EnumValue>) {
          return v.value;
        } else if constexpr (std::is_same_v<T, serial::ObjectPtr>) {
          return ToJson(v.get());
        } else if constexpr (std::is_same_v<T, serial::ListPtr>) {
          Json items = Json::array();
          for (const auto& item : v->items) items.push_back(ToJson(item.get()));
          return items;
        } else {
          return v;
        }
      },
      value);
}

}  // namespace

std::string DumpProfile(const PlayerModel& model) { return ToJson(ProfileToGraph(model).get()).dump(2); }

}  // namespace core
