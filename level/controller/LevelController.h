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

// Built with the police chase, taxi missions and the open world.
namespace level {

class LevelPolice;
class LevelTaxiItem;
struct LevelTaxi;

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
  platform::Handle<platform::Component> ghostManager;  // a component with the ghost recorder role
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
  float meter = 0;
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

  // The police chase, the open world and taxi missions (set up through SetUpRun).
  void EnterLevelPolice();
  void PrepareLevelPolice();
  void StartLevelPolice();
  void StartOpenWorld();
  void PrepareLevelOpenWorld(const core::LevelModel* levelModel);
  void StartMissonLevel();
  void StartCity();
  void EnterTaxiLevel(const LevelTaxi* taxi);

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
  // A criminal car rammed in a police chase (the chase adds the rule).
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
  // Places the scene's main camera behind the car, turned like `startPoint`.
  void PlaceCameraBehindCar(const platform::Transform* startPoint);
  // Ends the preview: play begins.
  void BeginPlay();

 private:
  platform::Routine ResetCar();
  platform::Routine LandLoss(int run, bool vibrate);
  // The first step every delayed loss shares; false when the run is not playing.
  bool BeginDelayedLoss(bool loseAllScore, const std::string& alert, bool vibrate, bool vibrateAtLanding);
  void CrashLoss();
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
  // What the police chase adds to the reset and the car's placement (none until it exists).
  bool PoliceTimeChasing() const;
  bool PoliceProtectTarget() const;
  platform::Transform* PoliceStartPoint() const;
  // The taxi clock and the open world's odometer and clock (none until those modes exist).
  void TaxiTimeCounter();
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
  bool lossPending_ = false;
  platform::RoutineId resetRoutine_ = 0;
  platform::RoutineId rightBlinker_ = 0;
  platform::RoutineId leftBlinker_ = 0;
};

}  // namespace level
