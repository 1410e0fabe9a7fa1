#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/flow/GameController.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"
#include "platform/tween/Tweens.h"
#include "tests/support/EngineFixture.h"
#include "vehicle/cameras/Cameras.h"

namespace {

using platform::Quaternion;
using platform::SceneObject;
using platform::Vector3;
using namespace vehicle;

class CamerasTest : public testing_support::EngineTest {
 protected:
  CamerasTest() {
    platform::SceneManager::RegisterScene("Blank", [](platform::Scene&) {});
    platform::SceneManager::LoadScene("Blank");
    camera = SceneObject::Create("Main Camera");
    camera->set_tag("MainCamera");
    camera->Attach<platform::Camera>();
  }
  // A stand-in car: the controller component alone, disabled so it runs no simulation.
  VT_CarController* Car() {
    SceneObject* object = SceneObject::Create("Car");
    object->SetActive(false);
    auto* car = object->Attach<VT_CarController>();
    car->set_enabled(false);
    object->SetActive(true);
    return car;
  }
  // A car whose lights are plain objects, so the test can read which are on.
  VT_CarLight* LitCar() {
    VT_CarController* car = Car();
    SceneObject& object = car->owner();
    auto* lights = object.Attach<VT_CarLight>();
    lights->set_enabled(false);
    lights->HeadLight = SceneObject::Create("HeadLight", &object);
    lights->FlareLight = SceneObject::Create("FlareLight", &object);
    lights->BrakeLight = SceneObject::Create("BrakeLight", &object);
    return lights;
  }
  SceneObject* camera = nullptr;
};

TEST_F(CamerasTest, FollowHeightShrinksWithSpeedAndTheFieldOfViewWidens) {
  EXPECT_FLOAT_EQ(VT_CameraFollow::HeightFactor(0), 1);
  EXPECT_FLOAT_EQ(VT_CameraFollow::HeightFactor(50), 0.875f);
  EXPECT_FLOAT_EQ(VT_CameraFollow::HeightFactor(100), 0.75f);
  EXPECT_FLOAT_EQ(VT_CameraFollow::HeightFactor(180), 0.75f);

  VT_CarController* car = Car();
  auto* follow = camera->Attach<VT_CameraFollow>();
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
  auto* follow = camera->Attach<VT_CameraFollow>();
  auto* orbit = camera->Attach<VT_CameraOrbit>();
  follow->target = &car->transform();
  orbit->car = car;
  engine().RunFor(0.5f);
  platform::Destroy(&car->owner());
  engine().Frame();
  const Vector3 before = camera->transform().position();
  engine().RunFor(1);  // no crash, no movement
  EXPECT_TRUE(camera->transform().position() == before);
}

TEST_F(CamerasTest, OrbitPitchStaysInRangeAndReturnsAfterADragPause) {
  VT_CarController* car = Car();
  auto* orbit = camera->Attach<VT_CameraOrbit>();
  orbit->car = car;
  orbit->orbitReset = true;
  car->speed = 20;
  platform::ui::PointerInfo drag;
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
  auto* preview = camera->Attach<PreviewCam>();
  preview->SetTarget(&point->transform());
  EXPECT_TRUE(camera->transform().position() == Vector3(5, 7, 15));
  EXPECT_FLOAT_EQ(preview->speed, 10);
  engine().RunFor(0.5f);
  EXPECT_GT(preview->speed, 10);
  EXPECT_LT(preview->speed, 20);
  engine().RunFor(0.6f);
  EXPECT_FLOAT_EQ(preview->speed, 20);
  // Circling keeps the distance to the point.
  const float radius = (camera->transform().position() - point->transform().position()).length();
  engine().RunFor(2);
  EXPECT_NEAR((camera->transform().position() - point->transform().position()).length(), radius, 1e-3);
}

TEST_F(CamerasTest, FollowGlidesOnlyWhileStandingInTheFreeOpenWorld) {
  platform::Time::setFrameLength(0.02f);
  SceneObject* flow = SceneObject::Create("GameController");
  flow->SetActive(false);  // only its open-world flags are read
  core::GameController* game = flow->Attach<core::GameController>();
  core::GameController::Instance = game;
  VT_CarController* car = Car();
  auto* body = car->owner().Attach<platform::Rigidbody>();
  body->set_useGravity(false);
  auto* follow = camera->Attach<VT_CameraFollow>();
  follow->target = &car->transform();
  follow->playerRigid = body;
  engine().RunFor(2);  // started and settled behind the car

  struct Row {
    std::string what;
    bool openWorld, mission;
    float bodySpeed;  // m/s
    bool glides;
  };
  const std::vector<Row> rows = {
      {"free roam, standing", true, false, 0, true},
      {"free roam, creeping", true, false, 0.015f, true},  // under 0.02 m/s
      {"free roam, moving", true, false, 0.05f, false},
      {"free roam, driving", true, false, 20, false},
      {"open-world mission, standing", true, true, 0, false},
      {"level, standing", false, false, 0, false},
  };
  const float dt = 0.02f;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    game->loadOpenWorld = r.openWorld;
    game->openWorldMisson = r.mission;
    body->set_velocity({0, 0, r.bodySpeed});
    const Vector3 from = car->transform().position() + Vector3(8, 6, -30);  // knocked far off its place
    camera->transform().set_position(from);
    engine().Frame();

    const Vector3 aimed = follow->targetPosition;
    const Vector3 placed = camera->transform().position();
    if (r.glides) {
      const Vector3 expected = Vector3::Lerp(from, aimed, dt);
      EXPECT_NEAR((placed - expected).length(), 0, 1e-3);
      EXPECT_GT((placed - aimed).length(), 10);
    } else {
      EXPECT_NEAR((placed - aimed).length(), 0, 1e-4);
    }
    // The share of the eased height added above the car: a time-based one while gliding.
    const platform::Transform& t = car->transform();
    const Vector3 behind = t.position() - (follow->currentRotation * Vector3::forward()) * follow->Distance;
    const float share = (aimed.y - behind.y) / (follow->currentHeight - t.position().y);
    const float expectedShare =
        r.glides ? 1 - 0.25f * (dt / 3) : VT_CameraFollow::HeightFactor(body->velocity().length() * 3.6f);
    EXPECT_NEAR(share, expectedShare, 1e-4);
  }
}

