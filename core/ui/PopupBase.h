#pragma once
// The base of every screen and popup: an animated show and hide (a slide from or to a screen
// edge, or a fade when the screen has a canvas group) on the unscaled clock, with callbacks in a
// fixed order around the animation, and overridable hooks. Screens are never destroyed: showing
// activates the object, hiding deactivates it.
//
// Two guards on top of the plain behaviour: a Show while the same screen's hide is still running
// first finishes that hide (its callbacks run once) and then shows, so the screen ends visible;
// and while a hide runs, every button of the screen is inert (a second press cannot pay or
// navigate twice).
#include <functional>
#include <memory>

#include "core/data/GameEnums.h"
#include "core/profile/PlayerModel.h"
#include "platform/content/Fields.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Pointer.h"
#include "platform/ui/SceneEvent.h"

namespace core {

class PopupBase : public platform::Component, public platform::ui::InteractionGate {
 public:
  ENGINE_TYPE(PopupBase)
  using Callback = std::function<void()>;

  platform::ui::SceneEvent<> onHideCompleted;
  platform::Handle<platform::RectTransform> rectTransform;
  platform::Handle<platform::ui::CanvasGroup> canvasGroup;
  Callback actionOnHideCompleted;
  PopupAnim animationIn = PopupAnim::SlideIn;
  platform::Ease easeIn = platform::Ease::OutCubic;
  MoveDirection positionStart = MoveDirection::BottomScreenEdge;
  float timeAnimationIn = 0.25f;
  float timeDelayIn = 0;
  platform::ui::SceneEvent<> onShowStart;
  platform::ui::SceneEvent<> onShowCompleted;
  PopupAnim animationOut = PopupAnim::SlideOut;
  platform::Ease easeOut = platform::Ease::InCubic;
  MoveDirection positionOut = MoveDirection::BottomScreenEdge;
  float timeAnimationOut = 0.175f;
  float timeDelayOut = 0;
  std::shared_ptr<PlayerModel> _player;

  static void Describe(platform::content::Fields<PopupBase>& f) { DescribePopup(f); }
  template <typename T>
  static void DescribePopup(platform::content::Fields<T>& f) {
    f.Add("onHideCompleted", &T::onHideCompleted)
        .Add("animationIn", &T::animationIn)
        .Add("easeIn", &T::easeIn)
        .Add("positionStart", &T::positionStart)
        .Add("timeAnimationIn", &T::timeAnimationIn)
        .Add("timeDelayIn", &T::timeDelayIn)
        .Add("onShowStart", &T::onShowStart)
        .Add("onShowCompleted", &T::onShowCompleted)
        .Add("animationOut", &T::animationOut)
        .Add("easeOut", &T::easeOut)
        .Add("positionOut", &T::positionOut)
        .Add("timeAnimationOut", &T::timeAnimationOut)
        .Add("timeDelayOut", &T::timeDelayOut);
  }

  void Show(bool isAnimation, Callback actionOnShowStart = {}, Callback actionOnShowCompleted = {},
            Callback actionOnHideCompleted = {});
  void Hide(bool animation, Callback onCompleted = {});
  // Slides a child panel up into view (scaled clock).
  void OnChangePanel(platform::Transform& newPanel);
  void OnSetting();
  void OnSettingWithoutHide();
  // Scene-bound variants of Show and Hide (animated, no callbacks).
  void ShowAnimated() { Show(true); }
  void HideAnimated() { Hide(true); }

  // True from an animated Hide until its tween completes.
  bool hiding() const { return hiding_; }
  bool AllowsInteraction() const override { return !hiding_; }

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override {}
  virtual void ShowStart() {}
  virtual void ShowCompleted() {}
  virtual void HideStart() {}

 private:
  bool fading() const { return canvasGroup.get() != nullptr; }
  // Finishes a hide still running, so its end cannot undo the show that follows.
  void FinishHide();
  // A hide whose tween was killed without completing (a widget on the screen's own object
  // killing its tweens) is over: the screen is no longer hiding.
  void ForgetEndedHide();
  void CompleteHide(const Callback& onCompleted);
  bool hiding_ = false;
  platform::TweenHandle hideTween_;
};

}  // namespace core
