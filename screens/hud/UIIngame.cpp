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

using VT::Parking::VT_CameraFollow;
using VT::Parking::VT_CarController;

namespace {

LevelController* Run() { return LevelController::Instance.get(); }

void SetShown(const engine::Handle<engine::SceneObject>& group, bool shown) {
  if (engine::SceneObject* o = group.get()) o->SetActive(shown);
}

VT_CameraFollow* FollowCamera() {
  GameController* game = GameController::Instance.get();
  engine::SceneObject* cam = game != nullptr ? game->mainCam.get() : nullptr;
  return cam != nullptr ? cam->FindComponent<VT_CameraFollow>() : nullptr;
}

// The rect's bottom and top edges both `offset` units from its anchors (a stretched area moved).
void SetVerticalOffsets(engine::RectTransform* rect, float offset) {
  if (rect == nullptr) return;
  rect->set_sizeOffset({rect->sizeOffset().x, 0});
  rect->set_anchoredPosition({rect->anchoredPosition().x, offset});
}

AudioController* Audio() { return AudioController::Instance.get(); }

int CurrentMode() {
  GameController* game = GameController::Instance.get();
  return game != nullptr && game->_player ? game->_player->currentMode : 0;
}

bool PoliceChase() { return CurrentMode() == static_cast<int>(LEVEL_MODE::POLICE_CHASE); }

}  // namespace

void UIIngame::Describe(engine::content::Fields<UIIngame>& f) {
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
  PopupBase::OnCreate();
  FindDrivingControls();
  flow::Seam<level::LevelHudRole>::Register(*this, *this);
  flow::Seam<level::HudButtonsRole>::Register(*this, *this);
  flow::Seam<level::ModeHudRole>::Register(*this, *this);
}

void UIIngame::OnDestroy() {
  flow::Seam<level::LevelHudRole>::Unregister(*this);
  flow::Seam<level::HudButtonsRole>::Unregister(*this);
  flow::Seam<level::ModeHudRole>::Unregister(*this);
}

// The driving controls are their own layout inside the HUD; the HUD's layout groups that the
// scene leaves unset are theirs.
void UIIngame::FindDrivingControls() {
  auto* controls = FindInChildren<VT::Parking::VT_MobileButtons>(true);
  if (controls == nullptr) return;
  engine::Transform& root = controls->transform();
  auto take = [&root](Group& group, std::string_view path) {
    if (group) return;
    if (engine::Transform* t = root.Find(path)) group = &t->owner();
  };
  take(Steering, "ControlGroup/Steering");
  take(Button, "ControlGroup/Button");
  take(Accel, "ControlGroup/Accel");
  take(AccelTilt, "ControlGroup/AccelTilt");
  take(speedDisplay, "SpeedDisplay");
  take(steeringWheel, "ControlGroup/Steering/SteeringWheel");
}

void UIIngame::Portraits() {
  DataManager* data = DataManager::Instance.get();
  if (data == nullptr || data->instructors == nullptr || !_player) return;
  const auto& list = data->instructors->listInstructor;
  const int index = _player->currentInstructor - 1;
  if (index < 0 || index >= static_cast<int>(list.size())) return;  // a hand-edited profile
  for (auto* portrait : {icConstructor.get(), icConstructor2.get()}) {
    if (portrait != nullptr) portrait->sprite = list[static_cast<size_t>(index)].thumb;
  }
}

void UIIngame::OnEnable() {
  PopupBase::OnEnable();
  Portraits();
  SetShown(TopGroup, true);
  SetShown(ControlGroup, true);
  SetShown(Fail, false);
  SetShown(Win, false);
  const DriveDirect direct = _player ? _player->driveDirect : DriveDirect::Left;
  ChangePosition(direct);
  const DriveMobile type = _player ? _player->driveType : DriveMobile::Steer;
  SetShown(Steering, type == DriveMobile::Steer);
  SetShown(Button, type == DriveMobile::Button);
  SetShown(Accel, type != DriveMobile::Tilt);
  SetShown(AccelTilt, type == DriveMobile::Tilt);
  if (Run() != nullptr) ShowTutorial();
  RecommendBlinkerLeftOff();
  RecommendBlinkerRightOff();
  LoadStar();
  Noti1Turn = true;
}

