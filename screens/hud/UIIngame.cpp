/*
 * Runs the in-game driving HUD: it lays out the controls for the drive side and control type,
 * swaps counters per mode, slides the edge groups in and out, and turns button taps into calls on
 * the car, camera and level. OnCreate registers the object under four roles for outside callers,
 * and OnDestroy takes them back. OnEnable rebuilds the display from the profile and the current
 * level. Belt, blinker and star state is read from LevelController, while isStartStop and
 * isLightOn live here until ResetUI clears them. CompleteLevel and FailLevel play a banner first
 * and then hand over to GameController.
 */
#include "screens/hud/UIIngame.h"

#include <cmath>

#include "core/audio/AudioController.h"
#include "core/data/DataManager.h"
#include "core/data/LocalConfig.h"
#include "core/flow/GameController.h"
#include "core/profile/Coins.h"
#include "core/profile/Utility.h"
#include "core/ui/Sounds.h"
#include "core/ui/UIManager.h"
#include "level/controller/LevelController.h"
#include "platform/core/Time.h"
#include "platform/fx/Vibration.h"
#include "platform/tween/Tweens.h"
#include "platform/tween/UiTweens.h"
#include "platform/util/Format.h"
#include "screens/ScreenSeams.h"
#include "vehicle/cameras/Cameras.h"
#include "services/analytics/PulseLogger.h"

