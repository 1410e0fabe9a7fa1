#pragma once
// The heads-up display of a level run: the driver's function buttons (engine start, seat belt,
// headlights, horn, blinkers, camera views, pause), the counters of each mode, the durability
// badge, the star row, the WIN and FAIL banners that end a run, and the two-slot message banner,
// the reward pop-ups, the first-drive tutorial and the coin counter the level talks through.
#include <string>
#include <vector>

#include "core/ui/PopupBase.h"
#include "core/ui/ScreenRoles.h"
#include "level/controller/LevelSeams.h"
#include "level/traffic/StreetLevel.h"
#include "platform/math/Color.h"
#include "platform/minimap/Minimap.h"
#include "platform/render/Camera.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/Selectables.h"
#include "screens/hud/CarDuration.h"
#include "screens/hud/TopRight.h"
#include "screens/hud/TutorialInGame.h"
#include "vehicle/controls/VT_MobileButtons.h"
#include "vehicle/effects/VT_CarLight.h"
#include "vehicle/sim/VT_CarController.h"

namespace screens {

class UIIngame : public core::PopupBase,
                 public core::HudScreenRole,
                 public level::LevelHudRole,
                 public level::ModeHudRole,
                 public level::street::StreetHudRole {
 public:
  ENGINE_TYPE(UIIngame)
  using Group = platform::Handle<platform::SceneObject>;
  using Label = platform::Handle<platform::ui::Text>;
  using ButtonRef = platform::Handle<platform::ui::Button>;

  platform::Handle<TutorialInGame> Tutorial;
  platform::Handle<TopRight> topRight;
  platform::Handle<vehicle::VT_CarLight> carLight;
  Group ControlGroup, Steering, Button, Win, Fail, TopGroup;
  Group txtWin;
  platform::Handle<platform::ui::Image> txtFail;
  Group imgFail;
  bool UseGuide = false;
  Group Accel, AccelTilt;
  bool showGuide = false;
  Group crash, park;
  Label txtCurrentScore, txtCurrentTImeLeft;
  Group starCounter, examCounter, policeCounter;
  Label txtCurrentTimeLeftPolice, txtCurrTargetCounter;
  Group targetCounter, timePoliceCounter, distanceFill, policeDurationCounter;
  Label policeDurationTxt;
  platform::Handle<platform::ui::Slider> botDistance, playerDistance;
  ButtonRef seatBelt, zoomBtn, startStop, honk, lightFont, camMode1, camMode2;
  Group camTuts;
  ButtonRef leftBlinker, rightBlinker;
  Group txtLeftBlinker, txtRightBlinker;
  std::string seatBeltOnSprite, seatBeltOffSprite, startStopOnSprite, startStopOffSprite, lightOnSprite,
      lightOffSprite, camOnSprite, camOffSprite, blinkerOnSprite, blinkerOffSprite;
  bool isStartStop = false;
  bool isLightOn = false;
  platform::Handle<CarDuration> carDuration;
  platform::Handle<vehicle::VT_CarController> car;
  platform::Handle<platform::ui::Animator> animStartStop, animSeatBell;
  // Message banner.
  Group objectNoti, objectNoti2;
  Group notiRect;  // a rect
  platform::Handle<platform::ui::Image> icConstructor, icConstructor2;
  Label txtNoti, txtNoti2;
  platform::Handle<platform::ui::Image> icNoti, icNoti2;
  bool isShowNoti = false, isShowNoti2 = false;
  bool Noti1Turn = true;
  platform::TweenHandle sequence;
  Label CountNumber, CountNumber2;
  float timeSleep = 4;
  // The backdrops a message slot may take: each message takes the one its text colour reads
  // best on (a dark red and a bright red read on no single backdrop).
  std::vector<platform::Color> notiBackdrops;
  Group policeChaseTut;
  Label policeChaseNoti;
  // The eight groups that slide in and out (rects).
  Group steeringWheel, btnControl, btnFuntionLeft, btnFuntionRight, topLeft, topRightRect, accel1Rect, accel2Rect;
  Group btnRight, speedDisplay;
  float timeLevel = 0;
  Group StarContainer;
  std::string notiWarning1 = "PLEASE FASTEN YOUR SEAT BELTS EVERYTIME AND EARN EXTRA COINS!";
  std::string notiEarning1 = "ENGINE STARTED!\r\n10 COINS ADDED!!";
  std::string notiEarning2 = "SEAT BELT IS ON!\r\n20 COINS ADDED!!";
  Group openWorldCounter;
  Label openWorldTime, openWorldMeter, taxiTime;
  Group taxiCounter;
  Group arrow;
  // The minimap view; the level points it at the car's minimap camera.
  platform::Handle<platform::minimap::MinimapRenderer> minimapRenderer;
  // Reward pop-ups.
  platform::Handle<platform::ui::CanvasGroup> canvasGrSpeed;
  Label speedReward, currentSpeed;
  platform::Handle<platform::ui::Animator> animSpeed;
  Group speedTitle, coinIcon;
  platform::Handle<platform::ui::CanvasGroup> canvasGrTime;
  Label timeReward;
  platform::Handle<platform::ui::Animator> animTime;
  platform::Handle<platform::ui::CanvasGroup> ingameCanvasGroup;

  static void Describe(platform::content::Fields<UIIngame>& f);

  // ---- what the level and the screens call ----
  void StartLevel() override;
  void StartLevelPolice(level::MISSON_POLICE_TYPE type, int totalTarget) override;
  void ActiveCounter(bool useScore);
  void ActiveOpenWorldCounter(bool active);
  void UpdateScore(int score) override;
  void UpdateTime(float time) override;
  void UpdatePoliceCrash(int currcrash) override;
  void UpdateDistance(float bot, float player) override;
  void UpdateTargetCounter(int currTarget, int totalTarget) override;
  void OpenWorldTime(const std::string& text) override;
  void OpenWorldMeter(const std::string& text) override;
  void TaxiTime(const std::string& text) override;
  void LoseStar(int currentStar) override;
  void LoadStar();
  void CompleteLevel() override;
  void FailLevel() override;
  void ResetUI() override;
  void ResetBlinker() override;
  void RecommendBlinker(bool isLeft) override;
  void RecommendBlinkerLeftOff() override;
  void RecommendBlinkerRightOff() override;
  void ShowViewTutorial() override;
  void HideViewTutorial() override;
  void ShowNotiEngine() override;
  void ShowPoliceChaseTut(bool show, const std::string& mess) override;
  void UpdateCoin(int coin) override;
  void AnimUI(core::Animate show) override;
  void UpdateDuration(int duration) override;
  void HideZoomButton() override;
  void ShowZoomButton() override;
  void ShowModeCounter(bool openWorld, bool taxi) override;
  void HideLevelCounters() override;
  void HideArrowMarker() override;

  // ---- message banner and pop-ups ----
  void ShowNotification(const std::string& message, const std::string& sprite) override;
  void ShowNotificationALert(const std::string& message, const std::string& sprite) override;
  void ShowNotificationReward(const std::string& message, const std::string& sprite) override;
  void ShowNotifCountdown(const std::string& message, int second, const platform::Color& color, bool isAlert) override;
  void ShowNotificationSpec(const std::string& message, const platform::Color& color, bool isNoti1,
                            const std::string& sprite);
  void ShowNotificationSpec(const std::string& message, const platform::Color& color, bool isNoti1) override {
    ShowNotificationSpec(message, color, isNoti1, {});
  }
  void ClearCounting() override;
  void HideNotification() override;
  void HideNotification2() override;
  // The slot holds a countdown.
  bool isCounting1() const override { return counting_[0]; }
  bool isCounting2() const override { return counting_[1]; }
  void SetUpSpeedReward(int value, int speed, bool isDone) override;
  void SetUpFreeCoinReward(int value);
  void SetUpTimeReward(float value) override;
  // The arrow shown and pointed from `current` at `target` (by the arrow's own marker component).
  void SetUpArrowMarker(platform::Transform* current, platform::Transform* target, platform::Camera* cam) override;

  // ---- buttons ----
  void OnStartStop();
  void OnSeatBelt();
  void OnLight();
  void OnHonk();
  void OnLeftBlinker();
  void OnRightBlinker();
  void OnReverseCam();
  void OnTopDownCam();
  void OnChangeView();
  void OnChangeViewBackward();
  void OnChangeViewFoward();
  void OnPause();
  void OnRepairCar();
  void OnNoRepair();
  void ActiveButton();

  // Game time at which each slot's pending hide lands (below 0: none).
  float pendingHide(int slot) const { return hideAt_[slot == 1 ? 0 : 1]; }

  void OnCreate() override;
  void OnDestroy() override;
  void OnEnable() override;
  void OnUpdate() override;
  void OnPhysicsStep() override;
  void ShowCompleted() override;
  void HideStart() override;

 private:
  struct Slot;
  Slot SlotOf(int slot);
  void ChangePosition(core::DriveDirect direct);
  void ShowTutorial();
  void Portraits();
  void FindDrivingControls();
  void SetStars(int shown);
  platform::Routine StarFlicker(int currentStar);
  bool EngineRunning() const;
  vehicle::VT_MobileButtons* Controls() const;
  void SetPicture(const ButtonRef& button, const std::string& sprite);
  void TweenNoti();
  void ShowNoti(const std::string& message, const platform::Color& color, const std::string& sprite);
  void FillSlot(int slot, const std::string& message, const platform::Color& color, const std::string& sprite);
  void CountSlot(int slot, const std::string& message, int second, const platform::Color& color);
  void SetMessageColor(const Slot& slot, const platform::Color& color);
  void HideSlot(int slot);
  void ScheduleHide(int slot, float delay);
  void CancelHides(int slot) { hideAt_[slot == 1 ? 0 : 1] = -1; }
  void Blinker(bool right);
  // Fades the pop-up in, holds it (real time), fades it out and then rests its animator.
  static void Popup(platform::ui::CanvasGroup* group, platform::ui::Animator* anim, float fade, float hold);
  void Pay(int coins, const std::string& message, const std::string& sprite);

  bool counting_[2] = {false, false};
  float hideAt_[2] = {-1, -1};
  platform::RoutineId flicker_ = 0;
  std::vector<platform::TweenHandle> slides_;
};

}  // namespace screens
