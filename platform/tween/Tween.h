#pragma once
// Tweens: values animated over time on the scaled or the unscaled clock.
//
//   platform::Tweens::AnchorPos(rect, {0, 0}, 0.25f)
//       .SetEase(platform::Ease::OutCubic)
//       .SetDelay(0.1f)
//       .SetRealClock(true)                       // unscaled clock
//       .OnStart([] { ... })                   // once the delay has passed
//       .OnComplete([] { ... });
//
// A tween captures its start value when it starts (after its delay), then writes the eased
// value every frame in the engine's AfterUpdate step until it completes. Tweens run whether
// or not their target's object is active; a tween whose target is destroyed is dropped
// without callbacks. Completing a tween runs whatever it has not run yet, in order: OnStart,
// the final value, OnUpdate, OnComplete.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Handle.h"
#include "platform/tween/Ease.h"

namespace platform {

enum class LoopType {
  Restart,      // every loop runs from the start value to the end value
  Yoyo,         // odd loops run backwards
  Incremental,  // every loop continues from where the last one ended
};

// Library-wide defaults, applied to tweens as they are created.
struct TweenSettings {
  Ease defaultEase = Ease::OutQuad;
  float defaultOvershoot = kDefaultOvershoot;
  bool defaultUnscaled = false;
};

class Sequence;
class TweenSystem;

class Tween : public std::enable_shared_from_this<Tween> {
 public:
  virtual ~Tween() = default;
  Tween(const Tween&) = delete;
  Tween& operator=(const Tween&) = delete;

  Tween& SetDelay(float seconds);
  // The ease keeps the current overshoot (the library default unless set here).
  Tween& SetEase(Ease ease);
  Tween& SetEase(Ease ease, float overshoot);
  Tween& SetEase(Ease ease, float amplitude, float period);
  // Number of loops; -1 loops until killed.
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  // Rounds written values to whole units.
  Tween& SetSnapping(bool snapping = true);
  // The end value is an offset from the start value.
  Tween& SetRelative(bool relative = true);
  // True: runs on the unscaled clock (ignores the time scale).
  Tween& SetRealClock(bool unscaled);
  Tween& SetId(std::string id);
  Tween& SetTarget(const Object* target);
  Tween& OnStart(std::function<void()> call);
  Tween& OnUpdate(std::function<void()> call);
  Tween& OnComplete(std::function<void()> call);

  // Stops the tween; with `complete`, jumps to its end first (see Complete).
  void Kill(bool complete = false);
  // Jumps to the end: runs OnStart when the tween has not started, writes the end value,
  // then OnUpdate and OnComplete. A tween looping forever ends after its current loop.
  void Complete();

  bool IsActive() const { return !killed_; }
  bool IsComplete() const { return completed_; }
  bool IsStarted() const { return started_; }
  float duration() const { return duration_; }
  float delay() const { return delay_; }
  int loops() const { return loops_; }
  LoopType loopType() const { return loopType_; }
  Ease ease() const { return ease_; }
  float overshoot() const { return overshoot_; }
  bool unscaled() const { return unscaled_; }
  bool snapping() const { return snapping_; }
  bool relative() const { return relative_; }
  const std::string& id() const { return id_; }
  // The target object, or nullptr when none was set or it has been destroyed.
  const Object* target() const;
  // Seconds since the tween was created, delay included (on its own clock).
  double elapsed() const { return position_; }

 protected:
  explicit Tween(float duration);
  // Captures the start values; called once, when the delay has passed.
  virtual void Startup() {}
  // Length of one loop.
  virtual double LoopDuration() const { return duration_; }
  // Writes the state at `time` seconds into loop `loop` (already reversed for yoyo loops).
  virtual void Render(double time, int loop);
  // Writes the value at eased progress `progress` (0 start, 1 end) of loop `loop`.
  virtual void Apply(float /*progress*/, int /*loop*/) {}
  // A new loop of a looping tween begins.
  virtual void OnNewLoop() {}
  virtual void OnKilled() {}
  float EasedProgress(double time) const;

