#pragma once
// Resumable routines on C++20 coroutines. A routine runs synchronously up to its first wait
// and is then resumed by the main loop when its wait is over:
//
//   platform::Routine Blink() {
//     co_await platform::WaitGameSeconds(0.5f);   // scaled game time
//     co_await platform::NextFrame();
//     co_await Other();                        // a nested routine, to its end
//   }
//   StartRoutine(Blink());                     // from a component
//
// A routine belongs to the component that started it: it ends when that component's object
// is deactivated or destroyed, and goes on while only the component is disabled.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace platform {

enum class RoutinePhase { FixedStep, Update, EndOfFrame };

struct RoutineWait {
  enum class Kind { None, ScaledSeconds, UnscaledSeconds, NextFrame, EndOfFrame, Condition, FixedStep, Child };
  Kind kind = Kind::None;
  double until = 0;   // seconds deadline
  int64_t frame = 0;  // frame (or physics-step count) when the wait began
  bool fromEndOfFrame = false;
  std::function<bool()> condition;  // for Condition: resume when it answers true
};

class Routine {
 public:
  struct promise_type {
    RoutineWait wait;
    std::coroutine_handle<promise_type> child;
    std::exception_ptr error;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
    ~promise_type() {
      if (child) child.destroy();
    }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle handle) : handle_(handle) {}
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  bool valid() const { return static_cast<bool>(handle_); }
  bool done() const { return !handle_ || handle_.done(); }
  Handle release() { return std::exchange(handle_, {}); }
  Handle handle() const { return handle_; }

  // Awaiting a routine runs it as a nested routine: the caller waits for its end.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  bool await_suspend(Handle parent);
  void await_resume() const noexcept {}

  // Resumes the routine (and its nested routines) as far as the phase allows.
  // Returns true when it has finished. Exceptions inside it are logged and end it.
  static bool Advance(Handle handle, RoutinePhase phase);
  // Runs the routine up to its first wait; true when it already finished.
  static bool Begin(Handle handle);
  // The main loop tells which phase of the frame it is in (end-of-frame waits started during
  // the end of a frame resume at the next one).
  static void SetPhase(RoutinePhase phase);

 private:
  Handle handle_;
};

namespace detail {
struct WaitAwaiter {
  RoutineWait wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle handle) { handle.promise().wait = std::move(wait); }
  void await_resume() const noexcept {}
};
}  // namespace detail

// Waits `seconds` of scaled game time (a time scale of 0 holds the routine).
detail::WaitAwaiter WaitGameSeconds(float seconds);
// Waits `seconds` of unscaled time.
detail::WaitAwaiter WaitRealSeconds(float seconds);
// Waits until the next frame's update.
detail::WaitAwaiter NextFrame();
// Waits until the end of the current frame (after every update and late update).
detail::WaitAwaiter EndOfFrame();
// Waits until the next physics step.
detail::WaitAwaiter NextFixedStep();
// Checked once a frame, from the next frame on.
detail::WaitAwaiter WaitUntilTrue(std::function<bool()> condition);
detail::WaitAwaiter WaitWhileTrue(std::function<bool()> condition);

}  // namespace platform
