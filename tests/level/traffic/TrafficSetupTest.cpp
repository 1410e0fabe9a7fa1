// The traffic controller (one start whatever the path, the holder handed to the level, the camera
// as the reference afterwards, the removal settings) and the parked-car slots.
#include <gtest/gtest.h>

#include "level/traffic/ParkedCars.h"
#include "level/traffic/TrafficController.h"
#include "platform/render/Camera.h"
#include "platform/traffic/Traffic.h"
#include "tests/level/LevelFixture.h"

namespace level_test {
namespace {

class TrafficSetupTest : public LevelTest {
 protected:
  TrafficController* Controller(bool initStart) {
    engine::SceneObject* o = engine::SceneObject::Create("Traffic");
    manager = o->Attach<engine::traffic::TrafficManager>();
    authored = engine::SceneObject::Create("AuthoredReference");
    auto* c = o->Attach<TrafficController>();
    c->player = &authored->transform();
    c->initStart = initStart;
    c->logDebug = true;
    return c;
  }
  engine::traffic::TrafficManager* manager = nullptr;
  engine::SceneObject* authored = nullptr;
};

TEST_F(TrafficSetupTest, StartsOnceWithItsAuthoredReferenceThenFollowsTheLevelCamera) {
  LevelController& level = Open(LEVEL_MODE::ACADEMY, 2);
  level.levelCam = camera->FindComponent<engine::Camera>();
  TrafficController* c = Controller(true);
  engine().RunFrames(1);
  EXPECT_TRUE(c->initialised());
  EXPECT_EQ(manager->reference(), &authored->transform());
  EXPECT_EQ(c->player.get(), &level.levelCam->transform());
  EXPECT_EQ(log().Count("[TrafficSystem]: Init traffic system"), 1);
  // The holder went to the level, which switches the traffic with it.
  ASSERT_NE(manager->holder(), nullptr);
  EXPECT_EQ(level.trafficHolder.get(), manager->holder());
  // A second start (the open world's) does nothing.
  c->InitTrafficSystem();
  EXPECT_EQ(log().Count("[TrafficSystem]: Init traffic system"), 1);
  EXPECT_FALSE(log().Contains("already initialised"));
}

TEST_F(TrafficSetupTest, KeepsItsGapToTheCarOfEveryRunInTheScene) {
  LevelController& level = Open(LEVEL_MODE::ACADEMY, 2);
  Controller(true);
  engine().RunFrames(2);
  ASSERT_NE(level.carController.get(), nullptr);
  EXPECT_EQ(manager->obstacle(), &level.carController->transform());
  // A replay in the same scene: the set-up destroys the car and places a new one.
  const engine::Transform* first = manager->obstacle();
  level.PrepareNextLevel();
  engine().RunFrames(3);
  ASSERT_NE(level.carController.get(), nullptr);
  EXPECT_NE(&level.carController->transform(), first);
  EXPECT_EQ(manager->obstacle(), &level.carController->transform());
}

TEST_F(TrafficSetupTest, TheFirstControllerIsTheInstanceUntilItIsGone) {
  TrafficController* first = Controller(false);
  TrafficController* second = Controller(false);
  EXPECT_EQ(TrafficController::Instance.get(), first);
  EXPECT_FALSE(first->initialised());
  engine::DestroyNow(&first->owner());
  EXPECT_EQ(TrafficController::Instance.get(), nullptr);
  (void)second;
}

TEST_F(TrafficSetupTest, ParkedCarSlots) {
  // Without a catalogue the placeholder stays.
  engine::SceneObject* slot = engine::SceneObject::Create("Slot");
  engine::SceneObject* placeholder = engine::SceneObject::Create("Placeholder", slot);
  slot->Attach<GenerateRandomCars>()->myCar = placeholder;
  engine::SceneObject::Create("EmptySlot")->Attach<GenerateRandomCars>();
  engine().RunFrames(1);
  EXPECT_TRUE(engine::IsAlive(engine::Handle<engine::SceneObject>(placeholder)));
  EXPECT_TRUE(log().Contains("keeps its placeholder"));

  // With one, every template can be picked and lands at the slot's origin.
  engine::Template a, b;
  a.root = {{"name", "CarA"}};
  b.root = {{"name", "CarB"}};
  auto* catalogue = engine::SceneObject::Create("ParkedCars")->Attach<ParkedCarsContainer>();
  catalogue->allCars = {&a, &b};
  EXPECT_EQ(ParkedCarsContainer::instance.get(), catalogue);
  std::set<std::string> picked;
  for (int i = 0; i < 20; ++i) {
    engine::SceneObject* s = engine::SceneObject::Create("Slot");
    s->transform().set_position({static_cast<float>(i), 0, 5});
    engine::SceneObject* p = engine::SceneObject::Create("Placeholder", s);
    auto* gen = s->Attach<GenerateRandomCars>();
    gen->myCar = p;
    engine().RunFrames(1);
    ASSERT_TRUE(gen->myCar);
    picked.insert(gen->myCar->name());
    EXPECT_EQ(gen->myCar->transform().localPosition(), engine::Vector3::zero());
    EXPECT_EQ(gen->myCar->parent(), s);
  }
  EXPECT_EQ(picked.size(), 2u);
  // A second catalogue removes itself.
  engine::SceneObject* again = engine::SceneObject::Create("ParkedCars2");
  again->Attach<ParkedCarsContainer>();
  engine().RunFrames(1);
  EXPECT_EQ(ParkedCarsContainer::instance.get(), catalogue);
}

TEST_F(TrafficSetupTest, FloorFillerRates) {
  engine::Template car;
  car.root = {{"name", "Bot"}};
  for (float rate : {0.0f, 1.0f}) {
    auto* filler = engine::SceneObject::Create("Filler")->Attach<DisabledBotGenerator>();
    engine::SceneObject* parent = engine::SceneObject::Create("Parent");
    engine::SceneObject* floor = engine::SceneObject::Create("Floor1");
    for (int i = 0; i < 6; ++i) engine::SceneObject::Create("Place", floor);
    filler->listBot = {&car};
    filler->spawnPoints = {&floor->transform()};
    filler->parent = &parent->transform();
    filler->spawnRate = rate;
    filler->AddpointToList();
    EXPECT_EQ(filler->listPoints.size(), 6u);
    filler->SpawnBotF(1);
    EXPECT_EQ(filler->listBotF1.size(), rate > 0 ? 6u : 0u);
    filler->SpawnBotF(7);  // no such floor
    filler->ClearBot();
    EXPECT_EQ(parent->childCount(), 0);
  }
}

}  // namespace
}  // namespace level_test
