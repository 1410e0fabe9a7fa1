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
  level::TrafficController* Controller(bool initStart) {
    platform::SceneObject* o = platform::SceneObject::Create("Traffic");
    manager = o->Attach<platform::traffic::TrafficManager>();
    authored = platform::SceneObject::Create("AuthoredReference");
    auto* c = o->Attach<level::TrafficController>();
    c->player = &authored->transform();
    c->initStart = initStart;
    c->logDebug = true;
    return c;
  }
  platform::traffic::TrafficManager* manager = nullptr;
  platform::SceneObject* authored = nullptr;
};

TEST_F(TrafficSetupTest, StartsOnceWithItsAuthoredReferenceThenFollowsTheLevelCamera) {
  level::LevelController& level = Open(core::LEVEL_MODE::ACADEMY, 2);
  level.levelCam = camera->FindComponent<platform::Camera>();
  level::TrafficController* c = Controller(true);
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
  level::LevelController& level = Open(core::LEVEL_MODE::ACADEMY, 2);
  Controller(true);
  engine().RunFrames(2);
  ASSERT_NE(level.carController.get(), nullptr);
  EXPECT_EQ(manager->obstacle(), &level.carController->transform());
  // A replay in the same scene: the set-up destroys the car and places a new one.
  const platform::Transform* first = manager->obstacle();
  level.PrepareNextLevel();
  engine().RunFrames(3);
  ASSERT_NE(level.carController.get(), nullptr);
  EXPECT_NE(&level.carController->transform(), first);
  EXPECT_EQ(manager->obstacle(), &level.carController->transform());
}

TEST_F(TrafficSetupTest, TheFirstControllerIsTheInstanceUntilItIsGone) {
  level::TrafficController* first = Controller(false);
  level::TrafficController* second = Controller(false);
  EXPECT_EQ(level::TrafficController::Instance.get(), first);
  EXPECT_FALSE(first->initialised());
  platform::DestroyNow(&first->owner());
  EXPECT_EQ(level::TrafficController::Instance.get(), nullptr);
  (void)second;
}

TEST_F(TrafficSetupTest, ParkedCarSlots) {
  // Without a catalogue the placeholder stays.
  platform::SceneObject* slot = platform::SceneObject::Create("Slot");
  platform::SceneObject* placeholder = platform::SceneObject::Create("Placeholder", slot);
  slot->Attach<level::GenerateRandomCars>()->myCar = placeholder;
  platform::SceneObject::Create("EmptySlot")->Attach<level::GenerateRandomCars>();
  engine().RunFrames(1);
  EXPECT_TRUE(platform::IsAlive(platform::Handle<platform::SceneObject>(placeholder)));
  EXPECT_TRUE(log().Contains("keeps its placeholder"));

  // With one, every template can be picked and lands at the slot's origin.
  platform::Template a, b;
  a.root = std::make_shared<const platform::content::Json>(platform::content::Json{{"name", "CarA"}});
  b.root = std::make_shared<const platform::content::Json>(platform::content::Json{{"name", "CarB"}});
  auto* catalogue = platform::SceneObject::Create("ParkedCars")->Attach<level::ParkedCarsContainer>();
  catalogue->allCars = {&a, &b};
  EXPECT_EQ(level::ParkedCarsContainer::instance.get(), catalogue);
  std::set<std::string> picked;
  for (int i = 0; i < 20; ++i) {
    platform::SceneObject* s = platform::SceneObject::Create("Slot");
    s->transform().set_position({static_cast<float>(i), 0, 5});
    platform::SceneObject* p = platform::SceneObject::Create("Placeholder", s);
    auto* gen = s->Attach<level::GenerateRandomCars>();
    gen->myCar = p;
    engine().RunFrames(1);
    ASSERT_TRUE(gen->myCar);
    picked.insert(gen->myCar->name());
    EXPECT_EQ(gen->myCar->transform().localPosition(), platform::Vector3::zero());
    EXPECT_EQ(gen->myCar->parent(), s);
  }
  EXPECT_EQ(picked.size(), 2u);
  // A second catalogue removes itself.
  platform::SceneObject* again = platform::SceneObject::Create("ParkedCars2");
  again->Attach<level::ParkedCarsContainer>();
  engine().RunFrames(1);
  EXPECT_EQ(level::ParkedCarsContainer::instance.get(), catalogue);
}

TEST_F(TrafficSetupTest, FloorFillerRates) {
  platform::Template car;
  car.root = std::make_shared<const platform::content::Json>(platform::content::Json{{"name", "Bot"}});
  for (float rate : {0.0f, 1.0f}) {
    auto* filler = platform::SceneObject::Create("Filler")->Attach<level::DisabledBotGenerator>();
    platform::SceneObject* parent = platform::SceneObject::Create("Parent");
    platform::SceneObject* floor = platform::SceneObject::Create("Floor1");
    for (int i = 0; i < 6; ++i) platform::SceneObject::Create("Place", floor);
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
