#include "platform/core/Routine.h"

#include "platform/core/Time.h"
#include "platform/log/Log.h"

namespace platform {
namespace {

bool Ready(const RoutineWait& wait, RoutinePhase phase) {
  using Kind = RoutineWait::Kind;
  switch (wait.kind) {
    case Kind::None:
      return true;
    case Kind::ScaledSeconds:
      return phase == RoutinePhase::Update && Time::state().time >= wait.until;
    case Kind::UnscaledSeconds:
      return phase == RoutinePhase::Update && Time::state().realTime >= wait.until;
    case Kind::NextFrame:
      return phase == RoutinePhase::Update && Time::frameCount() > wait.frame;
    case Kind::Condition:
      return phase == RoutinePhase::Update && Time::frameCount() > wait.frame && wait.condition && wait.condition();
    case Kind::EndOfFrame:
      return phase == RoutinePhase::EndOfFrame &&
             (wait.fromEndOfFrame ? Time::frameCount() > wait.frame : Time::frameCount() >= wait.frame);
    case Kind::FixedStep:
      return phase == RoutinePhase::FixedStep && Time::state().physicsStepCount > wait.frame;
    case Kind::Child:
      return false;
  }
  return false;
}

// Resumes `handle` once; logs and swallows an exception it raised. True when finished.
bool ResumeOnce(Routine::Handle handle) {
  handle.promise().wait = RoutineWait{};
  handle.resume();
  if (auto error = handle.promise().error) {
    handle.promise().error = nullptr;
    try {
      std::rethrow_exception(error);
    } catch (const std::exception& e) {
      Log::Exception(e);
    } catch (...) {
      Log::Exception("unknown exception in a routine");
    }
    return true;
  }
  return handle.done();
}

RoutinePhase current_phase = RoutinePhase::Update;

}  // namespace

bool Routine::await_suspend(Handle parent) {
  Handle child = release();
  parent.promise().child = child;
  parent.promise().wait = RoutineWait{RoutineWait::Kind::Child};
  if (ResumeOnce(child)) {
    parent.promise().child = {};
    child.destroy();
    parent.promise().wait = RoutineWait{};
    return false;  // finished synchronously: the parent goes on at once
  }
  return true;
}

bool Routine::Begin(Handle handle) { return ResumeOnce(handle); }

void Routine::SetPhase(RoutinePhase phase) { current_phase = phase; }

bool Routine::Advance(Handle handle, RoutinePhase phase) {
  auto& promise = handle.promise();
  if (promise.child) {
    if (!Advance(promise.child, phase)) return false;
    promise.child.destroy();
    promise.child = {};
    return ResumeOnce(handle);
  }
  if (!Ready(promise.wait, phase)) return false;
  return ResumeOnce(handle);
}

detail::WaitAwaiter WaitGameSeconds(float seconds) {
  return {RoutineWait{RoutineWait::Kind::ScaledSeconds, Time::state().time + static_cast<double>(seconds),
                      Time::frameCount()}};
}
detail::WaitAwaiter WaitRealSeconds(float seconds) {
  return {RoutineWait{RoutineWait::Kind::UnscaledSeconds, Time::state().realTime + static_cast<double>(seconds),
                      Time::frameCount()}};
}
detail::WaitAwaiter NextFrame() { return {RoutineWait{RoutineWait::Kind::NextFrame, 0, Time::frameCount()}}; }
detail::WaitAwaiter EndOfFrame() {
  return {RoutineWait{RoutineWait::Kind::EndOfFrame, 0, Time::frameCount(), current_phase == RoutinePhase::EndOfFrame}};
}
detail::WaitAwaiter NextFixedStep() {
  return {RoutineWait{RoutineWait::Kind::FixedStep, 0, Time::state().physicsStepCount}};
}
detail::WaitAwaiter WaitUntilTrue(std::function<bool()> condition) {
  return {RoutineWait{RoutineWait::Kind::Condition, 0, Time::frameCount(), false, std::move(condition)}};
}
detail::WaitAwaiter WaitWhileTrue(std::function<bool()> condition) {
  return WaitUntilTrue([c = std::move(condition)] { return !c(); });
}

}  // namespace platform
