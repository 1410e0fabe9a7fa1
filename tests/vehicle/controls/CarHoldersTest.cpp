#include <gtest/gtest.h>

#include <string>

#include "platform/content/Content.h"
#include "platform/render/Renderers.h"
#include "tests/support/EngineFixture.h"
#include "vehicle/garage/CarCustom.h"
#include "vehicle/sim/VT_CarController.h"

namespace {

using platform::SceneObject;
using vehicle::CarColor;
using vehicle::CarTire;
using vehicle::CarWheel;

class CarHoldersTest : public testing_support::EngineTest, public testing::WithParamInterface<const char*> {};

// Every car template carries the paint, tyre and rim holders the garage and the level dress it through.
TEST_P(CarHoldersTest, PaintTyresAndRimsReachTheirParts) {
  auto* tmpl = platform::ResourceStore::Load<platform::Template>(std::string("cars/") + GetParam());
  ASSERT_NE(tmpl, nullptr);
  SceneObject* car = platform::Instantiate(*tmpl, {0, 0, 0}, platform::Quaternion::identity());
  auto* core = car->FindComponent<vehicle::VT_CarController>();

  auto* paint = car->FindInChildren<CarColor>();
  ASSERT_NE(paint, nullptr);
  ASSERT_TRUE(paint->colorMesh);
  EXPECT_EQ(paint->colorMesh->owner().name(), "BodyMesh");

  auto* tires = car->FindInChildren<CarTire>();
  ASSERT_NE(tires, nullptr);
  ASSERT_EQ(tires->listTires.size(), 4u);
  const platform::Material grey{"Grey", platform::Color::gray(), ""};
  tires->ChangeTire(grey);
  for (const auto* wheel : {&core->FLWheel, &core->FRWheel, &core->RLWheel, &core->RRWheel}) {
    EXPECT_EQ(wheel->get()->FindComponent<platform::MeshRenderer>()->material().name, "Grey");
  }

  auto* rims = car->FindInChildren<CarWheel>();
  ASSERT_NE(rims, nullptr);
  ASSERT_EQ(rims->listWheels.size(), 4u);
  const auto* rim = platform::ResourceStore::Load<platform::Template>("rims/Rim_02");
  ASSERT_NE(rim, nullptr);
  rims->ChangeWheel(rim);
  rims->ChangeWheel(rim);  // the second replaces the first
  engine().Frame();
  const platform::Transform* models[] = {core->FLWheel.get(), core->FRWheel.get(), core->RLWheel.get(),
                                       core->RRWheel.get()};
  for (size_t i = 0; i < 4; ++i) {
    const platform::Transform* slot = rims->listWheels[i].get();
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->parent(), models[i]);  // turns with its wheel
    EXPECT_EQ(slot->childCount(), 1);
    // On the outer face of the tyre.
    EXPECT_GT(slot->position().x * models[i]->position().x, models[i]->position().x * models[i]->position().x);
  }
}

INSTANTIATE_TEST_SUITE_P(Cars, CarHoldersTest,
                         testing::Values("Car_01", "Car_02", "Car_03", "Car_04", "Car_05", "Car_06", "Car_07",
                                         "Car_08"));

}  // namespace
