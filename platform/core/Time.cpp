#include "platform/core/Time.h"

namespace engine {

Time::State& Time::state() {
  static State s;
  return s;
}

void Time::Reset() { state() = State{}; }

float Time::deltaTime() {
  const State& s = state();
  return s.inFixedStep ? s.fixedDeltaTime : s.deltaTime;
}
float Time::unscaledDeltaTime() { return state().unscaledDeltaTime; }
float Time::time() { return static_cast<float>(timeAsDouble()); }
double Time::timeAsDouble() {
  const State& s = state();
  return s.inFixedStep ? s.fixedTime : s.time;
}
float Time::unscaledTime() { return static_cast<float>(state().unscaledTime); }
double Time::unscaledTimeAsDouble() { return state().unscaledTime; }
float Time::fixedDeltaTime() { return state().fixedDeltaTime; }
void Time::setFixedDeltaTime(float seconds) {
  if (seconds > 0) state().fixedDeltaTime = seconds;
}
float Time::fixedTime() { return static_cast<float>(state().fixedTime); }
float Time::timeScale() { return state().timeScale; }
void Time::setTimeScale(float scale) { state().timeScale = scale < 0 ? 0 : scale; }
int64_t Time::frameCount() { return state().frameCount; }
bool Time::inFixedTimeStep() { return state().inFixedStep; }
float Time::frameLength() { return state().frameLength; }
void Time::setFrameLength(float seconds) {
  if (seconds > 0) state().frameLength = seconds;
}

}  // namespace engine