void UIIngame::ShowTutorial() {
  if (!_player) return;
  if (TutorialInGame* tutorial = Tutorial.get()) tutorial->owner().SetActive(_player->firstControl);
  Utility::SaveGameData(*_player);
}

void UIIngame::ChangePosition(DriveDirect direct) {
  engine::SceneObject* group = ControlGroup.get();
  const bool right = direct == DriveDirect::Right;
  engine::Vector3 mirrored = engine::Vector3::one();
  if (group != nullptr) {
    const engine::Vector3 s = group->transform().localScale();
    mirrored = {right ? -std::abs(s.x) : std::abs(s.x), std::abs(s.y), 1};
    group->transform().set_localScale(mirrored);
  }
  const engine::Vector3 followers = right ? mirrored : engine::Vector3::one();
  if (TutorialInGame* tutorial = Tutorial.get()) tutorial->transform().set_localScale(followers);
  if (engine::SceneObject* speed = speedDisplay.get()) speed->transform().set_localScale(followers);
  if (CarDuration* badge = carDuration.get()) badge->transform().set_localScale(followers);
  if (group != nullptr) {
    for (int i = 0; i < group->childCount(); ++i) {
      engine::Transform& child = group->GetChild(i)->transform();
      const engine::Vector3 s = child.localScale();
      child.set_localScale({right ? -std::abs(s.x) : std::abs(s.x), std::abs(s.y), 1});
    }
  }
  if (right) {
    if (engine::SceneObject* keep = btnRight.get()) keep->transform().set_localScale(engine::Vector3::one());
  }
  if (engine::SceneObject* accel = Accel.get()) accel->transform().set_localScale(engine::Vector3::one());
  if (engine::SceneObject* tilt = AccelTilt.get()) tilt->transform().set_localScale(engine::Vector3::one());
}

void UIIngame::ShowCompleted() {
  PopupBase::ShowCompleted();
  AnimUI(Animate::ShowIn);
}

void UIIngame::HideStart() {
  PopupBase::HideStart();
  AnimUI(Animate::ShowOut);
}

void UIIngame::AnimUI(Animate show) {
  if (show != Animate::ShowIn && show != Animate::ShowOut) return;
  const bool in = show == Animate::ShowIn;
  struct Slide {
    Group* group;
    bool vertical;
    float inAt, outAt, before;  // `before`: the pre-offset of ShowIn
  };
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
    engine::RectTransform* rect = s.group->get() != nullptr ? (*s.group)->rectTransform() : nullptr;
    if (rect == nullptr) continue;
    engine::Vector2 at = rect->anchoredPosition();
    if (in) {
      (s.vertical ? at.y : at.x) += s.before;
      rect->set_anchoredPosition(at);
    }
    const float to = in ? s.inAt : s.outAt;
    auto& tween = s.vertical ? engine::Tweens::AnchorPosY(*rect, to, 0.25f) : engine::Tweens::AnchorPosX(*rect, to, 0.25f);
    tween.SetEase(engine::Ease::Linear);
    slides_.emplace_back(tween);
  }
}

// ---- counters ----

void UIIngame::StartLevel() {
  if (engine::ui::Animator* anim = animSeatBell.get()) anim->set_enabled(true);
  LevelController* level = Run();
  ActiveCounter(level != nullptr && level->useScore);
  SetVerticalOffsets(notiRect ? notiRect->rectTransform() : nullptr, 0);
}

void UIIngame::StartLevelPolice(MISSON_POLICE_TYPE type, int totalTarget) {
  SetVerticalOffsets(notiRect ? notiRect->rectTransform() : nullptr, -72);
  SetShown(starCounter, false);
  SetShown(examCounter, false);
  SetShown(openWorldCounter, false);
  SetShown(taxiCounter, false);
  SetShown(policeCounter, true);
  const bool chasing = type == MISSON_POLICE_TYPE::TIME_CHASING;
  SetShown(targetCounter, chasing && totalTarget > 1);
  SetShown(timePoliceCounter, chasing);
  SetShown(distanceFill, type == MISSON_POLICE_TYPE::DISTANCE);
  SetShown(policeDurationCounter, type == MISSON_POLICE_TYPE::PROTECT_TARGET);
  if (CarDuration* badge = carDuration.get()) badge->owner().SetActive(type != MISSON_POLICE_TYPE::PROTECT_TARGET);
}