 private:
  friend class TweenSystem;
  friend class Sequence;
  // Moves to `time` seconds since creation; true once the tween is finished.
  bool GoTo(double time);
  bool TargetGone() const;
  bool Call(const std::function<void()>& call);
  // The length of the tween with its delay and every loop (one loop for endless ones).
  double BlockLength() const;

  float duration_;
  float delay_ = 0;
  int loops_ = 1;
  LoopType loopType_ = LoopType::Restart;
  Ease ease_ = Ease::OutQuad;
  float overshoot_ = kDefaultOvershoot;
  float period_ = 0;
  bool snapping_ = false;
  bool relative_ = false;
  bool unscaled_ = false;
  std::string id_;
  const Object* target_ = nullptr;
  std::shared_ptr<ObjectToken> targetToken_;
  std::function<void()> onStart_;
  std::function<void()> onUpdate_;
  std::function<void()> onComplete_;
  Sequence* parent_ = nullptr;
  double position_ = 0;
  int loop_ = 0;
  bool started_ = false;
  bool completed_ = false;
  bool killed_ = false;
};

// Tweens and callbacks placed on one timeline. Appending after the sequence has started
// still plays in order, as long as the sequence has not completed; an empty sequence
// completes at its first update. Sequences loop by restarting (children keep their start
// values).
class Sequence : public Tween {
 public:
  Sequence() : Tween(0) { ease_ = Ease::Linear; }
  // At the end of the timeline.
  Sequence& Append(Tween& tween);
  // At the start of the last appended or inserted tween.
  Sequence& Join(Tween& tween);
  Sequence& Insert(float at, Tween& tween);
  Sequence& AppendInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> call);
  Sequence& InsertCallback(float at, std::function<void()> call);

 protected:
  double LoopDuration() const override { return length_; }
  void Render(double time, int loop) override;
  void OnNewLoop() override;
  void OnKilled() override;

 private:
  struct Item {
    double at = 0;
    std::shared_ptr<Tween> tween;
    std::function<void()> call;
    bool fired = false;
  };
  void Add(double at, std::shared_ptr<Tween> tween, std::function<void()> call);
  std::vector<Item> items_;
  double length_ = 0;
  double lastStart_ = 0;
};

// A weak reference to a tween: reads as inactive once the tween has ended.
class TweenHandle {
 public:
  TweenHandle() = default;
  TweenHandle(Tween& tween) : tween_(tween.weak_from_this()) {}  // NOLINT(google-explicit-constructor)
  Tween* get() const;
  bool IsActive() const { return get() != nullptr; }
  explicit operator bool() const { return IsActive(); }
  void Kill(bool complete = false);
  void Complete();

 private:
  std::weak_ptr<Tween> tween_;
};

// The engine system that advances every tween once per frame (AfterUpdate).
class TweenSystem : public EngineSystem {
 public:
  void AfterUpdate() override;

  TweenSettings& settings() { return settings_; }
  // Takes a new tween, applying the library defaults.
  template <typename T>
  T& Add(std::shared_ptr<T> tween) {
    T& ref = *tween;
    Adopt(std::move(tween));
    return ref;
  }

  // Control of the running top-level tweens; each answers how many it touched. Callbacks
  // that start new tweens during these calls are safe; the new tweens are left alone.
  int Kill(const Object& target, bool complete = false);
  int Kill(std::string_view id, bool complete = false);
  int Complete(const Object& target);
  int Complete(std::string_view id);
  int CompleteAll();
  int KillAll(bool complete = false);
  bool IsTweening(const Object& target) const;
  bool IsTweening(std::string_view id) const;
  // Active top-level tweens.
  int Count() const;

 private:
  void Adopt(std::shared_ptr<Tween> tween);
  template <typename Match>
  int ForEach(const Match& match, bool kill, bool complete);
  void Compact();

  TweenSettings settings_;
  std::vector<std::shared_ptr<Tween>> tweens_;
};

}  // namespace platform
