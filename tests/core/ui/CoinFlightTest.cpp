/*
 * Checks how core::ParticleLockAt places an emitter and pulls its particles to a target, how the
 * score counter launches it, and how the HUD pages and notification panel switch. The emitter has
 * no start speed and no steady emission, so particles come only from bursts or are placed by a
 * test, and only the flight moves them. The pull tests place particles with chosen remaining
 * lifetimes, run one 0.02 s frame and read them back.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/ui/HudPages.h"
#include "core/ui/ParticleLockAt.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/ui/SceneEvent.h"
#include "tests/support/EngineFixture.h"

namespace {

using platform::Particle;
using platform::SceneObject;
using platform::Vector3;

class CoinFlightTest : public testing_support::EngineTest {
 protected:
  CoinFlightTest() {
    platform::SceneManager::RegisterScene("Test", [](platform::Scene&) {});
    platform::SceneManager::LoadScene("Test");
    platform::Time::setFrameLength(0.02f);
    engine().Frame();
    SceneObject* emitter = SceneObject::Create("Coins");
    // Kept inactive while it is configured. The flight takes its lifetime from the system on
    // enable, so the settings must be complete before the object is activated.
    emitter->SetActive(false);
    emitter->transform().set_position({1, 1, -3});
    system = emitter->Attach<platform::ParticleSystem>();
    system->main.playOnCreate = false;
    system->main.startSpeed = 0;
    system->main.startLifetime = 2.5f;
    // The lifetime in effect is the product, 2.5 x 2 = 5 s, and that is the value the flight takes
    // over.
    system->main.startLifetimeMultiplier = 2;
    system->main.maxParticles = 50;
    system->emission.rateOverTime = 0;
    flight = emitter->Attach<core::ParticleLockAt>();
    emitter->SetActive(true);
    start = &SceneObject::Create("Start")->transform();
    start->set_position({-4, 2, 9});
    end = &SceneObject::Create("End")->transform();
    end->set_position({10, 0, 0});
  }
  // Replaces the live particles; the next frame first ages them by one frame (0.02 s).
  void Place(const std::vector<Particle>& particles) {
    system->SetParticles(particles, static_cast<int>(particles.size()));
  }
  // The start lifetime of 5 matches the fixture's system, so limits expressed as a share of it
  // work out the same for placed particles.
  static Particle At(Vector3 position, float remaining) {
    Particle p;
    p.position = position;
    p.remainingLifetime = remaining;
    p.startLifetime = 5;
    return p;
  }
  platform::ParticleSystem* system;
  core::ParticleLockAt* flight;
  platform::Transform* start;
  platform::Transform* end;
};

TEST_F(CoinFlightTest, EnableTakesTheSystemAndKeepsItsLifetimeAsOneConstant) {
  EXPECT_EQ(flight->particle.get(), system);
  EXPECT_EQ(flight->mainModule, &system->main);
  EXPECT_FLOAT_EQ(flight->StartLifetime(), 5);
  EXPECT_FLOAT_EQ(system->main.startLifetime * system->main.startLifetimeMultiplier, 5);
  // The buffer has room for maxParticles, so a full system can be read into it.
  EXPECT_GE(flight->particles.size(), 50u);
  flight->set_StartLifetime(3);
  EXPECT_FLOAT_EQ(system->main.startLifetime * system->main.startLifetimeMultiplier, 3);
}

TEST_F(CoinFlightTest, EmitStartsAtTheStartKeepingItsDepthAndFlightFollowsTheTargetDepth) {
  flight->Emit(start, end, {{0, 7}}, true);
  EXPECT_EQ(flight->target.get(), end);
  // x and y come from the start, while z stays at the emitter's own -3 instead of the start's 9.
  // The direction checked next is the end (10, 0, 0) minus the old position (1, 1, -3), which
  // gives (9, -1, 3).
  EXPECT_EQ(system->transform().position(), (Vector3{-4, 2, -3}));
  // It turns toward the end from where it stood, then moves.
  EXPECT_TRUE((system->transform().forward() - Vector3{9, -1, 3}.normalized()).length() < 1e-4f);
  EXPECT_EQ(system->particleCount(), 7);
  EXPECT_EQ(system->playCount(), 1);

  end->set_position({10, 0, 4});
  // The frame copies the target's new depth to the emitter and leaves x alone.
  engine().Frame();
  EXPECT_FLOAT_EQ(system->transform().localPosition().z, 4);
  EXPECT_FLOAT_EQ(system->transform().localPosition().x, -4);

  // Without a start the emitter goes to the origin's x and y; empty bursts keep the authored ones.
  system->Stop(true);
  // The system was stopped and cleared first, so the 7 counted below are new particles and not
  // added to the earlier 7.
  flight->Emit(nullptr, end, {}, false);
  EXPECT_EQ(system->transform().position(), (Vector3{0, 0, 4}));
  EXPECT_EQ(system->particleCount(), 7);
}

TEST_F(CoinFlightTest, TheCountersBurstGoesThroughTheFlight) {
  SceneObject* counter = SceneObject::Create("Counter", nullptr, true);
  auto* score = counter->Attach<core::ScoreText>();
  score->currencyParticle = flight;
  score->startDefault = start;
  score->hardFXPos = &end->owner();
  system->emission.bursts = {{0, 3}};
  // Null start and end fall back to startDefault and hardFXPos. An amount of 0 must not play at
  // all.
  score->Emit(nullptr, nullptr, true, 0);
  EXPECT_EQ(system->playCount(), 0);
  score->Emit(nullptr, nullptr, true, 250);
  EXPECT_EQ(system->playCount(), 1);
  EXPECT_EQ(flight->target.get(), end);
  // The burst size comes from the system's authored 3, not from the amount of 250.
  EXPECT_EQ(system->particleCount(), 3);
}

TEST_F(CoinFlightTest, ParticlesArePulledInOverTheLastSecondAndEndAtTheTarget) {
  flight->Emit(nullptr, end, {{0, 1}}, false);
  // Moved to the origin after Emit has placed it, so particle positions can be read directly
  // against the target at (10, 0, 0).
  flight->transform().set_position({0, 0, 0});
  int emitDone = 0;
  int lastAlive = -1;
  std::vector<int> onTarget;
  flight->OnEmitDone.Add([&](int alive) {
    ++emitDone;
    lastAlive = alive;
  });
  flight->OnTarget.Add([&](int v) { onTarget.push_back(v); });
  Place({At({3, 3, 0}, 0.12f),      // ages to 0.1: ends, and as the first particle reports the target
         At({0, 0, 0}, 0.52f),      // half way through the last second: half of the way
         At({9.99f, 0, 0}, 0.52f),  // lands within the kill distance
         At({0, 5, 0}, 6.02f),      // above lockAtTime x startLifetime: left alone
         At({0, -5, 0}, 2.02f)});   // pulled, but with no share of the way yet
  engine().Frame();
  // Two particles end in this frame, the expired one and the one within the kill distance. Both
  // calls carry 5, the number alive when the pass began, and only the particle at index 0 also
  // reports the target.
  EXPECT_EQ(emitDone, 2);
  EXPECT_EQ(lastAlive, 5);
  EXPECT_EQ(onTarget, std::vector<int>{0});
  std::vector<Particle> live;
  ASSERT_EQ(system->GetParticles(live), 3);
  // 0.52 s less one frame leaves 0.5 s, so the particle covers half of the 10 units and lands at x
  // = 5.
  EXPECT_EQ(live[0].position, (Vector3{5, 0, 0}));
  EXPECT_EQ(live[1].position, (Vector3{0, 5, 0}));
  EXPECT_EQ(live[2].position, (Vector3{0, -5, 0}));
  // Rotation stays untouched unless isRotation is set, as the next test does.
  EXPECT_FLOAT_EQ(live[0].rotation, 0);
}

TEST_F(CoinFlightTest, RotationTurnsTheCoinsTowardTheTarget) {
  flight->isRotation = true;
  flight->Emit(nullptr, end, {{0, 1}}, false);
  flight->transform().set_position({0, 0, 0});
  Place({At({0, 0, 0}, 0.52f)});
  engine().Frame();
  std::vector<Particle> live;
  ASSERT_EQ(system->GetParticles(live), 1);
  // At (5, 0) the angle to the target is 0; the rotation moves t x dt x drift = 0.1 of the way to 0 + 90.
  EXPECT_NEAR(live[0].rotation, 9, 1e-4f);
}

TEST_F(CoinFlightTest, NothingMovesWithoutATarget) {
  flight->Emit(nullptr, end, {{0, 1}}, false);
  // The same particle that moved to x = 5 when it had a target, so staying at 0 shows that the
  // missing target stops the pull.
  Place({At({0, 0, 0}, 0.52f)});
  flight->SetTargetTransform(nullptr);
  engine().Frame();
  std::vector<Particle> live;
  ASSERT_EQ(system->GetParticles(live), 1);
  EXPECT_EQ(live[0].position, (Vector3{0, 0, 0}));
}

class HudPagesTest : public testing_support::EngineTest {};

TEST_F(HudPagesTest, NextPageShowsOnlyTheNextPageAndNoneAfterTheLast) {
  auto* hud = SceneObject::Create("Pages")->Attach<core::InGameHUD>();
  std::vector<SceneObject*> pages;
  for (int i = 0; i < 3; ++i) {
    pages.push_back(SceneObject::Create("Page", &hud->owner()));
    hud->allPages.emplace_back(pages.back());
  }
  auto shown = [&] {
    std::vector<bool> out;
    // Reads the page's own flag, so the state of the parent object does not affect the result.
    for (SceneObject* p : pages) out.push_back(p->ownActive());
    return out;
  };
  // The counter starts at 0 and advances before a page is shown, so the first call shows index 1.
  // After the third call it is 3, which matches no page, and all are hidden.
  hud->NextPage();
  EXPECT_EQ(shown(), (std::vector<bool>{false, true, false}));
  hud->NextPage();
  EXPECT_EQ(shown(), (std::vector<bool>{false, false, true}));
  hud->NextPage();
  EXPECT_EQ(hud->pageCounter, 3);
  EXPECT_EQ(shown(), (std::vector<bool>{false, false, false}));
}

TEST_F(HudPagesTest, HideNotificationClosesItsPanelFromASceneBinding) {
  auto* panel = SceneObject::Create("Panel")->Attach<core::HideNotification>();
  // Calls the method by its text name, as a scene binding does; true means that the name was found
  // for this component.
  EXPECT_TRUE(platform::ui::Methods::Invoke(*panel, "HideNotificationPanel", {}));
  EXPECT_FALSE(panel->owner().ownActive());
}

}  // namespace