void UIIngame::ActiveCounter(bool useScore) {
  if (CarDuration* badge = carDuration.get()) badge->owner().SetActive(true);
  SetShown(policeCounter, false);
  SetShown(starCounter, !useScore);
  SetShown(examCounter, useScore);
  SetShown(openWorldCounter, false);
  SetShown(taxiCounter, false);
}

void UIIngame::ActiveOpenWorldCounter(bool active) {
  SetShown(openWorldCounter, active);
  SetShown(taxiCounter, !active);
}

void UIIngame::UpdateScore(int score) {
  engine::ui::Text* text = txtCurrentScore.get();
  if (text == nullptr) return;
  text->text = std::to_string(score);
  text->color = score < 70 ? engine::Color(1, 0, 0, 1) : engine::Color(0, 1, 0, 1);
}

void UIIngame::UpdateTime(float time) {
  // Minutes and seconds of the span only (hours are dropped); a broken time shows zero.
  const double seconds = std::isfinite(time) && time > 0 ? std::floor(std::round(time * 1000.0) / 1000.0) : 0.0;
  const auto whole = static_cast<long long>(std::fmod(seconds, 86400.0));
  const std::string shown = engine::StringFormat("{0:00}:{1:00}", {(whole / 60) % 60, whole % 60});
  engine::ui::Text* text = PoliceChase() ? txtCurrentTimeLeftPolice.get() : txtCurrentTImeLeft.get();
  if (text != nullptr) text->text = shown;
}

void UIIngame::UpdatePoliceCrash(int currcrash) {
  if (engine::ui::Text* text = policeDurationTxt.get()) text->text = std::to_string(100 - 20 * currcrash);
}

void UIIngame::UpdateDistance(float bot, float player) {
  if (engine::ui::Slider* s = botDistance.get()) s->set_value(bot);
  if (engine::ui::Slider* s = playerDistance.get()) s->set_value(player);
}

void UIIngame::UpdateTargetCounter(int currTarget, int totalTarget) {
  if (engine::ui::Text* text = txtCurrTargetCounter.get()) {
    text->text = std::to_string(currTarget) + "/" + std::to_string(totalTarget);
  }
}

void UIIngame::OpenWorldTime(const std::string& text) {
  if (engine::ui::Text* t = openWorldTime.get()) t->text = text;
}
void UIIngame::OpenWorldMeter(const std::string& text) {
  if (engine::ui::Text* t = openWorldMeter.get()) t->text = text;
}
void UIIngame::TaxiTime(const std::string& text) {
  if (engine::ui::Text* t = taxiTime.get()) t->text = text;
}

void UIIngame::UpdateDuration(int duration) {
  if (CarDuration* badge = carDuration.get()) badge->UpdateDuration(duration);
}

void UIIngame::HideZoomButton() {
  if (engine::ui::Button* zoom = zoomBtn.get()) zoom->owner().SetActive(false);
}

void UIIngame::ShowZoomButton() {
  if (engine::ui::Button* zoom = zoomBtn.get()) zoom->owner().SetActive(true);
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
  if (engine::SceneObject* marker = arrow.get()) marker->SetActive(false);
}

void UIIngame::UpdateCoin(int coin) {
  if (TopRight* counter = topRight.get()) counter->AddCoin(coin);
}

// ---- stars ----

void UIIngame::SetStars(int shown) {
  engine::SceneObject* container = StarContainer.get();
  if (container == nullptr) return;
  for (int i = 0; i < container->childCount(); ++i) {
    engine::SceneObject* slot = container->GetChild(i);
    if (slot->childCount() > 0) slot->GetChild(0)->SetActive(i < shown);
  }
}

void UIIngame::LoadStar() {
  if (LevelController* level = Run()) SetStars(level->currentStars);
}

void UIIngame::LoseStar(int currentStar) {
  if (flicker_ != 0) StopRoutine(flicker_);
  flicker_ = 0;
  if (!owner().effectiveActive()) {
    SetStars(currentStar);
    return;
  }
  flicker_ = StartRoutine(StarFlicker(currentStar));
}

