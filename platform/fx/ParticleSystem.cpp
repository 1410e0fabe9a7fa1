#include "platform/fx/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"

namespace platform {

ENGINE_REGISTER(ParticleSystem)

void ParticleSystem::Play() {
  ++playCount_;
  Engine::Current().System<ParticleSystems>().Track(this);
  if (paused_) {
    paused_ = false;
    return;
  }
  if (playing_) return;
  playing_ = true;
  emitting_ = true;
  cycleTime_ = 0;
  rateCarry_ = 0;
  nextBurst_ = 0;
  // Bursts at time 0 come out with the play.
  Simulate(0);
}

void ParticleSystem::Stop(bool clear) {
  playing_ = false;
  paused_ = false;
  emitting_ = false;
  if (clear) particles_.clear();
}

void ParticleSystem::Pause() {
  if (playing_) paused_ = true;
}

void ParticleSystem::Emit(int count) {
  Engine::Current().System<ParticleSystems>().Track(this);
  Spawn(count);
}

void ParticleSystem::Spawn(int count) {
  const int room = std::max(0, main.maxParticles - static_cast<int>(particles_.size()));
  count = std::min(count, room);
  // Most frames of a steady emitter are due no particle: the emitter's pose is not needed then.
  if (count <= 0) return;
  const Vector3 origin = transform().position();
  const Vector3 velocity = transform().forward() * main.startSpeed;
  const float lifetime = main.startLifetime * main.startLifetimeMultiplier;
  for (int i = 0; i < count; ++i) {
    Particle p;
    p.position = origin;
    p.velocity = velocity;
    p.startLifetime = lifetime;
    p.remainingLifetime = lifetime;
    p.startSize = main.startSize;
    p.color = main.startColor;
    particles_.push_back(p);
  }
}

int ParticleSystem::GetParticles(std::vector<Particle>& out) const {
  out.assign(particles_.begin(), particles_.end());
  return static_cast<int>(particles_.size());
}

void ParticleSystem::SetParticles(const std::vector<Particle>& in, int count) {
  count = std::clamp(count, 0, static_cast<int>(in.size()));
  particles_.assign(in.begin(), in.begin() + count);
  std::erase_if(particles_, [](const Particle& p) { return p.remainingLifetime <= 0; });
}

void ParticleSystem::Simulate(float seconds) {
  if (paused_) return;
  for (Particle& p : particles_) {
    p.remainingLifetime -= seconds;
    p.position += p.velocity * seconds;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.remainingLifetime <= 0; });
  if (!playing_ || !emitting_ || !emission.enabled) return;
  const float before = cycleTime_;
  cycleTime_ += seconds;
  std::vector<ParticleBurst> bursts = emission.bursts;
  std::sort(bursts.begin(), bursts.end(),
            [](const ParticleBurst& a, const ParticleBurst& b) { return a.time < b.time; });
  while (nextBurst_ < bursts.size() && bursts[nextBurst_].time <= cycleTime_) Spawn(bursts[nextBurst_++].count);
  rateCarry_ += emission.rateOverTime * (cycleTime_ - before);
  // A hair of slack so that frame lengths summed in floats still give whole particles.
  const int byRate = static_cast<int>(std::floor(rateCarry_ + 1e-4f));
  rateCarry_ -= static_cast<float>(byRate);
  Spawn(byRate);
  if (cycleTime_ >= main.duration) {
    if (main.loop) {
      cycleTime_ = std::fmod(cycleTime_, std::max(main.duration, 1e-3f));
      nextBurst_ = 0;
    } else {
      emitting_ = false;
      playing_ = false;
    }
  }
}

void ParticleSystem::OnEnable() {
  if (main.playOnCreate) Play();
}
void ParticleSystem::OnDisable() { Stop(true); }

void ParticleSystems::Track(ParticleSystem* system) {
  if (std::find(systems_.begin(), systems_.end(), system) == systems_.end()) systems_.push_back(system);
}

void ParticleSystems::AfterUpdate() {
  std::erase_if(systems_, [](const Handle<ParticleSystem>& s) { return !s; });
  for (size_t i = 0; i < systems_.size(); ++i) {
    ParticleSystem* system = systems_[i].get();
    if (system == nullptr) continue;
    system->Simulate(system->main.useUnscaledTime ? Time::realDeltaTime() : Time::deltaTime());
  }
}

}  // namespace platform
