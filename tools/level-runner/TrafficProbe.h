#pragma once
// The traffic probe: runs a city or driving-test level for a span of game time with the
// player's car standing at its start, looping the level's route, or taken off the street, and
// reports what the traffic did (stop lines crossed on red, give-way lines crossed into a busy
// junction, vehicles that have not moved for a minute at the end, removals, walkers a vehicle
// drove into, contacts with the player's car).
#include <string>

#include "core/data/GameEnums.h"

namespace tools {

namespace level_runner {

enum class ProbePlayer { Standing, Looping, Absent };

struct ProbeOptions {
  core::LEVEL_MODE mode = core::LEVEL_MODE::CITY;
  int level = 1;
  double seconds = 300;
  ProbePlayer player = ProbePlayer::Standing;
  bool seeded = false;
  unsigned seed = 0;
};

struct ProbeResult {
  std::string mode;
  int level = 0;
  std::string player;  // "standing", "looping" or "absent"
  double seconds = 0;
  int redLightViolations = 0;
  int giveWayViolations = 0;
  int stuck60s = 0;  // vehicles not moved for 60 s at the end
  int removals = 0;
  int pedestriansPassedThrough = 0;
  int playerContacts = 0;
  int loops = 0;          // routes driven to their end (looping)
  std::string run;        // the level run at the end: "playing", "complete" or "fail"
  // No red light run, nothing stuck, nobody driven into.
  bool clean() const { return redLightViolations == 0 && stuck60s == 0 && pedestriansPassedThrough == 0; }
};
std::string ToJson(const ProbeResult& result);
bool ParseProbePlayer(const std::string& name, ProbePlayer& out);

// A whole probe in a fresh engine with a temporary data folder: 0 measured and clean, 1
// measured with a fault counted (or the level has no traffic), 2 a missing level or route.
int RunProbe(const ProbeOptions& options, ProbeResult& result, std::string& error);

}  // namespace level_runner

}  // namespace tools