engine::Routine UIIngame::StarFlicker(int currentStar) {
  SetStars(currentStar);
  for (int i = 0; i < 3; ++i) {
    SetStars(currentStar);
    co_await engine::WaitGameSeconds(0.5f);
    SetStars(0);
    co_await engine::WaitGameSeconds(0.5f);
  }
  LoadStar();
  flicker_ = 0;
}

// ---- banners ----

void UIIngame::CompleteLevel() {
  engine::Vibration::Vibrate(200);
  if (AudioController* audio = Audio()) {
    audio->StopSignal();
    audio->Mission();
  }
  if (ScreenAnalyticsRole* analytics = screens::Analytics(); analytics != nullptr && _player) {
    LevelController* level = Run();
    analytics->LevelSuccess(_player->currentMode, _player->currentLevel, _player->currentCar,
                            level != nullptr ? level->currentStars : 0,
                            level != nullptr ? static_cast<int>(level->timeLevel) : 0);
  }
  engine::Tweens::Settings().defaultOvershoot = 1.02f;
  SetShown(ControlGroup, false);
  SetShown(TopGroup, false);
  SetShown(Win, true);
  engine::Transform* banner = txtWin ? &txtWin->transform() : nullptr;
  if (banner == nullptr) {
    if (GameController* game = GameController::Instance.get()) game->CompleteGame();
    return;
  }
  banner->set_localPosition({-1500, 29, 0});
  engine::Handle<engine::Transform> held(banner);
  engine::Tweens::LocalMoveX(*banner, 0, 0.5f).SetEase(engine::Ease::OutBack).SetDelay(0.2f).OnComplete([held] {
    engine::Transform* t = held.get();
    if (t == nullptr) return;
    engine::Tweens::LocalMoveX(*t, 1500, 0.5f).SetEase(engine::Ease::Linear).SetDelay(0.25f).OnComplete([] {
      if (GameController* game = GameController::Instance.get()) game->CompleteGame();
    });
  });
}

void UIIngame::FailLevel() {
  if (AudioController* audio = Audio()) audio->StopSignal();
  SetShown(ControlGroup, false);
  SetShown(TopGroup, false);
  SetShown(Fail, true);
  SetShown(imgFail, true);
  engine::ui::Image* banner = txtFail.get();
  if (banner == nullptr) {
    if (GameController* game = GameController::Instance.get()) game->FailGame();
    return;
  }
  banner->color = engine::Color(1, 1, 1, 0);
  engine::Handle<engine::ui::Image> held(banner);
  engine::UiTweens::Fade(*banner, 1, 0.5f).SetDelay(0.3f).OnComplete([held] {
    engine::ui::Image* image = held.get();
    if (image == nullptr) return;
    engine::UiTweens::Fade(*image, 0, 0.3f).SetDelay(0.5f).OnComplete([] {
      if (GameController* game = GameController::Instance.get()) game->FailGame();
    });
  });
}

// ---- buttons ----

void UIIngame::SetPicture(const ButtonRef& button, const std::string& sprite) {
  engine::ui::Button* b = button.get();
  if (b == nullptr) return;
  if (auto* image = b->FindComponent<engine::ui::Image>()) image->sprite = sprite;
}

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

void UIIngame::RecommendBlinker(bool isLeft) {
  engine::ui::Button* button = isLeft ? leftBlinker.get() : rightBlinker.get();
  if (button == nullptr) return;
  if (auto* anim = button->FindComponent<engine::ui::Animator>()) {
    anim->set_enabled(true);
    anim->Play("Blinker", -1, 0);
  }
}

void UIIngame::RecommendBlinkerLeftOff() {
  if (engine::ui::Button* button = leftBlinker.get()) {
    if (auto* anim = button->FindComponent<engine::ui::Animator>()) anim->set_enabled(false);
  }
  SetShown(txtLeftBlinker, true);
  LevelController* level = Run();
  if (level == nullptr || !level->isOnLeftBlinker) SetPicture(leftBlinker, blinkerOffSprite);
}

