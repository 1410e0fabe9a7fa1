#include "tools/level-runner/Route.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/content/Content.h"

namespace tools {

namespace level_runner {

std::string RoutePath(const std::string& modeName, int level) {
  char number[16];
  std::snprintf(number, sizeof number, "%02d", level);
  return platform::ResourceStore::ContentRoot() + "/routes/" + modeName + "_" + number + ".json";
}

bool LoadRoute(const std::string& path, Route& out, std::string& error) {
  out = Route{path, {}};
  std::ifstream in(path);
  if (!in) {
    error = path + ": no such route file";
    return false;
  }
  nlohmann::json json;
  try {
    json = nlohmann::json::parse(in);
  } catch (const nlohmann::json::exception& e) {
    error = path + ": not JSON (" + e.what() + ")";
    return false;
  }
  if (!json.is_array() || json.empty()) {
    error = path + ": a route is a non-empty list of waypoints";
    return false;
  }
  for (size_t i = 0; i < json.size(); ++i) {
    const nlohmann::json& entry = json[i];
    const std::string where = path + ": waypoint " + std::to_string(i) + ": ";
    if (!entry.is_object()) {
      error = where + "expected an object {\"x\", \"z\", \"speed\", \"action\"}";
      return false;
    }
    for (const auto& [key, value] : entry.items()) {
      if (key != "x" && key != "z" && key != "speed" && key != "action") {
        error = where + "unknown key \"" + key + "\"";
        return false;
      }
    }
    Waypoint w;
    for (const char* key : {"x", "z", "speed"}) {
      if (!entry.contains(key) || !entry[key].is_number() || !std::isfinite(entry[key].get<double>())) {
        error = where + "\"" + key + "\" must be a finite number";
        return false;
      }
    }
    w.x = entry["x"].get<float>();
    w.z = entry["z"].get<float>();
    w.speed = entry["speed"].get<float>();
    if (std::fabs(w.speed) > 200) {
      error = where + "\"speed\" must lie within -200..200 km/h";
      return false;
    }
    if (entry.contains("action")) {
      if (!entry["action"].is_string()) {
        error = where + "\"action\" must be a string";
        return false;
      }
      w.action = entry["action"].get<std::string>();
      const std::vector<std::string> known = KnownActions();
      if (std::find(known.begin(), known.end(), w.action) == known.end()) {
        error = where + "unknown action \"" + w.action + "\"";
        return false;
      }
    }
    out.points.push_back(std::move(w));
  }
  return true;
}

}  // namespace level_runner

}  // namespace tools
