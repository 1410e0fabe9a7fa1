// The game's executable. Exit codes: 0 the run ended, 1 broken content (the maintainer's error,
// told in one line), 2 a bad command line, a data folder that is not usable (another game's,
// another user's, none at all) or a saved profile the system will not let the game read, 3 the
// display went away mid-run (see platform/window/Window.cpp).
#include <csignal>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/Flags.h"
#include "platform/app/Application.h"
#include "platform/app/Clock.h"
#include "platform/content/Content.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/io/Files.h"
#include "platform/log/Log.h"
#include "platform/services/AdsSdk.h"
#include "platform/services/ConsentSdk.h"
#include "platform/services/RemoteConfigSdk.h"
#include "platform/util/Random.h"  // NOLINT
#include "platform/window/Audio.h"
#include "platform/window/Run.h"
#include "platform/window/Window.h"

namespace {

int Usage(const std::string& problem) {
  if (!problem.empty()) std::fprintf(stderr, "game: %s\n", problem.c_str());
  std::fputs(app::Usage().c_str(), stderr);
  return app::kExitUsage;
}

// The one line of a content error; the log has printed it already unless it is quieter.
int ContentFailure(const std::string& message, bool logged) {
  if (!logged || platform::Log::StderrLevel() > platform::LogLevel::Exception) {
    std::fprintf(stderr, "game: %s\n", message.c_str());
  }
  return app::kExitContentError;
}

int Run(const app::Options& options) {
  if (platform::ResourceStore::PathOf("project", ".json").empty()) {
    const std::string& root = platform::ResourceStore::ContentRoot();
    return ContentFailure("content error: no project.json in the content folder '" + root +
                              "' (GAME_CONTENT_DIR names the folder, else the one the game was built from)",
                          false);
  }
  try {
    platform::content::ProjectSettings();
  } catch (const platform::content::ContentError& e) {
    return ContentFailure(e.what(), false);
  }
  // The window comes first, so the first frame already lays the screens out for its size.
  std::unique_ptr<platform::window::Window> window;
  if (!options.headless) {
    platform::window::WindowOptions look;
    look.width = options.windowWidth;
    look.height = options.windowHeight;
    look.fullscreen = options.fullscreen;
    window = std::make_unique<platform::window::Window>();
    std::string error;
    if (!window->Open(look, error)) {
      std::fprintf(stderr, "game: %s; run with --headless to play without a window\n", error.c_str());
      return app::kExitUsage;
    }
  }
  platform::Engine game;
  if (window != nullptr) {
    if (auto sound = platform::window::AudioOutput::Open())
      game.System<platform::AudioSystem>().SetBackend(std::move(sound));
  }
  if (options.nowSet) platform::Clock::SetUtcNow(options.now);  // the engine's clock starts now
  platform::ads::AdsSdk::SetPlayerCloses(window != nullptr);  // in a window the player closes a shown ad
  platform::Time::setPhysicsDeltaTime(platform::content::ProjectSettings().physicsDeltaTime);

  std::string scene = options.scene;
  if (scene.empty()) {
    // The game starts at the splash scene, the first of the build.
    for (const auto& name : platform::content::ProjectSettings().scenes) {
      if (platform::SceneManager::SceneExists(name)) {
        scene = name;
        break;
      }
    }
    if (scene.empty()) {
      return ContentFailure("content error in " +
                                platform::content::Describe(platform::ResourceStore::PathOf("project", ".json")) +
                                ": field 'scenes': no build scene has a scene file",
                            false);
    }
  } else if (!platform::SceneManager::SceneExists(scene)) {
    return Usage("--scene names no scene of the content (got '" + scene + "')");
  }

  // A scene that cannot be built, now or later in the run, ends the run.
  std::string broken;
  platform::Subscription<platform::Scene&, const std::string&> watch(
      platform::SceneManager::sceneBroken(), [&broken](platform::Scene&, const std::string& message) {
        if (broken.empty()) broken = message;
      });
  if (!platform::SceneManager::LoadScene(scene)) {
    std::fprintf(stderr, "game: cannot load scene '%s'\n", scene.c_str());
    return app::kExitContentError;
  }
  int result = app::kExitOk;
  if (window != nullptr) {
    platform::window::RunOptions run;
    run.seconds = options.seconds;
    run.screenshot = options.screenshot;
    run.stopWhen = [&broken] { return !broken.empty(); };
    result = platform::window::RunInWindow(game, *window, run);
  } else {
    const double end = platform::Time::realTimeAsDouble() + options.seconds - 1e-9;
    while (broken.empty() && !platform::Application::QuitRequested() &&
           (options.seconds < 0 || platform::Time::realTimeAsDouble() < end)) {
      game.Frame();
    }
  }
  game.Quit();
  if (!broken.empty()) return ContentFailure(broken, true);
  return result == 0 ? app::kExitOk : app::kExitContentError;
}

}  // namespace

