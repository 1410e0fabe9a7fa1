// The HUD's message banner (two slots, a new message pushing the previous one down), its
// countdown digits, the hide schedule and the reward pop-ups.
#include <algorithm>

#include "core/audio/AudioController.h"
#include "core/flow/GameController.h"
#include "level/controller/LevelController.h"
#include "platform/core/Time.h"
#include "platform/tween/Tweens.h"
#include "platform/tween/UiTweens.h"
#include "platform/util/Format.h"
#include "screens/ScreenSeams.h"
#include "screens/hud/ArrowMarker.h"
#include "screens/hud/UIIngame.h"
#include "platform/i18n/Localization.h"

namespace screens {

namespace {

const platform::Color kPlain(0.372549f, 0.03921569f, 0.03921569f, 1);
const platform::Color kAlert(1, 0, 0, 1);
const platform::Color kReward(0.01f, 0.372549f, 0.03921569f, 1);

struct Context {
  bool openWorld = false, mission = false, taxiChallenge = false;
};
Context Where() {
  Context c;
  if (core::GameController* game = core::GameController::Instance.get()) {
    c.openWorld = game->loadOpenWorld;
    c.mission = game->openWorldMisson;
    c.taxiChallenge = game->taxiChallenge;
  }
  return c;
}

void NotiSound() {
  if (core::AudioController* audio = core::AudioController::Instance.get()) audio->Noti();
}

}  // namespace

struct UIIngame::Slot {
  platform::SceneObject* object = nullptr;
  platform::ui::Text* text = nullptr;
  platform::ui::Image* picture = nullptr;
  platform::ui::Text* digits = nullptr;
  bool* shown = nullptr;
  bool* counting = nullptr;

