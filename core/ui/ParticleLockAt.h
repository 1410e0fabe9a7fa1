#pragma once
// The coin flight of the counters: a particle burst that leaves a start point and is pulled into
// a target over the last part of each particle's life, optionally turning the coins toward it.
#include <vector>

#include "core/ui/ScoreText.h"
#include "platform/core/Event.h"
#include "platform/fx/ParticleSystem.h"

class ParticleLockAt : public CoinFlight {
 public:
  ENGINE_TYPE(ParticleLockAt)
  engine::Handle<engine::Transform> target;
  engine::Handle<engine::ParticleSystem> particle;
  engine::ParticleSystem::MainModule* mainModule = nullptr;
  engine::ParticleSystem::EmissionModule* emisionModule = nullptr;
  float drift = 10;
  float deltaAngle = 90;
  float lockAtTime = 1;
  float startLifetime = 5;
  float distanceToKill = 0.025f;
  bool isRotation = false;
  float posZ = 0;
  std::vector<engine::Particle> particles;
  int numParticlesAlive = 0;
  engine::Vector3 targetPosition;
  engine::Vector3 pos;
  engine::Event<int> OnTarget;
  engine::Event<int> OnEmitDone;

  static void Describe(engine::content::Fields<ParticleLockAt>& f) {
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
  void Emit(engine::Transform* start, engine::Transform* end, const std::vector<engine::ParticleBurst>& bursts,
            bool lookAtTarget);
  void Emit(engine::Transform* start, engine::Transform* end, bool lookAtTarget) override {
    Emit(start, end, {}, lookAtTarget);
  }
  void SetTargetTransform(engine::Transform* value) { target = value; }
  float StartLifetime() const { return startLifetime; }
  // Sets the field and the system's start lifetime.
  void set_StartLifetime(float value);

  // Takes the system and its modules and sizes the particle buffer.
  void Init();
  void OnEnable() override { Init(); }
  void OnPostUpdate() override;

 private:
  // Pulls one live particle toward the target and ends it once it is there.
  void Steer(engine::Particle& p, const engine::Vector3& targetWorld, float dt) const;
};
