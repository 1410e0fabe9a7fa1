#pragma once
// The game clock. It is virtual: the main loop advances it by a fixed frame length, so a
// headless run goes as fast as the machine allows and every timer is reproducible.
#include <cstdint>
#include <string>

namespace platform {

class Time {
 public:
  // Scaled frame time; inside a physics step it is the fixed step length.
  static float deltaTime();
  static float realDeltaTime();
  // Scaled seconds since start; inside a physics step, the physics clock.
  static float time();
  static double timeAsDouble();
  static float realTime();
  static double realTimeAsDouble();
  static float physicsDeltaTime();
  // A step outside the valid range is refused (logged; the step stays as it was).
  static void setPhysicsDeltaTime(float seconds);
  // Physics steps the engine runs: from 1 ms to 0.1 s (a real step is 5 to 50 ms).
  static constexpr float kMinPhysicsDeltaTime = 0.001f;
  static constexpr float kMaxPhysicsDeltaTime = 0.1f;
  static bool IsPhysicsDeltaTimeValid(float seconds);
  // What is wrong with a step outside the range, for error messages.
  static std::string PhysicsDeltaTimeProblem(float seconds);
  static float physicsTime();
  static float timeScale();
  static void setTimeScale(float scale);
  static int64_t frameCount();
  // True while physics steps are being dispatched.
  static bool inPhysicsStep();

  // Frame length the virtual clock advances by (unscaled seconds). Follows the target frame
  // rate when one is set.
  static float frameLength();
  static void setFrameLength(float seconds);

  struct State {
    double time = 0;
    double realTime = 0;
    double physicsTime = 0;
    float deltaTime = 0;
    float realDeltaTime = 0;
    float physicsDeltaTime = 0.02f;
    float timeScale = 1;
    float frameLength = 1.0f / 60.0f;
    // When above 0, the length of the next frame only (a window's loop sets the real time that
    // passed); the frame after goes back to the fixed length.
    float nextFrameLength = 0;
    int64_t frameCount = 0;
    int64_t physicsStepCount = 0;
    bool inPhysicsStep = false;
  };
  // The clock's state (the main loop advances it; tests may read it).
  static State& state();
  static void Reset();
};

}  // namespace platform
