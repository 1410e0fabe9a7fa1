#include "core/ui/PopupBase.h"

#include <algorithm>

#include "core/flow/GameController.h"
#include "core/ui/Sounds.h"
#include "core/ui/UIManager.h"
#include "platform/tween/Tweens.h"
#include "platform/tween/UiTweens.h"

ENGINE_REGISTER(PopupBase)
ENGINE_METHOD(PopupBase, OnSetting)
ENGINE_METHOD(PopupBase, OnSettingWithoutHide)
ENGINE_METHOD(PopupBase, ShowAnimated)
ENGINE_METHOD(PopupBase, HideAnimated)

void PopupBase::OnCreate() {
  rectTransform = owner().rectTransform();
  if (animationIn == PopupAnim::FadeIn || animationOut == PopupAnim::FadeOut) {
    auto* group = FindComponent<engine::ui::CanvasGroup>();
    if (group == nullptr) group = owner().Attach<engine::ui::CanvasGroup>();
    canvasGroup = group;
  }
}

void PopupBase::OnEnable() {
  ForgetEndedHide();
  if (GameController* game = GameController::Instance.get()) _player = game->_player;
}

void PopupBase::FinishHide() {
  if (!hiding_) return;
  if (engine::RectTransform* rect = rectTransform.get()) engine::Tweens::Kill(*rect, true);
  if (engine::ui::CanvasGroup* group = canvasGroup.get()) engine::Tweens::Kill(*group, true);
  ForgetEndedHide();
}

void PopupBase::ForgetEndedHide() {
  if (hiding_ && !hideTween_.IsActive()) hiding_ = false;
}

void PopupBase::Show(bool isAnimation, Callback actionOnShowStart, Callback actionOnShowCompleted,
                     Callback hideAction) {
  UIManager::Register(this);
  FinishHide();
  if (engine::ui::CanvasGroup* group = canvasGroup.get()) group->alpha = 0;
  owner().SetActive(true);
  engine::RectTransform* rect = rectTransform.get();
  if (rect != nullptr) {
    engine::Tweens::Kill(*rect, true);
    rect->set_anchoredPosition(UIManager::GetPosBy(rect, positionStart));
  }

  if (!isAnimation) {
    transform().set_localScale(engine::Vector3::one());
    transform().set_localPosition(engine::Vector3::zero());
    // An unanimated show is meant to be seen: a fading screen would otherwise stay at alpha 0.
    if (engine::ui::CanvasGroup* group = canvasGroup.get()) group->alpha = 1;
    return;
  }

  engine::Handle<PopupBase> self(this);
  auto onStart = [self, actionOnShowStart] {
    if (actionOnShowStart) actionOnShowStart();
    if (PopupBase* p = self.get()) {
      p->onShowStart.Invoke();
      if (self.get() != nullptr) p->ShowStart();
    }
  };
  auto onComplete = [self, actionOnShowCompleted] {
    if (actionOnShowCompleted) actionOnShowCompleted();
    if (PopupBase* p = self.get()) {
      p->onShowCompleted.Invoke();
      if (self.get() != nullptr) p->ShowCompleted();
    }
  };
  engine::Tween* tween = nullptr;
  if (engine::ui::CanvasGroup* group = canvasGroup.get()) {
    engine::Tweens::Kill(*group, true);
    tween = &engine::UiTweens::Fade(*group, 1, timeAnimationIn);
  } else if (rect != nullptr) {
    tween = &engine::Tweens::AnchorPos(*rect, engine::Vector2::zero(), timeAnimationIn);
  }
  if (tween != nullptr) {
    tween->SetDelay(timeDelayIn).SetEase(easeIn).SetRealClock(true).OnStart(onStart).OnComplete(onComplete);
  }
  actionOnHideCompleted = std::move(hideAction);
}

void PopupBase::CompleteHide(const Callback& onCompleted) {
  hiding_ = false;
  Callback stored = std::move(actionOnHideCompleted);
  actionOnHideCompleted = nullptr;
  engine::Handle<PopupBase> self(this);
  if (stored) stored();
  if (self.get() == nullptr) return;
  onHideCompleted.Invoke();
  if (onCompleted) onCompleted();
  if (self.get() != nullptr) owner().SetActive(false);
}

void PopupBase::Hide(bool animation, Callback onCompleted) {
  engine::RectTransform* rect = rectTransform.get();
  if (rect == nullptr) return;  // never created
  if (!animation) {
    owner().SetActive(false);
    return;
  }
  engine::Handle<PopupBase> self(this);
  auto onStart = [self] {
    if (PopupBase* p = self.get()) p->HideStart();
  };
  auto onComplete = [self, onCompleted] {
    if (PopupBase* p = self.get()) p->CompleteHide(onCompleted);
  };
  engine::Tween* tween = nullptr;
  if (engine::ui::CanvasGroup* group = canvasGroup.get()) {
    engine::Tweens::Kill(*group, true);
    tween = &engine::UiTweens::Fade(*group, 0, timeAnimationOut);
  } else {
    const engine::Vector2 to = UIManager::GetPosBy(rect, positionOut);
    engine::Tweens::Kill(*rect, true);
    tween = &engine::Tweens::AnchorPos(*rect, to, timeAnimationOut);
  }
  hiding_ = true;
  hideTween_ = *tween;
  tween->SetDelay(timeDelayOut).SetEase(easeOut).SetRealClock(true).OnStart(onStart).OnComplete(onComplete);
}

void PopupBase::OnChangePanel(engine::Transform& newPanel) {
  auto* rect = dynamic_cast<engine::RectTransform*>(&newPanel);
  if (rect == nullptr) return;
  const float x = rect->anchoredPosition().x;
  newPanel.owner().SetActive(true);
  rect->set_anchoredPosition({x, -1500});
  engine::Handle<engine::RectTransform> panel(rect);
  engine::Tweens::AnchorPosY(*rect, 0, 0.3f).OnComplete([panel, x] {
    if (engine::RectTransform* r = panel.get()) r->set_anchoredPosition({x, 0});
  });
}

void PopupBase::OnSetting() {
  ui_sounds::Click();
  if (UIManager* manager = UIManager::Instance.get()) manager->HandlePopup(popup::Settings, false, true, true);
  CancelCall("ShowPopup");
}

void PopupBase::OnSettingWithoutHide() {
  ui_sounds::Click();
  if (UIManager* manager = UIManager::Instance.get()) {
    if (PopupBase* settings = manager->Settings.get()) settings->Show(true);
  }
  CancelCall("ShowPopup");
}
