// level-runner: plays levels headless along their routes and prints one JSON line per level.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/data/CatalogueAssets.h"
#include "platform/content/Content.h"
#include "platform/core/Engine.h"
#include "platform/io/Files.h"
#include "platform/content/Fields.h"
#include "platform/log/Log.h"
#include "level/missions/LevelTaxi.h"
#include "tools/level-runner/LevelRunner.h"
#include "tools/level-runner/TrafficProbe.h"

namespace {

constexpr const char* kUsage =
    "usage: level-runner --mode MODE --level N [--route FILE] [--seed N] [--max-seconds S] [--trace]\n"
    "                    [--data-dir DIR] [--input axes|keys]\n"
    "       level-runner --all [--seed N] [--max-seconds S] [--input axes|keys]\n"
    "       level-runner --traffic-probe SECONDS [--player standing|looping|absent]\n"
    "                    (--mode MODE --level N | --all) [--seed N]\n"
    "  MODE is ACADEMY, PLAZA, CITY, EXAMINATION_US, EXAMINATION_BZ, EXAMINATION_ID,\n"
    "  EXAMINATION_IN, TAXI, OPENWORLD, EXAM or POLICE_CHASE (TAXI N: the city's taxi job N, taken\n"
    "  at the taxi marker of free roam). Prints one JSON line per level;\n"
    "  exits 0 when every level run is complete, 1 otherwise, 2 on bad usage or a missing level.\n"
    "  --trace writes where the car is to stderr every half second of game time.\n"
    "  --all ends with one JSON line per mode on stderr: its levels, the game seconds simulated\n"
    "  from each start-up to the run's end, the wall seconds they took and the ratio of the two.\n"
    "  --data-dir DIR keeps the run's profile and analytics.jsonl in DIR (default: a temporary\n"
    "  folder, removed after the run).\n"
    "  --input keys drives with the arrow keys, pressed and released in whole frames as a person\n"
    "  does; axes (the default) sets the driving axes to fractions as a stick would.\n"
    "  --traffic-probe runs a city or driving-test level (--all: every one) for SECONDS of game\n"
    "  time with the player's car standing at its start (the default), looping the level's route\n"
    "  or off the street, and prints one JSON line of what the traffic did; it exits 0 when no\n"
    "  red light was run, no vehicle stood for 60 s at the end and nobody was driven into.\n";

int Usage(const std::string& problem) {
  if (!problem.empty()) std::fprintf(stderr, "level-runner: %s\n", problem.c_str());
  std::fputs(kUsage, stderr);
  return 2;
}

bool Number(const std::string& text, double& out) {
  char* end = nullptr;
  out = std::strtod(text.c_str(), &end);
  return !text.empty() && end != nullptr && *end == '\0' && std::isfinite(out) && out >= 0;
}

// Every level of the catalogue that has a route file, in catalogue order.
std::vector<std::pair<core::LEVEL_MODE, int>> LevelsWithRoutes() {
  std::vector<std::pair<core::LEVEL_MODE, int>> out;
  platform::Engine engine;
  const core::LevelData* levels = platform::ResourceStore::Load<core::LevelData>("data/Levels");
  if (levels == nullptr) return out;
  for (const core::LevelMode& group : levels->listMode) {
    for (const core::LevelModel& model : group.listLevels) {
      const std::string route = tools::level_runner::LevelRoutePath(group.mode, model.levelId);
      if (!route.empty() && platform::files::Exists(route)) out.emplace_back(group.mode, model.levelId);
    }
  }
  // The city's taxi jobs, accepted at the taxi marker of free roam.
  if (const level::TaxiData* jobs = platform::ResourceStore::Load<level::TaxiData>(tools::level_runner::kTaxiJobs)) {
    for (const level::LevelTaxi& job : jobs->listLevel) {
      if (platform::files::Exists(tools::level_runner::LevelRoutePath(core::LEVEL_MODE::TAXI, job.ID)))
        out.emplace_back(core::LEVEL_MODE::TAXI, job.ID);
    }
  }
  return out;
}

// The city and driving-test levels among them (the levels with traffic).
bool StreetMode(core::LEVEL_MODE mode) {
  using core::LEVEL_MODE;
  return mode == core::LEVEL_MODE::CITY || mode == core::LEVEL_MODE::EXAMINATION_US ||
         mode == core::LEVEL_MODE::EXAMINATION_BZ || mode == core::LEVEL_MODE::EXAMINATION_ID ||
         mode == core::LEVEL_MODE::EXAMINATION_IN || mode == core::LEVEL_MODE::EXAM;
}

// How fast the runs of one mode went: game time simulated (from each run's start-up to its end)
// against the wall-clock time the runs took, start-up, loading and clean-up included.
struct ModeSpeed {
  std::string mode;
  int levels = 0;
  double gameSeconds = 0;
  double wallSeconds = 0;
};

void AddRun(std::vector<ModeSpeed>& speeds, const std::string& mode, double gameSeconds, double wallSeconds) {
  auto it = std::find_if(speeds.begin(), speeds.end(), [&](const ModeSpeed& s) { return s.mode == mode; });
  if (it == speeds.end()) it = speeds.insert(speeds.end(), ModeSpeed{mode});
  ++it->levels;
  it->gameSeconds += gameSeconds;
  it->wallSeconds += wallSeconds;
}

void PrintSpeeds(const std::vector<ModeSpeed>& speeds) {
  ModeSpeed all{"all"};
  auto line = [](const ModeSpeed& s) {
    nlohmann::ordered_json json;
    json["summary"] = s.mode;
    json["levels"] = s.levels;
    json["gameSeconds"] = std::round(s.gameSeconds * 100) / 100;
    json["wallSeconds"] = std::round(s.wallSeconds * 1000) / 1000;
    json["timesRealTime"] = s.wallSeconds > 0 ? std::round(s.gameSeconds / s.wallSeconds * 10) / 10 : 0.0;
    std::fprintf(stderr, "%s\n", json.dump().c_str());
  };
  for (const ModeSpeed& s : speeds) {
    line(s);
    all.levels += s.levels;
    all.gameSeconds += s.gameSeconds;
    all.wallSeconds += s.wallSeconds;
  }
  line(all);
}

}  // namespace

