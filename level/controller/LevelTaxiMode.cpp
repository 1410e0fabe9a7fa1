// Taxi jobs on the level controller: a job accepted at a city marker or loaded as a mission, the
// passenger's scenes, the taxi clock, the waypoints, the drop-off, replay and the way back to the
// city.
#include <cmath>
#include <cstdio>

#include "core/data/DataManager.h"
#include "core/data/LocalConfig.h"
#include "core/flow/GameController.h"
#include "core/ui/UIManager.h"
#include "level/controller/LevelController.h"
#include "level/controller/LevelSeams.h"
#include "level/missions/LevelTaxi.h"
#include "platform/content/Content.h"
#include "platform/core/Time.h"
#include "platform/log/Log.h"
#include "platform/physics/Rigidbody.h"
#include "vehicle/effects/VT_CarLight.h"
#include "vehicle/garage/CarCustom.h"

namespace level {

using platform::Log;
using vehicle::VT_CarController;

namespace {

constexpr float kPassengerScene = 2.0f;  // unscaled seconds of the boarding scene
constexpr float kMinimapFovExam = 30;
constexpr float kMinimapFov = 130;

// Gives null when the role or the HUD is absent, so callers test the result before they use it.
level::ModeHudRole* ModeHud() { return core::flow::Find<level::ModeHudRole>(); }
core::PopupBase* Hud() { return core::UIManager::Instance ? core::UIManager::Instance->Ingame.get() : nullptr; }

std::string Seconds(float seconds) {
  // The shortest form of the number ("60", "12.5").
  char text[32];
  // %g keeps six significant digits and drops trailing zeros: a base time of 60.0 becomes "60" and
  // 12.5 stays "12.5".
  std::snprintf(text, sizeof text, "%g", static_cast<double>(seconds));
  return text;
}

}  // namespace

// Hands SetUpRun the steps of the run as functions. The start point must be one of them, because
// levelTaxi is filled only once the first step has loaded the template. The job is kept as a plain
// pointer in levelTaxiData, so it has to outlive the run and its replays.
void LevelController::EnterTaxiLevel(const LevelTaxi* taxi) {
  if (taxi == nullptr) {
    Log::Warning("[LevelController] No taxi job to enter");
    return;
  }
  SetUpRun({[this, taxi] {
              ResetVariable();
              LoadLevelTaxi(taxi);
              levelTaxiData = taxi;
            },
            [this]() -> platform::Transform* { return levelTaxi ? levelTaxi->startPoint.get() : nullptr; },
            [this] { LeaveOpenWorld(); }});
}

void LevelController::LoadLevelTaxi(const LevelTaxi* levelData) {
  core::DataManager* data = core::DataManager::Instance.get();
  const platform::Template* source =
      levelData != nullptr && !levelData->Source.empty() ? levelData->Source.Get() : nullptr;
  if (data == nullptr || source == nullptr) {
    Log::Warning("[LevelController] The taxi job has no template");
    return;
  }
  // The old templates go only after a usable source has been found, so a job without a template
  // leaves the present level standing.
  RemoveLevelTemplates();
  if (!PlaceTemplate(*source, levelTaxiObject)) return;
  levelTaxi = levelTaxiObject->FindComponent<LevelTaxiItem>();
  timeTaxiMode = static_cast<float>(levelData->BaseTime);
  // LoadCarTaxi places the car at levelTaxi's start point, so this has to follow the look-up of
  // levelTaxi above. A car that already exists is kept.
  if (!CarObject) LoadCarTaxi(data->CurrentCar(), false);
  const int mode = CurrentMode();
  const bool wideMap = mode == static_cast<int>(core::LEVEL_MODE::EXAMINATION_ID) ||
                       mode == static_cast<int>(core::LEVEL_MODE::EXAMINATION_IN);
  ShowCarOnMinimap(wideMap ? kMinimapFovExam : kMinimapFov);
  RouteToWaypoint(0);
  // The car stays frozen with its engine off until StartTaxi releases it, so the player cannot
  // drive during the boarding scene.
  FreezeCar();
  EngineOff();
  if (!levelTaxi) return;
  // A SPECIAL job has no boarding scene: the HUD and the clock start at once. The other jobs do
  // the same two steps when the scene calls back.
  if (levelTaxi->taxiMode == TAXIMODE::SPECIAL) {
    if (core::PopupBase* hud = Hud()) hud->Show(true);
    StartTaxi();
    return;
  }
  PassengerScene(levelTaxi->npcStartPoint, [this] {
    if (core::PopupBase* hud = Hud()) hud->Show(true);
    StartTaxi();
  });
}

void LevelController::RouteToWaypoint(int index) {
  if (!minimapRoutes || !levelTaxi) return;
  const auto& points = levelTaxi->waypoint;
  // An index out of range or an empty slot leaves the route as it was.
  if (index < 0 || index >= static_cast<int>(points.size()) || !points[static_cast<size_t>(index)]) return;
  if (auto* minimap = core::flow::Find<level::MinimapRole>()) minimap->SetRouteDestination(points[static_cast<size_t>(index)]->transform());
}

void LevelController::LoadCarTaxi(core::CarModel* carModel, bool /*resetColor*/) {
  const platform::Transform* at = levelTaxi ? levelTaxi->startPoint.get() : nullptr;
  const platform::Template* source = carModel != nullptr && carModel->carId >= 1 ? carModel->carSource.Get() : nullptr;
  // Everything is checked before the old car is removed, so a failed load never leaves the player
  // without the car he had.
  if (source == nullptr || at == nullptr) return;
  Remove(CarObject);
  carController.reset();
  PlaceCar(*carModel, *source, *at);
}

void LevelController::StartTaxi() {
  isStart = true;
  if (core::GameController* game = core::GameController::Instance.get()) game->taxiChallenge = true;
  startTaxiTimeCounter = true;
  // Matches the route to waypoint 0 set in LoadLevelTaxi; UpdateTimeTaxi counts on from here.
  currentWaypointOrder = 0;
  if (level::LevelHudRole* hud = core::flow::Find<level::LevelHudRole>()) hud->HideZoomButton();
  if (auto* mode = ModeHud()) {
    mode->ShowModeCounter(false, true);
    // The first display shows the full base time, before TaxiTimeCounter starts to write whole
    // seconds.
    mode->TaxiTime(Seconds(timeTaxiMode));
    VT_CarController* car = carController.get();
    mode->SetUpArrowMarker(car != nullptr ? &car->transform() : nullptr, levelTaxi ? levelTaxi->endPoint.get() : nullptr,
                           levelCam.get());
  }
  ReleaseCar();
  RebaseOdometer();
}

void LevelController::TaxiTimeCounter() {
  // The clock stands still while isStartEngine is false, so a player who has not started the
  // engine loses no time.
  if (isComplete || isPause || isFail || !isStartEngine) return;
  timeTaxiMode -= platform::Time::deltaTime();
  // FailTaxi sets isFail, so the next call returns at the top and the job fails only once. The
  // display below is still written in this frame: 0.25 left minus a frame of 0.5 shows 0.
  if (timeTaxiMode <= 0) FailTaxi();
  // Halves round to even; a clock past zero shows 0.
  const float shown = std::max(0.0f, std::nearbyint(timeTaxiMode));
  if (auto* mode = ModeHud()) mode->TaxiTime(std::to_string(static_cast<int>(shown)));
}

void LevelController::Guest() {
  if (isComplete || isFail || !levelTaxi) return;
  FreezeCar();
  if (core::PopupBase* hud = Hud()) hud->Hide(true);
  // The car and the HUD come back only in the callback, when the scene is over. Neither
  // startTaxiTimeCounter nor timeTaxiMode is changed here.
  PassengerScene(levelTaxi->npcStartPoint, [this] {
    ReleaseCar();
    if (core::PopupBase* hud = Hud()) hud->Show(true);
  });
}

// Moves on to the next waypoint and adds the earned time. With three waypoints, the first two
// calls route to indexes 1 and 2; the third finds no waypoint and only adds time. With 12.5 left,
// a reward of 10 gives 22.5.
void LevelController::UpdateTimeTaxi(float seconds) {
  if (isComplete || isFail) return;
  currentWaypointOrder += 1;
  if (levelTaxi && currentWaypointOrder < static_cast<int>(levelTaxi->waypoint.size())) {
    if (platform::SceneObject* next = levelTaxi->waypoint[static_cast<size_t>(currentWaypointOrder)].get()) {
      RouteToWaypoint(currentWaypointOrder);
      next->SetActive(true);
    }
  }
  if (auto* mode = ModeHud()) mode->SetUpTimeReward(seconds);
  timeTaxiMode += seconds;
}

void LevelController::CheckTaxiProgress() {
  if (isComplete || isFail || !levelTaxi) return;
  totalEndPoint += 1;
  // With an endPointValue of 2, the first call stops here at 1 and the second goes on to the
  // drop-off.
  if (totalEndPoint < levelTaxi->endPointValue) return;
  // Delivered: the clock stops, so the drop-off scene cannot run out of time.
  startTaxiTimeCounter = false;
  VT_CarController* car = carController.get();
  if (car != nullptr && car->rigid != nullptr) car->rigid->set_velocity(platform::Vector3::zero());
  FreezeCar();
  // The win waits for the end of the drop-off scene, and CompleteTaxi checks the state again at
  // that moment.
  PassengerScene(levelTaxi->npcEndPoint, [this] { CompleteTaxi(); });
}

void LevelController::CompleteTaxi() {
  if (isFail || isComplete) return;
  startTaxiTimeCounter = false;
  WinRun();
}

void LevelController::FailTaxi() {
  if (isComplete || isFail) return;
  startTaxiTimeCounter = false;
  // Set before the HUD is told, so a late CompleteTaxi or a second FailTaxi does nothing.
  isFail = true;
  EngineOff();
  if (level::LevelHudRole* hud = core::flow::Find<level::LevelHudRole>()) hud->FailLevel();
}

void LevelController::TaxiModeReplay() {
  if (levelTaxiData == nullptr) {
    Log::Warning("[LevelController] No taxi job to play again");
    return;
  }
  // Runs the full entry again, so the template is placed anew and the clock returns to BaseTime,
  // without the time earned before.
  EnterTaxiLevel(levelTaxiData);
  if (core::PopupBase* hud = Hud()) hud->Show(true);
  ReleaseCar();
}

void LevelController::TaxiModeBackCity() {
  if (core::PopupBase* hud = Hud()) hud->Show(true);
  // Clears the taxi flags before the city is set up. levelTaxiData is not cleared, so TaxiJob can
  // still report the job afterwards.
  ResetVariableTaxiMode();
  // A taxi mission ends here too: free roam is no mission.
  if (core::GameController* game = core::GameController::Instance.get()) game->openWorldMisson = false;
  BackToCity();
}

void LevelController::ResetVariableTaxiMode() {
  startTaxiTimeCounter = false;
  if (core::GameController* game = core::GameController::Instance.get()) game->taxiChallenge = false;
}

bool LevelController::TaxiJob(int& baseGold, float& baseTime, float& timeLeft) const {
  // Without a job the three outputs keep the caller's values.
  if (levelTaxiData == nullptr) return false;
  baseGold = levelTaxiData->BaseGold;
  baseTime = static_cast<float>(levelTaxiData->BaseTime);
  // After a timeout this can be slightly below zero, since only the display is held at 0.
  timeLeft = timeTaxiMode;
  return true;
}

}  // namespace level
