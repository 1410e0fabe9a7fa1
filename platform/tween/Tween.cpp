#include "platform/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

#include "platform/core/Time.h"
#include "platform/log/Log.h"

namespace platform {
namespace {
// Frame lengths add up in floats; a tween counts as at a point once it is this close.
constexpr double kEpsilon = 1e-5;
}  // namespace

Tween::Tween(float duration) : duration_(std::max(0.0f, duration)) {}

Tween& Tween::SetDelay(float seconds) {
  delay_ = std::max(0.0f, seconds);
  return *this;
}
Tween& Tween::SetEase(Ease ease) {
  ease_ = ease;
  return *this;
}
Tween& Tween::SetEase(Ease ease, float overshoot) {
  ease_ = ease;
  overshoot_ = overshoot;
  return *this;
}
Tween& Tween::SetEase(Ease ease, float amplitude, float period) {
  ease_ = ease;
  overshoot_ = amplitude;
  period_ = period;
  return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type) {
  loops_ = loops < 0 ? -1 : std::max(1, loops);
  loopType_ = type;
  return *this;
}
Tween& Tween::SetSnapping(bool snapping) {
  snapping_ = snapping;
  return *this;
}
Tween& Tween::SetRelative(bool relative) {
  relative_ = relative;
  return *this;
}
Tween& Tween::SetRealClock(bool unscaled) {
  unscaled_ = unscaled;
  return *this;
}
Tween& Tween::SetId(std::string id) {
  id_ = std::move(id);
  return *this;
}
Tween& Tween::SetTarget(const Object* target) {
  target_ = target;
  targetToken_ = target != nullptr ? target->token() : nullptr;
  return *this;
}
Tween& Tween::OnStart(std::function<void()> call) {
  onStart_ = std::move(call);
  return *this;
}
Tween& Tween::OnUpdate(std::function<void()> call) {
  onUpdate_ = std::move(call);
  return *this;
}
Tween& Tween::OnComplete(std::function<void()> call) {
  onComplete_ = std::move(call);
  return *this;
}

const Object* Tween::target() const { return TargetGone() || targetToken_ == nullptr ? nullptr : target_; }

bool Tween::TargetGone() const { return targetToken_ != nullptr && !targetToken_->alive; }

void Tween::Kill(bool complete) {
  if (killed_) return;
  if (complete) {
    Complete();
    return;
  }
  killed_ = true;
  OnKilled();
}

void Tween::Complete() {
  if (killed_) return;
  // An endless tween ends with its current loop.
  if (loops_ < 0) loops_ = loop_ + 1;
  // A sequence that grows in its own callbacks goes on to its new end.
  while (!GoTo(std::numeric_limits<double>::infinity())) {
  }
}

double Tween::BlockLength() const { return delay_ + LoopDuration() * std::max(1, loops_); }

bool Tween::Call(const std::function<void()>& call) {
  if (call) {
    try {
      call();
    } catch (const std::exception& e) {
      Log::Exception(e);
    } catch (...) {
      Log::Exception("unknown exception in a tween callback");
    }
  }
  return !killed_;
}

float Tween::EasedProgress(double time) const {
  const double length = LoopDuration();
  const float t = length > 0 ? static_cast<float>(std::clamp(time / length, 0.0, 1.0)) : 1.0f;
  return EaseValue(ease_, t, overshoot_, period_);
}

void Tween::Render(double time, int loop) { Apply(EasedProgress(time), loop); }

bool Tween::GoTo(double time) {
  if (killed_) return true;
  if (TargetGone()) {
    killed_ = true;
    OnKilled();
    return true;
  }
  position_ = time;
  if (!started_) {
    if (time + kEpsilon < delay_) return false;
    started_ = true;
    Startup();
    if (!Call(onStart_)) return true;
  }
  const double t = std::max(0.0, time - delay_);
  const double length = LoopDuration();
  const bool forever = loops_ < 0;
  const int count = forever ? std::numeric_limits<int>::max() : loops_;
  bool done = !forever && t + kEpsilon >= length * count;
  int loop = 0;
  double local = 0;
  if (done) {
    loop = count - 1;
    local = length;
  } else if (length > 0) {
    loop = static_cast<int>(std::floor(t / length));
    local = t - loop * length;
  }
  if (loop != loop_) {
    if (loop > loop_) {
      // A frame that crosses a loop's end finishes that loop first (its end value, a
      // sequence's remaining tweens and callbacks).
      const bool wasBackwards = loopType_ == LoopType::Yoyo && loop_ % 2 == 1;
      Render(wasBackwards ? 0 : length, loop_);
      if (killed_) return true;
    }
    loop_ = loop;
    OnNewLoop();
  }
  const bool backwards = loopType_ == LoopType::Yoyo && loop % 2 == 1;
  Render(backwards ? length - local : local, loop);
  if (killed_) return true;
  // A sequence may have grown while it rendered.
  if (done && LoopDuration() > length) return false;
  if (!Call(onUpdate_)) return true;
  if (!done) return false;
  completed_ = true;
  killed_ = true;
  Call(onComplete_);
  OnKilled();
  return true;
}

// ---- Sequence ----

void Sequence::Add(double at, std::shared_ptr<Tween> tween, std::function<void()> call) {
  double end = at;
  if (tween != nullptr) {
    tween->parent_ = this;
    end += tween->BlockLength();
  }
  length_ = std::max(length_, end);
  Item item{at, std::move(tween), std::move(call)};
  // Kept ordered by start time; equal times keep the order they were added in.
  auto place = std::upper_bound(items_.begin(), items_.end(), at, [](double a, const Item& i) { return a < i.at; });
  items_.insert(place, std::move(item));
}

Sequence& Sequence::Append(Tween& tween) {
  lastStart_ = length_;
  Add(length_, tween.shared_from_this(), nullptr);
  return *this;
}
Sequence& Sequence::Join(Tween& tween) {
  Add(lastStart_, tween.shared_from_this(), nullptr);
  return *this;
}
Sequence& Sequence::Insert(float at, Tween& tween) {
  lastStart_ = std::max(0.0f, at);
  Add(lastStart_, tween.shared_from_this(), nullptr);
  return *this;
}
Sequence& Sequence::AppendInterval(float seconds) {
  length_ += std::max(0.0f, seconds);
  return *this;
}
Sequence& Sequence::AppendCallback(std::function<void()> call) {
  Add(length_, nullptr, std::move(call));
  return *this;
}
Sequence& Sequence::InsertCallback(float at, std::function<void()> call) {
  Add(std::max(0.0f, at), nullptr, std::move(call));
  return *this;
}

void Sequence::Render(double time, int /*loop*/) {
  // Items may be added by callbacks while this runs; walk by index.
  for (size_t i = 0; i < items_.size() && IsActive(); ++i) {
    if (time + kEpsilon < items_[i].at) break;
    if (items_[i].tween != nullptr) {
      if (items_[i].tween->killed_) continue;  // finished (or stopped) already
      // Held while it runs: a callback may drop it from the list.
      std::shared_ptr<Tween> child = items_[i].tween;
      child->GoTo(time - items_[i].at);
    } else if (!items_[i].fired) {
      items_[i].fired = true;
      std::function<void()> call = items_[i].call;
      Call(call);
    }
  }
}

void Sequence::OnNewLoop() {
  for (Item& item : items_) {
    item.fired = false;
    if (item.tween != nullptr && item.tween->completed_) {
      item.tween->completed_ = false;
      item.tween->killed_ = false;
      item.tween->loop_ = 0;
    }
  }
}

void Sequence::OnKilled() {
  for (Item& item : items_) {
    if (item.tween != nullptr && !item.tween->killed_) {
      item.tween->killed_ = true;
      item.tween->OnKilled();
    }
  }
}

// ---- TweenHandle ----

Tween* TweenHandle::get() const {
  std::shared_ptr<Tween> tween = tween_.lock();
  return tween != nullptr && tween->IsActive() ? tween.get() : nullptr;
}
void TweenHandle::Kill(bool complete) {
  if (std::shared_ptr<Tween> tween = tween_.lock()) tween->Kill(complete);
}
void TweenHandle::Complete() {
  if (std::shared_ptr<Tween> tween = tween_.lock()) tween->Complete();
}

// ---- TweenSystem ----

void TweenSystem::Adopt(std::shared_ptr<Tween> tween) {
  tween->ease_ = settings_.defaultEase;
  tween->overshoot_ = settings_.defaultOvershoot;
  tween->unscaled_ = settings_.defaultUnscaled;
  tweens_.push_back(std::move(tween));
}

void TweenSystem::AfterUpdate() {
  const double scaled = Time::deltaTime();
  const double unscaled = Time::realDeltaTime();
  // Tweens started by callbacks during this pass wait for the next frame. The list holds each
  // tween through its pass: it only grows meanwhile, and sheds the finished ones after it.
  const size_t count = tweens_.size();
  for (size_t i = 0; i < count; ++i) {
    Tween* tween = tweens_[i].get();
    if (tween->killed_ || tween->parent_ != nullptr) continue;
    tween->GoTo(tween->position_ + (tween->unscaled_ ? unscaled : scaled));
  }
  Compact();
}

void TweenSystem::Compact() {
  std::erase_if(tweens_, [](const std::shared_ptr<Tween>& t) { return t->killed_ || t->parent_ != nullptr; });
}

template <typename Match>
int TweenSystem::ForEach(const Match& match, bool kill, bool complete) {
  // A snapshot: callbacks may start, kill or complete tweens meanwhile.
  std::vector<std::shared_ptr<Tween>> snapshot;
  for (const auto& tween : tweens_) {
    if (!tween->killed_ && tween->parent_ == nullptr && !tween->TargetGone() && match(*tween))
      snapshot.push_back(tween);
  }
  int touched = 0;
  for (const auto& tween : snapshot) {
    if (tween->killed_) continue;
    ++touched;
    if (complete) {
      tween->Complete();
    } else if (kill) {
      tween->Kill(false);
    }
  }
  return touched;
}

int TweenSystem::Kill(const Object& target, bool complete) {
  return ForEach([&](const Tween& t) { return t.target_ == &target; }, true, complete);
}
int TweenSystem::Kill(std::string_view id, bool complete) {
  return ForEach([&](const Tween& t) { return t.id_ == id; }, true, complete);
}
int TweenSystem::Complete(const Object& target) { return Kill(target, true); }
int TweenSystem::Complete(std::string_view id) { return Kill(id, true); }
int TweenSystem::CompleteAll() {
  return ForEach([](const Tween&) { return true; }, true, true);
}
int TweenSystem::KillAll(bool complete) {
  return ForEach([](const Tween&) { return true; }, true, complete);
}
bool TweenSystem::IsTweening(const Object& target) const {
  return std::any_of(tweens_.begin(), tweens_.end(), [&](const std::shared_ptr<Tween>& t) {
    return !t->killed_ && t->parent_ == nullptr && t->target() == &target;
  });
}
bool TweenSystem::IsTweening(std::string_view id) const {
  return std::any_of(tweens_.begin(), tweens_.end(), [&](const std::shared_ptr<Tween>& t) {
    return !t->killed_ && t->parent_ == nullptr && !t->TargetGone() && t->id_ == id;
  });
}
int TweenSystem::Count() const {
  return static_cast<int>(std::count_if(tweens_.begin(), tweens_.end(), [](const std::shared_ptr<Tween>& t) {
    return !t->killed_ && t->parent_ == nullptr && !t->TargetGone();
  }));
}

}  // namespace platform
