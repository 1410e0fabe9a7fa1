#include "platform/core/Time.h"

#include <cmath>
#include <cstdio>

#include "platform/log/Log.h"

namespace platform {

Time::State& Time::state() {
  static State s;
  return s;
}

void Time::Reset() { state() = State{}; }

float Time::deltaTime() {
  const State& s = state();
  return s.inPhysicsStep ? s.physicsDeltaTime : s.deltaTime;
}
float Time::realDeltaTime() { return state().realDeltaTime; }
float Time::time() { return static_cast<float>(timeAsDouble()); }
double Time::timeAsDouble() {
  const State& s = state();
  return s.inPhysicsStep ? s.physicsTime : s.time;
}
float Time::realTime() { return static_cast<float>(state().realTime); }
double Time::realTimeAsDouble() { return state().realTime; }
float Time::physicsDeltaTime() { return state().physicsDeltaTime; }
void Time::setPhysicsDeltaTime(float seconds) {
  if (!IsPhysicsDeltaTimeValid(seconds)) {
    Log::Error("Physics step refused: " + PhysicsDeltaTimeProblem(seconds));
    return;
  }
  state().physicsDeltaTime = seconds;
}
bool Time::IsPhysicsDeltaTimeValid(float seconds) {
  return std::isfinite(seconds) && seconds >= kMinPhysicsDeltaTime && seconds <= kMaxPhysicsDeltaTime;
}
std::string Time::PhysicsDeltaTimeProblem(float seconds) {
  char text[96];
  std::snprintf(text, sizeof text, "the physics step must be from %g to %g seconds (got %g)",
                static_cast<double>(kMinPhysicsDeltaTime), static_cast<double>(kMaxPhysicsDeltaTime),
                static_cast<double>(seconds));
  return text;
}
float Time::physicsTime() { return static_cast<float>(state().physicsTime); }
float Time::timeScale() { return state().timeScale; }
void Time::setTimeScale(float scale) { state().timeScale = scale < 0 ? 0 : scale; }
int64_t Time::frameCount() { return state().frameCount; }
bool Time::inPhysicsStep() { return state().inPhysicsStep; }
float Time::frameLength() { return state().frameLength; }
void Time::setFrameLength(float seconds) {
  if (seconds > 0) state().frameLength = seconds;
}

}  // namespace platform
