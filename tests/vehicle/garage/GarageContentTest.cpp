/*
 * Builds the real garage content and checks that its showroom comes up complete, with the car
 * holder at floor height, and that the catalogue's rim templates load with a mesh that has
 * vertices.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/content/Content.h"
#include "platform/core/Scene.h"
#include "platform/render/Renderers.h"
#include "tests/support/EngineFixture.h"
#include "vehicle/garage/GarageController.h"

namespace {

class GarageContentTest : public testing_support::EngineTest {};

TEST_F(GarageContentTest, TheGarageSceneSettlesItsHolderOnTheFloor) {
  engine::SceneManager::RegisterScene("Blank", [](engine::Scene&) {});
  engine::SceneManager::LoadScene("Blank");
  // The blank scene adds no objects of its own, so the showroom found below comes from this
  // content.
  engine::content::BuildScene("2_GarageScene", *engine::SceneManager::GetActiveScene());
  // The holder's height is read only after a frame has run.
  engine().Frame();
  auto* showroom = VT::Parking::GarageController::Instance.get();
  ASSERT_NE(showroom, nullptr);
  ASSERT_TRUE(showroom->carHolder);
  EXPECT_NEAR(showroom->carHolder->position().y, 0, 1e-3);
  EXPECT_TRUE(showroom->loadParticle && showroom->unlockParticle && showroom->repairParticle);
}

TEST_F(GarageContentTest, EveryCatalogueRimHasATemplateWithAMesh) {
  // The ids run from 1, giving Rim_01 to Rim_06.
  for (int i = 1; i <= 6; ++i) {
    const std::string name = "rims/Rim_0" + std::to_string(i);
    const auto* rim = engine::ResourceStore::Load<engine::Template>(name);
    ASSERT_NE(rim, nullptr) << name;
    engine::SceneObject* object = engine::Instantiate(*rim);
    EXPECT_GT(object->FindComponent<engine::MeshFilter>()->sharedMesh()->vertexCount(), 0) << name;
  }
}

}  // namespace