int main(int argc, char** argv) {
  // A closed standard output or error must not kill the game (and its unsaved progress): what
  // cannot be printed is dropped.
  std::signal(SIGPIPE, SIG_IGN);
  app::Options options;
  std::string problem;
  switch (app::ParseFlags(std::vector<std::string>(argv + 1, argv + argc), options, problem)) {
    case app::Parsed::Help:
      std::fputs(app::Usage().c_str(), stdout);
      return app::kExitOk;
    case app::Parsed::Bad:
      return Usage(problem);
    case app::Parsed::Run:
      break;
  }
  if (!options.headless && !platform::window::Window::DisplayAvailable()) {
    std::fputs("game: no display to open the window on (neither DISPLAY nor WAYLAND_DISPLAY is set); "
               "run with --headless to play without a window\n",
               stderr);
    return app::kExitUsage;
  }
  if (options.logLevelSet) platform::Log::SetStderrLevel(options.logLevel);
  if (!options.dataDir.empty()) platform::Application::SetPersistentDataPath(options.dataDir);
  if (options.seeded) platform::Random::InitState(options.seed);
  if (options.memoryMb >= 0) platform::Application::SetSystemMemorySizeMb(options.memoryMb);
  if (options.offline) platform::Application::SetInternetReachability(platform::NetworkReachability::NotReachable);
  // The stand-in services: where remote values come from, the player's consent, the ads' outcomes.
  platform::remote::RemoteConfigSdk::SetSource(options.remoteConfig);
  platform::consent::ConsentSdk::SetMode(options.consent == "granted"  ? platform::consent::ConsentMode::Granted
                                       : options.consent == "denied" ? platform::consent::ConsentMode::Denied
                                                                     : platform::consent::ConsentMode::Required);
  if (options.ads == "random") {
    platform::ads::AdsScript::UseSeed(options.seed);
  } else if (!options.ads.empty()) {
    std::string why;
    if (!platform::ads::AdsScript::Load(options.ads, why)) return Usage("--ads: " + why);
  }

  if (!options.screenshot.empty()) {
    std::string why;
    if (!platform::files::CanCreate(options.screenshot, &why)) return Usage("--screenshot: " + why);
  }

  // The player's progress lives in a folder only this user can change.
  const std::string& dataDir = platform::Application::PersistentDataPath();
  if (dataDir.empty()) {
    std::fputs("game: no folder for saved files: HOME, XDG_DATA_HOME and GAME_DATA_DIR are all unset; "
               "name one with --data-dir DIR\n",
               stderr);
    return app::kExitUsage;
  }
  std::string error;
  if (!platform::files::IsPrivateFolder(dataDir, &error)) {
    std::fprintf(stderr, "game: the data folder is refused: %s\n", error.c_str());
    return app::kExitUsage;
  }
  // One game per data folder: a second one would save over the first one's progress.
  platform::files::FolderLock lock;
  switch (lock.Acquire(dataDir, &error)) {
    case platform::files::FolderLock::Result::Busy:
      std::fprintf(stderr, "game: the data folder %s is in use by another game\n", dataDir.c_str());
      return app::kExitUsage;
    case platform::files::FolderLock::Result::Failed:
      platform::Log::Warning("The data folder is not locked: " + error);
      break;
    case platform::files::FolderLock::Result::Locked:
      // Only this game writes here now: what a killed run left half-written can go.
      if (const int stale = platform::files::RemoveStaleTemporaries(dataDir)) {
        platform::Log::Info("Removed " + std::to_string(stale) + " unfinished temporary file(s) of an earlier run");
      }
      break;
  }
  const int result = Run(options);
  if (const int code = platform::Application::ErrorExitCode()) {
    std::fprintf(stderr, "game: %s\n", platform::Application::ErrorMessage().c_str());
    return code;
  }
  return result;
}
