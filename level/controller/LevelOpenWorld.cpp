// The open world on the level controller: entering the city, free roam, traffic on and off, the
// odometer and clock, the mission offer, missions loaded into the running city and back, and the
// challenge levels played inside the city.
#include <cmath>
#include <cstdio>

#include "core/data/DataManager.h"
#include "core/flow/GameController.h"
#include "core/flow/TimeScale.h"
#include "core/ui/ScreenRoles.h"
#include "core/ui/UIManager.h"
#include "level/controller/LevelController.h"
#include "level/controller/LevelSeams.h"
#include "level/missions/LevelTaxi.h"
#include "level/traffic/TrafficController.h"
#include "platform/content/Content.h"
#include "platform/core/Time.h"
#include "platform/log/Log.h"
#include "platform/physics/Rigidbody.h"
#include "platform/tween/Tweens.h"
#include "vehicle/effects/VT_CarLight.h"

namespace level {

using platform::Log;
using vehicle::VT_CarController;

namespace {

constexpr float kCityCameraUp = 1.44f;   // metres above the car in free roam
// Field of view passed to the minimap's car camera in free roam and on taxi missions; other
// missions loaded into the city pass 0 instead.
constexpr float kCityMinimapFov = 130;
constexpr double kOdometerMinStep = 1e-5;  // km: moves below this are not counted
constexpr std::string_view kMrecEndLevel = "Mrec_End_Level";
constexpr size_t kOfferedMode = 2;  // the mission offer's mode (the third of the catalogue)

// Both lookups can come back empty when the screen is not there, so each caller tests the result
// before using it.
level::ModeHudRole* ModeHud() { return core::flow::Find<level::ModeHudRole>(); }
core::PopupBase* Hud() { return core::UIManager::Instance ? core::UIManager::Instance->Ingame.get() : nullptr; }

}  // namespace

// The tween runs on the real clock because it changes the game clock itself: on scaled time it
// would stretch as the scale drops, and a tween down to 0 would never finish. The shared id is
// what lets the next call find and kill a tween still under way.
void LevelController::SlowTimeForOffer(float scale, float seconds) {
  platform::Tweens::Kill(core::flow::kTimeScaleTween);
  platform::Tweens::To<float>([] { return platform::Time::timeScale(); },
                              [](float v) { platform::Time::setTimeScale(v); }, scale, seconds)
      .SetRealClock(true)
      .SetId(core::flow::kTimeScaleTween);
}

// Clearing loadOpenWorld also stops the countdown in UpdateTimeEmergency, so no mission offer
// comes up while a level is being played.
void LevelController::LeaveOpenWorld() {
  if (core::GameController* game = core::GameController::Instance.get()) game->loadOpenWorld = false;
  if (levelSelectHolder) levelSelectHolder->SetActive(false);
  if (openWorldSignHolder) openWorldSignHolder->SetActive(false);
}

// Needs a placed car, so call it after LoadCar or LoadCarTaxi; without one it changes nothing. The
// route object is switched on before it is given the car's transform as its start.
void LevelController::ShowCarOnMinimap(float fieldOfView) {
  platform::SceneObject* car = CarObject.get();
  level::MinimapRole* minimap = core::flow::Find<level::MinimapRole>();
  if (car == nullptr) return;
  if (minimap != nullptr) minimap->ShowCarCamera(*car, fieldOfView);
  if (minimapRoutes) {
    minimapRoutes->SetActive(true);
    if (minimap != nullptr) minimap->SetRouteStart(car->transform());
  }
}

// ---- entering the city and free roam ----

void LevelController::StartOpenWorld() {
  // The variables are reset before the city loads, so nothing that LoadCity sets is wiped again.
  // The odometer is rebased as the closing step, once the car and camera have been moved.
  SetUpRun({[this] {
              ResetVariable();
              LoadCity();
            },
            [this] { return defaultStartPoint.get(); },
            [this] { RebaseOdometer(); }});
}

// The previous run's objects, its car included, go first. The current car is loaded only with an
// id above 0; otherwise the city is left without a car and the minimap camera is not set.
void LevelController::LoadCity() {
  RemoveRunObjects();
  core::DataManager* data = core::DataManager::Instance.get();
  if (core::CarModel* car = data != nullptr ? data->CurrentCar() : nullptr; car != nullptr && car->carId > 0)
    LoadCar(car, false);
  if (platform::SceneObject* car = CarObject.get()) {
    if (auto* minimap = core::flow::Find<level::MinimapRole>()) minimap->ShowCarCamera(*car, kCityMinimapFov);
  }
}

// The odometer follows the camera, not the car. Taking its present position as the last one keeps
// a jump of the camera from being counted as distance driven.
void LevelController::RebaseOdometer() {
  if (const platform::Camera* cam = levelCam.get()) _oldPos = cam->transform().position();
}

// Shared entry to free roam, used for a fresh start, for the return from a mission or challenge
// and as the fallback when a template is missing. It expects the car to be in place already, since
// the camera is put behind it.
void LevelController::StartCity() {
  if (vehicle::VT_CarLight* light = CarLight()) {
    light->TurnAllLight(false);
    light->ShowDirect(true);
  }
  isStart = true;
  // Free roam is not scored; isStart is still set because the run counts as started.
  useScore = false;
  if (core::GameController* game = core::GameController::Instance.get()) game->HandleCame(false, false);
  PlaceCameraBehindCar(defaultStartPoint.get(), kCityCameraUp);
  RebaseOdometer();
  KillPreview();
  platform::Sequence& start = platform::Tweens::CreateSequence();
  sequence = start;
  // BeginRoam is left to the sequence's completion. The callback holds a handle rather than a bare
  // pointer, so it does nothing if the controller has been destroyed by then.
  platform::Handle<LevelController> self = this;
  start.OnComplete([self] {
    if (self) self->BeginRoam();
  });
  if (levelSelectHolder) levelSelectHolder->SetActive(true);
  if (openWorldSignHolder) openWorldSignHolder->SetActive(true);
  StartTraffic();
  // Both counters return early until these flags are set, so they go on only after the odometer
  // was rebased above.
  canCounterTime = true;
  canCounterMeter = true;
  if (auto* mode = ModeHud()) {
    mode->HideArrowMarker();
    mode->ShowModeCounter(true, false);
    mode->ShowZoomButton();
  }
  if (core::flow::AdsRole* ads = core::flow::Find<core::flow::AdsRole>()) ads->LoadMrec(kMrecEndLevel);
  if (minimapRoutes) minimapRoutes->SetActive(true);
}

void LevelController::BeginRoam() {
  if (core::UIManager* ui = core::UIManager::Instance.get()) {
    ui->HandleVTCCanvas(true, true);
    if (core::GameController* game = core::GameController::Instance.get()) game->HandleCame(false, true);
    if (auto* mode = ModeHud()) mode->HideLevelCounters();
    if (level::LevelHudRole* hud = core::flow::Find<level::LevelHudRole>()) hud->ResetBlinker();
  }
  // Neutral and park are both cleared before the change to gear 0, so the car does not enter free
  // roam still held in either of them.
  if (VT_CarController* car = carController.get()) {
    car->NGear = false;
    car->PGear = false;
    car->StartChangingGear(0);
  }
  TurnOffBlinker();
}

// ---- traffic ----

void LevelController::StartTraffic() {
  // The traffic system is initialised once and its manager kept; later visits only switch the
  // holder back on. If no traffic controller exists yet, the handle stays empty and the next call
  // tries again.
  if (_trafficManager) {
    EnableTraffic();
    return;
  }
  if (TrafficController* traffic = TrafficController::Instance.get()) {
    traffic->InitTrafficSystem();
    _trafficManager = traffic->Manager();
  }
  EnableTraffic();
}

void LevelController::EnableTraffic() {
  if (trafficHolder) trafficHolder->SetActive(true);
}

void LevelController::DisableTraffic() {
  if (trafficHolder) trafficHolder->SetActive(false);
}

// ---- odometer and clock ----

void LevelController::OpenWorldCounters() {
  OpenWorldMeterCounter();
  OpenWorldTimeCounter();
}

// Adds the camera's movement since the last call to the total kept on the game controller. A move
// of 0.5 m gives 0.0005 km and is counted; one of 0.008 m gives 0.000008 km, below the 1 cm
// threshold, and is not.
void LevelController::OpenWorldMeterCounter() {
  if (!canCounterMeter) return;
  const platform::Camera* cam = levelCam.get();
  if (cam == nullptr) return;
  const platform::Vector3 now = cam->transform().position();
  const double km = static_cast<double>(platform::Vector3::Distance(now, _oldPos)) / 1000.0;
  // Updated before the threshold test, so small moves are dropped rather than saved up: jitter of
  // a standing camera never adds up to distance.
  _oldPos = now;
  if (km <= kOdometerMinStep) return;
  core::GameController* game = core::GameController::Instance.get();
  if (game == nullptr) return;
  game->meterCounter += km;
  meter = game->meterCounter;
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", meter);
  if (auto* mode = ModeHud()) mode->OpenWorldMeter(text);
}

void LevelController::OpenWorldTimeCounter() {
  if (!canCounterTime) return;
  core::GameController* game = core::GameController::Instance.get();
  if (game == nullptr) return;
  // Advances by the physics step, so this must run once per physics step to keep real pace with
  // the game clock.
  game->timeCounter += platform::Time::physicsDeltaTime();
  const double t = game->timeCounter;
  // For t = 3725.4 this gives h = 1, m = floor(125.4 / 60) = 2 and s = floor(5.4) = 5, so the
  // minimap text reads "1h 2m 5s".
  const long long h = static_cast<long long>(std::floor(t / 3600));
  const long long m = static_cast<long long>(std::floor(std::fmod(t, 3600.0) / 60));
  const long long s = static_cast<long long>(std::floor(std::fmod(t, 60.0)));
  TimeMiniMap = std::to_string(h) + "h " + std::to_string(m) + "m " + std::to_string(s) + "s";
  char text[32];
  // The HUD text leaves the hours out and starts again at each full hour: 3725.4 s shows as
  // "02:05".
  std::snprintf(text, sizeof text, "%02lld:%02lld", m, s);
  time = text;
  if (auto* mode = ModeHud()) mode->OpenWorldTime(time);
}

void LevelController::StartCounterTime() { canCounterTime = true; }
void LevelController::StartCounterMeter() { canCounterMeter = true; }
// Stops both counters only; the totals on the game controller are kept and go on from there when
// counting resumes.
void LevelController::ResetOpenWorld() { canCounterTime = canCounterMeter = false; }

// ---- missions ----

void LevelController::UpdateTimeEmergency() {
  // Counts down in frame time, and only while the open world is loaded. The emergency flag is a
  // latch: the time stays at or below zero afterwards, and without the flag the offer would be
  // made again every frame.
  const core::GameController* game = core::GameController::Instance.get();
  if (game == nullptr || !game->loadOpenWorld) return;
  emergencyTime -= platform::Time::deltaTime();
  if (emergencyTime > 0 || emergency) return;
  emergency = true;
  RandomOpenWorldMisson();
}

// The choice is fixed: the first level of the offered mode. missionLevel points into missionData's
// own list, so that list must not change while the mission is offered or played. It is set before
// the popup shows, ready for LoadOpenWorldMission.
void LevelController::RandomOpenWorldMisson() {
  if (missionData == nullptr || missionData->listMissionModes.size() <= kOfferedMode ||
      missionData->listMissionModes[kOfferedMode].listLevels.empty()) {
    Log::Warning("[LevelController] No mission to offer");
    return;
  }
  missionLevel = &missionData->listMissionModes[kOfferedMode].listLevels.front();
  core::PopupBase* offer = core::UIManager::Instance ? core::UIManager::Instance->MissonEmergency.get() : nullptr;
  if (offer == nullptr) return;
  offer->Show(true);
  if (auto* popup = core::flow::Find<level::MissionOfferRole>()) popup->SetData(*missionLevel);
}

// Chooses between the two loading paths of LoadOpenWorldMission; without a mission the answer is
// false.
bool LevelController::TaxiMission() const {
  return missionLevel != nullptr &&
         (missionLevel->mode == core::MissionMode::TAXI || missionLevel->mode == core::MissionMode::TAXI_DANGEROUS);
}

bool LevelController::LoadOpenWorldMission() {
  // The template is resolved before anything is torn down, so a mission without one can still fall
  // back to the running city.
  const platform::Template* source =
      missionLevel != nullptr && !missionLevel->source.empty() ? missionLevel->source.Get() : nullptr;
  if (source == nullptr) {
    // Nothing to play: the city stays as it was.
    Log::Warning("[LevelController] The mission has no template; back to free roam");
    missionLevel = nullptr;
    if (core::PopupBase* hud = Hud()) hud->Show(true);
    StartCity();
    return false;
  }
  EngineOff();
  DisableTraffic();
  core::GameController* game = core::GameController::Instance.get();
  if (game != nullptr) game->openWorldMisson = true;
  if (levelSelectHolder) levelSelectHolder->SetActive(false);
  // Reset and removal come before the new template is placed; the other way round they would wipe
  // what the mission has just set up.
  ResetVariable();
  RemoveRunObjects();
  core::DataManager* data = core::DataManager::Instance.get();
  core::CarModel* car = data != nullptr ? data->CurrentCar() : nullptr;
  // A mission other than a taxi job plays as an ordinary level: each finish point is one parking
  // to complete, so three points give totalPark = 3, and a template without a Level component
  // gives 0.
  if (!TaxiMission()) {
    if (!PlaceTemplate(*source, LevelObject)) return false;
    level = LevelObject->FindComponent<Level>();
    totalPark = level ? static_cast<int>(level->FinishPoints.size()) : 0;
    LoadCar(car, false);
    ShowCarOnMinimap(0);
    canDragMiniMap = true;
    ActivePark();
  } else {
    if (!PlaceTemplate(*source, levelTaxiObject)) return false;
    levelTaxi = levelTaxiObject->FindComponent<LevelTaxiItem>();
    // The job's time limit starts from the mission's base time. The car is then frozen with its
    // engine off and the route set to the first waypoint; the job itself begins in
    // StartMissonLevel.
    timeTaxiMode = static_cast<float>(missionLevel->baseTime);
    LoadCarTaxi(car, false);
    ShowCarOnMinimap(kCityMinimapFov);
    RouteToWaypoint(0);
    FreezeCar();
    EngineOff();
    if (core::PopupBase* hud = Hud()) hud->Show(true);
  }
  RebaseOdometer();
  return true;
}

void LevelController::StartMissonLevel() {
  // What LoadOpenWorldMission placed decides the kind of start: a taxi object means a taxi job,
  // otherwise a level is needed, and with neither nothing happens.
  if (levelTaxi && levelTaxiObject) {
    if (core::PopupBase* hud = Hud()) hud->Show(true);
    if (core::UIManager* ui = core::UIManager::Instance.get()) ui->ResetLevelUI();
    StartTaxi();
    return;
  }
  if (!level) return;
  if (core::UIManager* ui = core::UIManager::Instance.get()) ui->ResetLevelUI();
  StartLevel();
}

void LevelController::MissonBackCity() {
  if (core::PopupBase* hud = Hud()) hud->Show(true);
  ResetVariableTaxiMode();
  core::GameController* game = core::GameController::Instance.get();
  if (game != nullptr) game->openWorldMisson = false;
  BackToCity();
}

void LevelController::BackToCity() {
  // Comes first so that calls still pending from the mission, such as a delayed landing, cannot
  // reach free roam.
  NewRunScope();
  if (auto* mode = ModeHud()) {
    mode->ShowModeCounter(false, false);
    mode->HideArrowMarker();
  }
  if (VT_CarController* car = carController.get()) car->ChangeEngine(true);
  ReleaseCar();
  if (core::GameController* game = core::GameController::Instance.get()) {
    game->openWorldChallenge = false;
    game->taxiChallenge = false;
    // Set before StartCity so the open world counts as loaded again and the mission offer's
    // countdown can go on.
    game->loadOpenWorld = true;
  }
  // The mission's level goes with it: its finish points must not judge free roam.
  RemoveLevelTemplates();
  missionLevel = nullptr;
  StartCity();
}

// ---- challenge levels in the city ----

void LevelController::PrepareLevelOpenWorld(const core::LevelModel* levelModel) {
  // Kept so that RestartLevel can prepare the same challenge again.
  challengeLevel = levelModel;
  if (levelModel == nullptr) {
    Log::Warning("[LevelController] No challenge level to prepare");
    return;
  }
  SetUpRun({[this, levelModel] {
              ResetVariable();
              LoadLevelChallenge(levelModel);
            },
            [this]() -> platform::Transform* { return level ? level->StartPoint.get() : nullptr; },
            [this] { LeaveOpenWorld(); }});
}

void LevelController::LoadLevelChallenge(const core::LevelModel* levelModel) {
  core::DataManager* data = core::DataManager::Instance.get();
  const platform::Template* source =
      levelModel != nullptr && !levelModel->levelSource.empty() ? levelModel->levelSource.Get() : nullptr;
  if (data == nullptr || source == nullptr) {
    Log::Warning("[LevelController] The challenge level has no template; back to free roam");
    if (core::PopupBase* hud = Hud()) hud->Show(true);
    StartCity();
    return;
  }
  RemoveRunObjects();
  if (!PlaceTemplate(*source, LevelObject)) return;
  level = LevelObject->FindComponent<Level>();
  totalPark = level ? static_cast<int>(level->FinishPoints.size()) : 0;
  LoadCar(data->CurrentCar(), false);
  // The car waits frozen with the engine off although isStart is set below; RestartLevel releases
  // it itself after preparing the level.
  FreezeCar();
  ActivePark();
  EngineOff();
  if (core::GameController* game = core::GameController::Instance.get()) game->openWorldChallenge = true;
  isStart = true;
}

void LevelController::RestartLevel() {
  PrepareLevelOpenWorld(challengeLevel);
  if (core::PopupBase* hud = Hud()) hud->Show(true);
  if (auto* ingame = dynamic_cast<core::HudScreenRole*>(Hud())) ingame->ResetUI();
  EngineOff();
  ReleaseCar();
  core::GameController* game = core::GameController::Instance.get();
  if (game != nullptr) {
    // Set again after the preparation, so that the replay counts as a challenge and not as free
    // roam.
    game->loadOpenWorld = false;
    game->openWorldChallenge = true;
  }
  isStart = true;
}

// Swaps the car for a fresh one after a won challenge. The old controller handle is cleared before
// loading, and the new car must exist before StartCity places the camera behind it.
void LevelController::RespawnCarOnCompleteChallenge() {
  Remove(CarObject);
  carController.reset();
  core::DataManager* data = core::DataManager::Instance.get();
  LoadCar(data != nullptr ? data->CurrentCar() : nullptr, false);
  if (VT_CarController* car = carController.get()) car->ChangeEngine(true);
  if (core::GameController* game = core::GameController::Instance.get()) {
    game->loadOpenWorld = true;
    game->openWorldChallenge = false;
    game->taxiChallenge = false;
  }
  StartCity();
  // The challenge level goes last, after the car and the city are set up; clearing the handle
  // keeps its finish points out of free roam.
  Remove(LevelObject);
  level.reset();
}

}  // namespace level
