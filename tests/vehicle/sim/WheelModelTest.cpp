#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "tests/support/EngineFixture.h"
#include "tests/vehicle/sim/CarRig.h"

namespace {

using platform::Quaternion;
using vehicle::VT_WheelCollider;

class WheelModelTest : public testing_support::EngineTest {};

// The wheel models take the rotation of their wheel, its steering and its roll while the
// steering swings from lock to lock and the car turns (its tilt with it) frame by frame.
TEST_F(WheelModelTest, FollowsSteeringRollAndTheCarsTurnEveryFrame) {
  car_test::MakeFlatGround(600);
  vehicle::VT_CarController* car = car_test::SpawnCar(engine(), "Car_01");
  ASSERT_NE(car, nullptr);
  const std::array<VT_WheelCollider*, 4> wheels = {car->FLCollider.get(), car->FRCollider.get(),
                                                   car->RLCollider.get(), car->RRCollider.get()};
  int steered = 0;
  float lastSteer = 0;
  for (int frame = 0; frame < 240; ++frame) {
    car->gasInput = car->speed < 20 ? 0.7f : 0.0f;
    car->steerInput = std::sin(static_cast<float>(frame) * 0.08f);
    engine().Frame();
    if (car->FLCollider->wheelCollider()->steerAngle != lastSteer) ++steered;
    lastSteer = car->FLCollider->wheelCollider()->steerAngle;
    for (VT_WheelCollider* w : wheels) {
      ASSERT_NE(w, nullptr);
      // The frame placed the model before its steering was set and the body moved; placed again
      // now, it must answer to the wheel as it stands.
      w->WheelAlign();
      const Quaternion turn = w->wheelCollider()->transform().rotation();
      const Quaternion expected =
          turn * Quaternion::Euler(w->wheelRotation, w->wheelCollider()->steerAngle, turn.z);
      const Quaternion got = w->wheelModel->rotation();
      const float dot = expected.x * got.x + expected.y * got.y + expected.z * got.z + expected.w * got.w;
      ASSERT_GT(std::fabs(dot), 1 - 1e-6f) << w->name() << " at frame " << frame;
    }
  }
  EXPECT_GT(steered, 200);
  EXPECT_GT(car->speed, 1);
}

}  // namespace
