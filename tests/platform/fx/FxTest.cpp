/*
 * Plays a particle system in frames of 0.1 s, so that frame counts turn directly into emission
 * times and lifetimes, and checks how many particles are alive after each stretch. One system that
 * emits nothing by itself is prepared for the tests, and each sets only what it needs. Vibration
 * requests are checked through the list they are recorded in.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/fx/Vibration.h"
#include "tests/support/EngineFixture.h"

namespace {

using platform::Particle;
using platform::ParticleSystem;

class FxTest : public testing_support::EngineTest {
 protected:
  FxTest() {
    platform::SceneManager::RegisterScene("Test", [](platform::Scene&) {});
    platform::SceneManager::LoadScene("Test");
    platform::Time::setFrameLength(0.1f);
    engine().Frame();
    object = platform::SceneObject::Create("fx");
    // The object is hidden while the component is attached and set up, so playOnCreate is already
    // off when the object becomes active.
    object->SetActive(false);
    particles = object->Attach<ParticleSystem>();
    particles->main.playOnCreate = false;
    particles->main.loop = false;
    particles->main.duration = 1;
    particles->main.startLifetime = 0.5f;
    particles->emission.rateOverTime = 0;
    object->SetActive(true);
  }
  platform::SceneObject* object;
  ParticleSystem* particles;
};

TEST_F(FxTest, BurstsRespectTheMaximumAndParticlesDieWithTheirLifetime) {
  particles->main.maxParticles = 30;
  // The burst at 0 s gives 20 particles within Play itself. At 0.3 s these are still alive, so the
  // maximum of 30 leaves room for only 10 of the next 20.
  particles->emission.bursts = {{0, 20}, {0.3f, 20}};
  particles->Play();
  EXPECT_EQ(particles->particleCount(), 20);
  engine().RunFrames(3);
  EXPECT_EQ(particles->particleCount(), 30);
  EXPECT_FALSE(particles->isStopped());
  // Fifteen frames make 1.5 s, past both the 1 s duration and the end of the last particles at 0.3
  // + 0.5 = 0.8 s.
  engine().RunFrames(12);
  EXPECT_EQ(particles->particleCount(), 0);
  EXPECT_TRUE(particles->isStopped());
  EXPECT_EQ(particles->playCount(), 1);
}

TEST_F(FxTest, RateEmissionStopAndLifetimeMultiplier) {
  particles->emission.rateOverTime = 10;
  particles->main.startLifetimeMultiplier = 4;  // 2 s
  particles->Play();
  engine().RunFrames(5);
  EXPECT_EQ(particles->particleCount(), 5);
  // A plain Stop ends the emission only: the five particles, with 2 s to live, stay.
  particles->Stop();
  engine().RunFrames(5);
  EXPECT_EQ(particles->particleCount(), 5);
  // With emission switched off, playing again adds nothing to the five.
  particles->emission.enabled = false;
  particles->Play();
  engine().RunFrames(1);
  EXPECT_EQ(particles->particleCount(), 5);
  particles->Stop(true);
  EXPECT_TRUE(particles->isStopped());
}

TEST_F(FxTest, LiveParticlesCanBeReadAndWrittenBack) {
  particles->Emit(3);
  std::vector<Particle> live;
  ASSERT_EQ(particles->GetParticles(live), 3);
  live[0].position = {1, 2, 3};
  // A particle written back with no lifetime left is dropped, so three become two.
  live[1].remainingLifetime = 0;
  particles->SetParticles(live, 3);
  ASSERT_EQ(particles->GetParticles(live), 2);
  EXPECT_EQ(live[0].position, (platform::Vector3{1, 2, 3}));
}

TEST_F(FxTest, VibrationRequestsAreRecorded) {
  platform::Vibration::Vibrate(100);
  // A request of zero length leaves no record.
  platform::Vibration::Vibrate(0);
  platform::Vibration::Vibrate(250);
  EXPECT_EQ(platform::Vibration::Recorded(), (std::vector<int64_t>{100, 250}));
}

}  // namespace
