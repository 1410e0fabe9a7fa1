#pragma once
// The run of one level in a gameplay scene: it places the level template and the player's car,
// plays the camera preview, starts play, keeps the play time, the level countdown and the
// wrong-way reset, switches the blinkers, pauses the car, judges the run (stars or score,
// penalties, crashes, durability, delayed losses, completion) and holds the public state the
// HUD, the rule triggers and the result screens read. One per gameplay scene, reached through
// Instance (which reads as none once its controller is destroyed).
//
// The police chase, the open world and taxi missions set a run up through the same frame
// (SetUpRun) with their own loaders; their members live with those modes.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "core/data/CatalogueAssets.h"
#include "core/data/CatalogueRecords.h"
#include "core/data/GameEnums.h"
#include "core/profile/LevelProgress.h"
#include "core/profile/PlayerModel.h"
#include "level/controller/Level.h"
#include "level/traffic/StreetLevel.h"
#include "platform/content/Fields.h"
#include "platform/core/Event.h"
#include "platform/core/SceneObject.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/render/Camera.h"
#include "platform/tween/Tween.h"
#include "vehicle/controls/LevelLink.h"
#include "vehicle/controls/VT_GearButton.h"
#include "vehicle/sim/CarSeams.h"
#include "vehicle/sim/VT_CarController.h"

namespace level {

class GhostManager;
class LevelPolice;
class LevelTaxiItem;
class RovaSmartAICar;
struct LevelTaxi;

}  // namespace level
namespace vehicle {
class PreviewCam;
}

namespace level {

class LevelController : public platform::Component, public vehicle::ICarLevelReports {
 public:
  ENGINE_TYPE(LevelController)
  using VT_CarController = vehicle::VT_CarController;

  static platform::Handle<LevelController> Instance;
  static platform::Event<>& OnLevelLoaded();
  // The car-loaded event the car's paint, rim and tyre components hear (car id).
  static platform::Event<int>& OnCarLoaded() { return vehicle::LevelLink::OnCarLoaded(); }
  static platform::Event<int>& OnColorSelect();
  static platform::Event<int>& OnWheelSelect();
  static platform::Event<int>& OnTireSelect();
  static platform::Event<int>& OnSpoilerSelect();

  // ---- state, in the order of the level controller's table ----
  platform::Handle<platform::Camera> levelCam;
  platform::Handle<vehicle::VT_GearButton> gearButton;  // not used here
  platform::Handle<platform::SceneObject> mapScaner;
  platform::Handle<platform::SceneObject> mapScanerZoom;
  platform::Handle<platform::SceneObject> minimapRoutes;
  platform::Handle<platform::Transform> minimapCameraZoom;
  float timeLevel = 0;
  platform::Handle<platform::ParticleSystem> animChangeCar;  // not used
  platform::Handle<platform::ParticleSystem> animUnlockCar;  // not used
  platform::Handle<platform::SceneObject> LevelObject;
  platform::Handle<Level> level;
  platform::Handle<platform::SceneObject> CarObject;
  platform::Handle<VT_CarController> carController;
  std::shared_ptr<core::PlayerModel> _player;
  int currentCrash = 0;
  int maxCrash = 5;
  int currentPark = 0;
  int totalPark = 0;
  int currentStars = 3;
  int errorCount = 0;
  bool isStart = false;
  bool isComplete = false;
  bool isPause = false;
  bool isFail = false;
  core::FAIL_TYPE failType = core::FAIL_TYPE::NONE;
  bool useGhost = false;
  platform::Handle<GhostManager> ghostManager;  // where the level's scene has one
  float currentCarDuration = 0;
  platform::TweenHandle sequence;
  bool isFollowSigns = true;
  bool isSeatBelt = false;
  bool isStartEngine = false;
  bool isOutsideArea = false;
  float timeCountDown = 901;
  float doubleLineCoolDown = 0;
  int _wayInstruction = 0;
  int _maxCheckWay = 10;
  platform::Handle<platform::Transform> rotationFocus;
  bool instantlyLose = false;  // not read
  bool useScore = false;
  int score = 100;
  bool canDragMiniMap = true;
  float resetTimer = 10;
  bool startResetTimer = false;
  bool isShowingCountdown = false;
  bool isOnRightBlinker = false;
  bool isOnLeftBlinker = false;
  platform::Handle<platform::Transform> defaultStartPoint;
  platform::Handle<platform::SceneObject> levelSelectHolder;
  platform::Handle<platform::SceneObject> openWorldSignHolder;
  bool canCounterTime = false;
  bool canCounterMeter = false;
  double meter = 0;
  std::string time;
  float emergencyTime = 30;
  platform::Vector3 _oldPos;
  float openWorldLevelTime = 0;
  const core::LevelModel* challengeLevel = nullptr;
  platform::Handle<platform::Component> _trafficManager;
  platform::Handle<platform::SceneObject> trafficHolder;
  core::OpenWorldMissionData* missionData = nullptr;
  const core::OpenWorldMissionLevel* missionLevel = nullptr;
  platform::Handle<platform::Component> vehicle;  // not used
  bool emergency = false;
  std::string TimeMiniMap;
  float timeTaxiMode = 0;
  int totalEndPoint = 0;
  platform::Handle<LevelTaxiItem> levelTaxi;
  const LevelTaxi* levelTaxiData = nullptr;
  platform::Handle<platform::SceneObject> levelTaxiObject;
  bool startTaxiTimeCounter = false;
  int currentWaypointOrder = 0;
  platform::Handle<platform::SceneObject> levelPoliceObject;
  platform::Handle<LevelPolice> levelPolice;
  int totalTarget = 0;
  int currTarget = 0;
  platform::TweenHandle policeTut;
  int numCrashTarget = 0;

