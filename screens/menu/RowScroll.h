#pragma once
// The level menu's scrolling rows (the level list and the nation row): each arrow press moves the
// row's content by one step, queued behind the steps still running.
#include "platform/tween/Tween.h"
#include "platform/ui/ScrollRect.h"

class RowScroll {
 public:
  static constexpr float kStep = 170;
  static constexpr float kStepTime = 0.3f;

  // Queues `step` after the steps still running (a finished queue is started anew).
  void Append(engine::Tween& step, const engine::Object* owner);
  // The next or previous step of `content`, while `view` (its scroll position stands for the
  // row's scroll bar: 0 at the start, 1 at the end) is not at that end yet.
  void Next(engine::RectTransform* content, const engine::ui::ScrollRect* view, const engine::Object* owner);
  void Previous(engine::RectTransform* content, const engine::ui::ScrollRect* view, const engine::Object* owner);
  // Drops the queue (the next step starts a new one).
  void Reset() { sequence_ = {}; }

 private:
  engine::TweenHandle sequence_;
};
