#pragma once
// A level's route: the waypoints the level runner drives its car through, read from a content
// file `content/routes/<Mode>_<NN>.json`, a list of {"x", "z", "speed", "action"}. Speed is the
// car's own km/h (body speed x 3.6); a negative speed drives in reverse. The car stops at a
// waypoint with an action, a speed of 0, a change of direction and the last one; an action runs
// once the car stands there.
#include <string>
#include <vector>

namespace tools {

namespace level_runner {

struct Waypoint {
  float x = 0;
  float z = 0;
  float speed = 0;     // km/h of the car (body speed x 3.6); below 0 in reverse
  std::string action;  // empty: none
};

struct Route {
  std::string file;
  std::vector<Waypoint> points;
};

// The actions a route may name: those the driver knows (InstallActions in LevelRunner.cpp, the one
// place a mode adds its own); a route naming another is refused when it is read.
std::vector<std::string> KnownActions();

// Reads `path`; false with `error` naming the file and the entry when it is missing or broken.
bool LoadRoute(const std::string& path, Route& out, std::string& error);
// The route file of a level: content/routes/<Mode>_<NN>.json ("Academy_03").
std::string RoutePath(const std::string& modeName, int level);

}  // namespace level_runner

}  // namespace tools
