#include "core/ui/PopupBase.h"

#include <algorithm>

#include "core/flow/GameController.h"
#include "core/ui/Sounds.h"
#include "core/ui/UIManager.h"
#include "platform/tween/Tweens.h"
#include "platform/tween/UiTweens.h"

namespace core {

ENGINE_REGISTER(PopupBase)
ENGINE_METHOD(PopupBase, OnSetting)
ENGINE_METHOD(PopupBase, OnSettingWithoutHide)
ENGINE_METHOD(PopupBase, ShowAnimated)
ENGINE_METHOD(PopupBase, HideAnimated)

void PopupBase::OnCreate() {
  rectTransform = owner().rectTransform();
  if (animationIn == PopupAnim::FadeIn || animationOut == PopupAnim::FadeOut) {
    auto* group = FindComponent<platform::ui::CanvasGroup>();
    if (group == nullptr) group = owner().Attach<platform::ui::CanvasGroup>();
    canvasGroup = group;
  }
}

void PopupBase::OnEnable() {
  ForgetEndedHide();
  if (GameController* game = GameController::Instance.get()) _player = game->_player;
}

void PopupBase::FinishHide() {
  if (!hiding_) return;
  if (platform::RectTransform* rect = rectTransform.get()) platform::Tweens::Kill(*rect, true);
  if (platform::ui::CanvasGroup* group = canvasGroup.get()) platform::Tweens::Kill(*group, true);
  ForgetEndedHide();
}

void PopupBase::ForgetEndedHide() {
  if (hiding_ && !hideTween_.IsActive()) hiding_ = false;
}

void PopupBase::Show(bool isAnimation, Callback actionOnShowStart, Callback actionOnShowCompleted,
                     Callback hideAction) {
  UIManager::Register(this);
  FinishHide();
  if (platform::ui::CanvasGroup* group = canvasGroup.get()) group->alpha = 0;
  owner().SetActive(true);
  platform::RectTransform* rect = rectTransform.get();
  if (rect != nullptr) {
    platform::Tweens::Kill(*rect, true);
    rect->set_anchoredPosition(UIManager::GetPosBy(rect, positionStart));
  }

  if (!isAnimation) {
    transform().set_localScale(platform::Vector3::one());
    transform().set_localPosition(platform::Vector3::zero());
    // An unanimated show is meant to be seen: a fading screen would otherwise stay at alpha 0.
    if (platform::ui::CanvasGroup* group = canvasGroup.get()) group->alpha = 1;
    return;
  }

  platform::Handle<PopupBase> self(this);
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
  platform::Tween* tween = nullptr;
  if (platform::ui::CanvasGroup* group = canvasGroup.get()) {
    platform::Tweens::Kill(*group, true);
    tween = &platform::UiTweens::Fade(*group, 1, timeAnimationIn);
  } else if (rect != nullptr) {
    tween = &platform::Tweens::AnchorPos(*rect, platform::Vector2::zero(), timeAnimationIn);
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
  platform::Handle<PopupBase> self(this);
  if (stored) stored();
  if (self.get() == nullptr) return;
  onHideCompleted.Invoke();
  if (onCompleted) onCompleted();
  if (self.get() != nullptr) owner().SetActive(false);
}

void PopupBase::Hide(bool animation, Callback onCompleted) {
  platform::RectTransform* rect = rectTransform.get();
  if (rect == nullptr) return;  // never created
  if (!animation) {
    owner().SetActive(false);
    return;
  }
  platform::Handle<PopupBase> self(this);
  auto onStart = [self] {
    if (PopupBase* p = self.get()) p->HideStart();
  };
  auto onComplete = [self, onCompleted] {
    if (PopupBase* p = self.get()) p->CompleteHide(onCompleted);
  };
  platform::Tween* tween = nullptr;
  if (platform::ui::CanvasGroup* group = canvasGroup.get()) {
    platform::Tweens::Kill(*group, true);
    tween = &platform::UiTweens::Fade(*group, 0, timeAnimationOut);
  } else {
    const platform::Vector2 to = UIManager::GetPosBy(rect, positionOut);
    platform::Tweens::Kill(*rect, true);
    tween = &platform::Tweens::AnchorPos(*rect, to, timeAnimationOut);
  }
  hiding_ = true;
  hideTween_ = *tween;
  tween->SetDelay(timeDelayOut).SetEase(easeOut).SetRealClock(true).OnStart(onStart).OnComplete(onComplete);
}

void PopupBase::OnChangePanel(platform::Transform& newPanel) {
  auto* rect = dynamic_cast<platform::RectTransform*>(&newPanel);
  if (rect == nullptr) return;
  const float x = rect->anchoredPosition().x;
  newPanel.owner().SetActive(true);
  rect->set_anchoredPosition({x, -1500});
  platform::Handle<platform::RectTransform> panel(rect);
  platform::Tweens::AnchorPosY(*rect, 0, 0.3f).OnComplete([panel, x] {
    if (platform::RectTransform* r = panel.get()) r->set_anchoredPosition({x, 0});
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

}  // namespace core
