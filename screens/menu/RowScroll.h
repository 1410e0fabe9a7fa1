#pragma once
// The level menu's scrolling rows (the level list and the nation row): each arrow press moves the
// row's content by one step, queued behind the steps still running.
#include "platform/tween/Tween.h"
#include "platform/ui/ScrollRect.h"

namespace screens {

class RowScroll {
 public:
  static constexpr float kStep = 170;
  static constexpr float kStepTime = 0.3f;

  // Queues `step` after the steps still running (a finished queue is started anew).
  void Append(platform::Tween& step, const platform::Object* owner);
  // The next or previous step of `content`, while `view` (its scroll position stands for the
  // row's scroll bar: 0 at the start, 1 at the end) is not at that end yet.
  void Next(platform::RectTransform* content, const platform::ui::ScrollRect* view, const platform::Object* owner);
  void Previous(platform::RectTransform* content, const platform::ui::ScrollRect* view, const platform::Object* owner);
  // Drops the queue (the next step starts a new one).
  void Reset() { sequence_ = {}; }

 private:
  platform::TweenHandle sequence_;
};

}  // namespace screens
