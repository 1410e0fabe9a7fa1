/*
 * Checks the garage against real content instead of a made-up catalogue: one test builds the
 * garage scene and inspects the running showroom, the other instantiates six rim templates.
 * Neither sets a content root of its own.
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
  platform::SceneManager::RegisterScene("Blank", [](platform::Scene&) {});
  platform::SceneManager::LoadScene("Blank");
  platform::content::BuildScene("2_GarageScene", *platform::SceneManager::GetActiveScene());
  // The checks below read the showroom after one frame, so they cover what its start-up leaves
  // behind.
  engine().Frame();
  auto* showroom = vehicle::GarageController::Instance.get();
  ASSERT_NE(showroom, nullptr);
  ASSERT_TRUE(showroom->carHolder);
  EXPECT_NEAR(showroom->carHolder->position().y, 0, 1e-3);
  EXPECT_TRUE(showroom->loadParticle && showroom->unlockParticle && showroom->repairParticle);
}

TEST_F(GarageContentTest, EveryCatalogueRimHasATemplateWithAMesh) {
  // Builds the names rims/Rim_01 to rims/Rim_06 and prints the name on failure, which tells which
  // rim broke.
  for (int i = 1; i <= 6; ++i) {
    const std::string name = "rims/Rim_0" + std::to_string(i);
    const auto* rim = platform::ResourceStore::Load<platform::Template>(name);
    ASSERT_NE(rim, nullptr) << name;
    platform::SceneObject* object = platform::Instantiate(*rim);
    EXPECT_GT(object->FindComponent<platform::MeshFilter>()->sharedMesh()->vertexCount(), 0) << name;
  }
}

}  // namespace