int main(int argc, char** argv) {
  platform::Log::SetStderrLevel(platform::LogLevel::Error);
  // Every run starts a fresh game: the content files it reads are parsed once for all of them.
  platform::content::KeepParsedFiles(true);
  tools::level_runner::RunOptions options;
  bool all = false, haveMode = false, haveLevel = false, probe = false, havePlayer = false;
  tools::level_runner::ProbeOptions probeOptions;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) return false;
      out = argv[++i];
      return true;
    };
    std::string v;
    double n = 0;
    if (arg == "--help") {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (arg == "--trace") {
      options.trace = true;
    } else if (arg == "--all") {
      all = true;
    } else if (arg == "--mode") {
      if (!value(v)) return Usage("--mode needs a mode");
      const auto mode = tools::level_runner::ParseMode(v);
      if (!mode) return Usage("unknown mode " + v);
      options.mode = *mode;
      haveMode = true;
    } else if (arg == "--level") {
      if (!value(v) || !Number(v, n) || n < 1 || n > 1000 || n != std::floor(n)) return Usage("--level needs a number 1..1000");
      options.level = static_cast<int>(n);
      haveLevel = true;
    } else if (arg == "--input") {
      if (!value(v)) return Usage("--input needs axes or keys");
      const auto input = tools::level_runner::ParseInput(v);
      if (!input) return Usage("--input takes axes or keys, not " + v);
      options.input = *input;
    } else if (arg == "--route") {
      if (!value(options.route) || options.route.empty()) return Usage("--route needs a file");
    } else if (arg == "--seed") {
      if (!value(v) || !Number(v, n) || n > 4294967295.0 || n != std::floor(n)) return Usage("--seed needs a whole number");
      options.seeded = true;
      options.seed = static_cast<unsigned>(n);
    } else if (arg == "--data-dir") {
      if (!value(options.dataDir) || options.dataDir.empty()) return Usage("--data-dir needs a folder");
    } else if (arg == "--max-seconds") {
      if (!value(v) || !Number(v, n) || n <= 0 || n > 86400) return Usage("--max-seconds needs a number of seconds");
      options.maxSeconds = n;
    } else if (arg == "--traffic-probe") {
      if (!value(v) || !Number(v, n) || n <= 0 || n > 86400) return Usage("--traffic-probe needs a number of seconds");
      probe = true;
      probeOptions.seconds = n;
    } else if (arg == "--player") {
      if (!value(v) || !tools::level_runner::ParseProbePlayer(v, probeOptions.player)) {
        return Usage("--player needs standing, looping or absent");
      }
      havePlayer = true;
    } else {
      return Usage("unknown option " + arg);
    }
  }
  if (all && (haveMode || haveLevel || !options.route.empty() || !options.dataDir.empty())) {
    return Usage("--all takes no --mode, --level, --route or --data-dir");
  }
  if (!all && !(haveMode && haveLevel)) return Usage("give --mode and --level, or --all");

  if (havePlayer && !probe) return Usage("--player goes with --traffic-probe");
  if (probe && (!options.route.empty() || options.trace || !options.dataDir.empty())) {
    return Usage("--traffic-probe takes no --route, --trace or --data-dir");
  }

  std::vector<std::pair<core::LEVEL_MODE, int>> runs;
  if (all) {
    try {
      runs = LevelsWithRoutes();
      if (probe) std::erase_if(runs, [](const auto& run) { return !StreetMode(run.first); });
    } catch (const platform::content::ContentError& e) {
      std::fprintf(stderr, "level-runner: %s\n", e.what());
      return 1;
    }
  } else {
    runs.emplace_back(options.mode, options.level);
  }
  int worst = 0;
  std::vector<ModeSpeed> speeds;
  for (const auto& [mode, level] : runs) {
    options.mode = mode;
    options.level = level;
    std::string error;
    std::string line;
    int code = 2;
    try {
      if (probe) {
        probeOptions.mode = mode;
        probeOptions.level = level;
        probeOptions.seeded = options.seeded;
        probeOptions.seed = options.seed;
        tools::level_runner::ProbeResult measured;
        code = tools::level_runner::RunProbe(probeOptions, measured, error);
        line = tools::level_runner::ToJson(measured);
      } else {
        tools::level_runner::RunResult result;
        const auto started = std::chrono::steady_clock::now();
        code = tools::level_runner::RunLevel(options, result, error);
        const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - started;
        line = tools::level_runner::ToJson(result);
        if (code == 0 || code == 1) AddRun(speeds, result.mode, result.gameSeconds, wall.count());
      }
    } catch (const platform::content::ContentError& e) {  // a broken template, scene or project file
      std::fprintf(stderr, "level-runner: %s\n", e.what());
      return 1;
    }
    if (code == tools::level_runner::kBrokenContent) {
      if (platform::Log::StderrLevel() > platform::LogLevel::Exception) {
        std::fprintf(stderr, "level-runner: %s\n", error.c_str());
      }
      return 1;
    }
    if (code == 2) {
      std::fprintf(stderr, "level-runner: %s\n", error.c_str());
      if (!all) return 2;
      worst = std::max(worst, 1);
      continue;
    }
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
    worst = std::max(worst, code);
  }
  if (all && !probe) PrintSpeeds(speeds);
  return worst;
}
