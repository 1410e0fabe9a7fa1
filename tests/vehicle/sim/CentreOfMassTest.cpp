#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

#include "platform/physics/Rigidbody.h"
#include "tests/support/EngineFixture.h"
#include "tests/vehicle/sim/CarRig.h"

namespace {

using platform::Vector3;

class CentreOfMassTest : public testing_support::EngineTest {};

bool SameBits(const Vector3& a, const Vector3& b) {
  return std::bit_cast<std::uint32_t>(a.x) == std::bit_cast<std::uint32_t>(b.x) &&
         std::bit_cast<std::uint32_t>(a.y) == std::bit_cast<std::uint32_t>(b.y) &&
         std::bit_cast<std::uint32_t>(a.z) == std::bit_cast<std::uint32_t>(b.z);
}

// Every step the body's centre of mass is the marker's world position taken back into the car's
// space, to the last bit; far from the origin, turning and rolling, where that round trip differs
// from the marker's local position in its last bits.
TEST_F(CentreOfMassTest, IsTheMarkersWorldPositionInTheCarsSpaceEveryStep) {
  car_test::MakeFlatGround(3000);
  vehicle::VT_CarSettings::ResetInstance();
  auto* tmpl = platform::ResourceStore::Load<platform::Template>("cars/Car_01");
  ASSERT_NE(tmpl, nullptr);
  platform::SceneObject* object =
      platform::Instantiate(*tmpl, {1100, 0.05f, -900}, platform::Quaternion::Euler(0, 37, 0));
  auto* car = object->FindComponent<vehicle::VT_CarController>();
  ASSERT_NE(car, nullptr);
  ASSERT_TRUE(car->COM);
  // One physics step a frame.
  platform::Time::setFrameLength(platform::Time::physicsDeltaTime());
  engine().RunFor(1.5f);
  car->EngineStarted = true;
  car->ChangeEngine(true);
  int roundTripDiffers = 0;
  for (int frame = 0; frame < 150; ++frame) {
    car->gasInput = car->speed < 30 ? 0.8f : 0.0f;
    car->steerInput = 0.6f;
    // The pose the step starts from: the car's step runs before the body moves.
    const Vector3 expected = car->transform().InverseTransformPoint(car->COM->position());
    if (!SameBits(expected, car->COM->localPosition())) ++roundTripDiffers;
    engine().Frame();
    ASSERT_TRUE(SameBits(car->rigid->centerOfMass(), expected)) << "frame " << frame;
  }
  EXPECT_GT(roundTripDiffers, 0);
  EXPECT_GT(car->speed, 10);
}

}  // namespace