namespace screens {

ENGINE_REGISTER(UIIngame)
ENGINE_METHOD(UIIngame, OnStartStop)
ENGINE_METHOD(UIIngame, OnSeatBelt)
ENGINE_METHOD(UIIngame, OnLight)
ENGINE_METHOD(UIIngame, OnHonk)
ENGINE_METHOD(UIIngame, OnLeftBlinker)
ENGINE_METHOD(UIIngame, OnRightBlinker)
ENGINE_METHOD(UIIngame, OnReverseCam)
ENGINE_METHOD(UIIngame, OnTopDownCam)
ENGINE_METHOD(UIIngame, OnChangeView)
ENGINE_METHOD(UIIngame, OnChangeViewBackward)
ENGINE_METHOD(UIIngame, OnChangeViewFoward)
ENGINE_METHOD(UIIngame, OnPause)
ENGINE_METHOD(UIIngame, OnRepairCar)
ENGINE_METHOD(UIIngame, OnNoRepair)
ENGINE_METHOD(UIIngame, ActiveButton)

using vehicle::VT_CameraFollow;
using vehicle::VT_CarController;

namespace {

// The current level, or null when none is running. Callers look it up again on each use instead of
// storing it, and test it before use.
level::LevelController* Run() { return level::LevelController::Instance.get(); }

// An unset or expired handle is skipped, so a layout may leave out a group without its callers
// having to check.
void SetShown(const platform::Handle<platform::SceneObject>& group, bool shown) {
  if (platform::SceneObject* o = group.get()) o->SetActive(shown);
}

// Walks from the game to its main camera to the follow component and gives null as soon as one
// link is missing. The view buttons rely on that single null test.
VT_CameraFollow* FollowCamera() {
  core::GameController* game = core::GameController::Instance.get();
  platform::SceneObject* cam = game != nullptr ? game->mainCam.get() : nullptr;
  return cam != nullptr ? cam->FindComponent<VT_CameraFollow>() : nullptr;
}

// The rect's bottom and top edges both `offset` units from its anchors (a stretched area moved).
void SetVerticalOffsets(platform::RectTransform* rect, float offset) {
  if (rect == nullptr) return;
  // A vertical size offset of 0 keeps the height equal to the span between the anchors, so the
  // position alone moves both edges. An offset of -72 puts both 72 units lower, and the horizontal
  // values are kept.
  rect->set_sizeOffset({rect->sizeOffset().x, 0});
  rect->set_anchoredPosition({rect->anchoredPosition().x, offset});
}

core::AudioController* Audio() { return core::AudioController::Instance.get(); }

// Reads the mode from the game's profile rather than from this popup's own _player. With no game
// or no profile it falls back to 0.
int CurrentMode() {
  core::GameController* game = core::GameController::Instance.get();
  return game != nullptr && game->_player ? game->_player->currentMode : 0;
}

// The profile stores the mode as a plain int, hence the cast of the enum before comparing.
bool PoliceChase() { return CurrentMode() == static_cast<int>(core::LEVEL_MODE::POLICE_CHASE); }

}  // namespace

// Each string is the name the field is known by outside the code, odd spellings such as
// txtCurrentTImeLeft included. Changing one here breaks the match with data that still uses the
// old name, even if the member is renamed along with it.
void UIIngame::Describe(platform::content::Fields<UIIngame>& f) {
  DescribePopup(f);
  f.Add("Tutorial", &UIIngame::Tutorial)
      .Add("topRight", &UIIngame::topRight)
      .Add("carLight", &UIIngame::carLight)
      .Add("ControlGroup", &UIIngame::ControlGroup)
      .Add("Steering", &UIIngame::Steering)
      .Add("Button", &UIIngame::Button)
      .Add("Win", &UIIngame::Win)
      .Add("Fail", &UIIngame::Fail)
      .Add("TopGroup", &UIIngame::TopGroup)
      .Add("txtWin", &UIIngame::txtWin)
      .Add("txtFail", &UIIngame::txtFail)
      .Add("imgFail", &UIIngame::imgFail)
      .Add("UseGuide", &UIIngame::UseGuide)
      .Add("Accel", &UIIngame::Accel)
      .Add("AccelTilt", &UIIngame::AccelTilt)
      .Add("showGuide", &UIIngame::showGuide)
      .Add("crash", &UIIngame::crash)
      .Add("park", &UIIngame::park)
      .Add("txtCurrentScore", &UIIngame::txtCurrentScore)
      .Add("txtCurrentTImeLeft", &UIIngame::txtCurrentTImeLeft)
      .Add("starCounter", &UIIngame::starCounter)
      .Add("examCounter", &UIIngame::examCounter)
      .Add("policeCounter", &UIIngame::policeCounter)
      .Add("txtCurrentTimeLeftPolice", &UIIngame::txtCurrentTimeLeftPolice)
      .Add("txtCurrTargetCounter", &UIIngame::txtCurrTargetCounter)
      .Add("targetCounter", &UIIngame::targetCounter)
      .Add("timePoliceCounter", &UIIngame::timePoliceCounter)
      .Add("distanceFill", &UIIngame::distanceFill)
      .Add("policeDurationCounter", &UIIngame::policeDurationCounter)
      .Add("policeDurationTxt", &UIIngame::policeDurationTxt)
      .Add("botDistance", &UIIngame::botDistance)
      .Add("playerDistance", &UIIngame::playerDistance)
      .Add("seatBelt", &UIIngame::seatBelt)
      .Add("zoomBtn", &UIIngame::zoomBtn)
      .Add("startStop", &UIIngame::startStop)
      .Add("honk", &UIIngame::honk)
      .Add("lightFont", &UIIngame::lightFont)
      .Add("camMode1", &UIIngame::camMode1)
      .Add("camMode2", &UIIngame::camMode2)
      .Add("camTuts", &UIIngame::camTuts)
      .Add("leftBlinker", &UIIngame::leftBlinker)
      .Add("rightBlinker", &UIIngame::rightBlinker)
      .Add("txtLeftBlinker", &UIIngame::txtLeftBlinker)
      .Add("txtRightBlinker", &UIIngame::txtRightBlinker)
      .Add("seatBeltOnSprite", &UIIngame::seatBeltOnSprite)
      .Add("seatBeltOffSprite", &UIIngame::seatBeltOffSprite)
      .Add("startStopOnSprite", &UIIngame::startStopOnSprite)
      .Add("startStopOffSprite", &UIIngame::startStopOffSprite)
      .Add("lightOnSprite", &UIIngame::lightOnSprite)
      .Add("lightOffSprite", &UIIngame::lightOffSprite)
      .Add("camOnSprite", &UIIngame::camOnSprite)
      .Add("camOffSprite", &UIIngame::camOffSprite)
      .Add("blinkerOnSprite", &UIIngame::blinkerOnSprite)
      .Add("blinkerOffSprite", &UIIngame::blinkerOffSprite)
      .Add("carDuration", &UIIngame::carDuration)
      .Add("animStartStop", &UIIngame::animStartStop)
      .Add("animSeatBell", &UIIngame::animSeatBell)
      .Add("objectNoti", &UIIngame::objectNoti)
      .Add("objectNoti2", &UIIngame::objectNoti2)
      .Add("notiRect", &UIIngame::notiRect)
      .Add("icConstructor", &UIIngame::icConstructor)
      .Add("icConstructor2", &UIIngame::icConstructor2)
      .Add("txtNoti", &UIIngame::txtNoti)
      .Add("txtNoti2", &UIIngame::txtNoti2)
      .Add("icNoti", &UIIngame::icNoti)
      .Add("icNoti2", &UIIngame::icNoti2)
      .Add("CountNumber", &UIIngame::CountNumber)
      .Add("CountNumber2", &UIIngame::CountNumber2)
      .Add("timeSleep", &UIIngame::timeSleep)
      .Add("notiBackdrops", &UIIngame::notiBackdrops)
      .Add("policeChaseTut", &UIIngame::policeChaseTut)
      .Add("policeChaseNoti", &UIIngame::policeChaseNoti)
      .Add("steeringWheel", &UIIngame::steeringWheel)
      .Add("btnControl", &UIIngame::btnControl)
      .Add("btnFuntionLeft", &UIIngame::btnFuntionLeft)
      .Add("btnFuntionRight", &UIIngame::btnFuntionRight)
      .Add("topLeft", &UIIngame::topLeft)
      .Add("topRightRect", &UIIngame::topRightRect)
      .Add("accel1Rect", &UIIngame::accel1Rect)
      .Add("accel2Rect", &UIIngame::accel2Rect)
      .Add("btnRight", &UIIngame::btnRight)
      .Add("speedDisplay", &UIIngame::speedDisplay)
      .Add("StarContainer", &UIIngame::StarContainer)
      .Add("notiWarning1", &UIIngame::notiWarning1)
      .Add("notiEarning1", &UIIngame::notiEarning1)
      .Add("notiEarning2", &UIIngame::notiEarning2)
      .Add("openWorldCounter", &UIIngame::openWorldCounter)
      .Add("openWorldTime", &UIIngame::openWorldTime)
      .Add("openWorldMeter", &UIIngame::openWorldMeter)
      .Add("taxiTime", &UIIngame::taxiTime)
      .Add("taxiCounter", &UIIngame::taxiCounter)
      .Add("arrow", &UIIngame::arrow)
      .Add("minimapRenderer", &UIIngame::minimapRenderer)
      .Add("canvasGrSpeed", &UIIngame::canvasGrSpeed)
      .Add("speedReward", &UIIngame::speedReward)
      .Add("currentSpeed", &UIIngame::currentSpeed)
      .Add("animSpeed", &UIIngame::animSpeed)
      .Add("speedTitle", &UIIngame::speedTitle)
      .Add("coinIcon", &UIIngame::coinIcon)
      .Add("canvasGrTime", &UIIngame::canvasGrTime)
      .Add("timeReward", &UIIngame::timeReward)
      .Add("animTime", &UIIngame::animTime)
      .Add("ingameCanvasGroup", &UIIngame::ingameCanvasGroup);
}

// ---- life cycle ----

void UIIngame::OnCreate() {
  core::PopupBase::OnCreate();
  // Runs before the roles are registered, so a caller that arrives through a role already finds
  // the control groups filled in.
  FindDrivingControls();
  core::flow::Register<core::HudScreenRole>(*this, *this);
  core::flow::Register<level::LevelHudRole>(*this, *this);
  core::flow::Register<level::street::StreetHudRole>(*this, *this);
  core::flow::Register<level::ModeHudRole>(*this, *this);
}

// Must list the same four roles as OnCreate. A role added there and forgotten here would stay
// registered for an object that is gone.
void UIIngame::OnDestroy() {
  core::flow::Unregister<core::HudScreenRole>(*this);
  core::flow::Unregister<level::LevelHudRole>(*this);
  core::flow::Unregister<level::street::StreetHudRole>(*this);
  core::flow::Unregister<level::ModeHudRole>(*this);
}

// The driving controls are their own layout inside the HUD; the HUD's layout groups that the
// scene leaves unset are theirs.
void UIIngame::FindDrivingControls() {
  auto* controls = FindInChildren<vehicle::VT_MobileButtons>(true);
  if (controls == nullptr) return;
  platform::Transform& root = controls->transform();
  // Fills a group only if the scene left it unset, so an explicit assignment wins over the path
  // lookup. A path that is not found leaves the group unset, and later uses then skip it.
  auto take = [&root](Group& group, std::string_view path) {
    if (group) return;
    if (platform::Transform* t = root.Find(path)) group = &t->owner();
  };
  take(Steering, "ControlGroup/Steering");
  take(Button, "ControlGroup/Button");
  take(Accel, "ControlGroup/Accel");
  take(AccelTilt, "ControlGroup/AccelTilt");
  take(speedDisplay, "SpeedDisplay");
  take(steeringWheel, "ControlGroup/Steering/SteeringWheel");
}

// Puts the chosen instructor's thumbnail on both notification portraits. If the data, the list or
// the profile is missing, the pictures stay as they are.
void UIIngame::Portraits() {
  core::DataManager* data = core::DataManager::Instance.get();
  if (data == nullptr || data->instructors == nullptr || !_player) return;
  const auto& list = data->instructors->listInstructor;
  // The profile's number is checked before any arithmetic: a damaged file may hold any int.
  const int chosen = _player->currentInstructor;
  // The stored number counts from 1. With four instructors, 1 to 4 are accepted and 3 picks index
  // 2, while 0 or 5 leaves the portraits unchanged.
  if (chosen < 1 || chosen > static_cast<int>(list.size())) return;
  const int index = chosen - 1;
  for (auto* portrait : {icConstructor.get(), icConstructor2.get()}) {
    if (portrait != nullptr) portrait->sprite = list[static_cast<size_t>(index)].thumb;
  }
}

// Also undoes what CompleteLevel and FailLevel did, since both hide TopGroup and ControlGroup and
// show a result panel. Without a profile the layout falls back to left-hand drive with the
// steering wheel.
void UIIngame::OnEnable() {
  core::PopupBase::OnEnable();
  Portraits();
  SetShown(TopGroup, true);
  SetShown(ControlGroup, true);
  SetShown(Fail, false);
  SetShown(Win, false);
  const core::DriveDirect direct = _player ? _player->driveDirect : core::DriveDirect::Left;
  ChangePosition(direct);
  const core::DriveMobile type = _player ? _player->driveType : core::DriveMobile::Steer;
  // One steering method is shown at a time. Steer and Button each come with the Accel pedals,
  // while Tilt hides both steering groups and uses AccelTilt instead.
  SetShown(Steering, type == core::DriveMobile::Steer);
  SetShown(Button, type == core::DriveMobile::Button);
  SetShown(Accel, type != core::DriveMobile::Tilt);
  SetShown(AccelTilt, type == core::DriveMobile::Tilt);
  // The tutorial is opened only while a level exists, because its flag is used up by the first
  // activation.
  if (Run() != nullptr) ShowTutorial();
  RecommendBlinkerLeftOff();
  RecommendBlinkerRightOff();
  LoadStar();
  Noti1Turn = true;
}

// The tutorial is switched on or off from firstControl before the profile is saved, so a flag
// cleared during activation is part of that save.
void UIIngame::ShowTutorial() {
  if (!_player) return;
  if (TutorialInGame* tutorial = Tutorial.get()) tutorial->owner().SetActive(_player->firstControl);
  core::Utility::SaveGameData(*_player);
}

// Mirrors the controls for right-hand drive by negating the group's x scale, which swaps the sides
// its children sit on. Each child is negated too, so its picture reads normally again: -1 on the
// group times -1 on the child gives 1. The absolute values make repeated calls harmless, since a
// scale that is already -1 becomes -1 again and does not flip back.
void UIIngame::ChangePosition(core::DriveDirect direct) {
  platform::SceneObject* group = ControlGroup.get();
  const bool right = direct == core::DriveDirect::Right;
  platform::Vector3 mirrored = platform::Vector3::one();
  if (group != nullptr) {
    const platform::Vector3 s = group->transform().localScale();
    mirrored = {right ? -std::abs(s.x) : std::abs(s.x), std::abs(s.y), 1};
    group->transform().set_localScale(mirrored);
  }
  // The tutorial, speed display and duration badge take the group's full mirrored scale on the
  // right and plain one on the left. Without a control group they get one on both sides.
  const platform::Vector3 followers = right ? mirrored : platform::Vector3::one();
  if (TutorialInGame* tutorial = Tutorial.get()) tutorial->transform().set_localScale(followers);
  if (platform::SceneObject* speed = speedDisplay.get()) speed->transform().set_localScale(followers);
  if (CarDuration* badge = carDuration.get()) badge->transform().set_localScale(followers);
  if (group != nullptr) {
    for (int i = 0; i < group->childCount(); ++i) {
      platform::Transform& child = group->GetChild(i)->transform();
      const platform::Vector3 s = child.localScale();
      child.set_localScale({right ? -std::abs(s.x) : std::abs(s.x), std::abs(s.y), 1});
    }
  }
  // Has to follow the loop above, which may just have negated this object. On the left the loop
  // has already made direct children positive, so nothing is needed.
  if (right) {
    if (platform::SceneObject* keep = btnRight.get()) keep->transform().set_localScale(platform::Vector3::one());
  }
  // Both pedal groups are set back to one for either side, after the loop, so that its result does
  // not stick to them.
  if (platform::SceneObject* accel = Accel.get()) accel->transform().set_localScale(platform::Vector3::one());
  if (platform::SceneObject* tilt = AccelTilt.get()) tilt->transform().set_localScale(platform::Vector3::one());
}

// The edge groups slide in only once the popup's own show has finished. HideStart is the
// counterpart and slides them out as the hide begins.
void UIIngame::ShowCompleted() {
  core::PopupBase::ShowCompleted();
  AnimUI(core::Animate::ShowIn);
}

void UIIngame::HideStart() {
  core::PopupBase::HideStart();
  AnimUI(core::Animate::ShowOut);
}

// Slides eight edge groups between a resting place and a place off to their side, in a quarter of
// a second. Other Animate values return before anything is touched, so they do not stop slides
// already under way.
void UIIngame::AnimUI(core::Animate show) {
  if (show != core::Animate::ShowIn && show != core::Animate::ShowOut) return;
  const bool in = show == core::Animate::ShowIn;
  // One row per group: its axis, the anchored position to reach on ShowIn and on ShowOut, and a
  // relative shift applied before ShowIn. The first two numbers are absolute targets, the last is
  // added to the current position.
  struct Slide {
    Group* group;
    bool vertical;
    float inAt, outAt, before;  // `before`: the pre-offset of ShowIn
  };
  // Taking btnFuntionLeft as an example: ShowOut leaves it at x -296, the next ShowIn first shifts
  // it by -500 to -796 and then slides it to 204. The rows hold pointers to the group handles, so
  // each handle is read at the time of the call.
  const Slide slides[] = {
      {&btnFuntionLeft, false, 204, -296, -500}, {&btnFuntionRight, false, -207, 293, 500},
      {&topLeft, false, 324, -176, -500},        {&topRightRect, false, -345, 155, 500},
      {&steeringWheel, true, 392, -108, -500},   {&btnControl, true, 230, -270, -500},
      {&accel1Rect, true, 338, -162, -500},      {&accel2Rect, true, 651, 151, -500},
  };
  // A slide still running is dropped first, so two calls in a row cannot fight.
  for (auto& t : slides_) t.Kill();
  slides_.clear();
  for (const Slide& s : slides) {
    platform::RectTransform* rect = s.group->get() != nullptr ? (*s.group)->rectTransform() : nullptr;
    if (rect == nullptr) continue;
    platform::Vector2 at = rect->anchoredPosition();
    if (in) {
      (s.vertical ? at.y : at.x) += s.before;
      rect->set_anchoredPosition(at);
    }
    const float to = in ? s.inAt : s.outAt;
    auto& tween =
        s.vertical ? platform::Tweens::AnchorPosY(*rect, to, 0.25f) : platform::Tweens::AnchorPosX(*rect, to, 0.25f);
    tween.SetEase(platform::Ease::Linear);
    // Kept so that the next call can kill this slide before starting its own.
    slides_.emplace_back(tween);
  }
}

// ---- counters ----

void UIIngame::StartLevel() {
  if (platform::ui::Animator* anim = animSeatBell.get()) anim->set_enabled(true);
  level::LevelController* level = Run();
  ActiveCounter(level != nullptr && level->useScore);
  SetVerticalOffsets(notiRect ? notiRect->rectTransform() : nullptr, 0);
}

// Shows the police panel with only the parts its mission type needs. TIME_CHASING has the timer,
// plus the target counter if there is more than one target: a total of 1 hides it, 3 shows it.
// DISTANCE has the two progress sliders, and PROTECT_TARGET has its own duration counter.
void UIIngame::StartLevelPolice(level::MISSON_POLICE_TYPE type, int totalTarget) {
  SetVerticalOffsets(notiRect ? notiRect->rectTransform() : nullptr, -72);
  SetShown(starCounter, false);
  SetShown(examCounter, false);
  SetShown(openWorldCounter, false);
  SetShown(taxiCounter, false);
  SetShown(policeCounter, true);
  const bool chasing = type == level::MISSON_POLICE_TYPE::TIME_CHASING;
  SetShown(targetCounter, chasing && totalTarget > 1);
  SetShown(timePoliceCounter, chasing);
  SetShown(distanceFill, type == level::MISSON_POLICE_TYPE::DISTANCE);
  SetShown(policeDurationCounter, type == level::MISSON_POLICE_TYPE::PROTECT_TARGET);
  // PROTECT_TARGET shows a duration of its own in the police panel, so the car's badge is hidden
  // for that type only. ActiveCounter turns the badge on again for ordinary levels.
  if (CarDuration* badge = carDuration.get())
    badge->owner().SetActive(type != level::MISSON_POLICE_TYPE::PROTECT_TARGET);
}

// Stars and exam score exclude each other, and the counters of the other modes are switched off,
// so nothing from an earlier run stays visible.
void UIIngame::ActiveCounter(bool useScore) {
  if (CarDuration* badge = carDuration.get()) badge->owner().SetActive(true);
  SetShown(policeCounter, false);
  SetShown(starCounter, !useScore);
  SetShown(examCounter, useScore);
  SetShown(openWorldCounter, false);
  SetShown(taxiCounter, false);
}

// Shows exactly one of the two counters. ShowModeCounter sets them independently, so it can also
// hide both.
void UIIngame::ActiveOpenWorldCounter(bool active) {
  SetShown(openWorldCounter, active);
  SetShown(taxiCounter, !active);
}

// The number turns green from 70 upwards: 69 is red, 70 is green.
void UIIngame::UpdateScore(int score) {
  platform::ui::Text* text = txtCurrentScore.get();
  if (text == nullptr) return;
  text->text = std::to_string(score);
  text->color = score < 70 ? platform::Color(1, 0, 0, 1) : platform::Color(0, 1, 0, 1);
}

// Rounds to milliseconds before dropping the fraction, so 59.9996 shows as 01:00 while 59.9 shows
// as 00:59. With hours dropped, 3725 seconds shows as 02:05.
void UIIngame::UpdateTime(float time) {
  // Minutes and seconds of the span only (hours are dropped); a broken time shows zero.
  const double seconds = std::isfinite(time) && time > 0 ? std::floor(std::round(time * 1000.0) / 1000.0) : 0.0;
  // The remainder of a day is taken while the value is still a double, so even a huge time fits
  // the integer cast. Whole days do not affect the minutes and seconds shown.
  const auto whole = static_cast<long long>(std::fmod(seconds, 86400.0));
  const std::string shown = platform::StringFormat("{0:00}:{1:00}", {(whole / 60) % 60, whole % 60});
  // Police levels have a timer text in their own panel, so the target is picked by mode on each
  // update.
  platform::ui::Text* text = PoliceChase() ? txtCurrentTimeLeftPolice.get() : txtCurrentTImeLeft.get();
  if (text != nullptr) text->text = shown;
}

// Each crash takes 20 off 100: two crashes show 60, and five show 0.
void UIIngame::UpdatePoliceCrash(int currcrash) {
  if (platform::ui::Text* text = policeDurationTxt.get()) text->text = std::to_string(100 - 20 * currcrash);
}

void UIIngame::UpdateDistance(float bot, float player) {
  if (platform::ui::Slider* s = botDistance.get()) s->set_value(bot);
  if (platform::ui::Slider* s = playerDistance.get()) s->set_value(player);
}

void UIIngame::UpdateTargetCounter(int currTarget, int totalTarget) {
  if (platform::ui::Text* text = txtCurrTargetCounter.get()) {
    text->text = std::to_string(currTarget) + "/" + std::to_string(totalTarget);
  }
}

void UIIngame::OpenWorldTime(const std::string& text) {
  if (platform::ui::Text* t = openWorldTime.get()) t->text = text;
}
void UIIngame::OpenWorldMeter(const std::string& text) {
  if (platform::ui::Text* t = openWorldMeter.get()) t->text = text;
}
void UIIngame::TaxiTime(const std::string& text) {
  if (platform::ui::Text* t = taxiTime.get()) t->text = text;
}

void UIIngame::UpdateDuration(int duration) {
  if (CarDuration* badge = carDuration.get()) badge->UpdateDuration(duration);
}

void UIIngame::HideZoomButton() {
  if (platform::ui::Button* zoom = zoomBtn.get()) zoom->owner().SetActive(false);
}

void UIIngame::ShowZoomButton() {
  if (platform::ui::Button* zoom = zoomBtn.get()) zoom->owner().SetActive(true);
}

void UIIngame::ShowModeCounter(bool openWorld, bool taxi) {
  SetShown(openWorldCounter, openWorld);
  SetShown(taxiCounter, taxi);
}

void UIIngame::HideLevelCounters() {
  SetShown(starCounter, false);
  SetShown(examCounter, false);
}

void UIIngame::HideArrowMarker() {
  if (platform::SceneObject* marker = arrow.get()) marker->SetActive(false);
}

// The argument is the amount to add, not the new total.
void UIIngame::UpdateCoin(int coin) {
  if (TopRight* counter = topRight.get()) counter->AddCoin(coin);
}

// ---- stars ----

void UIIngame::SetStars(int shown) {
  platform::SceneObject* container = StarContainer.get();
  if (container == nullptr) return;
  for (int i = 0; i < container->childCount(); ++i) {
    platform::SceneObject* slot = container->GetChild(i);
    if (slot->childCount() > 0) slot->GetChild(0)->SetActive(i < shown);
  }
}

void UIIngame::LoadStar() {
  if (level::LevelController* level = Run()) SetStars(level->currentStars);
}

// Stops a flicker that is still running before starting another, otherwise two routines would
// switch the same stars against each other. An inactive HUD gets the final count at once, with no
// routine.
void UIIngame::LoseStar(int currentStar) {
  if (flicker_ != 0) StopRoutine(flicker_);
  flicker_ = 0;
  if (!owner().effectiveActive()) {
    SetStars(currentStar);
    return;
  }
  flicker_ = StartRoutine(StarFlicker(currentStar));
}

platform::Routine UIIngame::StarFlicker(int currentStar) {
  SetStars(currentStar);
  // Three rounds of half a second lit and half a second dark, about three seconds of game time in
  // total.
  for (int i = 0; i < 3; ++i) {
    SetStars(currentStar);
    co_await platform::WaitGameSeconds(0.5f);
    SetStars(0);
    co_await platform::WaitGameSeconds(0.5f);
  }
  // The level is read again because its count may have changed during the flicker, so the display
  // ends on the current value and not on the argument.
  LoadStar();
  // Zero marks that no flicker is running, so LoseStar does not try to stop one that has ended.
  flicker_ = 0;
}

// ---- banners ----

void UIIngame::CompleteLevel() {
  platform::Vibration::Vibrate(200);
  if (core::AudioController* audio = Audio()) {
    // The blinker sound is stopped here because the controls that could switch it off are about to
    // be hidden.
    audio->StopSignal();
    audio->Mission();
  }
  if (_player) {
    level::LevelController* level = Run();
    // The play time is sent in whole seconds.
    services::PulseLogger::LevelSuccess(_player->currentMode, _player->currentLevel, _player->currentCar,
                                     level != nullptr ? level->currentStars : 0,
                                     level != nullptr ? static_cast<int>(level->timeLevel) : 0);
  }
  // This is a shared tween setting, so it has to be set before the OutBack move below is created.
  platform::Tweens::Settings().defaultOvershoot = 1.02f;
  SetShown(ControlGroup, false);
  SetShown(TopGroup, false);
  SetShown(Win, true);
  platform::Transform* banner = txtWin ? &txtWin->transform() : nullptr;
  if (banner == nullptr) {
    if (core::GameController* game = core::GameController::Instance.get()) game->CompleteGame();
    return;
  }
  banner->set_localPosition({-1500, 29, 0});
  // The callbacks run later, when the banner may already be destroyed, so they hold a handle and
  // test it instead of keeping the raw pointer.
  platform::Handle<platform::Transform> held(banner);
  platform::Tweens::LocalMoveX(*banner, 0, 0.5f).SetEase(platform::Ease::OutBack).SetDelay(0.2f).OnComplete([held] {
    platform::Transform* t = held.get();
    if (t == nullptr) return;
    platform::Tweens::LocalMoveX(*t, 1500, 0.5f).SetEase(platform::Ease::Linear).SetDelay(0.25f).OnComplete([] {
      if (core::GameController* game = core::GameController::Instance.get()) game->CompleteGame();
    });
  });
}

// The losing counterpart of CompleteLevel, with a fade instead of a slide. Waiting 0.3, fading in
// 0.5, holding 0.5 and fading out 0.3 brings FailGame after 1.6 seconds, or at once if there is no
// banner.
void UIIngame::FailLevel() {
  if (core::AudioController* audio = Audio()) audio->StopSignal();
  SetShown(ControlGroup, false);
  SetShown(TopGroup, false);
  SetShown(Fail, true);
  SetShown(imgFail, true);
  platform::ui::Image* banner = txtFail.get();
  if (banner == nullptr) {
    if (core::GameController* game = core::GameController::Instance.get()) game->FailGame();
    return;
  }
  // Starts fully transparent, so the banner stays invisible during the delay before the fade-in.
  banner->color = platform::Color(1, 1, 1, 0);
  platform::Handle<platform::ui::Image> held(banner);
  platform::UiTweens::Fade(*banner, 1, 0.5f).SetDelay(0.3f).OnComplete([held] {
    platform::ui::Image* image = held.get();
    if (image == nullptr) return;
    platform::UiTweens::Fade(*image, 0, 0.3f).SetDelay(0.5f).OnComplete([] {
      if (core::GameController* game = core::GameController::Instance.get()) game->FailGame();
    });
  });
}

// ---- buttons ----

void UIIngame::SetPicture(const ButtonRef& button, const std::string& sprite) {
  platform::ui::Button* b = button.get();
  if (b == nullptr) return;
  if (auto* image = b->FindComponent<platform::ui::Image>()) image->sprite = sprite;
}

// Returns the buttons and view to their state before a run. Clearing isStartStop is what lets
// OnStartStop work again, and its engine bonus be paid again. Belt and blinker flags belong to the
// level and are not touched here.
void UIIngame::ResetUI() {
  SetPicture(startStop, startStopOffSprite);
  SetPicture(seatBelt, seatBeltOffSprite);
  SetPicture(lightFont, lightOffSprite);
  SetShown(camTuts, false);
  OnChangeViewFoward();
  isStartStop = false;
  isLightOn = false;
  HideSlot(1);
  HideSlot(2);
}

void UIIngame::ResetBlinker() {
  SetPicture(leftBlinker, blinkerOffSprite);
  SetPicture(rightBlinker, blinkerOffSprite);
}

// Makes one blinker button pulse as a hint without switching the blinker on. The animator is
// enabled before Play, and time 0 restarts the clip if it was already running.
void UIIngame::RecommendBlinker(bool isLeft) {
  platform::ui::Button* button = isLeft ? leftBlinker.get() : rightBlinker.get();
  if (button == nullptr) return;
  if (auto* anim = button->FindComponent<platform::ui::Animator>()) {
    anim->set_enabled(true);
    anim->Play("Blinker", -1, 0);
  }
}

// Ends the left hint. The animator is disabled before the picture is set, so it no longer drives
// the button, and the off picture is applied only if the level does not have this blinker on. A
// blinker in use therefore keeps its lit picture.
void UIIngame::RecommendBlinkerLeftOff() {
  if (platform::ui::Button* button = leftBlinker.get()) {
    if (auto* anim = button->FindComponent<platform::ui::Animator>()) anim->set_enabled(false);
  }
  SetShown(txtLeftBlinker, true);
  level::LevelController* level = Run();
  if (level == nullptr || !level->isOnLeftBlinker) SetPicture(leftBlinker, blinkerOffSprite);
}

void UIIngame::RecommendBlinkerRightOff() {
  if (platform::ui::Button* button = rightBlinker.get()) {
    if (auto* anim = button->FindComponent<platform::ui::Animator>()) anim->set_enabled(false);
  }
  SetShown(txtRightBlinker, true);
  level::LevelController* level = Run();
  if (level == nullptr || !level->isOnRightBlinker) SetPicture(rightBlinker, blinkerOffSprite);
}

// The view hint is left out when the camera is already in AutoReverse. If no follow camera is
// found, the hint is shown.
void UIIngame::ShowViewTutorial() {
  VT_CameraFollow* follow = FollowCamera();
  if (follow == nullptr || !follow->AutoReverse) SetShown(camTuts, true);
}

void UIIngame::HideViewTutorial() { SetShown(camTuts, false); }

// The shared answer to a tap that needs a running engine: opens the tutorial at its engine step.
// Honk, light and both blinkers use it.
void UIIngame::ShowNotiEngine() {
  if (TutorialInGame* tutorial = Tutorial.get()) {
    tutorial->owner().SetActive(true);
    tutorial->ShowEngineIme();
  }
}

// The message is written only when showing, so a hide call may pass any text.
void UIIngame::ShowPoliceChaseTut(bool show, const std::string& mess) {
  SetShown(policeChaseTut, show);
  if (show) {
    if (platform::ui::Text* text = policeChaseNoti.get()) text->text = mess;
  }
}

// Prefers the controls inside this HUD and searches the whole scene only if there are none. May
// still return null.
vehicle::VT_MobileButtons* UIIngame::Controls() const {
  auto* controls = FindInChildren<vehicle::VT_MobileButtons>(true);
  return controls != nullptr ? controls : platform::SceneObject::FindFirst<vehicle::VT_MobileButtons>();
}

// Asks the car itself instead of isStartStop, which only records that the button was pressed.
// Missing controls or a missing car count as not running.
bool UIIngame::EngineRunning() const {
  vehicle::VT_MobileButtons* controls = Controls();
  const VT_CarController* c = controls != nullptr ? controls->carController.get() : nullptr;
  return c != nullptr && c->engineRunning;
}

// Pays the player at once (saved before anything shows), then counts and tells.
void UIIngame::Pay(int coins, const std::string& message, const std::string& sprite) {
  // Without a profile there is nobody to pay, so neither the counter nor the notification appears.
  if (!_player) return;
  core::Coins::Add(_player->currentGold, coins);
  core::Utility::SaveGameData(*_player);
  UpdateCoin(coins);
  ShowNotificationReward(message, sprite);
}

void UIIngame::OnStartStop() {
  // Works once until ResetUI, which also keeps the bonus from being paid on each tap. The button
  // starts the engine and does not stop it.
  if (isStartStop) return;
  isStartStop = true;
  // The car is looked up on the first use and kept. If the handle has expired, the search runs
  // again.
  if (!car) car = platform::SceneObject::FindFirst<VT_CarController>();
  if (VT_CarController* c = car.get()) {
    c->NGear = false;
    c->PGear = false;
    // Hosted on the car, so the change ends with it if the car goes first.
    c->StartChangingGear(0);
    c->EngineStarted = true;
    c->ChangeEngine(true);
  }
  SetPicture(startStop, startStopOnSprite);
  if (platform::ui::Animator* anim = animStartStop.get()) anim->set_enabled(false);
  level::LevelController* level = Run();
  // With the engine started, the prompt moves on to the seat belt, unless the level already has it
  // fastened.
  if (platform::ui::Animator* anim = animSeatBell.get(); anim != nullptr && !(level != nullptr && level->isSeatBelt)) {
    anim->set_enabled(true);
  }
  Pay(core::LocalConfig::bonusCoinInGame, notiEarning1, startStopOnSprite);
  if (level != nullptr) level->isStartEngine = true;
  if (core::AudioController* audio = Audio()) audio->EngineStart();
  // In a police chase the start also ends the tutorial there: game time returns to normal speed,
  // the panel is hidden and the tweens filed under its name are stopped.
  if (PoliceChase()) {
    platform::Time::setTimeScale(1);
    SetShown(policeChaseTut, false);
    platform::Tweens::Kill("policeChaseTut");
  }
}

void UIIngame::OnSeatBelt() {
  level::LevelController* level = Run();
  // The flag sits on the level, so further taps do nothing while it is set, and the reward cannot
  // be repeated by tapping.
  if (level == nullptr || level->isSeatBelt) return;
  level->isSeatBelt = true;
  SetPicture(seatBelt, seatBeltOnSprite);
  if (platform::ui::Animator* anim = animSeatBell.get()) anim->set_enabled(false);
  vehicle::VT_MobileButtons* controls = Controls();
  // The belt pays twice the engine bonus, but only while the controls allow it: with a bonus of 50
  // this would be 100.
  if (controls != nullptr && controls->seatbellRewardAble) {
    Pay(2 * core::LocalConfig::bonusCoinInGame, notiEarning2, seatBeltOnSprite);
  }
  if (PoliceChase()) {
    if (level::LevelController* modes = screens::LevelModes()) modes->CanclePoliceTut();
  }
  // Comes last because seatbellRewardAble on the same object has to be read before its data is
  // reset.
  if (controls != nullptr) controls->ResetData();
}

void UIIngame::OnHonk() {
  if (!EngineRunning()) {
    ShowNotiEngine();
    return;
  }
  if (level::LevelController* level = Run()) level->CarHonk();
  if (core::AudioController* audio = Audio()) audio->Honk();
}

void UIIngame::OnLight() {
  if (!EngineRunning()) {
    ShowNotiEngine();
    return;
  }
  core::ui_sounds::Click();
  // The state flips even if no light component is found, so the button's picture still follows the
  // taps.
  isLightOn = !isLightOn;
  if (!carLight) carLight = platform::SceneObject::FindFirst<vehicle::VT_CarLight>();
  if (vehicle::VT_CarLight* lights = carLight.get()) lights->TurnHead(isLightOn);
  SetPicture(lightFont, isLightOn ? lightOnSprite : lightOffSprite);
}

void UIIngame::OnRightBlinker() { Blinker(true); }
void UIIngame::OnLeftBlinker() { Blinker(false); }

// Shared by both sides. With the engine off the tap leads to the tutorial, and the level is told
// through NotStartEngine.
void UIIngame::Blinker(bool right) {
  core::ui_sounds::Click();
  level::LevelController* level = Run();
  if (!EngineRunning()) {
    ShowNotiEngine();
    if (level != nullptr) level->NotStartEngine();
    return;
  }
  if (level == nullptr) return;
  level->TurnBlinker(right);
  // Read only after TurnBlinker, so sound and pictures follow the state the level ended up in and
  // not a guess made here.
  const bool on = right ? level->isOnRightBlinker : level->isOnLeftBlinker;
  if (core::AudioController* audio = Audio()) on ? audio->TurnSignal() : audio->StopSignal();
  if (leftBlinker && rightBlinker) {
    SetPicture(right ? rightBlinker : leftBlinker, on ? blinkerOnSprite : blinkerOffSprite);
    // The other side is always drawn as off, so the two buttons are not lit together.
    SetPicture(right ? leftBlinker : rightBlinker, blinkerOffSprite);
  }
}

// The reverse and top-down views exclude each other: this clears TopDown before toggling
// AutoReverse, and OnTopDownCam does the opposite. Tapping reverse while top-down is on therefore
// lights camMode1 and darkens camMode2, and a second tap turns both off.
void UIIngame::OnReverseCam() {
  core::ui_sounds::Click();
  VT_CameraFollow* follow = FollowCamera();
  if (Run() == nullptr || follow == nullptr) return;
  follow->TopDown = false;
  follow->AutoReverse = !follow->AutoReverse;
  SetPicture(camMode1, follow->AutoReverse ? camOnSprite : camOffSprite);
  SetPicture(camMode2, camOffSprite);
}

void UIIngame::OnTopDownCam() {
  core::ui_sounds::Click();
  VT_CameraFollow* follow = FollowCamera();
  if (Run() == nullptr || follow == nullptr) return;
  follow->AutoReverse = false;
  follow->TopDown = !follow->TopDown;
  SetPicture(camMode2, follow->TopDown ? camOnSprite : camOffSprite);
  SetPicture(camMode1, camOffSprite);
}

void UIIngame::OnChangeView() {
  core::ui_sounds::Click();
  VT_CameraFollow* follow = FollowCamera();
  if (Run() == nullptr || follow == nullptr) return;
  follow->AutoReverse = !follow->AutoReverse;
}

// Sets the view outright instead of toggling it, so repeated calls give the same result.
// OnChangeViewFoward works the same way and ends with both flags off.
void UIIngame::OnChangeViewBackward() {
  core::ui_sounds::Click();
  VT_CameraFollow* follow = FollowCamera();
  if (Run() == nullptr || follow == nullptr) return;
  follow->AutoReverse = true;
  follow->TopDown = false;
}

void UIIngame::OnChangeViewFoward() {
  core::ui_sounds::Click();
  VT_CameraFollow* follow = FollowCamera();
  if (Run() == nullptr || follow == nullptr) return;
  follow->AutoReverse = false;
  follow->TopDown = false;
}

void UIIngame::OnPause() {
  core::ui_sounds::Click();
  // The car is paused before the HUD starts to hide, so it does not drive on during the hide.
  if (level::LevelController* level = Run()) level->PauseCar(true);
  core::UIManager* manager = core::UIManager::Instance.get();
  if (manager == nullptr) return;
  platform::Handle<core::UIManager> held(manager);
  // The pause popup opens from the hide's callback, so the two do not overlap. The manager is held
  // by handle because it may be gone by then.
  Hide(true, [held] {
    core::UIManager* m = held.get();
    if (m == nullptr) return;
    if (core::PopupBase* pause = m->Pause.get()) pause->Show(true);
  });
}

void UIIngame::OnRepairCar() {
  core::ui_sounds::Click();
  if (level::LevelController* level = Run()) level->RepairCar();
  services::PulseLogger::ClickButton("Repair_Ingame", 0);
}

void UIIngame::OnNoRepair() {
  if (level::LevelController* level = Run()) level->LoseByCrash();
}

// Fits the buttons to the level's mode: ACADEMY shows honk, seat belt and engine start, other
// modes show crash and park instead. With no data or no current level the second set is used.
void UIIngame::ActiveButton() {
  core::DataManager* data = core::DataManager::Instance.get();
  core::LevelModel* current = data != nullptr ? data->CurrentLevel() : nullptr;
  const bool academy = current != nullptr && current->mode == core::LEVEL_MODE::ACADEMY;
  for (const ButtonRef* b : {&honk, &seatBelt, &startStop}) {
    if (platform::ui::Button* button = b->get()) button->owner().SetActive(academy);
  }
  SetShown(crash, !academy);
  SetShown(park, !academy);
}

}  // namespace screens
