#pragma once
// The coin flight of the counters: a particle burst that leaves a start point and is pulled into
// a target over the last part of each particle's life, optionally turning the coins toward it.
#include <vector>

#include "core/ui/ScoreText.h"
#include "platform/core/Event.h"
#include "platform/fx/ParticleSystem.h"

namespace core {

class ParticleLockAt : public CoinFlight {
 public:
  ENGINE_TYPE(ParticleLockAt)
  platform::Handle<platform::Transform> target;
  platform::Handle<platform::ParticleSystem> particle;
  platform::ParticleSystem::MainModule* mainModule = nullptr;
  platform::ParticleSystem::EmissionModule* emisionModule = nullptr;
  float drift = 10;
  float deltaAngle = 90;
  float lockAtTime = 1;
  float startLifetime = 5;
  float distanceToKill = 0.025f;
  bool isRotation = false;
  float posZ = 0;
  std::vector<platform::Particle> particles;
  int numParticlesAlive = 0;
  platform::Vector3 targetPosition;
  platform::Vector3 pos;
  platform::Event<int> OnTarget;
  platform::Event<int> OnEmitDone;

  static void Describe(platform::content::Fields<ParticleLockAt>& f) {
    f.Add("target", &ParticleLockAt::target)
        .Add("particle", &ParticleLockAt::particle)
        .Add("drift", &ParticleLockAt::drift)
        .Add("deltaAngle", &ParticleLockAt::deltaAngle)
        .Add("lockAtTime", &ParticleLockAt::lockAtTime)
        .Add("distanceToKill", &ParticleLockAt::distanceToKill)
        .Add("isRotation", &ParticleLockAt::isRotation)
        .Add("posZ", &ParticleLockAt::posZ);
  }

  // Starts a flight from `start` (the origin's x and y when none) to `end`; non-empty `bursts`
  // replace the system's emission bursts.
  void Emit(platform::Transform* start, platform::Transform* end, const std::vector<platform::ParticleBurst>& bursts,
            bool lookAtTarget);
  void Emit(platform::Transform* start, platform::Transform* end, bool lookAtTarget) override {
    Emit(start, end, {}, lookAtTarget);
  }
  void SetTargetTransform(platform::Transform* value) { target = value; }
  float StartLifetime() const { return startLifetime; }
  // Sets the field and the system's start lifetime.
  void set_StartLifetime(float value);

  // Takes the system and its modules and sizes the particle buffer.
  void Init();
  void OnEnable() override { Init(); }
  void OnPostUpdate() override;

 private:
  // Pulls one live particle toward the target and ends it once it is there.
  void Steer(platform::Particle& p, const platform::Vector3& targetWorld, float dt) const;
};

}  // namespace core