  platform::RectTransform* rect() const { return object != nullptr ? object->rectTransform() : nullptr; }
  platform::ui::CanvasGroup* group() const {
    return object != nullptr ? object->FindComponent<platform::ui::CanvasGroup>() : nullptr;
  }
  // The counter badge: the parent of the digits.
  platform::SceneObject* badge() const { return digits != nullptr ? digits->owner().parent() : nullptr; }
};

UIIngame::Slot UIIngame::SlotOf(int slot) {
  Slot s;
  const bool first = slot == 1;
  s.object = (first ? objectNoti : objectNoti2).get();
  s.text = (first ? txtNoti : txtNoti2).get();
  s.picture = (first ? icNoti : icNoti2).get();
  s.digits = (first ? CountNumber : CountNumber2).get();
  s.shown = first ? &isShowNoti : &isShowNoti2;
  s.counting = &counting_[first ? 0 : 1];
  return s;
}

void UIIngame::ScheduleHide(int slot, float delay) {
  float& at = hideAt_[slot == 1 ? 0 : 1];
  const float when = platform::Time::time() + delay;
  if (at < 0 || when < at) at = when;
}

// The previous message moves down and fades; the other slot comes to the front.
void UIIngame::TweenNoti() {
  sequence.Kill(true);
  const int old = Noti1Turn ? 2 : 1;
  const int front = Noti1Turn ? 1 : 2;
  Slot s = SlotOf(old);
  CancelHides(old);
  ScheduleHide(old, 3);
  platform::RectTransform* rect = s.rect();
  platform::ui::CanvasGroup* group = s.group();
  if (rect != nullptr) {
    platform::Sequence& seq = platform::Tweens::CreateSequence();
    seq.Append(platform::Tweens::AnchorPosY(*rect, -250, 0.3f).SetSnapping(true));
    if (group != nullptr) seq.Append(platform::UiTweens::Fade(*group, 0, 3));
    sequence = seq;
  }
  Slot f = SlotOf(front);
  if (platform::RectTransform* r = f.rect()) r->set_anchoredPosition({0, -100});
  if (platform::ui::CanvasGroup* g = f.group()) g->alpha = 1;
}

void UIIngame::SetMessageColor(const Slot& s, const platform::Color& color) {
  if (s.text != nullptr) s.text->color = color;
  platform::ui::Image* backdrop = s.object != nullptr ? s.object->FindComponent<platform::ui::Image>() : nullptr;
  if (backdrop == nullptr || notiBackdrops.empty()) return;
  const auto best = std::max_element(notiBackdrops.begin(), notiBackdrops.end(), [&](const auto& a, const auto& b) {
    return platform::Color::ContrastRatio(color, a) < platform::Color::ContrastRatio(color, b);
  });
  backdrop->color = *best;
}

void UIIngame::FillSlot(int slot, const std::string& message, const platform::Color& color,
                        const std::string& sprite) {
  Slot s = SlotOf(slot);
  SetMessageColor(s, color);
  CancelHides(slot);
  if (s.object != nullptr) s.object->SetActive(true);
  if (platform::SceneObject* badge = s.badge()) badge->SetActive(false);
  if (s.text != nullptr) s.text->text = message;
  if (s.picture != nullptr) {
    s.picture->owner().SetActive(!sprite.empty());
    if (!sprite.empty()) s.picture->sprite = sprite;
  }
  *s.shown = true;
}

void UIIngame::ShowNoti(const std::string& message, const platform::Color& color, const std::string& sprite) {
  int slot = 0;
  if (counting_[0]) {
    slot = 2;
  } else if (counting_[1]) {
    slot = 1;
  } else {
    slot = Noti1Turn ? 1 : 2;
  }
  TweenNoti();
  FillSlot(slot, message, color, sprite);
  Noti1Turn = slot != 1;
}

void UIIngame::ShowNotification(const std::string& message, const std::string& sprite) {
  const Context c = Where();
  if (!(c.openWorld && !c.mission)) ShowNoti(message, kPlain, sprite);
  NotiSound();
}

void UIIngame::ShowNotificationALert(const std::string& message, const std::string& sprite) {
  const Context c = Where();
  if (!(c.openWorld && !c.mission)) ShowNoti(message, kAlert, sprite);
}

void UIIngame::ShowNotificationReward(const std::string& message, const std::string& sprite) {
  const Context c = Where();
  const bool shown = c.openWorld ? c.mission : !c.taxiChallenge;
  if (shown) ShowNoti(message, kReward, sprite);
  if (c.openWorld || !c.taxiChallenge) NotiSound();
}

void UIIngame::ShowNotificationSpec(const std::string& message, const platform::Color& color, bool isNoti1,
                                    const std::string& sprite) {
  TweenNoti();
  FillSlot(isNoti1 ? 1 : 2, message, color, sprite);
}

void UIIngame::CountSlot(int slot, const std::string& message, int second, const platform::Color& color) {
  Slot s = SlotOf(slot);
  CancelHides(slot);
  if (s.object != nullptr) s.object->SetActive(true);
  if (s.text != nullptr) s.text->text = message;
  SetMessageColor(s, color);
  if (s.picture != nullptr) s.picture->owner().SetActive(false);
  *s.shown = true;
  if (s.digits != nullptr) s.digits->text = std::to_string(second);
  if (platform::SceneObject* badge = s.badge()) badge->SetActive(true);
  *s.counting = true;
}

void UIIngame::ShowNotifCountdown(const std::string& message, int second, const platform::Color& color,
                                  bool /*isAlert*/) {
  if (counting_[0]) {
    CountSlot(1, message, second, color);
    if (counting_[1]) CountSlot(2, message, second, color);
  } else if (counting_[1]) {
    CountSlot(2, message, second, color);
  } else if (Noti1Turn) {
    counting_[1] = false;
    CountSlot(1, message, second, color);
  } else {
    counting_[0] = false;
    CountSlot(2, message, second, color);
  }
}

void UIIngame::ClearCounting() {
  counting_[0] = false;
  counting_[1] = false;
}

void UIIngame::HideSlot(int slot) {
  Slot s = SlotOf(slot);
  if (s.object != nullptr) s.object->SetActive(false);
  if (platform::SceneObject* badge = s.badge()) badge->SetActive(false);
  *s.shown = false;
  CancelHides(slot);
  Slot other = SlotOf(slot == 1 ? 2 : 1);
  if (platform::RectTransform* r = other.rect()) platform::Tweens::AnchorPosY(*r, -100, 0.3f).SetSnapping(true);
  *s.counting = false;
}

void UIIngame::HideNotification() { HideSlot(1); }
void UIIngame::HideNotification2() { HideSlot(2); }

// Each visible slot is hidden `timeSleep` seconds of play after it was first seen; one deadline
// per slot stands for the stream of hides the schedule would pile up.
void UIIngame::OnPhysicsStep() {
  level::LevelController* level = level::LevelController::Instance.get();
  if (showGuide || level == nullptr || !level->isStart || level->isPause || level->isComplete || level->isFail) {
    return;
  }
  timeLevel = level->timeLevel;
  if (isShowNoti) ScheduleHide(1, timeSleep);
  if (isShowNoti2) ScheduleHide(2, timeSleep);
}

void UIIngame::OnUpdate() {
  const float now = platform::Time::time();
  for (int slot = 1; slot <= 2; ++slot) {
    const float at = hideAt_[slot - 1];
    if (at >= 0 && now >= at) HideSlot(slot);
  }
}

// ---- reward pop-ups ----

void UIIngame::Popup(platform::ui::CanvasGroup* group, platform::ui::Animator* anim, float fade, float hold) {
  if (group == nullptr) return;
  platform::Handle<platform::ui::CanvasGroup> held(group);
  platform::Handle<platform::ui::Animator> animator(anim);
  platform::UiTweens::Fade(*group, 1, fade).OnComplete([held, animator, fade, hold] {
    platform::Tweens::DelayedCall(hold, [held, animator, fade] {
      if (platform::ui::CanvasGroup* g = held.get()) platform::UiTweens::Fade(*g, 0, fade);
      platform::Tweens::DelayedCall(fade, [animator] {
        if (platform::ui::Animator* a = animator.get()) a->Play("Idle");
      }).SetRealClock(true);
    }).SetRealClock(true);
  });
}

void UIIngame::SetUpSpeedReward(int value, int speed, bool isDone) {
  if (platform::ui::CanvasGroup* group = canvasGrSpeed.get()) group->alpha = 0;
  if (platform::ui::Animator* anim = animSpeed.get()) anim->Play("SpeedNotice");
  if (platform::SceneObject* icon = coinIcon.get()) icon->SetActive(isDone);
  if (platform::SceneObject* title = speedTitle.get()) title->SetActive(true);
  if (platform::ui::Text* t = speedReward.get()) t->text = isDone ? "+" + std::to_string(value) : platform::i18n::Shown("Good!");
  if (platform::ui::Text* t = currentSpeed.get()) t->text = std::to_string(speed);
  Popup(canvasGrSpeed.get(), animSpeed.get(), 1, 2);
}

void UIIngame::SetUpFreeCoinReward(int value) {
  if (platform::ui::CanvasGroup* group = canvasGrSpeed.get()) group->alpha = 0;
  if (platform::ui::Animator* anim = animSpeed.get()) anim->Play("SpeedNotice");
  if (platform::SceneObject* icon = coinIcon.get()) icon->SetActive(true);
  if (platform::SceneObject* title = speedTitle.get()) title->SetActive(false);
  if (platform::ui::Text* t = speedReward.get()) t->text = "+" + std::to_string(value);
  Popup(canvasGrSpeed.get(), animSpeed.get(), 1, 2);
}

void UIIngame::SetUpTimeReward(float value) {
  const std::string shown = platform::StringFormat("{0:0.0}", {value});
  platform::ui::CanvasGroup* group = canvasGrTime.get();
  if (group != nullptr) group->alpha = 0;
  if (platform::ui::Animator* anim = animTime.get()) anim->Play("timeNotice");
  if (platform::ui::Text* t = timeReward.get()) t->text = platform::i18n::Format("+{0} s", {shown});
  Popup(group, animTime.get(), 0.5f, 0.69f);
}

void UIIngame::SetUpArrowMarker(platform::Transform* current, platform::Transform* target, platform::Camera* cam) {
  platform::SceneObject* marker = arrow.get();
  if (marker == nullptr) return;
  marker->SetActive(true);
  if (auto* pointer = marker->FindComponent<ArrowMarker>()) pointer->SetUp(current, target, cam);
  if (auto* picture = marker->FindComponent<platform::ui::Image>()) picture->owner().SetActive(true);
}

}  // namespace screens
