#pragma once
// The level runner's core: it opens a level the way the game flow does (the base scene with its
// game controller and profile, the level chosen in the profile, the game controller's level
// start, the level scene loaded and the loading card's OK) and drives the player's car along a
// route through the controls a player uses (the keyboard axes of the driving controls, the
// handbrake button, the HUD's engine, seat-belt, horn and blinker buttons), never by moving the
// car's body. Tests link it to play a level in-process; the level-runner tool wraps it.
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "core/data/GameEnums.h"
#include "level/controller/LevelController.h"
#include "tools/level-runner/Route.h"

namespace screens {
class UILoadingLevel;
}

namespace tools {

namespace level_runner {

// The city's taxi jobs (the runner's mode TAXI: level N is the job with id N).
inline constexpr const char* kTaxiJobs = "data/TaxiJobs";

struct RunResult {
  std::string mode;  // "ACADEMY"
  int level = 0;
  std::string result;    // "complete", "fail" or "timeout"
  std::string failType;  // "NONE", "TIME_UP", "CRASH" or "SIGN"
  int stars = 0;
  int score = 0;
  int errors = 0;
  int crashes = 0;
  double seconds = 0;  // play time of the run
  double gameSeconds = 0;  // game time simulated from the start of the game to the end (not printed)
};
std::string ToJson(const RunResult& result);

// Mode names as the runner's flags and results spell them ("ACADEMY", "PLAZA", ...).
std::optional<core::LEVEL_MODE> ParseMode(const std::string& name);
std::string ModeName(core::LEVEL_MODE mode);

// The city's route actions ("stop_until_green", "yield", "stop_line") and its hazard (CityActions.cpp).
void RegisterCityActions();
// The police chase's, taxi jobs' and open world's route actions ("chase", "marker", ...;
// ModeActions.cpp).
void RegisterModeActions();

// How the driver works the pedals and the wheel: by setting the driving axes to the fractions
// it wants (a stick), or by pressing and releasing the arrow keys in whole frames, watching the
// axes the keys push, as a person at a keyboard does.
enum class InputKind { Axes, Keys };
std::optional<InputKind> ParseInput(const std::string& name);
// The arrow key a keyboard driver holds for the coming frame to bring the pedal (the steering)
// axis to `vertical` (`horizontal`): +1 up (right), -1 down (left), 0 neither.
int PedalKey(float vertical);
int SteerKey(float horizontal);

// Follows a route with a pure-pursuit steering law and a speed law on the pedals. One instance
// per run; Step is called once per frame before the frame runs.
class Driver {
 public:
  using Action = std::function<void(level::LevelController&)>;
  // Where a pursuit steers this frame and how fast (the car's km/h); none once it is over.
  struct Aim {
    platform::Vector3 at;
    float kmh = 0;
  };
  using Pursuit = std::function<std::optional<Aim>(level::LevelController&)>;
  explicit Driver(Route route, InputKind input = InputKind::Axes);
  // Sets what a route action does; the runner's own are set by InstallActions (LevelRunner.cpp),
  // where a mode adds its own ("stop_until_green", ...).
  static void AddAction(const std::string& name, Action action);
  // Registers an action that keeps the car standing at its waypoint, after its pause, until
  // `ready` answers true (the city's "stop_until_green", say).
  static void AddWait(const std::string& name, std::function<bool(level::LevelController&)> ready);
  // What makes the car brake and stand wherever it is, before anything else (the car ahead).
  static void SetHazard(std::function<bool(level::LevelController&)> hazard);
  // Registers an action whose waypoint moves: the car drives at `aim`'s point and speed, never
  // stopping, until `aim` answers none (a criminal's car to catch, say).
  static void AddPursuit(const std::string& name, Pursuit aim);

  // Where the driver's inputs go: by default the keyboard axes and the handbrake button; a test
  // playing in a window sends them as key presses instead. An empty function restores the default.
  static void SetOutput(std::function<void(float vertical, float horizontal, bool handbrake)> output);

  // Sets this frame's inputs from where the car stands.
  void Step(level::LevelController& level);
  bool finished() const { return index_ >= route_.points.size(); }
  // Standing at the last waypoint, its pause over (the route stays there).
  bool atEnd() const;
  size_t index() const { return index_; }

 private:
  void Hold(bool brake);
  void Apply(float vertical, float horizontal, bool handbrake) const;
  bool StopHere(size_t i) const;
  Route route_;
  InputKind input_ = InputKind::Axes;
  size_t index_ = 0;
  float waiting_ = 0;   // seconds standing at the current waypoint
  float blocked_ = 0;   // seconds the car has not moved while driving to it
  bool acted_ = false;  // its action has run
};

// An open level in the current engine: the base scene, the level's scene and its controller.
class LevelSession {
 public:
  // Opens `mode`/`level` through the game flow in the current engine; false with `error` when
  // the level does not exist or its scene does not come up.
  bool Open(core::LEVEL_MODE mode, int level, std::string& error);
  // Enters the open world as the level menu's open-world card does, up to free roam in the city.
  bool OpenCity(std::string& error);
  // Enters the open world and starts the catalogue's mission `levelIndex` of mission kind
  // `modeIndex` as the mission offer's start button does, up to the loading card's OK.
  bool OpenMission(size_t modeIndex, size_t levelIndex, std::string& error);
  level::LevelController* level() const { return level::LevelController::Instance.get(); }
  // Drives `route` until the run is won or lost (the loss landed) or `maxSeconds` of game time.
  // With `trace`, a line of where the car is goes to stderr every half second of game time.
  RunResult Drive(const Route& route, double maxSeconds, bool trace = false, InputKind input = InputKind::Axes);
  // The result as the run stands.
  RunResult Result(const std::string& outcome) const;

 private:
  bool StartGame(std::string& error);
  bool PressCardOk(screens::UILoadingLevel& card, std::string& error);
  core::LEVEL_MODE mode_ = core::LEVEL_MODE::NONE;
  int level_ = 0;
};

struct RunOptions {
  core::LEVEL_MODE mode = core::LEVEL_MODE::ACADEMY;
  int level = 1;
  std::string route;  // empty: the level's own route file
  bool seeded = false;
  unsigned seed = 0;
  double maxSeconds = 240;
  bool trace = false;
  InputKind input = InputKind::Axes;
  std::string dataDir;  // empty: a temporary data folder, removed after the run
};
// RunLevel's answer when a scene or template of the content cannot be built; `error` is the
// content error (already in the log at exception level).
inline constexpr int kBrokenContent = 3;
// A whole run in a fresh engine, its data folder `dataDir` (kept, with the run's profile and
// analytics.jsonl) or a temporary one (under $TMPDIR, removed however the run ends). Returns 0
// complete, 1 failed or timed out, 2 bad usage, a missing level or route or an unusable data
// folder (with `error` set), kBrokenContent.
int RunLevel(const RunOptions& options, RunResult& result, std::string& error);
// Opens `mode`/`level` in a fresh engine as RunLevel does (the data folder `dataDir`, or a
// temporary one; the random source seeded when asked) and runs `play` on it with `routeFile`
// (empty: the level's own route). Returns what `play` returns, or RunLevel's codes for a missing
// level, route or data folder and for broken content.
int InFreshGame(core::LEVEL_MODE mode, int level, const std::string& routeFile, bool seeded, unsigned seed,
                const std::string& dataDir, const std::function<int(LevelSession&, const Route&)>& play,
                std::string& error);
// The route file named by a level's template ("levels/Academy_03" -> routes/Academy_03.json).
std::string LevelRoutePath(core::LEVEL_MODE mode, int level);

}  // namespace level_runner

}  // namespace tools
