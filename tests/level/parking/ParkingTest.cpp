// Parking bays, the finish spot and the small parking triggers, with the real car in a level.
#include <gtest/gtest.h>

#include "level/parking/FinishPoint.h"
#include "level/parking/ParkingMarkers.h"
#include "level/parking/StopPoint.h"
#include "platform/physics/Rigidbody.h"
#include "tests/level/LevelFixture.h"

namespace level_test {
namespace {

using platform::Quaternion;
using platform::SceneObject;
using platform::Vector3;

TEST(ParkingGeometry, HeadingsFitByTheirCircularDistance) {
  struct Case {
    float bay, tolerance, heading;
    bool fits;
  } cases[] = {
      {0, 30, 29, true},    {0, 30, 31, false},   {0, 30, 330, true},   {0, 30, 329, false},
      {10, 30, 35, true},   {10, 30, 340, true},  {10, 30, 335, false}, {350, 30, 5, true},
      {350, 15, 4.5f, true}, {350, 15, 6, false},  {180, 15, 195, true}, {180, 15, 196, false},
      {90, 30, 60, true},   {90, 30, 59.5f, false},
  };
  platform::Engine engine;
  auto* bay = SceneObject::Create("Bay")->Attach<level::StopPoint>();
  auto* car = SceneObject::Create("Car");
  for (const Case& c : cases) {
    bay->transform().set_rotation(Quaternion::Euler(0, c.bay, 0));
    bay->angleCheck = c.tolerance;
    car->transform().set_rotation(Quaternion::Euler(0, c.heading, 0));
    EXPECT_EQ(bay->CheckAngle(car->transform(), false), c.fits) << c.bay << " " << c.heading;
    // The car parks facing against the bay's forward axis.
    car->transform().set_rotation(Quaternion::Euler(0, c.heading + 180, 0));
    EXPECT_EQ(bay->CheckAngle(car->transform(), true), c.fits) << c.bay << " reversed " << c.heading;
    EXPECT_NEAR(bay->targetAngle, std::fmod(c.heading + 360, 360.0f), 1e-3f);
  }
}

TEST(ParkingGeometry, AWheelIsInsideOnlyStrictlyWithinTheRectangle) {
  platform::Engine engine;
  auto* bay = SceneObject::Create("Bay")->Attach<level::StopPoint>();
  bay->sizeX = 1.5f;
  bay->sizeZ = 2.5f;
  auto* wheel = SceneObject::Create("Wheel");
  engine.RunFrames(1);  // the bay makes its reference points
  ASSERT_TRUE(bay->CenterPoint && bay->Point_01 && bay->Point_02);
  struct Case {
    Vector3 at;
    bool inside;
  } cases[] = {
      {{0, 0, 0}, true},      {{1.4f, 0, 2.4f}, true}, {{1.5f, 0, 0}, false}, {{0, 0, 2.5f}, false},
      {{-1.6f, 0, 0}, false}, {{0, 0, -2.6f}, false}, {{0, 1.6f, 0}, false},  // height counts too
  };
  for (const Case& c : cases) {
    wheel->transform().set_position(c.at);
    EXPECT_EQ(bay->CheckWheelBound(wheel->transform()), c.inside) << c.at.x << "," << c.at.y << "," << c.at.z;
  }
  // An axis point on the centre gives no axis: every distance from it reads 0.
  bay->Point_02->set_localPosition({0, 0, 0});
  wheel->transform().set_position({0, 0, 9});
  EXPECT_TRUE(bay->CheckWheelBound(wheel->transform()));  // no cross axis: any length fits
  wheel->transform().set_position({2, 0, 0});
  EXPECT_FALSE(bay->CheckWheelBound(wheel->transform()));  // the long axis still measures
}

class ParkingTest : public LevelTest {
 protected:
  // Puts the car's body at `position` turned to `yaw`, at rest.
  void Place(level::LevelController& level, const Vector3& position, float yaw) {
    platform::Rigidbody* body = level.carController->rigid;
    body->Teleport(position, Quaternion::Euler(0, yaw, 0));
    body->set_velocity({});
    body->set_angularVelocity({});
  }
  level::StopPoint* Bay(level::LevelController& level, int index) {
    return level.level->FinishPoints[static_cast<size_t>(index)]->owner().FindComponent<level::StopPoint>();
  }
};

TEST_F(ParkingTest, ACarInTheBayWithTheRightHeadingParks) {
  level::LevelController& level = Play(core::LEVEL_MODE::ACADEMY);
  Place(level, {0, 0.05f, 30}, 0);
  Run(0.5f);
  EXPECT_EQ(level.currentPark, 1);
  EXPECT_FALSE(Bay(level, 0)->owner().ownActive());  // a bay not named "parking" disappears
  EXPECT_TRUE(Bay(level, 0)->isParking);
  EXPECT_EQ(level.currentStars, 3);
}

TEST_F(ParkingTest, AWrongHeadingCostsOneRuleBreakAndTheNoticeRepeatsEverySixSeconds) {
  level::LevelController& level = Play(core::LEVEL_MODE::ACADEMY);
  Place(level, {0, 0.05f, 30}, 32);
  Run(0.5f);
  EXPECT_EQ(Notices("Wrong angle"), 1);
  EXPECT_EQ(level.currentStars, 2);
  EXPECT_EQ(level.currentPark, 0);
  Run(6);
  EXPECT_EQ(Notices("Wrong angle"), 2);
  EXPECT_EQ(level.currentStars, 2);
  Place(level, {0, 0.05f, 30}, 10);
  Run(0.5f);
  EXPECT_EQ(level.currentPark, 1);
}

TEST_F(ParkingTest, ABayEnteredWhilePausedParksOnlyAfterTheResume) {
  level::LevelController& level = Play(core::LEVEL_MODE::ACADEMY);
  level.PauseCar(true);
  Place(level, {0, 0.05f, 30}, 0);
  Run(1);
  EXPECT_EQ(level.currentPark, 0);
  EXPECT_FALSE(Bay(level, 0)->isParking);
  EXPECT_TRUE(Bay(level, 0)->owner().ownActive());
  level.PauseCar(false);
  Run(0.2f);
  EXPECT_EQ(level.currentPark, 1);
}

TEST_F(ParkingTest, ABayThatIsNotTheCurrentPointReportsNothing) {
  level::LevelController& level = Play(core::LEVEL_MODE::ACADEMY);
  // The second bay is named "parking" and stays shown, but the first is still the one to reach.
  Place(level, {20, 0.05f, 30}, 0);
  Run(0.5f);
  EXPECT_EQ(level.currentPark, 0);
  EXPECT_FALSE(Bay(level, 1)->isParking);
}

TEST_F(ParkingTest, AHonkBayWaitsForTheHornAndForgetsTheCarThatLeaves) {
  level::LevelController& level = Play(core::LEVEL_MODE::ACADEMY);
  level.ParkSuccess();  // the first bay is done
  Place(level, {20, 0.05f, 30}, 0);
  Run(0.5f);
  EXPECT_TRUE(Bay(level, 1)->isParking);
  EXPECT_EQ(level.currentPark, 1);  // a honk bay never reports by itself
  Place(level, {20, 0.05f, 60}, 0);
  Run(0.5f);
  EXPECT_FALSE(Bay(level, 1)->isParking);
  level.CarHonk();
  EXPECT_EQ(level.currentPark, 1);
  Place(level, {20, 0.05f, 30}, 0);
  Run(0.5f);
  level.CarHonk();
  EXPECT_EQ(level.currentPark, 2);
  EXPECT_TRUE(Bay(level, 1)->owner().ownActive());  // "parking" stays shown
}

TEST_F(ParkingTest, TheFinishSpotWaitsForEveryEarlierPointThenStopsTheCar) {
  level::LevelController& level = Play(core::LEVEL_MODE::ACADEMY);
  auto* spot = level.level->FinishPoints[2]->owner().FindComponent<level::FinishPoint>();
  ASSERT_TRUE(spot->owner().ownActive());  // the goal shows from the preview on
  Place(level, {40, 0.05f, 30}, 0);
  Run(0.5f);
  EXPECT_EQ(Notices("You have to pass all checkpoints first"), 1);
  Run(3);
  EXPECT_EQ(Notices("You have to pass all checkpoints first"), 1);
  EXPECT_EQ(level.currentPark, 0);
  level.ParkSuccess();
  level.ParkSuccess();
  Place(level, {40, 0.05f, 30}, 20);  // 20 degrees off a 15 degree spot
  Run(0.5f);
  EXPECT_EQ(Notices("You must park with right angle"), 1);
  EXPECT_EQ(level.currentStars, 3);  // no penalty at the finish spot
  Place(level, {40, 0.05f, 30}, 0);
  level.carController->rigid->set_velocity({0, 0, 0.5f});
  engine().RunUntil([&] { return level.isComplete; }, 1);
  EXPECT_TRUE(level.isComplete);
  EXPECT_FALSE(spot->owner().ownActive());
  EXPECT_LT(std::abs(level.carController->rigid->velocity().z), 0.05f);  // stopped dead
}

TEST_F(ParkingTest, ParkCheckTouchedWhilePausedStaysArmed) {
  level::LevelController& level = Play(core::LEVEL_MODE::ACADEMY);
  auto* gate = SceneObject::Create("Gate", level.level->FinishPoints[0]->owner().parent());
  gate->transform().set_position({0, 0.5f, 60});
  gate->Attach<platform::BoxCollider>()->set_isTrigger(true);
  auto* check = gate->Attach<level::ParkCheck>();
  level.PauseCar(true);
  Place(level, {0, 0.05f, 60}, 0);
  Run(0.5f);
  EXPECT_FALSE(check->isParking);
  EXPECT_TRUE(gate->ownActive());
  level.PauseCar(false);
  Run(0.2f);
  EXPECT_TRUE(check->isParking);
  EXPECT_FALSE(gate->ownActive());
  EXPECT_EQ(level.currentPark, 1);
}

TEST_F(ParkingTest, TheParallelGateSlowsTheCarAndTakesControlForASecond) {
  level::LevelController& level = Play(core::LEVEL_MODE::ACADEMY);
  auto* gate = SceneObject::Create("Gate", level.level->FinishPoints[0]->owner().parent());
  gate->transform().set_position({-30, 1, 0});
  auto* box = gate->Attach<platform::BoxCollider>();
  box->set_isTrigger(true);
  box->size = {6, 2, 1};
  gate->Attach<level::ParalelCheckPoint>();
  Place(level, {-30, 0.05f, -4}, 0);
  level.carController->rigid->set_velocity({0, 0, 8});
  engine().RunUntil([&] { return !level.carController->canControl; }, 2);
  ASSERT_FALSE(level.carController->canControl);
  EXPECT_NEAR(level.carController->rigid->velocity().length(), 3, 0.5f);
  EXPECT_EQ(Notices("Start backing up slowly to perform a parallel park."), 1);
  EXPECT_FALSE(box->enabled());
  Run(0.9f);
  EXPECT_FALSE(level.carController->canControl);
  Run(0.2f);
  EXPECT_TRUE(level.carController->canControl);
}

TEST(ParkingArrow, PointsAcrossTheScreenOrBehind) {
  EXPECT_NEAR(level::Arrow2D::ArrowAngle(1, 0.5f, 1), 90, 1e-3f);    // to the right, in front
  EXPECT_NEAR(level::Arrow2D::ArrowAngle(0.5f, 1, 1), 180, 1e-3f);   // above
  EXPECT_NEAR(level::Arrow2D::ArrowAngle(1, 0.5f, -1), -90, 1e-3f);  // behind the camera
  EXPECT_NEAR(level::Arrow2D::ArrowAngle(0.5f, 0.5f, 1), 90, 1e-3f);  // at the centre: no direction
}

}  // namespace
}  // namespace level_test
