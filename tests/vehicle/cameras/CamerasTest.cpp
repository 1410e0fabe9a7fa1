#include <gtest/gtest.h>

#include "platform/core/Scene.h"
#include "platform/tween/Tweens.h"
#include "tests/support/EngineFixture.h"
#include "vehicle/cameras/Cameras.h"

namespace {

using engine::SceneObject;
using engine::Vector3;
using namespace VT::Parking;

class CamerasTest : public testing_support::EngineTest {
 protected:
  CamerasTest() {
    engine::SceneManager::RegisterScene("Blank", [](engine::Scene&) {});
    engine::SceneManager::LoadScene("Blank");
    camera = SceneObject::Create("Main Camera");
    camera->set_tag("MainCamera");
    camera->AddComponent<engine::Camera>();
  }
  // A stand-in car: the controller component alone, disabled so it runs no simulation.
  VT_CarController* Car() {
    SceneObject* object = SceneObject::Create("Car");
    object->SetActive(false);
    auto* car = object->AddComponent<VT_CarController>();
    car->set_enabled(false);
    object->SetActive(true);
    return car;
  }
  SceneObject* camera = nullptr;
};

TEST_F(CamerasTest, FollowHeightShrinksWithSpeedAndTheFieldOfViewWidens) {
  EXPECT_FLOAT_EQ(VT_CameraFollow::HeightFactor(0), 1);
  EXPECT_FLOAT_EQ(VT_CameraFollow::HeightFactor(50), 0.875f);
  EXPECT_FLOAT_EQ(VT_CameraFollow::HeightFactor(100), 0.75f);
  EXPECT_FLOAT_EQ(VT_CameraFollow::HeightFactor(180), 0.75f);

  VT_CarController* car = Car();
  auto* follow = camera->AddComponent<VT_CameraFollow>();
  follow->target = &car->transform();
  car->speed = 200;
  engine().RunFrames(3);
  EXPECT_FALSE(follow->started);  // waits 0.1 s after being enabled
  engine().RunFor(0.1f);
  ASSERT_TRUE(follow->started);
  engine().RunFor(10);
  EXPECT_NEAR(follow->playerSpeed, 200, 0.5f);
  EXPECT_FLOAT_EQ(follow->targetFieldOfView, 70);
  EXPECT_NEAR(follow->Distance, 7.09f, 1e-3);
  // Behind the car, looking at it.
  EXPECT_LT(camera->transform().position().z, car->transform().position().z);

  follow->TopDown = true;
  engine().RunFor(3);
  EXPECT_NEAR(follow->Distance, 15, 1e-3);
  follow->AutoReverse = true;  // wins over top-down
  engine().RunFor(5);
  EXPECT_NEAR(follow->Distance, 7.09f, 1e-3);
  EXPECT_GT(camera->transform().position().z, car->transform().position().z);  // in front of the car
}

TEST_F(CamerasTest, ADestroyedCarLeavesTheCamerasIdle) {
  VT_CarController* car = Car();
  auto* follow = camera->AddComponent<VT_CameraFollow>();
  auto* orbit = camera->AddComponent<VT_CameraOrbit>();
  follow->target = &car->transform();
  orbit->car = car;
  engine().RunFor(0.5f);
  engine::Destroy(&car->gameObject());
  engine().Frame();
  const Vector3 before = camera->transform().position();
  engine().RunFor(1);  // no crash, no movement
  EXPECT_TRUE(camera->transform().position() == before);
}

TEST_F(CamerasTest, OrbitPitchStaysInRangeAndReturnsAfterADragPause) {
  VT_CarController* car = Car();
  auto* orbit = camera->AddComponent<VT_CameraOrbit>();
  orbit->car = car;
  orbit->orbitReset = true;
  car->speed = 20;
  engine::ui::PointerEventData drag;
  drag.delta = {0, -4000};
  orbit->OnDrag(drag);
  engine().Frame();
  EXPECT_FLOAT_EQ(orbit->orbitX, 80);
  drag.delta = {0, 4000};
  orbit->OnDrag(drag);
  engine().Frame();
  EXPECT_FLOAT_EQ(orbit->orbitX, 0);
  orbit->orbitY = 100;
  engine().RunFor(1.5f);
  EXPECT_FLOAT_EQ(orbit->orbitY, 100);  // held for 2 s after the last change
  engine().RunFor(1);
  EXPECT_FLOAT_EQ(orbit->orbitY, 0);
  EXPECT_FLOAT_EQ(orbit->orbitX, 25);
}

TEST_F(CamerasTest, PreviewSpeedRisesFromTenToTwentyWithinASecond) {
  SceneObject* point = SceneObject::Create("Point");
  point->transform().set_position({5, 0, 5});
  auto* preview = camera->AddComponent<PreviewCam>();
  preview->SetTarget(&point->transform());
  EXPECT_TRUE(camera->transform().position() == Vector3(5, 7, 15));
  EXPECT_FLOAT_EQ(preview->speed, 10);
  engine().RunFor(0.5f);
  EXPECT_GT(preview->speed, 10);
  EXPECT_LT(preview->speed, 20);
  engine().RunFor(0.6f);
  EXPECT_FLOAT_EQ(preview->speed, 20);
  // Circling keeps the distance to the point.
  const float radius = (camera->transform().position() - point->transform().position()).magnitude();
  engine().RunFor(2);
  EXPECT_NEAR((camera->transform().position() - point->transform().position()).magnitude(), radius, 1e-3);
}

}  // namespace
