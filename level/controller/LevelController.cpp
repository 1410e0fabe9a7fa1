// The level controller's life of a run: scene creation, the set-up frame, the level and car
// placement, the finish points, the camera preview and the start of play.
#include "level/controller/LevelController.h"

#include <algorithm>

#include "core/data/DataManager.h"
#include "core/data/LocalConfig.h"
#include "core/flow/GameController.h"
#include "core/ui/UIManager.h"
#include "level/controller/LevelSeams.h"
#include "level/ghost/GhostManager.h"
#include "platform/content/Content.h"
#include "platform/log/Log.h"
#include "platform/physics/Rigidbody.h"
#include "platform/tween/Tweens.h"
#include "vehicle/cameras/Cameras.h"
#include "vehicle/effects/VT_CarLight.h"
#include "vehicle/garage/CarCustom.h"

namespace level {

using platform::Log;
using vehicle::VT_CarController;
using vehicle::VT_CarLight;

ENGINE_REGISTER(LevelController)

platform::Handle<LevelController> LevelController::Instance;

namespace {

constexpr std::string_view kMrecEndLevel = "Mrec_End_Level";
constexpr float kPreviewStop = 2.0f;      // seconds the camera spends at each preview point
constexpr float kCameraBack = 5.0f;       // metres behind the car
constexpr int kRunCountdown = 9999999;    // the countdown of an untimed level, seconds
constexpr float kMinimapFovExam = 30.0f;  // the two examinations with a wide map
constexpr float kMinimapFovPlaza = 21.0f;

bool IsMode(int mode, core::LEVEL_MODE m) { return mode == static_cast<int>(m); }

platform::SceneObject* MainCameraIn(const platform::Scene* scene) {
  platform::SceneObject* any = nullptr;
  for (platform::SceneObject* camera : platform::SceneObject::FindObjectsWithTag("MainCamera")) {
    if (camera->scene() == scene) return camera;
    if (any == nullptr) any = camera;
  }
  return any;
}

}  // namespace

void LevelController::Remove(platform::Handle<platform::SceneObject>& object) {
  if (platform::SceneObject* o = object.get()) {
    o->SetActive(false);  // out of play (and of the physics world) at once
    platform::Destroy(o);
  }
  object.reset();
}

bool LevelController::PlaceTemplate(const platform::Template& source, platform::Handle<platform::SceneObject>& into) {
  try {
    into = platform::Instantiate(source, &owner());
  } catch (const platform::content::ContentError& error) {
    Log::Error(std::string("[LevelController] ") + error.what());
    return false;
  }
  return true;
}

void LevelController::RemoveLevelTemplates() {
  StopBlinkerSequences();
  Remove(LevelObject);
  level.reset();
  Remove(levelPoliceObject);
  levelPolice.reset();
  Remove(levelTaxiObject);
  levelTaxi.reset();
}

void LevelController::RemoveRunObjects() {
  RemoveLevelTemplates();
  Remove(CarObject);
  carController.reset();
}

platform::TweenHandle LevelController::RunLater(float seconds, std::function<void()> call) {
  const int run = runNumber_;
  platform::Handle<LevelController> self = this;
  platform::Tween& later = platform::Tweens::DelayedCall(seconds, [self, run, call = std::move(call)] {
    if (self && self->runNumber_ == run) call();
  });
  later.SetRealClock(true).SetTarget(&owner());
  std::erase_if(runCalls_, [](const platform::TweenHandle& h) { return !h.IsActive(); });
  runCalls_.emplace_back(later);
  return later;
}

void LevelController::NewRunScope() {
  ++runNumber_;
  for (platform::TweenHandle& call : runCalls_) call.Kill(false);
  runCalls_.clear();
  policeTut = platform::TweenHandle();
}

vehicle::PreviewCam* LevelController::ScenePreviewCam() const {
  platform::SceneObject* camera = MainCameraIn(owner().scene());
  return camera != nullptr ? camera->FindComponent<vehicle::PreviewCam>() : nullptr;
}

platform::Event<>& LevelController::OnLevelLoaded() {
  static platform::Event<> event;
  return event;
}

namespace {
// The four selection events of a placed car, by kind.
enum class Select { Color, Wheel, Tire, Spoiler };
platform::Event<int>& SelectEvent(Select kind) {
  static platform::Event<int> events[4];
  return events[static_cast<int>(kind)];
}
}  // namespace

platform::Event<int>& LevelController::OnColorSelect() { return SelectEvent(Select::Color); }
platform::Event<int>& LevelController::OnWheelSelect() { return SelectEvent(Select::Wheel); }
platform::Event<int>& LevelController::OnTireSelect() { return SelectEvent(Select::Tire); }
platform::Event<int>& LevelController::OnSpoilerSelect() { return SelectEvent(Select::Spoiler); }

void LevelController::Describe(platform::content::Fields<LevelController>& f) {
  using C = LevelController;
  f.Add("levelCam", &C::levelCam)
      .Add("gearButton", &C::gearButton)
      .Add("mapScaner", &C::mapScaner)
      .Add("mapScanerZoom", &C::mapScanerZoom)
      .Add("minimapRoutes", &C::minimapRoutes)
      .Add("minimapCameraZoom", &C::minimapCameraZoom)
      .Add("animChangeCar", &C::animChangeCar)
      .Add("animUnlockCar", &C::animUnlockCar)
      .Add("useGhost", &C::useGhost)
      .Add("ghostManager", &C::ghostManager)
      .Add("defaultStartPoint", &C::defaultStartPoint)
      .Add("levelSelectHolder", &C::levelSelectHolder)
      .Add("openWorldSignHolder", &C::openWorldSignHolder)
      .Add("trafficHolder", &C::trafficHolder)
      .Add("missionData", &C::missionData);
}

// ---- helpers ----

// The run's profile: the one taken at set-up, else the game controller's live one.
const core::PlayerModel* LevelController::Profile() const {
  if (_player) return _player.get();
  const core::GameController* game = core::GameController::Instance.get();
  return game != nullptr ? game->_player.get() : nullptr;
}
int LevelController::CurrentMode() const {
  const core::PlayerModel* player = Profile();
  return player != nullptr ? player->currentMode : static_cast<int>(core::LEVEL_MODE::NONE);
}
int LevelController::CurrentLevel() const { return Profile() != nullptr ? Profile()->currentLevel : 0; }
int LevelController::CurrentCarId() const { return Profile() != nullptr ? Profile()->currentCar : 0; }

VT_CarLight* LevelController::CarLight() const {
  const VT_CarController* car = carController.get();
  return car != nullptr ? car->FindComponent<VT_CarLight>() : nullptr;
}

// ---- life cycle ----

void LevelController::OnCreate() {
  Instance = this;
  core::flow::Register<vehicle::ICarLevelReports>(*this, *this);
  core::flow::Register<vehicle::LevelLink>(*this, controls_);
  core::flow::Register<core::LevelResultRole>(*this, result_);
  core::GameController* game = core::GameController::Instance.get();
  if (game == nullptr) return;
  if (game->loadOpenWorld) {
    StartOpenWorld();
  } else if (game->isRunning) {
    _player = game->_player;
    if (IsMode(CurrentMode(), core::LEVEL_MODE::POLICE_CHASE)) {
      EnterLevelPolice();
    } else {
      PrepareLevel();
    }
  }
}

void LevelController::OnDestroy() {
  NewRunScope();
  KillPreview();
  StopBlinkerSequences();
  core::flow::Unregister<vehicle::ICarLevelReports>(*this);
  core::flow::Unregister<vehicle::LevelLink>(controls_);
  core::flow::Unregister<core::LevelResultRole>(result_);
  if (Instance.get() == this) Instance.reset();
}

void LevelController::KillPreview() {
  sequence.Kill(false);
  sequence = platform::TweenHandle();
}

// ---- set-up ----

void LevelController::SetUpRun(const SetUpSteps& steps) {
  core::GameController* game = core::GameController::Instance.get();
  if (game == nullptr || !game->isRunning) return;
  _player = game->_player;
  KillPreview();
  if (steps.load) steps.load();
  SetCarInfo();
  if (GhostManager* ghost = ghostManager.get()) ghost->ClearGhost();
  if (core::UIManager* ui = core::UIManager::Instance.get()) ui->ResetLevelUI();
  OnLevelLoaded().Invoke();
  PlaceCameraBehindCar(steps.startPoint ? steps.startPoint() : nullptr);
  if (steps.close) steps.close();
}

void LevelController::PlaceCameraBehindCar(const platform::Transform* startPoint, float up) {
  platform::SceneObject* camera = MainCameraIn(owner().scene());
  if (core::GameController* game = core::GameController::Instance.get(); game != nullptr && camera != nullptr) {
    game->mainCam = camera;
  }
  const VT_CarController* car = carController.get();
  if (camera == nullptr || car == nullptr) {
    Log::Info("[LevelController] No camera or car to place the camera behind");
    return;
  }
  const platform::Transform& body = car->transform();
  camera->transform().set_position(body.position() - body.forward() * kCameraBack + platform::Vector3(0, up, 0));
  if (startPoint != nullptr) camera->transform().set_rotation(startPoint->rotation());
  RebaseOdometer();
}

void LevelController::PrepareLevel() {
  SetUpRun({[this] {
              ResetVariable();
              LoadLevel();
            },
            [this]() -> platform::Transform* { return level ? level->StartPoint.get() : nullptr; },
            [this] {
              if (levelSelectHolder) levelSelectHolder->SetActive(false);
              if (openWorldSignHolder) openWorldSignHolder->SetActive(false);
            }});
}

void LevelController::PrepareNextLevel() {
  SetUpRun({[this] {
              ResetVariable();
              LoadLevel();
            },
            [this]() -> platform::Transform* { return level ? level->StartPoint.get() : nullptr; },
            [this] { StartLevel(); }});
}

void LevelController::ResetVariable() {
  NewRunScope();
  lossPending_ = false;
  _wayInstruction = 0;
  isStart = isComplete = isPause = isFail = false;
  failType = core::FAIL_TYPE::NONE;
  isFollowSigns = true;
  isSeatBelt = false;
  isStartEngine = false;
  const int mode = CurrentMode();
  timeCountDown = static_cast<float>(kRunCountdown);
  core::DataManager* data = core::DataManager::Instance.get();
  if (IsMode(mode, core::LEVEL_MODE::POLICE_CHASE) && PoliceTimeChasing() && data != nullptr) {
    const std::vector<core::LevelModel*> levels = data->GetLevelByMode(core::LEVEL_MODE::POLICE_CHASE);
    const int index = CurrentLevel() - 1;
    if (index >= 0 && index < static_cast<int>(levels.size())) timeCountDown = static_cast<float>(levels[index]->bestTime);
  }
  currTarget = 0;
  timeLevel = 0;
  currentCrash = 0;
  currentPark = 0;
  totalEndPoint = 0;
  score = 100;
  if (data != nullptr) {
    if (const core::CarModel* car = data->CurrentCar()) maxCrash = car->crash;
  }
  currentStars = 3;
  errorCount = 0;
  numCrashTarget = 0;
  useScore = !(IsMode(mode, core::LEVEL_MODE::ACADEMY) || IsMode(mode, core::LEVEL_MODE::PLAZA) ||
               IsMode(mode, core::LEVEL_MODE::POLICE_CHASE));
  if (core::GameController* game = core::GameController::Instance.get(); game != nullptr && game->openWorldMisson)
    useScore = false;
  // A run that ended outside the play area must not start the next one with a wrong-way count.
  isOutsideArea = false;
  startResetTimer = false;
  resetTimer = 10;
  if (isShowingCountdown) {
    if (level::LevelHudRole* hud = core::flow::Find<level::LevelHudRole>()) {
      if (hud->isCounting1()) hud->HideNotification();
      if (hud->isCounting2()) hud->HideNotification2();
    }
    isShowingCountdown = false;
  }
}

void LevelController::LoadLevel() {
  core::DataManager* data = core::DataManager::Instance.get();
  core::LevelModel* model = data != nullptr ? data->CurrentLevel() : nullptr;
  if (model == nullptr || model->levelSource.empty() || model->levelId <= 0) {
    Log::Warning("[LevelController] No level to load for the current mode and level");
    return;
  }
  const platform::Template* source = model->levelSource.Get();
  if (source == nullptr) return;  // the catalogue logged the missing template
  StopBlinkerSequences();
  Remove(LevelObject);
  level.reset();
  totalPark = 0;
  Remove(CarObject);
  carController.reset();
  if (!PlaceTemplate(*source, LevelObject)) return;
  level = LevelObject->FindComponent<Level>();
  if (level) {
    totalPark = static_cast<int>(level->FinishPoints.size());
  } else {
    Log::Error("[LevelController] Level template " + model->levelSource.name + " has no Level component");
  }
  if (!CarObject) {
    if (core::CarModel* car = data->CurrentCar(); car != nullptr && car->carId > 0) LoadCar(car, false);
  }
  const int mode = CurrentMode();
  const bool wideMap = IsMode(mode, core::LEVEL_MODE::EXAMINATION_ID) || IsMode(mode, core::LEVEL_MODE::EXAMINATION_IN);
  const bool plaza = IsMode(mode, core::LEVEL_MODE::PLAZA);
  level::MinimapRole* minimap = core::flow::Find<level::MinimapRole>();
  if (platform::SceneObject* car = CarObject.get()) {
    if (minimap != nullptr) minimap->ShowCarCamera(*car, wideMap ? kMinimapFovExam : plaza ? kMinimapFovPlaza : 0.0f);
    if (minimapRoutes) {
      minimapRoutes->SetActive(true);
      if (minimap != nullptr) minimap->SetRouteStart(car->transform());
    }
    if ((plaza || wideMap) && minimap != nullptr && level) minimap->SetItemIcon(*car, level->iconPlayer);
  }
  canDragMiniMap = !(plaza || wideMap);
  ActivePark();
}

void LevelController::LoadCar(core::CarModel* carModel, bool /*resetColor*/) {
  core::GameController* game = core::GameController::Instance.get();
  const platform::Template* source = carModel != nullptr && carModel->carId >= 1 ? carModel->carSource.Get() : nullptr;
  if (source == nullptr) return;
  const platform::Transform* at = nullptr;
  if (game != nullptr && game->loadOpenWorld) {
    at = defaultStartPoint.get();
  } else if (level && level->StartPoint) {
    at = level->StartPoint.get();
  } else {
    at = PoliceStartPoint();
  }
  if (at == nullptr) {
    Log::Warning("[LevelController] No start point for the car");
    return;
  }
  PlaceCar(*carModel, *source, *at);
}

void LevelController::PlaceCar(const core::CarModel& model, const platform::Template& source,
                               const platform::Transform& at) {
  const core::CarModel* carModel = &model;
  core::DataManager* data = core::DataManager::Instance.get();
  try {
    CarObject = platform::Instantiate(source, at.position(), at.rotation(), &owner());
  } catch (const platform::content::ContentError& error) {
    Log::Error(std::string("[LevelController] ") + error.what());
    return;
  }
  currentCarDuration = 100;
  if (_player) {
    if (auto record = _player->GetCarDurabilty(CurrentCarId())) currentCarDuration = record->carDuration;
  }
  level::LevelHudRole* hud = core::flow::Find<level::LevelHudRole>();
  if (hud != nullptr) hud->UpdateDuration(static_cast<int>(currentCarDuration));
  carController = CarObject->FindComponent<VT_CarController>();
  rotationFocus = &CarObject->transform();
  VT_CarController* car = carController.get();
  if (car == nullptr) return;
  car->SetMaxSpeed(carModel->speed / core::LocalConfig::speedMul);
  car->canControl = false;
  car->ActivePolice(IsMode(CurrentMode(), core::LEVEL_MODE::POLICE_CHASE));
  car->ActiveDamagedVfx(currentCarDuration);
  if (VT_CarLight* light = CarLight()) light->ShowDirect(false);
  OnCarLoaded().Invoke(carModel->carId);
  if (!_player) return;
  const core::PlayerModel& player = *_player;
  if (player.CurrentCar() == nullptr) {
    // A car the player does not own (a trial): the profile's look at once.
    if (auto* paint = CarObject->FindInChildren<vehicle::CarColor>(true)) paint->OnChangeColor(player.currentColor);
    if (data != nullptr) {
      // The profile's item number counts from 1; one out of range (a damaged file) is the first.
      auto item = [](core::CustomData* list, int number) -> const core::CustomModel* {
        if (list == nullptr || list->listItems.empty()) return nullptr;
        const bool known = number >= 1 && number <= static_cast<int>(list->listItems.size());
        return &list->listItems[known ? static_cast<size_t>(number) - 1 : 0];
      };
      if (const core::CustomModel* rim = item(data->wheels, player.currentWheel)) {
        if (auto* wheels = CarObject->FindInChildren<vehicle::CarWheel>(true)) wheels->ChangeWheel(rim->Source.Get());
      }
      if (const core::CustomModel* tire = item(data->tires, player.currentTire)) {
        if (auto* tires = CarObject->FindInChildren<vehicle::CarTire>(true)) {
          tires->ChangeTire(vehicle::MaterialOf(*tire));
        }
      }
    }
    return;
  }
  const int id = carModel->carId;
  OnColorSelect().Invoke(player.HasColor(id, player.currentColor) ? player.currentColor : carModel->baseColor);
  OnWheelSelect().Invoke(player.HasWheel(id, player.currentWheel) ? player.currentWheel : 1);
  OnTireSelect().Invoke(player.HasTire(id, player.currentTire) ? player.currentTire : 1);
}

void LevelController::ActivePark() {
  if (!level) return;
  level::MinimapRole* minimap = core::flow::Find<level::MinimapRole>();
  const auto& points = level->FinishPoints;
  for (int i = 0; i < static_cast<int>(points.size()); ++i) {
    platform::Transform* point = points[static_cast<size_t>(i)].get();
    if (point == nullptr) continue;
    if (i == currentPark) {
      if (minimapRoutes && minimap != nullptr) minimap->SetRouteDestination(*point);
      point->owner().SetActive(true);
    } else if (point->owner().name() != "parking") {
      point->owner().SetActive(false);
    }
  }
}

void LevelController::SetCarInfo() {
  if (VT_CarLight* light = CarLight()) light->ShowDirect(false);
}

// ---- preview and start of play ----

void LevelController::StartLevel() {
  if (auto* analytics = core::flow::Find<core::flow::LevelAnalyticsRole>()) {
    analytics->LevelStart(CurrentMode(), CurrentLevel(), CurrentCarId());
  }
  VT_CarController* car = carController.get();
  if (VT_CarLight* light = CarLight()) {
    light->TurnAllLight(false);
    light->ShowDirect(true);
  }
  if (car != nullptr && car->rigid != nullptr) {
    car->rigid->set_constraints(platform::kConstraintsNone);
    car->rigid->set_isKinematic(false);
  }
  core::GameController* game = core::GameController::Instance.get();
  if (game != nullptr) game->HandleCame(false, false);
  PlaceCameraBehindCar(level ? level->StartPoint.get() : nullptr);
  if (level && !level->FinishPoints.empty()) {
    if (platform::Transform* goal = level->FinishPoints.back().get()) goal->owner().SetActive(true);
  }

  KillPreview();
  platform::Sequence& preview = platform::Tweens::CreateSequence();
  sequence = preview;
  platform::SceneObject* camera = MainCameraIn(owner().scene());
  vehicle::PreviewCam* previewCam = camera != nullptr ? camera->FindComponent<vehicle::PreviewCam>() : nullptr;
  const std::vector<PreviewPoint> stops = level ? level->PreviewPoints : std::vector<PreviewPoint>{};
  if (previewCam != nullptr) {
    previewCam->set_enabled(true);
    if (!stops.empty()) previewCam->SetTarget(stops.front().point.get());
  }
  platform::Handle<vehicle::PreviewCam> cam = previewCam;
  for (size_t i = 0; i < stops.size(); ++i) {
    // The tween only keeps time: the controller's own transform already has scale 1.
    auto& stop = platform::Tweens::Scale(transform(), 1.0f, kPreviewStop);
    stop.SetEase(platform::Ease::Linear);
    if (i + 1 < stops.size()) {
      platform::Handle<platform::Transform> next = stops[i + 1].point;
      stop.OnComplete([cam, next] {
        if (cam) cam->SetTarget(next.get());
      });
    }
    preview.Append(stop);
  }
  platform::Handle<LevelController> self = this;
  preview.OnComplete([self] {
    if (self) self->BeginPlay();
  });
  if (core::flow::AdsRole* ads = core::flow::Find<core::flow::AdsRole>()) ads->LoadMrec(kMrecEndLevel);
}

void LevelController::BeginPlay() {
  isStart = true;
  platform::SceneObject* camera = MainCameraIn(owner().scene());
  level::LevelHudRole* hud = core::flow::Find<level::LevelHudRole>();
  if (core::UIManager* ui = core::UIManager::Instance.get()) {
    if (camera != nullptr) {
      if (auto* previewCam = camera->FindComponent<vehicle::PreviewCam>()) previewCam->set_enabled(false);
    }
    ui->HandleVTCCanvas(true, true);
    if (core::GameController* game = core::GameController::Instance.get()) game->HandleCame(false, true);
    if (hud != nullptr) {
      hud->StartLevel();
      hud->UpdateScore(score);
      hud->ResetBlinker();
    }
    if (levelPolice) ShowPoliceCounters();
  }
  if (hud != nullptr) hud->HideZoomButton();
  if (VT_CarController* car = carController.get()) {
    car->NGear = false;
    car->PGear = false;
    car->StartChangingGear(0);
  }
  TurnOffBlinker();
  if (VT_CarController* car = carController.get()) car->set_enabled(true);
  if (levelPolice) StartPoliceTutorialLater();
}

}  // namespace level