  static void Describe(platform::content::Fields<LevelController>& f);

  // ---- set-up and start ----
  void PrepareLevel();
  void PrepareNextLevel();
  void StartLevel();
  void ResetVariable();
  void LoadLevel();
  void LoadCar(core::CarModel* carModel, bool resetColor);
  void ActivePark();
  void SetCarInfo();

  // ---- the police chase ----
  void EnterLevelPolice();
  void PrepareLevelPolice();
  void LoadLevelPolice();
  void StartLevelPolice();
  // The seat belt fastened: the tutorial's freeze ends at once.
  void CanclePoliceTut();
  // A criminal caught (by its catch trigger); the last one wins the run.
  void CatchedTarget(RovaSmartAICar* bot);
  // A criminal reached the end of its route: the run is lost 2 s of game time later.
  void TargetEscaped(platform::Component& car);
  void GuestPolice();
  void CheckPoliceProtectProgress();
  // Whether the run is a police chase (the pick-up and drop-off serve the escort then).
  bool PoliceRun() const;

  // ---- the open world ----
  void StartOpenWorld();
  void LoadCity();
  void StartCity();
  void StartTraffic();
  void EnableTraffic();
  void DisableTraffic();
  void OpenWorldMeterCounter();
  void OpenWorldTimeCounter();
  void StartCounterTime();
  void StartCounterMeter();
  void ResetOpenWorld();
  void UpdateTimeEmergency();
  void RandomOpenWorldMisson();
  // Loads `missionLevel` into the city; false (free roam kept) when it has no template.
  bool LoadOpenWorldMission();
  void StartMissonLevel();
  void MissonBackCity();
  void PrepareLevelOpenWorld(const core::LevelModel* levelModel);
  void LoadLevelChallenge(const core::LevelModel* levelModel);
  void RestartLevel();
  void RespawnCarOnCompleteChallenge();
  void EnterLevelChallenge() {}
  // The city offers' slow motion: tweened to `scale` over `seconds` of real time, and back to 1
  // (the tween killed first, so a late tween never slows the game again).
  static void SlowTimeForOffer(float scale, float seconds);

  // ---- taxi jobs ----
  void EnterTaxiLevel(const LevelTaxi* taxi);
  void LoadLevelTaxi(const LevelTaxi* levelData);
  void LoadCarTaxi(core::CarModel* carModel, bool resetColor);
  void StartTaxi();
  void TaxiTimeCounter();
  void Guest();
  void UpdateTimeTaxi(float time);
  void CheckTaxiProgress();
  void CompleteTaxi();
  void FailTaxi();
  void TaxiModeReplay();
  void TaxiModeBackCity();
  void ResetVariableTaxiMode();
  // The running marker job's reward and time limit, and the time left; false without one.
  bool TaxiJob(int& baseGold, float& baseTime, float& timeLeft) const;

  // ---- rules, scoring, failure and completion ----
  bool IsPlaying() const;
  void ParkSuccess();
  void CarHonk();
  void NotFollowSign();
  void NotTightSeatbell();
  void NotStartEngine();
  void DecreaseScore(int scoreDe);
  void LoseAllScore();
  void DecreaseCarDuration(float damage) override;
  void LoseByCrash() override;
  void StoreMesh();
  // A collision of the car (one step; the car reports it).
  void CrashCar(VT_CarController& car) override;
  void CrashCar();
  // A cone hit.
  void CrashCarLoseScore(VT_CarController& car) override;
  void CrashCarLoseScore();
  // The delayed losses: the first step at once (only while playing), the landing 5 s of game
  // time later on this controller, and only on the run that asked for it.
  void LoseExam(const std::string& noti);
  void LoseExam();
  void LoseBySign();
  void LoseByWrongWay();
  void ContinueGame();
  // A criminal car rammed in a police chase: every second ram shows a hint.
  void CrashTarget() override;

  // ---- running services ----
  void TurnBlinker(bool isRight);
  void TurnOffBlinker();
  void PauseCar(bool active);
  void PauseGame();
  void ResumeGame();
  void SetItemRotationFocus(bool zoom);
  void RepairCar() {}
  void WayInstruction();
  void ParkInstruction(bool /*active*/) {}

