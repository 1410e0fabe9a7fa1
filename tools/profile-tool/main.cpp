// Maintainer tool for profile files.
//   profile-tool dump FILE          the whole graph as JSON
//   profile-tool new FILE           writes a new profile
//   profile-tool roundtrip IN OUT   reads IN with the game's decoder and writes it with its encoder
#include <charconv>
#include <cstdio>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>

#include "core/profile/ProfileCodec.h"
#include "platform/io/Files.h"
#include "platform/log/Log.h"

namespace {

namespace serial = engine::serial;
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
          char text[32];
          const auto end = std::to_chars(text, text + sizeof text, v).ptr;  // shortest form of the float
          return std::stod(std::string(text, end));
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

int Usage() {
  std::cerr << "usage: profile-tool dump FILE | new FILE | roundtrip IN OUT\n";
  return 2;
}

int Fail(const std::string& file, const std::string& what) {
  std::cerr << "profile-tool: " << file << ": " << what << "\n";
  return 1;
}

// The profile in `file`, or none with the reason printed.
std::shared_ptr<PlayerModel> Read(const std::string& file) {
  const auto bytes = engine::files::ReadAll(file);
  if (!bytes) {
    Fail(file, "cannot read the file");
    return nullptr;
  }
  try {
    return game::DecodeProfile(*bytes);
  } catch (const std::exception& e) {
    Fail(file, std::string("not a profile: ") + e.what());
    return nullptr;
  }
}

int Write(const std::string& file, const PlayerModel& model) {
  std::string error;
  if (!engine::files::WriteAtomic(file, game::EncodeProfile(model), {}, &error)) return Fail(file, error);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  engine::Log::SetStderrLevel(engine::LogLevel::Warning);
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "dump" && argc == 3) {
    const auto model = Read(argv[2]);
    if (!model) return 1;
    std::cout << ToJson(game::ProfileToGraph(*model).get()).dump(2) << "\n";
    return 0;
  }
  if (command == "new" && argc == 3) return Write(argv[2], PlayerModel());
  if (command == "roundtrip" && argc == 4) {
    const auto model = Read(argv[2]);
    return model ? Write(argv[3], *model) : 1;
  }
  return Usage();
}
