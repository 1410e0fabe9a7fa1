#include "core/ui/ParticleLockAt.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Time.h"

namespace core {

ENGINE_REGISTER(ParticleLockAt)

void ParticleLockAt::Init() {
  if (!particle) particle = FindComponent<platform::ParticleSystem>();
  platform::ParticleSystem* system = particle.get();
  if (system == nullptr) return;
  mainModule = &system->main;
  emisionModule = &system->emission;
  if (particles.size() < static_cast<size_t>(std::max(mainModule->maxParticles, 0))) {
    particles.resize(static_cast<size_t>(mainModule->maxParticles));
  }
  // The lifetime every particle starts with, kept as one constant from here on.
  set_StartLifetime(mainModule->startLifetime * mainModule->startLifetimeMultiplier);
}

void ParticleLockAt::set_StartLifetime(float value) {
  startLifetime = value;
  if (platform::ParticleSystem* system = particle.get()) {
    system->main.startLifetime = value;
    system->main.startLifetimeMultiplier = 1;
  }
}

void ParticleLockAt::Emit(platform::Transform* start, platform::Transform* end,
                          const std::vector<platform::ParticleBurst>& bursts, bool lookAtTarget) {
  if (lookAtTarget && end != nullptr) transform().LookAt(*end, platform::Vector3::up());
  const platform::Vector3 here = transform().position();
  const platform::Vector3 from = start != nullptr ? start->position() : platform::Vector3::zero();
  transform().set_position({from.x, from.y, here.z});
  target = end;
  platform::ParticleSystem* system = particle.get();
  if (system == nullptr) return;
  if (!bursts.empty()) system->emission.bursts = bursts;
  system->Play();
}

void ParticleLockAt::Steer(platform::Particle& p, const platform::Vector3& targetWorld, float dt) const {
  const float t = (lockAtTime - p.remainingLifetime) / lockAtTime;
  p.position = platform::Vector3::Lerp(p.position, targetPosition, std::clamp(t, 0.0f, 1.0f));
  if (isRotation) {
    const platform::Vector3 emitter = transform().position();
    const float dx = targetWorld.x - emitter.x;
    const float dy = targetWorld.y - emitter.y;
    const float angle = std::atan2(p.position.y - dy, dx - p.position.x) * 57.29578f;
    p.rotation += (angle + deltaAngle - p.rotation) * std::clamp(t * dt * drift, 0.0f, 1.0f);
  }
  if (platform::Vector3::Distance(p.position, targetWorld) < distanceToKill) p.remainingLifetime = 0;
}

void ParticleLockAt::OnPostUpdate() {
  platform::Transform* goal = target.get();
  platform::ParticleSystem* system = particle.get();
  if (goal == nullptr || system == nullptr || system->isStopped()) return;
  const platform::Vector3 targetWorld = goal->position();
  targetPosition = {targetWorld.x, targetWorld.y, posZ};
  pos = transform().localPosition();
  transform().set_localPosition({pos.x, pos.y, targetWorld.z});

  numParticlesAlive = system->GetParticles(particles);
  const float dt = platform::Time::deltaTime();
  for (int i = 0; i < numParticlesAlive; ++i) {
    platform::Particle& p = particles[static_cast<size_t>(i)];
    if (p.remainingLifetime < lockAtTime * startLifetime) Steer(p, targetWorld, dt);
    if (p.remainingLifetime <= 0.1f) {
      p.remainingLifetime = 0;
      OnEmitDone.Invoke(numParticlesAlive);
      if (i == 0) OnTarget.Invoke(0);
    }
  }
  system->SetParticles(particles, numParticlesAlive);
}

}  // namespace core