void UIIngame::RecommendBlinkerRightOff() {
  if (engine::ui::Button* button = rightBlinker.get()) {
    if (auto* anim = button->FindComponent<engine::ui::Animator>()) anim->set_enabled(false);
  }
  SetShown(txtRightBlinker, true);
  LevelController* level = Run();
  if (level == nullptr || !level->isOnRightBlinker) SetPicture(rightBlinker, blinkerOffSprite);
}

void UIIngame::ShowViewTutorial() {
  VT_CameraFollow* follow = FollowCamera();
  if (follow == nullptr || !follow->AutoReverse) SetShown(camTuts, true);
}

void UIIngame::HideViewTutorial() { SetShown(camTuts, false); }

void UIIngame::ShowNotiEngine() {
  if (TutorialInGame* tutorial = Tutorial.get()) {
    tutorial->owner().SetActive(true);
    tutorial->ShowEngineIme();
  }
}

void UIIngame::ShowPoliceChaseTut(bool show, const std::string& mess) {
  SetShown(policeChaseTut, show);
  if (show) {
    if (engine::ui::Text* text = policeChaseNoti.get()) text->text = mess;
  }
}

VT::Parking::VT_MobileButtons* UIIngame::Controls() const {
  auto* controls = FindInChildren<VT::Parking::VT_MobileButtons>(true);
  return controls != nullptr ? controls : engine::SceneObject::FindFirst<VT::Parking::VT_MobileButtons>();
}

bool UIIngame::EngineRunning() const {
  VT::Parking::VT_MobileButtons* controls = Controls();
  const VT_CarController* c = controls != nullptr ? controls->carController.get() : nullptr;
  return c != nullptr && c->engineRunning;
}

// Pays the player at once (saved before anything shows), then counts and tells.
void UIIngame::Pay(int coins, const std::string& message, const std::string& sprite) {
  if (!_player) return;
  Coins::Add(_player->currentGold, coins);
  Utility::SaveGameData(*_player);
  UpdateCoin(coins);
  ShowNotificationReward(message, sprite);
}

void UIIngame::OnStartStop() {
  if (isStartStop) return;
  isStartStop = true;
  if (!car) car = engine::SceneObject::FindFirst<VT_CarController>();
  if (VT_CarController* c = car.get()) {
    c->NGear = false;
    c->PGear = false;
    // Hosted on the car, so the change ends with it if the car goes first.
    c->StartChangingGear(0);
    c->EngineStarted = true;
    c->ChangeEngine(true);
  }
  SetPicture(startStop, startStopOnSprite);
  if (engine::ui::Animator* anim = animStartStop.get()) anim->set_enabled(false);
  LevelController* level = Run();
  if (engine::ui::Animator* anim = animSeatBell.get(); anim != nullptr && !(level != nullptr && level->isSeatBelt)) {
    anim->set_enabled(true);
  }
  Pay(LocalConfig::bonusCoinInGame, notiEarning1, startStopOnSprite);
  if (level != nullptr) level->isStartEngine = true;
  if (AudioController* audio = Audio()) audio->EngineStart();
  if (PoliceChase()) {
    engine::Time::setTimeScale(1);
    SetShown(policeChaseTut, false);
    engine::Tweens::Kill("policeChaseTut");
  }
}

void UIIngame::OnSeatBelt() {
  LevelController* level = Run();
  if (level == nullptr || level->isSeatBelt) return;
  level->isSeatBelt = true;
  SetPicture(seatBelt, seatBeltOnSprite);
  if (engine::ui::Animator* anim = animSeatBell.get()) anim->set_enabled(false);
  VT::Parking::VT_MobileButtons* controls = Controls();
  if (controls != nullptr && controls->seatbellRewardAble) {
    Pay(2 * LocalConfig::bonusCoinInGame, notiEarning2, seatBeltOnSprite);
  }
  if (PoliceChase()) {
    if (LevelController* modes = screens::LevelModes()) modes->CanclePoliceTut();
  }
  if (controls != nullptr) controls->ResetData();
}

void UIIngame::OnHonk() {
  if (!EngineRunning()) {
    ShowNotiEngine();
    return;
  }
  if (LevelController* level = Run()) level->CarHonk();
  if (AudioController* audio = Audio()) audio->Honk();
}

