// The police chase on the level controller: its set-ups, the preview that wakes the criminals,
// the tutorial freeze, catching, ramming, the getaway, the escort and the getaway's progress.
#include "core/audio/AudioController.h"
#include "core/data/DataManager.h"
#include "core/flow/GameController.h"
#include "core/ui/UIManager.h"
#include "level/controller/LevelController.h"
#include "level/controller/LevelSeams.h"
#include "level/missions/LevelPolice.h"
#include "level/traffic/RovaSmartAICar.h"
#include "platform/content/Content.h"
#include "platform/fx/Vibration.h"
#include "platform/i18n/Localization.h"
#include "platform/log/Log.h"
#include "platform/physics/Rigidbody.h"
#include "platform/tween/Tweens.h"
#include "vehicle/cameras/Cameras.h"
#include "vehicle/effects/VT_CarLight.h"

namespace level {

using platform::Log;
using vehicle::VT_CarController;

namespace {

constexpr float kEscortStop = 3.0f;     // seconds per preview stop of an escort
constexpr float kChaseStop = 5.0f;      // and of the other chases
constexpr float kTutorialDelay = 1.0f;  // unscaled seconds from the start of play to the hint
constexpr float kTutorialFreeze = 5.0f; // unscaled seconds the criminals stand still
constexpr float kEscapeWait = 2.0f;     // game seconds from a getaway to the fail banner
constexpr float kPassengerScene = 2.0f; // unscaled seconds of boarding or leaving
constexpr int kEscapeVibration = 200;   // milliseconds
constexpr int kRamsPerHint = 2;
constexpr std::string_view kMrecEndLevel = "Mrec_End_Level";

constexpr const char* kNextCriminal = platform::i18n::Shown("Stop the next criminal!");
constexpr const char* kBlockHint = platform::i18n::Shown("Block the head of criminal's car to win!");

// The role is looked up at each call, not cached, and may be null, so callers test the result
// before using it.
level::ModeHudRole* ModeHud() { return core::flow::Find<level::ModeHudRole>(); }

std::string TutorialText(MISSON_POLICE_TYPE type) {
  switch (type) {
    case MISSON_POLICE_TYPE::DISTANCE:
      return "Chase and block the criminal's car before it <color=#FF0000> reaches the finish line </color>";
    case MISSON_POLICE_TYPE::PROTECT_TARGET:
      return "Escort VIP safely, avoid criminal attacks, and keep your car's durability <color=#FF0000> above 0 "
             "</color>";
    case MISSON_POLICE_TYPE::TIME_CHASING:
      return "You need to chase and block <color=#FF0000>the head of criminal's </color> car within the time limit";
  }
  // Reached by a type outside the three cases; the hint then carries empty text.
  return {};
}

}  // namespace

// Asks the current mode, so it can be true before a police level is loaded. The two checks below
// ask the loaded level and answer false while there is none.
bool LevelController::PoliceRun() const {
  return CurrentMode() == static_cast<int>(core::LEVEL_MODE::POLICE_CHASE);
}
bool LevelController::PoliceTimeChasing() const {
  return levelPolice && levelPolice->type == MISSON_POLICE_TYPE::TIME_CHASING;
}
bool LevelController::PoliceProtectTarget() const {
  return levelPolice && levelPolice->type == MISSON_POLICE_TYPE::PROTECT_TARGET;
}
// Null while no level is loaded.
platform::Transform* LevelController::PoliceStartPoint() const {
  return levelPolice ? levelPolice->startPoint.get() : nullptr;
}

// ---- set-up ----

void LevelController::EnterLevelPolice() { SetUpPolice(false); }
void LevelController::PrepareLevelPolice() { SetUpPolice(true); }

// Both entries share this path: EnterLevelPolice leaves the level loaded but unstarted,
// PrepareLevelPolice also starts the preview.
void LevelController::SetUpPolice(bool start) {
  SetUpRun({[this] {
              LoadLevelPolice();
              ResetVariable();
            },
            [this] { return PoliceStartPoint(); },
            [this, start] {
              LeaveOpenWorld();
              if (start) StartLevelPolice();
            }});
}

// Fills levelPoliceObject and levelPolice, on which the rest of the chase depends. A level counts
// as loadable when its id is above 0 and its source is not empty.
void LevelController::LoadLevelPolice() {
  core::DataManager* data = core::DataManager::Instance.get();
  core::LevelModel* model = data != nullptr ? data->CurrentLevel() : nullptr;
  const platform::Template* source = model != nullptr && model->levelId > 0 && !model->levelSource.empty()
                                       ? model->levelSource.Get()
                                       : nullptr;
  if (source == nullptr) {
    Log::Warning("[LevelController] No police level to load for the current level");
    return;
  }
  // The old run's objects go after the source has been found, so a failed lookup leaves them in
  // place.
  RemoveRunObjects();
  if (!PlaceTemplate(*source, levelPoliceObject)) return;
  levelPolice = levelPoliceObject->FindComponent<LevelPolice>();
  // A template without the component is logged but does not stop the set-up: the car and minimap
  // are still prepared, and StartLevelPolice later returns on the null levelPolice.
  if (!levelPolice) Log::Error("[LevelController] Police template " + model->levelSource.name + " has no LevelPolice");
  // A car that is already there is kept. The pointer data needs no test here, because a source
  // could not have been found without it.
  if (!CarObject) {
    if (core::CarModel* car = data->CurrentCar(); car != nullptr && car->carId > 0) LoadCar(car, false);
  }
  ShowCarOnMinimap(0);
  canDragMiniMap = true;
}

// ---- preview and start of play ----

void LevelController::StartLevelPolice() {
  LevelPolice* police = levelPolice.get();
  if (police == nullptr) {
    Log::Warning("[LevelController] No police level to start");
    return;
  }
  if (auto* analytics = core::flow::Find<core::flow::LevelAnalyticsRole>()) {
    analytics->LevelStart(CurrentMode(), CurrentLevel(), CurrentCarId());
  }
  VT_CarController* car = carController.get();
  if (vehicle::VT_CarLight* light = CarLight()) {
    light->TurnAllLight(false);
    light->ShowDirect(true);
  }
  // Lifts all constraints, including those FreezeCar sets during an escort, so the car can move in
  // the new run.
  if (car != nullptr && car->rigid != nullptr) car->rigid->set_constraints(platform::kConstraintsNone);
  // PoliceDistanceProgress reads this object to place the player on the path; while it is unset
  // the player's progress stays at 0.
  if (car != nullptr) police->playerObject = &car->transform();
  if (core::GameController* game = core::GameController::Instance.get()) game->HandleCame(false, false);
  PlaceCameraBehindCar(police->startPoint.get());

  KillPreview();
  platform::Sequence& preview = platform::Tweens::CreateSequence();
  sequence = preview;
  // The number of catches that wins the run, compared in CatchedTarget.
  totalTarget = static_cast<int>(police->chaseTarget.size());
  vehicle::PreviewCam* previewCam = ScenePreviewCam();
  const std::vector<PreviewPoint> stops = police->PreviewPoints;
  if (previewCam != nullptr) {
    previewCam->set_enabled(true);
    // The first stop is aimed at here, because the callbacks below aim only at the stop that
    // follows their own.
    if (!stops.empty()) previewCam->SetTarget(stops.front().point.get());
  }
  // Length of one stop, not of the whole preview: three stops take 9 seconds for an escort and 15
  // for the other chases.
  const float length = police->type == MISSON_POLICE_TYPE::PROTECT_TARGET ? kEscortStop : kChaseStop;
  platform::Handle<vehicle::PreviewCam> cam = previewCam;
  for (size_t i = 0; i < stops.size(); ++i) {
    // The tween serves as a timer: what matters is its length and its start and completion
    // callbacks, which run when the sequence reaches this stop.
    auto& stop = platform::Tweens::Scale(transform(), 1.0f, length);
    stop.SetEase(platform::Ease::Linear);
    // Stops and criminals are paired by index, and the lists may differ in length. With three
    // stops and two criminals the third stop wakes nobody; with two stops and three criminals the
    // third criminal is not enabled here.
    platform::Handle<platform::Transform> criminal = i < police->chaseTarget.size() ? police->chaseTarget[i] : nullptr;
    // The callbacks hold handles and test them before use, since they run seconds later, when the
    // criminal, camera or controller may be gone.
    stop.OnStart([criminal] {
      if (!criminal) return;
      if (auto* bot = criminal->owner().FindComponent<RovaSmartAICar>()) bot->set_enabled(true);
    });
    // Null for the last stop, so the camera stays on it until the preview ends.
    platform::Handle<platform::Transform> next = i + 1 < stops.size() ? stops[i + 1].point : nullptr;
    stop.OnComplete([cam, next] {
      if (cam && next) cam->SetTarget(next.get());
    });
    preview.Append(stop);
  }
  platform::Handle<LevelController> self = this;
  preview.OnComplete([self] {
    if (self) self->BeginPlay();
  });
  if (core::flow::AdsRole* ads = core::flow::Find<core::flow::AdsRole>()) ads->LoadMrec(kMrecEndLevel);
}

// Sends currTarget as it stands rather than 0, because CatchedTarget also accepts catches made
// during the preview.
void LevelController::ShowPoliceCounters() {
  level::ModeHudRole* mode = ModeHud();
  if (mode == nullptr || !levelPolice) return;
  mode->StartLevelPolice(levelPolice->type, totalTarget);
  mode->UpdateTargetCounter(currTarget, totalTarget);
  if (level::LevelHudRole* hud = core::flow::Find<level::LevelHudRole>()) hud->UpdatePoliceCrash(currentCrash);
}

void LevelController::StartPoliceTutorialLater() {
  RunLater(kTutorialDelay, [this] { BeginPoliceTutorial(); });
}

// A kinematic body is not moved by forces or collisions, which holds the criminals still while the
// player reads the hint. Targets that are gone or have no Rigidbody are skipped.
void LevelController::SetChaseTargetsKinematic(bool kinematic) {
  if (!levelPolice) return;
  for (const auto& target : levelPolice->chaseTarget) {
    platform::Transform* t = target.get();
    auto* body = t != nullptr ? t->owner().FindComponent<platform::Rigidbody>() : nullptr;
    if (body != nullptr) body->set_isKinematic(kinematic);
  }
}

void LevelController::BeginPoliceTutorial() {
  // Tested again because the call comes a second after it was asked for.
  if (!levelPolice) return;
  if (auto* mode = ModeHud()) mode->ShowPoliceChaseTut(true, TutorialText(levelPolice->type));
  SetChaseTargetsKinematic(true);
  // The handle is kept so that CanclePoliceTut can end the freeze before its five seconds are up.
  policeTut = RunLater(kTutorialFreeze, [this] { EndPoliceTutorial(); });
}

// Can run more than once without harm: it sets the criminals moving and hides the hint, whatever
// the state before.
void LevelController::EndPoliceTutorial() {
  SetChaseTargetsKinematic(false);
  if (auto* mode = ModeHud()) mode->ShowPoliceChaseTut(false, "");
}

// Ends the freeze at once. EndPoliceTutorial is called directly, so the criminals are released
// whether or not a timer was still running.
void LevelController::CanclePoliceTut() {
  policeTut.Kill(true);
  policeTut = platform::TweenHandle();
  EndPoliceTutorial();
}

// ---- catching, ramming and the getaway ----

void LevelController::CatchedTarget(RovaSmartAICar* /*bot*/) {
  // A catch counts in the preview too (the criminal is already stopped), but never once the run
  // is decided.
  if (isComplete || isFail) return;
  currTarget += 1;
  if (auto* mode = ModeHud()) mode->UpdateTargetCounter(currTarget, totalTarget);
  // With three criminals, catches one and two show the notice and the third wins. With a single
  // criminal the first catch wins straight away.
  if (currTarget < totalTarget) {
    if (core::UIManager* ui = core::UIManager::Instance.get()) ui->ShowNotification(kNextCriminal);
    return;
  }
  WinRun();
}

void LevelController::CrashTarget() {
  if (isFail || isComplete || isPause) return;
  // Counts rams since the last hint. The first ram leaves it at 1 and returns; the second shows
  // the hint and sets it back to 0, so the hint comes on rams 2, 4, 6 and so on.
  numCrashTarget += 1;
  if (numCrashTarget < kRamsPerHint) return;
  numCrashTarget = 0;
  if (core::UIManager* ui = core::UIManager::Instance.get()) ui->ShowNotificationAlert(kBlockHint);
}

void LevelController::TargetEscaped(platform::Component& car) {
  if (isComplete || isFail) return;
  // Set at once, although the banner comes two seconds later: from here on a catch no longer
  // counts and a second escape report is ignored.
  isFail = true;
  platform::Vibration::Vibrate(kEscapeVibration);
  platform::Handle<LevelController> self = this;
  car.StartRoutine(LandEscape(self, runNumber_));
}

// The handle and run number are taken by value, so they live in the coroutine across the wait. If
// the getaway came in run 4 and runNumber_ is 5 when the wait ends, nothing lands.
platform::Routine LevelController::LandEscape(platform::Handle<LevelController> self, int run) {
  co_await platform::WaitGameSeconds(kEscapeWait);
  LevelController* controller = self.get();
  if (controller == nullptr || controller->runNumber_ != run || controller->isComplete) co_return;
  // Set at the landing, not at the getaway, because ContinueGame picks its branch by this value.
  controller->failType = core::FAIL_TYPE::TIME_UP;
  controller->EngineOff();
  controller->StopGhost();
  if (auto* analytics = core::flow::Find<core::flow::LevelAnalyticsRole>()) {
    analytics->LevelFail(controller->CurrentMode(), controller->CurrentLevel(), controller->CurrentCarId(), "crash");
  }
  if (level::LevelHudRole* hud = core::flow::Find<level::LevelHudRole>()) hud->FailLevel();
}

// ---- the escort ----

void LevelController::FreezeCar() {
  VT_CarController* car = carController.get();
  if (car == nullptr || car->rigid == nullptr) return;
  car->rigid->set_constraints(platform::kFreezeAll);
  // Clears the speed as well, so that the car does not carry it on once ReleaseCar lifts the
  // constraints.
  car->rigid->set_velocity(platform::Vector3::zero());
}

void LevelController::ReleaseCar() {
  VT_CarController* car = carController.get();
  if (car != nullptr && car->rigid != nullptr) car->rigid->set_constraints(platform::kConstraintsNone);
}

void LevelController::PassengerScene(platform::Handle<platform::SceneObject> scene, std::function<void()> after) {
  // The HUD goes at the next update; once it has gone the passenger shows for two seconds.
  RunLater(0, [this, scene, after] {
    core::PopupBase* hud = core::UIManager::Instance ? core::UIManager::Instance->Ingame.get() : nullptr;
    // Remembered so that, if the HUD finishes hiding after another run has begun, the scene does
    // not appear in that run.
    const int run = runNumber_;
    platform::Handle<LevelController> self = this;
    auto shown = [self, run, scene, after] {
      if (!self || self->runNumber_ != run) return;
      if (scene) scene->SetActive(true);
      // The wait and the follow-up happen even when there is no scene object, so an escort without
      // a passenger model still goes on.
      self->RunLater(kPassengerScene, [scene, after] {
        if (scene) scene->SetActive(false);
        if (after) after();
      });
    };
    if (hud != nullptr) {
      hud->Hide(true, shown);
    } else {
      // With no HUD to wait for, the scene starts directly.
      shown();
    }
  });
}

// Boarding: the car is held while the passenger shows, then it is released, the HUD returns and
// the drop-off becomes active as the route's destination.
void LevelController::GuestPolice() {
  if (isComplete || isFail || !levelPolice) return;
  FreezeCar();
  if (core::PopupBase* hud = core::UIManager::Instance ? core::UIManager::Instance->Ingame.get() : nullptr)
    hud->Hide(true);
  PassengerScene(levelPolice->npcStartPoint, [this] {
    ReleaseCar();
    if (core::PopupBase* hud = core::UIManager::Instance ? core::UIManager::Instance->Ingame.get() : nullptr)
      hud->Show(true);
    if (!levelPolice) return;
    if (platform::Transform* drop = levelPolice->endPoint.get()) {
      drop->owner().SetActive(true);
      if (auto* minimap = core::flow::Find<level::MinimapRole>()) minimap->SetRouteDestination(*drop);
    }
  });
}

void LevelController::CheckPoliceProtectProgress() {
  if (isComplete || isFail || !levelPolice) return;
  // Counts calls against the level's endPointValue. With a value of 2 the first call only counts
  // and the second starts the leaving scene; after that scene CompleteTaxi ends the job. The car
  // is frozen here and not released by this method.
  totalEndPoint += 1;
  if (totalEndPoint < levelPolice->endPointValue) return;
  FreezeCar();
  PassengerScene(levelPolice->npcEndPoint, [this] { CompleteTaxi(); });
}

// ---- the getaway's progress ----

void LevelController::PoliceDistanceProgress() {
  LevelPolice* police = levelPolice.get();
  if (police == nullptr || police->type != MISSON_POLICE_TYPE::DISTANCE) return;
  const BezierLineGenerator* path = police->bezier.get();
  // Written as a negated comparison so that a NaN length is refused along with zero and negative
  // ones; the length is the divisor below.
  if (path == nullptr || path->bezierPathPoints.empty() || !(path->totalCurveLength > 0)) return;
  const platform::Transform* target = police->targetObject.get();
  if (target == nullptr) return;
  // Share of the path covered: a progress of 100 on a curve of 400 gives 0.25.
  const float bot = path->ProgressOf(target->position()) / path->totalCurveLength;
  // A missing player car is shown at 0, whereas a missing getaway car skips the update altogether.
  float player = 0;
  if (const platform::Transform* car = police->playerObject.get())
    player = path->ProgressOf(car->position()) / path->totalCurveLength;
  if (auto* mode = ModeHud()) mode->UpdateDistance(bot, player);
}

}  // namespace level
