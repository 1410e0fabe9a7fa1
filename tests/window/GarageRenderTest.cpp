// The garage in a window: every car of the catalogue stands in the middle of the frame in the
// paint its customisation gave it.
#include <gtest/gtest.h>

#include "platform/core/Scene.h"
#include "platform/render/Renderers.h"
#include "platform/services/ConsentSdk.h"
#include "tests/window/WindowFixture.h"
#include "vehicle/garage/GarageController.h"

namespace {

class GarageRenderTest : public window_test::WindowTest {};

platform::MeshRenderer* Body(platform::SceneObject& car) {
  for (auto* renderer : car.FindAllInChildren<platform::MeshRenderer>()) {
    if (renderer->owner().name() == "BodyMesh") return renderer;
  }
  return nullptr;
}

TEST_F(GarageRenderTest, EveryCarStandsInTheMiddleInItsPaint) {
  // A player who has answered the consent form already: no form over the showroom.
  platform::consent::ConsentSdk::SetMode(platform::consent::ConsentMode::Denied);
  ASSERT_TRUE(platform::SceneManager::LoadScene("1_MainScene"));
  engine().RunFor(3);  // the start-up sequence creates the profile
  // The screens are not what this test looks at: the loading card would cover the showroom.
  if (platform::SceneObject* screens = platform::SceneObject::Find("Canvas")) screens->SetActive(false);
  ASSERT_TRUE(platform::SceneManager::LoadScene("2_GarageScene", platform::LoadSceneMode::Additive));
  RunFrames(3);
  auto* garage = vehicle::GarageController::Instance.get();
  ASSERT_NE(garage, nullptr);
  // The empty showroom, to see what the car adds.
  for (const auto& child : garage->carHolder->owner().children()) platform::Destroy(child.get());
  RunFrames(1);
  const auto empty = Shot();
  Keep(empty, "garage-empty");
  for (int id = 1; id <= 8; ++id) {
    garage->LoadCar(id);
    RunFrames(3);
    platform::SceneObject* car = garage->carInstance.get();
    ASSERT_NE(car, nullptr) << id;
    const platform::MeshRenderer* body = Body(*car);
    ASSERT_NE(body, nullptr) << id;
    const platform::Color paint = body->materials.front().color;
    const auto shot = Shot();
    Keep(shot, "garage-car-" + std::to_string(id));
    const auto middle = png_check::Middle(shot, 0.3f);
    EXPECT_GT(png_check::FractionChanged(shot, empty, middle), 0.4) << "car " << id << " fills the middle";
    EXPECT_GT(png_check::FractionLike(shot, middle, paint, 45), 0.12) << "car " << id << " shows its paint";
  }
  platform::consent::ConsentSdk::Reset();
}

}  // namespace
