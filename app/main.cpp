// The game's executable.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/app/Application.h"
#include "platform/app/Clock.h"
#include "platform/content/Content.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/log/Log.h"
#include "platform/util/Random.h"  // NOLINT

namespace {

constexpr const char* kUsage =
    "usage: game [options]\n"
    "  --headless          run without a window\n"
    "  --scene NAME        scene to start with (default: the first build scene)\n"
    "  --seconds N         run N seconds of game time, then quit\n"
    "  --data-dir DIR      folder for saved files\n"
    "  --seed N            seed of the random source\n"
    "  --now TIME          start the UTC clock at TIME (YYYY-MM-DD[THH:MM[:SS]][Z])\n"
    "  --memory-mb N       device memory in MB\n"
    "  --offline           start without network\n"
    "  --log-level LEVEL   debug, info, warning, error, exception or off\n"
    "  --help              this text\n";

struct Options {
  bool headless = true;
  std::string scene;
  double seconds = -1;
  std::string dataDir;
  bool seeded = false;
  unsigned seed = 0;
  bool nowSet = false;
  engine::serial::DateTime now;
  int memoryMb = -1;
  bool offline = false;
};

int Usage(const std::string& problem) {
  if (!problem.empty()) std::fprintf(stderr, "game: %s\n", problem.c_str());
  std::fputs(kUsage, stderr);
  return 2;
}

bool ParseNumber(const std::string& text, double& out) {
  char* end = nullptr;
  out = std::strtod(text.c_str(), &end);
  return !text.empty() && end != nullptr && *end == '\0' && std::isfinite(out) && out >= 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) return false;
      out = argv[++i];
      return true;
    };
    std::string v;
    if (arg == "--help") {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (arg == "--headless") {
      options.headless = true;
    } else if (arg == "--scene") {
      if (!value(options.scene)) return Usage("--scene needs a name");
    } else if (arg == "--seconds") {
      if (!value(v) || !ParseNumber(v, options.seconds)) return Usage("--seconds needs a number of seconds");
    } else if (arg == "--data-dir") {
      if (!value(options.dataDir) || options.dataDir.empty()) return Usage("--data-dir needs a folder");
    } else if (arg == "--seed") {
      double seed = 0;
      if (!value(v) || !ParseNumber(v, seed) || seed > 4294967295.0 || seed != std::floor(seed)) {
        return Usage("--seed needs a whole number");
      }
      options.seeded = true;
      options.seed = static_cast<unsigned>(seed);
    } else if (arg == "--now") {
      if (!value(v) || !engine::Clock::Parse(v, options.now)) return Usage("--now needs a UTC date and time");
      options.nowSet = true;
    } else if (arg == "--memory-mb") {
      double mb = 0;
      if (!value(v) || !ParseNumber(v, mb) || mb > 1048576.0 || mb != static_cast<int>(mb))
        return Usage("--memory-mb needs a whole number");
      options.memoryMb = static_cast<int>(mb);
    } else if (arg == "--offline") {
      options.offline = true;
    } else if (arg == "--log-level") {
      engine::LogLevel level;
      if (!value(v) || !engine::Log::ParseLevel(v, level)) return Usage("--log-level needs a level");
      engine::Log::SetStderrLevel(level);
    } else {
      return Usage("unknown option " + arg);
    }
  }

  if (!options.dataDir.empty()) engine::Application::SetPersistentDataPath(options.dataDir);
  if (options.seeded) engine::Random::InitState(options.seed);
  if (options.memoryMb >= 0) engine::Application::SetSystemMemorySizeMb(options.memoryMb);
  if (options.offline) engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);

  engine::Engine game;
  if (options.nowSet) engine::Clock::SetUtcNow(options.now);  // the engine's clock starts now
  engine::Time::setPhysicsDeltaTime(engine::content::ProjectSettings().physicsDeltaTime);
  // The game starts at the splash scene, the first of the build.
  std::string scene = options.scene;
  if (scene.empty()) {
    scene = "Empty";
    for (const auto& name : engine::content::ProjectSettings().scenes) {
      if (engine::SceneManager::SceneExists(name)) {
        scene = name;
        break;
      }
    }
  }
  if (!engine::SceneManager::LoadScene(scene)) {
    std::fprintf(stderr, "game: cannot load scene '%s'\n", scene.c_str());
    return 1;
  }
  if (options.seconds >= 0) {
    game.RunFor(static_cast<float>(options.seconds));
  } else {
    while (!engine::Application::QuitRequested()) game.Frame();
  }
  game.Quit();
  return 0;
}
