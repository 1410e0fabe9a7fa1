#pragma once
// Particle systems, simulated on the CPU without drawing (a renderer can read the live
// particles). Emission by rate and by timed bursts; particles fly from the emitter along its
// forward direction and die when their lifetime runs out.
#include <cstdint>
#include <vector>

#include "platform/content/Fields.h"
#include "platform/core/Engine.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

namespace platform {

struct Particle {
  Vector3 position;  // world space
  Vector3 velocity;
  float rotation = 0;  // degrees, about the view axis
  float startLifetime = 0;
  float remainingLifetime = 0;
  float startSize = 1;
  Color color = Color::white();
};

struct ParticleBurst {
  float time = 0;  // seconds into the system's cycle
  int count = 1;
  static void Describe(content::Fields<ParticleBurst>& f) {
    f.Add("time", &ParticleBurst::time).Add("count", &ParticleBurst::count);
  }
};

class ParticleSystem : public Component {
 public:
  ENGINE_TYPE(ParticleSystem)
  struct MainModule {
    float duration = 5;
    bool loop = true;
    // Start lifetime (seconds) times its multiplier.
    float startLifetime = 5;
    float startLifetimeMultiplier = 1;
    float startSpeed = 5;
    float startSize = 1;
    Color startColor = Color::white();
    int maxParticles = 1000;
    bool playOnCreate = true;
    bool useUnscaledTime = false;
    static void Describe(content::Fields<MainModule>& f) {
      f.Add("duration", &MainModule::duration)
          .Add("loop", &MainModule::loop)
          .Add("startLifetime", &MainModule::startLifetime)
          .Add("startLifetimeMultiplier", &MainModule::startLifetimeMultiplier)
          .Add("startSpeed", &MainModule::startSpeed)
          .Add("startSize", &MainModule::startSize)
          .Add("startColor", &MainModule::startColor)
          .Add("maxParticles", &MainModule::maxParticles)
          .Add("playOnCreate", &MainModule::playOnCreate)
          .Add("useUnscaledTime", &MainModule::useUnscaledTime);
    }
  };
  struct EmissionModule {
    bool enabled = true;
    float rateOverTime = 10;
    std::vector<ParticleBurst> bursts;
    static void Describe(content::Fields<EmissionModule>& f) {
      f.Add("enabled", &EmissionModule::enabled)
          .Add("rateOverTime", &EmissionModule::rateOverTime)
          .Add("bursts", &EmissionModule::bursts);
    }
  };
  MainModule main;
  EmissionModule emission;
  static void Describe(content::Fields<ParticleSystem>& f) {
    f.Add("main", &ParticleSystem::main).Add("emission", &ParticleSystem::emission);
  }

  void Play();
  // Stops emitting; with `clear`, also removes the live particles.
  void Stop(bool clear = false);
  void Pause();
  void Clear() { particles_.clear(); }
  // Emits `count` particles at once (within the maximum).
  void Emit(int count);
  bool isPlaying() const { return playing_ && !paused_; }
  bool isPaused() const { return paused_; }
  // Not emitting and no particle left alive.
  bool isStopped() const { return !playing_ && particles_.empty(); }
  bool isEmitting() const { return playing_ && !paused_ && emitting_; }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  // Copies the live particles into `out` (resized to fit); answers how many.
  int GetParticles(std::vector<Particle>& out) const;
  // Replaces the live particles by the first `count` of `in`; those with no lifetime left die.
  void SetParticles(const std::vector<Particle>& in, int count);
  // How often Play was called (a record for tests).
  int playCount() const { return playCount_; }

  // Advances the simulation (the particle system's frame step).
  void Simulate(float seconds);

  void OnEnable() override;
  void OnDisable() override;

 private:
  void Spawn(int count);
  std::vector<Particle> particles_;
  bool playing_ = false;
  bool paused_ = false;
  bool emitting_ = false;
  float cycleTime_ = 0;
  float rateCarry_ = 0;
  size_t nextBurst_ = 0;
  int playCount_ = 0;
};

// Steps every particle system once per frame, after the updates and before the late ones.
class ParticleSystems : public EngineSystem {
 public:
  void AfterUpdate() override;
  void Track(ParticleSystem* system);

 private:
  std::vector<Handle<ParticleSystem>> systems_;
};

}  // namespace platform