void UIIngame::OnLight() {
  if (!EngineRunning()) {
    ShowNotiEngine();
    return;
  }
  ui_sounds::Click();
  isLightOn = !isLightOn;
  if (!carLight) carLight = engine::SceneObject::FindFirst<VT::Parking::VT_CarLight>();
  if (VT::Parking::VT_CarLight* lights = carLight.get()) lights->TurnHead(isLightOn);
  SetPicture(lightFont, isLightOn ? lightOnSprite : lightOffSprite);
}

void UIIngame::OnRightBlinker() { Blinker(true); }
void UIIngame::OnLeftBlinker() { Blinker(false); }

void UIIngame::Blinker(bool right) {
  ui_sounds::Click();
  LevelController* level = Run();
  if (!EngineRunning()) {
    ShowNotiEngine();
    if (level != nullptr) level->NotStartEngine();
    return;
  }
  if (level == nullptr) return;
  level->TurnBlinker(right);
  const bool on = right ? level->isOnRightBlinker : level->isOnLeftBlinker;
  if (AudioController* audio = Audio()) on ? audio->TurnSignal() : audio->StopSignal();
  if (leftBlinker && rightBlinker) {
    SetPicture(right ? rightBlinker : leftBlinker, on ? blinkerOnSprite : blinkerOffSprite);
    SetPicture(right ? leftBlinker : rightBlinker, blinkerOffSprite);
  }
}

void UIIngame::OnReverseCam() {
  ui_sounds::Click();
  VT_CameraFollow* follow = FollowCamera();
  if (Run() == nullptr || follow == nullptr) return;
  follow->TopDown = false;
  follow->AutoReverse = !follow->AutoReverse;
  SetPicture(camMode1, follow->AutoReverse ? camOnSprite : camOffSprite);
  SetPicture(camMode2, camOffSprite);
}

void UIIngame::OnTopDownCam() {
  ui_sounds::Click();
  VT_CameraFollow* follow = FollowCamera();
  if (Run() == nullptr || follow == nullptr) return;
  follow->AutoReverse = false;
  follow->TopDown = !follow->TopDown;
  SetPicture(camMode2, follow->TopDown ? camOnSprite : camOffSprite);
  SetPicture(camMode1, camOffSprite);
}

void UIIngame::OnChangeView() {
  ui_sounds::Click();
  VT_CameraFollow* follow = FollowCamera();
  if (Run() == nullptr || follow == nullptr) return;
  follow->AutoReverse = !follow->AutoReverse;
}

void UIIngame::OnChangeViewBackward() {
  ui_sounds::Click();
  VT_CameraFollow* follow = FollowCamera();
  if (Run() == nullptr || follow == nullptr) return;
  follow->AutoReverse = true;
  follow->TopDown = false;
}

void UIIngame::OnChangeViewFoward() {
  ui_sounds::Click();
  VT_CameraFollow* follow = FollowCamera();
  if (Run() == nullptr || follow == nullptr) return;
  follow->AutoReverse = false;
  follow->TopDown = false;
}

void UIIngame::OnPause() {
  ui_sounds::Click();
  if (LevelController* level = Run()) level->PauseCar(true);
  UIManager* manager = UIManager::Instance.get();
  if (manager == nullptr) return;
  engine::Handle<UIManager> held(manager);
  Hide(true, [held] {
    UIManager* m = held.get();
    if (m == nullptr) return;
    if (PopupBase* pause = m->Pause.get()) pause->Show(true);
  });
}

void UIIngame::OnRepairCar() {
  ui_sounds::Click();
  if (LevelController* level = Run()) level->RepairCar();
  screens::ClickButton("Repair_Ingame", 0);
}

void UIIngame::OnNoRepair() {
  if (LevelController* level = Run()) level->LoseByCrash();
}

void UIIngame::ActiveButton() {
  DataManager* data = DataManager::Instance.get();
  LevelModel* current = data != nullptr ? data->CurrentLevel() : nullptr;
  const bool academy = current != nullptr && current->mode == LEVEL_MODE::ACADEMY;
  for (const ButtonRef* b : {&honk, &seatBelt, &startStop}) {
    if (engine::ui::Button* button = b->get()) button->owner().SetActive(academy);
  }
  SetShown(crash, !academy);
  SetShown(park, !academy);
}