  // The run's number: every set-up starts a new one.
  int runNumber() const { return runNumber_; }
  // Whether a delayed loss of this run is waiting for its landing.
  bool lossPending() const { return lossPending_; }

  void OnCreate() override;
  void OnUpdate() override;
  void OnPhysicsStep() override;
  void OnDestroy() override;

 protected:
  // The frame every set-up shares; `load` resets and loads in the member's own order, `startPoint`
  // gives the camera's rotation and `close` runs the member's closing steps.
  struct SetUpSteps {
    std::function<void()> load;
    std::function<platform::Transform*()> startPoint;
    std::function<void()> close;
  };
  void SetUpRun(const SetUpSteps& steps);
  // Places the scene's main camera behind the car (`up` metres above it), turned like
  // `startPoint`; the odometer starts again from there.
  void PlaceCameraBehindCar(const platform::Transform* startPoint, float up = 2.0f);
  // Ends the preview: play begins.
  void BeginPlay();

 private:
  platform::Routine ResetCar();
  platform::Routine LandLoss(int run, bool vibrate);
  // The first step every delayed loss shares; false when the run is not playing.
  bool BeginDelayedLoss(bool loseAllScore, const std::string& alert, bool vibrate, bool vibrateAtLanding);
  void CrashLoss();
  // The run is won: engine off, the win banner, the car's wear stored.
  void WinRun();
  // Destroys the level templates of every mode (and, with the first, the car too).
  void RemoveRunObjects();
  void RemoveLevelTemplates();
  // Instantiates the car of `model` at `at` and configures it for the run.
  void PlaceCar(const core::CarModel& model, const platform::Template& source, const platform::Transform& at);
  // A call `seconds` of real time later that belongs to this run: a new set-up, a way back to
  // the city or the controller's end drops it.
  platform::TweenHandle RunLater(float seconds, std::function<void()> call);
  // Drops the run's pending calls and starts a new run number.
  void NewRunScope();
  vehicle::PreviewCam* ScenePreviewCam() const;
  static void Remove(platform::Handle<platform::SceneObject>& object);
  // Instantiates `source` under the controller into `into`; false (logged) for a broken template.
  bool PlaceTemplate(const platform::Template& source, platform::Handle<platform::SceneObject>& into);
  // The police set-ups: load, reset, then leave the open world (and start, for the next level).
  void SetUpPolice(bool start);
  void ShowCarOnMinimap(float fieldOfView);
  void LeaveOpenWorld();
  void RebaseOdometer();
  void BeginRoam();
  void BackToCity();
  bool TaxiMission() const;
  void RouteToWaypoint(int index);
  void FreezeCar();
  void ReleaseCar();
  // The HUD goes, `scene` shows for two seconds, then `after` runs (all of this run only).
  void PassengerScene(platform::Handle<platform::SceneObject> scene, std::function<void()> after);
  void ShowPoliceCounters();
  void StartPoliceTutorialLater();
  void BeginPoliceTutorial();
  void EndPoliceTutorial();
  void SetChaseTargetsKinematic(bool kinematic);
  void PoliceDistanceProgress();
  static platform::Routine LandEscape(platform::Handle<LevelController> self, int run);
  void SignLossLanding();
  void EngineOff();
  void StopGhost();
  void KillPreview();
  void StopBlinkerSequences();
  vehicle::VT_CarLight* CarLight() const;
  const core::PlayerModel* Profile() const;
  int CurrentMode() const;
  int CurrentLevel() const;
  int CurrentCarId() const;
  // What the police chase adds to the reset and the car's placement.
  bool PoliceTimeChasing() const;
  bool PoliceProtectTarget() const;
  platform::Transform* PoliceStartPoint() const;
  // The open world's odometer and clock.
  void OpenWorldCounters();

  // What the driving controls ask of the level.
  class ControlsLink : public vehicle::LevelLink {
   public:
    explicit ControlsLink(LevelController& level) : level_(level) {}
    void NotStartEngine() override { level_.NotStartEngine(); }
    void NotTightSeatbell() override { level_.NotTightSeatbell(); }
    bool isSeatBelt() const override { return level_.isSeatBelt; }

   private:
    LevelController& level_;
  };
  ControlsLink controls_{*this};
  // What the level commit reads of the run.
  class ResultLink : public core::LevelResultRole {
   public:
    explicit ResultLink(const LevelController& level) : level_(level) {}
    float PlayTime() const override { return level_.timeLevel; }
    int Score() const override { return level_.score; }
    int Stars() const override { return level_.currentStars; }

   private:
    const LevelController& level_;
  };
  ResultLink result_{*this};
  int runNumber_ = 0;
  std::vector<platform::TweenHandle> runCalls_;
  bool lossPending_ = false;
  platform::RoutineId resetRoutine_ = 0;
  platform::RoutineId rightBlinker_ = 0;
  platform::RoutineId leftBlinker_ = 0;
};

}  // namespace level
