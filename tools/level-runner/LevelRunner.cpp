#include "tools/level-runner/LevelRunner.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <optional>

#include "core/data/DataManager.h"
#include "core/flow/GameController.h"
#include "core/scenes/SceneHelper.h"
#include "level/controller/LevelSeams.h"
#include "platform/app/Application.h"
#include "platform/content/Content.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/io/Files.h"
#include "platform/util/Random.h"
#include "core/ui/UIManager.h"
#include "level/missions/LevelTaxi.h"
#include "screens/hud/UIIngame.h"
#include "screens/loading/UILoadingLevel.h"
#include "vehicle/controls/VT_MobileButtons.h"
#include "vehicle/controls/VT_UIController.h"
#include "vehicle/sim/VT_CarSettings.h"

namespace tools {

namespace level_runner {

using vehicle::VT_CarController;

namespace {

constexpr const char* kBaseScene = "1_MainScene";
constexpr float kWheelBase = 2.45f;      // metres between the axles of the cars
constexpr float kReach = 1.2f;           // a passing waypoint counts as reached this near
constexpr float kStopReach = 0.25f;      // a stopping waypoint
constexpr float kCardLoad = 2.0f;        // seconds the loading card has to bring the level's scene up
constexpr float kBrakingRate = 1.2f;     // m/s2 the speed law plans to slow down with
constexpr float kActionPause = 0.6f;     // seconds standing at a waypoint for its action
constexpr float kStandstill = 0.15f;     // km/h
constexpr float kLossLanding = 6.0f;     // seconds to wait for a delayed loss to land
constexpr float kLookAhead = 3.0f;       // metres ahead along the route the steering aims at
constexpr float kLookReverse = 4.0f;
constexpr float kGiveUp = 3.0f;          // seconds held up before the driver moves on
constexpr float kKeyLead = 0.8f;         // seconds early a keyboard driver turns for the next waypoint

const std::map<core::LEVEL_MODE, std::string>& ModeNames() {
  static const std::map<core::LEVEL_MODE, std::string> names = {
      {core::LEVEL_MODE::ACADEMY, "ACADEMY"},
      {core::LEVEL_MODE::CITY, "CITY"},
      {core::LEVEL_MODE::PLAZA, "PLAZA"},
      {core::LEVEL_MODE::EXAMINATION_US, "EXAMINATION_US"},
      {core::LEVEL_MODE::EXAMINATION_BZ, "EXAMINATION_BZ"},
      {core::LEVEL_MODE::EXAMINATION_ID, "EXAMINATION_ID"},
      {core::LEVEL_MODE::EXAMINATION_IN, "EXAMINATION_IN"},
      {core::LEVEL_MODE::TAXI, "TAXI"},
      {core::LEVEL_MODE::OPENWORLD, "OPENWORLD"},
      {core::LEVEL_MODE::EXAM, "EXAM"},
      {core::LEVEL_MODE::POLICE_CHASE, "POLICE_CHASE"},
  };
  return names;
}

const char* FailName(core::FAIL_TYPE type) {
  switch (type) {
    case core::FAIL_TYPE::TIME_UP:
      return "TIME_UP";
    case core::FAIL_TYPE::CRASH:
      return "CRASH";
    case core::FAIL_TYPE::SIGN:
      return "SIGN";
    default:
      return "NONE";
  }
}

// The driving controls the player would use: the HUD's when it is there, else a set of our own.
vehicle::VT_MobileButtons& Controls() {
  // Found once (a search of the whole scene every frame would cost more than the game's frame).
  static platform::Handle<vehicle::VT_MobileButtons> found;
  if (!found) found = platform::SceneObject::FindFirst<vehicle::VT_MobileButtons>(true);
  if (auto* controls = found.get()) {
    if (!controls->handbrakeButton) {
      auto* button = platform::SceneObject::Create("Handbrake", &controls->owner());
      controls->handbrakeButton = button->Attach<vehicle::VT_UIController>();
    }
    return *controls;
  }
  auto* holder = platform::SceneObject::Create("DrivingControls");
  platform::KeepAcrossScenes(holder);
  auto* handbrake = platform::SceneObject::Create("Handbrake", holder)->Attach<vehicle::VT_UIController>();
  auto* controls = holder->Attach<vehicle::VT_MobileButtons>();
  controls->handbrakeButton = handbrake;
  return *controls;
}

void PressHandbrake(bool down) {
  vehicle::VT_MobileButtons& controls = Controls();
  controls.owner().SetActive(true);
  if (auto* button = controls.handbrakeButton.get()) button->pressing = down;
}

std::string VerticalAxis() {
  const vehicle::VT_CarSettings* settings = vehicle::VT_CarSettings::Instance();
  return settings != nullptr ? settings->verticalInput : "Vertical";
}
std::string HorizontalAxis() {
  const vehicle::VT_CarSettings* settings = vehicle::VT_CarSettings::Instance();
  return settings != nullptr ? settings->horizontalInput : "Horizontal";
}

// Which of an axis's two keys to hold for the coming frame so that the axis they push hovers on
// `want` (+1 the positive key, -1 the negative, 0 neither): the key toward it held until the axis
// is half a frame's return beyond it, then released (the axis eases back toward the centre) until
// it falls short again; neither when `want` is the centre.
int KeyToward(const std::string& axis, float want) {
  constexpr float kCentre = 0.02f;
  float back = 0;  // how far the released axis falls back in one frame
  for (const platform::content::DigitalAxisSettings& set : platform::content::ProjectSettings().digitalAxes) {
    if (set.name == axis) back = set.returnPerSecond * platform::Time::frameLength();
  }
  const float now = platform::Input::AxisValue(axis);
  if (want > kCentre && now < want + 0.5f * back) return 1;
  if (want < -kCentre && now > want - 0.5f * back) return -1;
  return 0;
}

void AxesOrKeys(InputKind input, float vertical, float horizontal) {
  if (input == InputKind::Keys) {
    const int pedal = PedalKey(vertical), wheel = SteerKey(horizontal);
    platform::Input::SetKey(platform::KeyCode::UpArrow, pedal > 0);
    platform::Input::SetKey(platform::KeyCode::DownArrow, pedal < 0);
    platform::Input::SetKey(platform::KeyCode::RightArrow, wheel > 0);
    platform::Input::SetKey(platform::KeyCode::LeftArrow, wheel < 0);
    return;
  }
  platform::Input::SetAxis(VerticalAxis(), vertical);
  platform::Input::SetAxis(HorizontalAxis(), horizontal);
}

// The in-game HUD of the base scene, or nullptr.
screens::UIIngame* Hud() {
  core::UIManager* ui = core::UIManager::Instance.get();
  return ui != nullptr ? dynamic_cast<screens::UIIngame*>(ui->Ingame.get()) : nullptr;
}

// The HUD's buttons, or what their presses do while the HUD is not there.
void StartEngine(level::LevelController& level) {
  if (screens::UIIngame* hud = Hud()) return hud->OnStartStop();
  VT_CarController* car = level.carController.get();
  if (car == nullptr) return;
  car->NGear = false;
  car->PGear = false;
  car->StartChangingGear(0);
  car->EngineStarted = true;
  car->ChangeEngine(true);
  level.isStartEngine = true;
}
void SeatBelt(level::LevelController& level) {
  if (screens::UIIngame* hud = Hud()) return hud->OnSeatBelt();
  level.isSeatBelt = true;
}
void Horn(level::LevelController& level) {
  if (screens::UIIngame* hud = Hud()) return hud->OnHonk();
  if (level.carController && level.carController->engineRunning) level.CarHonk();
}
void Blinker(level::LevelController& level, bool right) {
  if (screens::UIIngame* hud = Hud()) return right ? hud->OnRightBlinker() : hud->OnLeftBlinker();
  if (level.carController && level.carController->engineRunning) {
    level.TurnBlinker(right);
  } else {
    level.NotStartEngine();
  }
}

std::map<std::string, Driver::Action>& ActionTable() {
  static std::map<std::string, Driver::Action> actions;
  return actions;
}
std::map<std::string, std::function<bool(level::LevelController&)>>& WaitTable() {
  static std::map<std::string, std::function<bool(level::LevelController&)>> waits;
  return waits;
}
std::map<std::string, Driver::Pursuit>& PursuitTable() {
  static std::map<std::string, Driver::Pursuit> table;
  return table;
}

std::function<bool(level::LevelController&)>& Hazard() {
  static std::function<bool(level::LevelController&)> hazard;
  return hazard;
}

// What each route action does, installed once. A mode's own actions go here too.
void InstallActions() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  Driver::AddAction("engine", StartEngine);
  Driver::AddAction("seatbelt", SeatBelt);
  Driver::AddAction("horn", Horn);
  Driver::AddAction("blinker_left", [](level::LevelController& level) { Blinker(level, false); });
  Driver::AddAction("blinker_right", [](level::LevelController& level) { Blinker(level, true); });
  Driver::AddAction("handbrake", [](level::LevelController&) { PressHandbrake(true); });
  RegisterCityActions();
  RegisterModeActions();
}

}  // namespace

std::vector<std::string> KnownActions() {
  InstallActions();
  std::vector<std::string> names;
  for (const auto& [name, action] : ActionTable()) names.push_back(name);
  return names;
}

// ---- results ----

std::string ToJson(const RunResult& r) {
  nlohmann::ordered_json json;
  json["mode"] = r.mode;
  json["level"] = r.level;
  json["result"] = r.result;
  json["failType"] = r.failType;
  json["stars"] = r.stars;
  json["score"] = r.score;
  json["errors"] = r.errors;
  json["crashes"] = r.crashes;
  json["seconds"] = std::round(r.seconds * 100) / 100;
  return json.dump();
}

std::optional<core::LEVEL_MODE> ParseMode(const std::string& name) {
  for (const auto& [mode, text] : ModeNames()) {
    if (text == name) return mode;
  }
  return std::nullopt;
}

std::string ModeName(core::LEVEL_MODE mode) {
  const auto it = ModeNames().find(mode);
  return it != ModeNames().end() ? it->second : "NONE";
}

// ---- driving ----

void Driver::AddAction(const std::string& name, Action action) { ActionTable()[name] = std::move(action); }

void Driver::AddWait(const std::string& name, std::function<bool(level::LevelController&)> ready) {
  AddAction(name, [](level::LevelController&) {});
  WaitTable()[name] = std::move(ready);
}

void Driver::AddPursuit(const std::string& name, Pursuit aim) {
  AddAction(name, [](level::LevelController&) {});
  PursuitTable()[name] = std::move(aim);
}

void Driver::SetHazard(std::function<bool(level::LevelController&)> hazard) { Hazard() = std::move(hazard); }

Driver::Driver(Route route, InputKind input) : route_(std::move(route)), input_(input) { InstallActions(); }

int PedalKey(float vertical) { return KeyToward(VerticalAxis(), vertical); }
int SteerKey(float horizontal) { return KeyToward(HorizontalAxis(), horizontal); }

std::optional<InputKind> ParseInput(const std::string& name) {
  if (name == "axes") return InputKind::Axes;
  if (name == "keys") return InputKind::Keys;
  return std::nullopt;
}

// A waypoint the car stops at: one with an action, the last, or where the direction changes.
bool Driver::StopHere(size_t i) const {
  const Waypoint& w = route_.points[i];
  if (!w.action.empty() || w.speed == 0 || i + 1 >= route_.points.size()) return true;
  return (w.speed < 0) != (route_.points[i + 1].speed < 0);
}

bool Driver::atEnd() const { return finished() || (index_ + 1 == route_.points.size() && waiting_ >= kActionPause); }

std::function<void(float, float, bool)>& Output() {
  static std::function<void(float, float, bool)> output;
  return output;
}

void Driver::SetOutput(std::function<void(float vertical, float horizontal, bool handbrake)> output) {
  Output() = std::move(output);
}

void Driver::Apply(float vertical, float horizontal, bool handbrake) const {
  if (Output()) return Output()(vertical, horizontal, handbrake);
  AxesOrKeys(input_, vertical, horizontal);
  PressHandbrake(handbrake);
}

void Driver::Hold(bool brake) { Apply(0, 0, brake); }

void Driver::Step(level::LevelController& level) {
  VT_CarController* car = level.carController.get();
  if (car == nullptr || finished()) {
    Hold(true);
    return;
  }
  if (Hazard() && Hazard()(level)) {
    Hold(true);
    blocked_ = 0;
    return;
  }
  // A pursuit drives at where its aim is now, for as long as it names a point.
  bool pursuing = false;
  if (auto it = PursuitTable().find(route_.points[index_].action); it != PursuitTable().end()) {
    const std::optional<Aim> aim = it->second(level);
    if (!aim) {
      ++index_;
      return Step(level);
    }
    route_.points[index_].x = aim->at.x;
    route_.points[index_].z = aim->at.z;
    route_.points[index_].speed = aim->kmh;
    pursuing = true;
  }
  const Waypoint& w = route_.points[index_];
  const platform::Transform& body = car->transform();
  const platform::Vector3 at = body.position();
  const float dx = w.x - at.x, dz = w.z - at.z;
  const float distance = std::sqrt(dx * dx + dz * dz);
  const float forwardKmh = car->rigid != nullptr ? body.InverseTransformDirection(car->rigid->velocity()).z * 3.6f : 0;
  const bool stop = !pursuing && StopHere(index_);
  const bool reverse = w.speed < 0;
  // The segment from the previous waypoint; passed once the car is beyond its end.
  const float fromX = index_ > 0 ? route_.points[index_ - 1].x : at.x;
  const float fromZ = index_ > 0 ? route_.points[index_ - 1].z : at.z;
  const float segX = w.x - fromX, segZ = w.z - fromZ;
  const float segLength = std::sqrt(segX * segX + segZ * segZ);
  const float ux = segLength > 1e-3f ? segX / segLength : 0, uz = segLength > 1e-3f ? segZ / segLength : 0;
  const float along = (at.x - fromX) * ux + (at.z - fromZ) * uz;
  const bool passed = segLength > 1e-3f && along >= segLength && distance < 3 * kReach;
  // A keyboard driver turns for the next waypoint a little early: the keys' axis takes its time.
  const float reach =
      stop ? kStopReach : kReach + (input_ == InputKind::Keys ? kKeyLead * std::fabs(forwardKmh) / 3.6f : 0);
  const bool arrived = !pursuing && (distance < reach || passed);

  if (arrived || (stop && waiting_ > 0)) {
    if (!stop) {
      ++index_;
      return Step(level);
    }
    // Stand still, then run the action once, then go on.
    Hold(true);
    if (std::fabs(forwardKmh) > kStandstill && waiting_ == 0) return;
    waiting_ += platform::Time::frameLength();
    if (!acted_ && !w.action.empty()) {
      acted_ = true;
      if (auto it = ActionTable().find(w.action); it != ActionTable().end()) it->second(level);
    }
    if (waiting_ < kActionPause) return;
    if (auto it = WaitTable().find(w.action); it != WaitTable().end() && !it->second(level)) return;
    if (index_ + 1 >= route_.points.size()) return;  // the last waypoint: stay
    waiting_ = 0;
    acted_ = false;
    ++index_;
    return;
  }

  // The point to steer at: a lookahead along the segment, or the waypoint itself near its end.
  const float lookahead = reverse ? kLookReverse : kLookAhead + 0.1f * std::fabs(forwardKmh);
  float aimX = w.x, aimZ = w.z;
  if (segLength > 1e-3f && segLength - std::max(along, 0.0f) > lookahead) {
    const float t = std::max(along, 0.0f) + lookahead;
    aimX = fromX + ux * t;
    aimZ = fromZ + uz * t;
  }
  const platform::Vector3 local = body.InverseTransformPoint({aimX, at.y, aimZ});
  const float aimDistance = std::sqrt(local.x * local.x + local.z * local.z);
  // A car held up (against a wall, say) gives the waypoint up after a while.
  blocked_ = std::fabs(forwardKmh) < kStandstill * 2 ? blocked_ + platform::Time::frameLength() : 0;
  if (blocked_ > kGiveUp && pursuing) blocked_ = 0;  // a chase is never given up
  if (blocked_ > kGiveUp) {
    blocked_ = 0;
    ++index_;
    return Hold(true);
  }
  bool handbrake = false;
  // Steering: pure pursuit on the waypoint, from the axle the car leads with.
  const float ahead = reverse ? -local.z : local.z;
  const float alpha = std::atan2(local.x, std::max(ahead, 0.01f));
  const float curvature = 2.0f * std::sin(alpha) / std::max(aimDistance, 1.5f);
  const float steerDeg = std::atan(kWheelBase * curvature) * 57.29578f;
  const float maxSteer = car->maxSteerAngle > 0 ? car->maxSteerAngle : 35.0f;
  float steer = std::clamp(steerDeg / maxSteer, -1.0f, 1.0f);
  if (ahead <= 0.01f) steer = local.x >= 0 ? 1.0f : -1.0f;  // beside or behind: full lock towards it
  // In reverse the wheel turns the way the back of the car should go: the same sign.

  // Speed: the waypoint's, slowed down for a stop ahead.
  float want = std::fabs(w.speed);
  if (stop) want = std::min(want, std::sqrt(2 * kBrakingRate * std::max(distance - kStopReach, 0.0f)) * 3.6f + 1.0f);
  const float moving = reverse ? -forwardKmh : forwardKmh;
  float vertical = 0;
  if (moving < -kStandstill) {
    vertical = 0;  // rolling the wrong way: let the brake of the other direction stop it
    handbrake = true;
  } else if (moving < want) {
    vertical = std::clamp(0.25f + (want - moving) * 0.12f, 0.25f, 1.0f);
  } else if (moving > want + 1.5f) {
    vertical = reverse ? 0 : -std::clamp((moving - want) * 0.1f, 0.15f, 1.0f);
    if (reverse || moving < 1.0f) handbrake = true;
  }
  Apply(reverse ? -vertical : vertical, steer, handbrake);
}

// ---- the session ----

bool LevelSession::StartGame(std::string& error) {
  platform::Engine& engine = platform::Engine::Current();
  if (!core::GameController::Instance) {
    if (!platform::SceneManager::LoadScene(kBaseScene)) {
      error = std::string("cannot load the base scene ") + kBaseScene;
      return false;
    }
  }
  // The game controller's start-up loads the profile at its first frame.
  engine.RunUntil([] { return core::GameController::Instance && core::GameController::Instance->_player != nullptr; },
                  5);
  const core::GameController* game = core::GameController::Instance.get();
  if (game == nullptr || !game->_player || !core::DataManager::Instance) {
    error = "the base scene has no game controller or data catalogue";
    return false;
  }
  return true;
}

bool LevelSession::PressCardOk(screens::UILoadingLevel& card, std::string& error) {
  platform::Engine& engine = platform::Engine::Current();
  auto okShown = [&card] { return card.btnOk && card.btnOk->owner().effectiveActive(); };
  engine.RunUntil(okShown, 60);
  if (!okShown()) {
    error = "the loading card of " + ModeName(mode_) + " " + std::to_string(level_) + " never offered its OK";
    return false;
  }
  card.btnOk->Click();
  engine.RunUntil([&card] { return !card.owner().effectiveActive(); }, 5);
  engine.RunFrames(1);
  return true;
}

bool LevelSession::OpenCity(std::string& error) {
  mode_ = core::LEVEL_MODE::OPENWORLD;
  level_ = 1;
  if (!StartGame(error)) return false;
  platform::Engine& engine = platform::Engine::Current();
  core::GameController::Instance->StartOpenWorld();
  engine.RunFrames(2);
  screens::UILoadingLevel* card = platform::SceneObject::FindFirst<screens::UILoadingLevel>();
  if (card == nullptr || !card->owner().effectiveActive()) {
    error = "the open world's loading card did not show";
    return false;
  }
  if (!PressCardOk(*card, error)) return false;
  const level::LevelController* lc = level::LevelController::Instance.get();
  if (lc == nullptr || !lc->carController || !core::GameController::Instance->loadOpenWorld) {
    error = "the open world did not come up with a car";
    return false;
  }
  return true;
}

bool LevelSession::OpenMission(size_t modeIndex, size_t levelIndex, std::string& error) {
  if (!OpenCity(error)) return false;
  level::LevelController* city = level::LevelController::Instance.get();
  const core::OpenWorldMissionData* missions = city->missionData;
  if (missions == nullptr || modeIndex >= missions->listMissionModes.size() ||
      levelIndex >= missions->listMissionModes[modeIndex].listLevels.size()) {
    error = "no mission " + std::to_string(levelIndex + 1) + " of kind " + std::to_string(modeIndex + 1);
    return false;
  }
  city->missionLevel = &missions->listMissionModes[modeIndex].listLevels[levelIndex];
  if (!city->LoadOpenWorldMission()) {
    error = "the mission " + city->missionLevel->Name + " did not load";
    return false;
  }
  screens::UILoadingLevel* card = platform::SceneObject::FindFirst<screens::UILoadingLevel>(true);
  if (card == nullptr) {
    error = "no loading card";
    return false;
  }
  // The mission offer's start button: the loading card waits for the mission once it has shown.
  platform::Handle<screens::UILoadingLevel> shown = card;
  core::UIManager::Instance->ShowLoadingLevel([shown] {
    if (screens::UILoadingLevel* loading = shown.get()) loading->LoadMissonOpenWorld();
  });
  platform::Engine::Current().RunFrames(2);
  return PressCardOk(*card, error);
}

bool LevelSession::Open(core::LEVEL_MODE mode, int level, std::string& error) {
  mode_ = mode;
  level_ = level;
  platform::Engine& engine = platform::Engine::Current();
  if (!StartGame(error)) return false;
  if (mode == core::LEVEL_MODE::TAXI) {
    // A taxi job: free roam, the taxi marker offering job `level` next.
    const level::TaxiData* jobs = platform::ResourceStore::Load<level::TaxiData>(kTaxiJobs);
    const level::LevelTaxi* job = jobs != nullptr ? jobs->GetLevel(level) : nullptr;
    if (job == nullptr) {
      error = "no taxi job " + std::to_string(level);
      return false;
    }
    core::GameController::Instance->_player->currentLevelTaxi = static_cast<int>(job - jobs->listLevel.data());
    const bool open = OpenCity(error);
    mode_ = mode;
    level_ = level;
    return open;
  }
  core::GameController* game = core::GameController::Instance.get();
  core::DataManager* data = core::DataManager::Instance.get();
  core::LevelModel* model = data->GetLevel(mode, level);
  if (model == nullptr) {
    error = "no level " + std::to_string(level) + " in mode " + ModeName(mode);
    return false;
  }
  // The level menu's choice, then the game controller's level start.
  game->_player->currentMode = static_cast<int>(mode);
  game->_player->currentLevel = level;
  const platform::Handle<level::LevelController> previous = level::LevelController::Instance;
  const platform::Scene* loaded = previous ? previous->owner().scene() : nullptr;
  const bool sameScene = loaded != nullptr && loaded->name() == model->scene;
  game->StartLevel(sameScene);
  auto cameUp = [&](level::LevelController* lc) -> bool {
    const bool placed = lc != nullptr && (lc->LevelObject || lc->levelPoliceObject || lc->levelTaxiObject);
    if (placed && lc->carController) return true;
    error = "the level template " + model->levelSource.name + " did not come up with a car";
    return false;
  };
  // The loading card loads the level's scene (or waits, for a level in the scene already loaded)
  // and its OK starts the level once the card has hidden: pressed as a player does.
  engine.RunFrames(2);
  screens::UILoadingLevel* card = platform::SceneObject::FindFirst<screens::UILoadingLevel>();
  if (card != nullptr && card->owner().effectiveActive()) {
    if (!PressCardOk(*card, error)) return false;
    return cameUp(level::LevelController::Instance.get());
  }
  // Without a card: what its OK does, by hand.
  if (sameScene) {
    previous->PrepareNextLevel();
    return cameUp(previous.get());
  }
  // The scene is loaded by the runner when nothing has loaded it after a while.
  auto fresh = [&] {
    return level::LevelController::Instance && level::LevelController::Instance.get() != previous.get();
  };
  engine.RunUntil(fresh, kCardLoad);
  bool sceneLoaded = false;
  bool answered = false;
  if (!fresh()) {
    core::SceneHelper::LoadScene(model->scene, [&](bool ok) {
      sceneLoaded = ok;
      answered = true;
    });
    engine.RunUntil([&] { return answered; }, 10);
  }
  if (!fresh()) {
    error = "the scene " + model->scene + " of " + ModeName(mode) + " " + std::to_string(level) +
            " has no level controller" + (answered && !sceneLoaded ? " (it did not load)" : "");
    return false;
  }
  if (!cameUp(level::LevelController::Instance.get())) return false;
  // The loading card's OK.
  if (mode == core::LEVEL_MODE::POLICE_CHASE) {
    level::LevelController::Instance->StartLevelPolice();
  } else {
    level::LevelController::Instance->StartLevel();
  }
  return true;
}

RunResult LevelSession::Result(const std::string& outcome) const {
  RunResult r;
  r.mode = ModeName(mode_);
  r.level = level_;
  r.result = outcome;
  if (const level::LevelController* lc = level()) {
    r.failType = FailName(lc->failType);
    r.stars = lc->currentStars;
    r.score = lc->score;
    r.errors = lc->errorCount;
    r.crashes = lc->currentCrash;
    r.seconds = lc->timeLevel;
  } else {
    r.failType = "NONE";
  }
  return r;
}

RunResult LevelSession::Drive(const Route& route, double maxSeconds, bool trace, InputKind input) {
  platform::Engine& engine = platform::Engine::Current();
  Driver driver(route, input);
  const double start = platform::Time::timeAsDouble();
  double failedAt = -1;
  while (platform::Time::timeAsDouble() - start < maxSeconds) {
    level::LevelController* lc = level();
    if (lc == nullptr) break;
    if (lc->isComplete) return Result("complete");
    if (lc->isFail) {
      if (failedAt < 0) failedAt = platform::Time::timeAsDouble();
      if (lc->failType != core::FAIL_TYPE::NONE || platform::Time::timeAsDouble() - failedAt > kLossLanding) {
        return Result("fail");
      }
    }
    if (lc->isStart) driver.Step(*lc);
    engine.Frame();
    if (trace && platform::Time::frameCount() % 30 == 0 && lc->carController) {
      const platform::Transform& body = lc->carController->transform();
      std::fprintf(stderr, "t=%.1f x=%.2f z=%.2f yaw=%.1f kmh=%.1f waypoint=%zu park=%d stars=%d score=%d\n",
                   lc->timeLevel, body.position().x, body.position().z, body.angles().y, lc->carController->speed,
                   driver.index(), lc->currentPark, lc->currentStars, lc->score);
    }
  }
  AxesOrKeys(input, 0, 0);
  const level::LevelController* lc = level();
  if (lc != nullptr && lc->isComplete) return Result("complete");
  return Result(lc != nullptr && lc->isFail ? "fail" : "timeout");
}

// ---- a whole run ----

std::string LevelRoutePath(core::LEVEL_MODE mode, int level) {
  if (mode == core::LEVEL_MODE::TAXI) {
    char name[32];
    std::snprintf(name, sizeof name, "TaxiJob_%02d.json", level);
    return platform::ResourceStore::ContentRoot() + "/routes/" + name;
  }
  const core::LevelData* levels = platform::ResourceStore::Load<core::LevelData>("data/Levels");
  if (levels == nullptr) return {};
  for (const core::LevelMode& group : levels->listMode) {
    if (group.mode != mode) continue;
    for (const core::LevelModel& model : group.listLevels) {
      if (model.levelId != level || model.levelSource.empty()) continue;
      const std::string& name = model.levelSource.name;
      const size_t slash = name.rfind('/');
      return platform::ResourceStore::ContentRoot() + "/routes/" +
             (slash == std::string::npos ? name : name.substr(slash + 1)) + ".json";
    }
  }
  return {};
}

int InFreshGame(core::LEVEL_MODE mode, int level, const std::string& routeFile, bool seeded, unsigned seed,
                const std::string& dataFolder, const std::function<int(LevelSession&, const Route&)>& play,
                std::string& error) {
  // The run's profile goes to the folder asked for, kept afterwards, or else to a folder of its
  // own, removed however the run ends.
  std::optional<platform::files::TemporaryFolder> temporary;
  std::string dataDir = dataFolder;
  if (dataDir.empty()) {
    temporary.emplace("level-runner");
    dataDir = temporary->path();
    if (dataDir.empty()) {
      error = "cannot make a temporary data folder";
      return 2;
    }
  } else if (!platform::files::IsDirectory(dataDir) && !platform::files::CreateDirectories(dataDir)) {
    error = "cannot make the data folder " + dataDir;
    return 2;
  }
  platform::Application::SetPersistentDataPath(dataDir);
  if (seeded) platform::Random::InitState(seed);
  int code = 2;
  std::string broken;  // a scene or template that cannot be built: the content's fault
  {
    platform::Engine engine;
    platform::Subscription<platform::Scene&, const std::string&> watch(
        platform::SceneManager::sceneBroken(), [&broken](platform::Scene&, const std::string& message) {
          if (broken.empty()) broken = message;
        });
    platform::Time::setPhysicsDeltaTime(platform::content::ProjectSettings().physicsDeltaTime);
    std::string path = routeFile.empty() ? LevelRoutePath(mode, level) : routeFile;
    Route route;
    if (path.empty()) {
      error = "no level " + std::to_string(level) + " in mode " + ModeName(mode);
    } else if (LoadRoute(path, route, error)) {
      LevelSession session;
      if (session.Open(mode, level, error)) code = play(session, route);
    }
    engine.Quit();
  }
  if (!broken.empty()) {
    error = broken;
    return kBrokenContent;
  }
  return code;
}

int RunLevel(const RunOptions& options, RunResult& result, std::string& error) {
  return InFreshGame(options.mode, options.level, options.route, options.seeded, options.seed, options.dataDir,
                     [&](LevelSession& session, const Route& route) {
                       result = session.Drive(route, options.maxSeconds, options.trace, options.input);
                       result.gameSeconds = platform::Time::timeAsDouble();
                       return result.result == "complete" ? 0 : 1;
                     }, error);
}

}  // namespace level_runner

}  // namespace tools