TEST_F(CamerasTest, OrbitYawIsWrappedOnceIntoAFullTurnEitherWay) {
  VT_CarController* car = Car();
  auto* orbit = camera->Attach<VT_CameraOrbit>();
  orbit->car = car;
  struct Row {
    float yaw, wrapped;
  };
  const std::vector<Row> rows = {
      {359, 359}, {360, 360}, {361, 1}, {-359, -359}, {-360, -360}, {-361, -1}, {725, 365}, {-725, -365}, {0, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.yaw);
    orbit->orbitY = r.yaw;
    engine().Frame();
    EXPECT_FLOAT_EQ(orbit->orbitY, r.wrapped);
  }
  // A drag past a full turn keeps going the same way round.
  orbit->orbitY = 350;
  orbit->orbitSmooth = 1000;  // no easing
  platform::ui::PointerInfo drag;
  drag.delta = {400, 0};  // +20 degrees
  orbit->OnDrag(drag);
  engine().Frame();
  EXPECT_FLOAT_EQ(orbit->orbitY, 10);
  EXPECT_NEAR(camera->transform().rotation().angles().y, 10, 1e-3);
}

TEST_F(CamerasTest, OrbitSwitchesHeadAndBrakeLightsByViewingSector) {
  VT_CarLight* lights = LitCar();
  VT_CarController* car = lights->owner().FindComponent<VT_CarController>();
  auto* orbit = camera->Attach<VT_CameraOrbit>();
  orbit->car = car;
  orbit->magicLight = true;
  orbit->orbitSmooth = 1000;  // the view turns at once
  struct Row {
    float carYaw, orbitYaw;
    bool head, brake;
  };
  // Sectors of 35 degrees each side: seen from behind the brake lights show, from the front the head lights.
  const std::vector<Row> rows = {
      {0, 0, false, true},    {0, 34, false, true},   {0, 36, false, false},  {0, -34, false, true},
      {0, -36, false, false}, {0, 90, false, false},  {0, 144, false, false}, {0, 146, true, false},
      {0, 180, true, false},  {0, 214, true, false},  {0, 216, false, false}, {90, 270, true, false},
      {200, 20, true, false}, {350, 10, false, true}, {10, 350, false, true}, {270, 90, true, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::to_string(r.carYaw) + " / " + std::to_string(r.orbitYaw));
    car->transform().set_rotation(Quaternion::Euler(0, r.carYaw, 0));
    orbit->orbitY = r.orbitYaw;
    engine().Frame();
    EXPECT_EQ(lights->HeadLight->ownActive(), r.head);
    EXPECT_EQ(lights->FlareLight->ownActive(), r.head);
    EXPECT_EQ(lights->BrakeLight->ownActive(), r.brake);
  }

  // A new car's lights follow the view; the old car's stay as they were.
  car->transform().set_rotation(Quaternion::identity());
  orbit->orbitY = 180;
  engine().Frame();
  ASSERT_TRUE(lights->HeadLight->ownActive());
  VT_CarLight* next = LitCar();
  VT_CarController::OnCarSpawned.Invoke(*next->owner().FindComponent<VT_CarController>());
  orbit->orbitY = next->transform().angles().y;  // from behind the new car
  engine().Frame();
  EXPECT_TRUE(next->BrakeLight->ownActive());
  EXPECT_FALSE(next->HeadLight->ownActive());
  EXPECT_TRUE(lights->HeadLight->ownActive());

  // Without the option the lights are left alone.
  orbit->magicLight = false;
  orbit->orbitY += 180;
  engine().Frame();
  EXPECT_TRUE(next->BrakeLight->ownActive());
  EXPECT_FALSE(next->HeadLight->ownActive());
}

}  // namespace
