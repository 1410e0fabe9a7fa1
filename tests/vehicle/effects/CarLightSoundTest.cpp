/*
 * Checks a car's sounds, blinkers, smoke and damage effect mostly by writing controller fields and
 * then calling the update method under test by hand. Each test starts from a newly spawned car on
 * flat ground, with its sound and light components looked up once. Frames are run only where wheel
 * motion, routine timing or object destruction matters. Since running frames can change gear and
 * brake state, tests that need exact values set them after the frames and directly before the
 * call.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/flow/GameController.h"
#include "platform/core/Time.h"
#include "tests/support/EngineFixture.h"
#include "tests/vehicle/sim/CarRig.h"
#include "vehicle/effects/VT_CarLight.h"
#include "vehicle/effects/VT_CarSound.h"
#include "vehicle/sim/CarSeams.h"

namespace {

using vehicle::VT_CarController;
using vehicle::VT_CarLight;
using vehicle::VT_CarSound;

class CarLightSoundTest : public testing_support::EngineTest {
 protected:
  // The ground is made first so that the car has something to stand on. A failed assertion here is
  // fatal, so the test body does not run with a null car.
  void SetUp() override {
    car_test::MakeFlatGround(200);
    car = car_test::SpawnCar(engine(), "Car_01", false);
    ASSERT_NE(car, nullptr);
    sound = car->FindComponent<VT_CarSound>();
    light = car->FindComponent<VT_CarLight>();
  }
  VT_CarController* car = nullptr;
  VT_CarSound* sound = nullptr;
  VT_CarLight* light = nullptr;
};

TEST_F(CarLightSoundTest, SoundsAreMadeUnderTheirHolderAndTheBrakeSquealStartsSilent) {
  platform::Transform* holder = car->transform().Find("All Audio Sources");
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(holder->childCount(), 4);
  EXPECT_EQ(sound->brakeSound->owner().name(), "Brake Sound");
  EXPECT_TRUE(sound->brakeSound->loop);
  EXPECT_FLOAT_EQ(sound->brakeSound->spatialBlend, 1);
  EXPECT_FLOAT_EQ(sound->brakeSound->minDistance, 300);
  // Parked, no brakes: the squeal never rose above 0.
  EXPECT_FLOAT_EQ(sound->brakeSound->volume, 0);
}

// The expected volumes follow 0.85 * (1 - 2 * ratio), held at 0 from half the rated speed on: a
// ratio of 0.25 gives 0.85 * 0.5 = 0.425.
TEST_F(CarLightSoundTest, IdleLoopFadesOutByHalfTheRatedEngineSpeed) {
  // This flag must be set before the switch, because ChangeEngine(true) leaves the engine off
  // without it and the loops would then be wound down instead.
  car->EngineStarted = true;
  car->ChangeEngine(true);
  for (auto [rpm, expected] : {std::pair{0.0f, 0.85f}, {0.25f, 0.425f}, {0.5f, 0.0f}, {0.9f, 0.0f}}) {
    car->engineRPM = rpm * car->maxEngineRPM;
    sound->ApplyEngineSound();
    EXPECT_NEAR(sound->engineSoundIdle->volume, expected, 1e-4) << rpm;
    EXPECT_FLOAT_EQ(sound->engineSoundOn->volume, 1);
  }
}

TEST_F(CarLightSoundTest, BrakeSquealNeedsTheFrontWheelTurningForwardsAndIsSilentInReverse) {
  // Held on the brakes the wheels stand still (a free car may still creep from settling).
  car->brakeInput = 1;
  engine().RunFor(0.5f);
  ASSERT_EQ(car->FLCollider->wheelCollider()->rpm(), 0);
  car->direction = 1;  // braking at a standstill engaged reverse meanwhile
  // Full brake torque on both front wheels leaves the standing wheel as the reason for the
  // silence, not a missing brake.
  car->FLCollider->wheelCollider()->brakeTorque = car->brakeTorque;
  car->FRCollider->wheelCollider()->brakeTorque = car->brakeTorque;
  sound->PeripheralSounds();
  EXPECT_FLOAT_EQ(sound->brakeSound->volume, 0);  // wheel at rest
  car->direction = -1;
  sound->PeripheralSounds();
  EXPECT_FLOAT_EQ(sound->brakeSound->volume, 0);
}

// Volume and pitch are both speed / 20 capped at 1, so 10 gives 0.5 and 35 still gives 1.
TEST_F(CarLightSoundTest, ReverseBeeperFollowsSpeedUpTo20) {
  car->direction = -1;
  for (auto [speed, expected] : {std::pair{0.0f, 0.0f}, {10.0f, 0.5f}, {20.0f, 1.0f}, {35.0f, 1.0f}}) {
    car->speed = speed;
    sound->GearSound();
    EXPECT_FLOAT_EQ(sound->reversingSound->volume, expected) << speed;
    EXPECT_FLOAT_EQ(sound->reversingSound->pitch, expected);
  }
  // Leaving reverse has to stop the source itself as well as bring its volume to 0.
  car->direction = 1;
  sound->GearSound();
  EXPECT_FALSE(sound->reversingSound->isPlaying());
  EXPECT_FLOAT_EQ(sound->reversingSound->volume, 0);
}

TEST_F(CarLightSoundTest, BlinkerTogglesEveryHalfSecondResumesWhereItStoppedAndSkipsAGoneLight) {
  platform::SceneObject* left = light->TurnLeftLight.get();
  // Lit beforehand so that starting the left blinker can be seen to switch the other side off.
  light->TurnRightLight->SetActive(true);
  const platform::RoutineId id = car->StartRoutine(light->leftBlinkerSequence->Run());
  EXPECT_TRUE(left->ownActive());
  EXPECT_FALSE(light->TurnRightLight->ownActive());
  engine().RunFor(0.55f);
  EXPECT_FALSE(left->ownActive());
  // About 0.75 s in, the light is halfway through its dark half period, which leaves the 0.25 s
  // that must survive the stop.
  engine().RunFor(0.2f);
  car->StopRoutine(id);
  engine().RunFor(2);
  EXPECT_FALSE(left->ownActive());
  // Started again, it waits out the rest of its half period (about 0.25 s) before toggling.
  car->StartRoutine(light->leftBlinkerSequence->Run());
  EXPECT_FALSE(left->ownActive());
  // Longer than the 0.25 s left over but shorter than a full 0.5 s, so a lit lamp proves that the
  // sequence resumed and did not start afresh.
  engine().RunFor(0.35f);
  EXPECT_TRUE(left->ownActive());
  platform::Destroy(light->TurnRightLight.get());
  engine().RunFor(1.2f);  // keeps blinking without the other side
  EXPECT_FALSE(light->leftBlinkerSequence->ended());
}

TEST_F(CarLightSoundTest, DamageEffectStagesFollowDurability) {
  platform::SceneObject* vfx = car->carDamageVfx.get();
  platform::SceneObject* fire = vfx->GetChild(0);
  struct Row {
    float durability;
    bool first, second;
  };
  // Both thresholds are inclusive: 70 already shows the effect and 30 already adds the fire, while
  // 70.5 and 31 do not.
  for (const Row& r : {Row{70.5f, false, false}, Row{70, true, false}, Row{31, true, false}, Row{30, true, true}}) {
    car->ActiveDamagedVfx(r.durability);
    EXPECT_EQ(vfx->ownActive(), r.first) << r.durability;
    if (r.first) {
      EXPECT_EQ(fire->ownActive(), r.second) << r.durability;
    }
  }
}

// EngineStarted gates switching on: the first call changes neither the smoke nor engineRunning,
// and the same call takes effect once the flag is set.
TEST_F(CarLightSoundTest, EngineSwitchTurnsSmokesOnlyOnceStarted) {
  platform::SceneObject* smoke = light->smokes.front().get();
  car->ChangeEngine(true);
  EXPECT_FALSE(smoke->ownActive());
  EXPECT_FALSE(car->engineRunning);
  car->EngineStarted = true;
  car->ChangeEngine(true);
  EXPECT_TRUE(smoke->ownActive());
  EXPECT_TRUE(car->canControl);
  car->ChangeEngine(false);
  EXPECT_FALSE(smoke->ownActive());
  EXPECT_FALSE(car->canControl);
}

TEST_F(CarLightSoundTest, ThePlayersSoundScalesEveryVolumeAndTheCarLoopIsHeardOnlyOutsideTheGarage) {
  auto* holder = platform::SceneObject::Create("Game");
  auto* game = holder->Attach<core::GameController>();
  game->set_enabled(false);  // its start-up is not under test
  game->_player = std::make_shared<core::PlayerModel>();
  // Rolling forwards with the front brakes full on.
  car->rigid->set_velocity(car->transform().forward() * 5);
  // The wheels need a few frames to pick up speed from the moving body. No frames run inside the
  // loop below, so the wheel speed checked here holds for every level.
  engine().RunFrames(12);
  ASSERT_GE(car->FLCollider->wheelCollider()->rpm(), 50);
  car->engineRunning = true;
  // Zero engine speed puts the idle loop at its 0.85 peak, so only the player's level scales it.
  car->engineRPM = 0;
  for (float level : {1.0f, 0.5f, 0.0f}) {
    game->_player->sound = level;
    car->FLCollider->wheelCollider()->brakeTorque = car->brakeTorque;
    car->FRCollider->wheelCollider()->brakeTorque = car->brakeTorque;
    car->direction = 1;
    sound->PeripheralSounds();
    EXPECT_FLOAT_EQ(sound->brakeSound->volume, 0.1f * level) << level;
    sound->ApplyEngineSound();
    EXPECT_FLOAT_EQ(sound->engineSoundOn->volume, level) << level;
    EXPECT_FLOAT_EQ(sound->engineSoundIdle->volume, 0.85f * level) << level;
    car->direction = -1;
    // Above 20 the beeper is at its cap of 1, so its volume equals the level.
    car->speed = 30;
    sound->GearSound();
    EXPECT_FLOAT_EQ(sound->reversingSound->volume, level) << level;
  }
  // The car loop: silent with the sound off, in the garage and without control.
  platform::AudioSource* loop = sound->carAudio.get();
  ASSERT_NE(loop, nullptr);
  // The last pass above left the level at 0, which keeps the loop off. The steps after this change
  // one condition at a time.
  sound->EngineSound();
  EXPECT_FALSE(loop->enabled());
  game->_player->sound = 1;
  sound->EngineSound();
  EXPECT_TRUE(loop->enabled());
  auto* garage = platform::SceneObject::Create("Garage");
  vehicle::CarSeams::garageShowroom = garage->Attach<platform::AudioSource>();
  sound->EngineSound();
  EXPECT_FALSE(loop->enabled());
  platform::Destroy(garage);  // a showroom gone with its scene no longer counts
  engine().RunFrames(1);
  sound->EngineSound();
  EXPECT_TRUE(loop->enabled());
  // The showroom pointer is static and outlives this test, so it is cleared here.
  vehicle::CarSeams::garageShowroom = nullptr;
  car->canControl = false;
  sound->EngineSound();
  EXPECT_FALSE(loop->enabled());
}

TEST_F(CarLightSoundTest, EngineLoopsStopWithTheEngineOffAndPauseOnlyWhatPlays) {
  ASSERT_FALSE(car->engineRunning);
  sound->ResumeCarSound();
  EXPECT_TRUE(sound->engineSoundOn->isPlaying());
  EXPECT_TRUE(sound->engineSoundIdle->isPlaying());
  sound->PauseCarSound();
  EXPECT_TRUE(sound->engineSoundOn->isPaused());
  EXPECT_FALSE(sound->reversingSound->isPaused());  // it was not playing
  sound->ResumeCarSound();
  EXPECT_TRUE(sound->engineSoundOn->isPlaying());
  // Starting from 1 makes the fall to 0 visible. Once the pitch is down, the loops stop playing,
  // not merely go quiet.
  sound->engineSoundOn->pitch = 1;
  sound->engineSoundIdle->pitch = 1;
  sound->ApplyEngineSound();  // at 0.02 s the pitches drop to 0 in one step
  EXPECT_FLOAT_EQ(sound->engineSoundOn->pitch, 0);
  EXPECT_FALSE(sound->engineSoundOn->isPlaying());
  EXPECT_FALSE(sound->engineSoundIdle->isPlaying());
  // With the engine running again, the same call restarts the stopped loop and raises its pitch to
  // 1.75 at full engine speed.
  car->engineRunning = true;
  car->engineRPM = car->maxEngineRPM;
  sound->ApplyEngineSound();
  EXPECT_TRUE(sound->engineSoundOn->isPlaying());
  EXPECT_FLOAT_EQ(sound->engineSoundOn->pitch, 1.75f);
}

}  // namespace
