// The generated meshes and sprites load, and each mesh has the sub-meshes its index promises.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "platform/content/Content.h"
#include "platform/render/Mesh.h"
#include "platform/ui/Graphics.h"
#include "tests/support/EngineFixture.h"

namespace {

class SharedContentTest : public testing_support::EngineTest {};

TEST_F(SharedContentTest, EveryMeshLoadsWithItsSubMeshes) {
  const std::map<std::string, int> expected = {
      {"Box", 1},  {"Ground", 1}, {"Cone", 3},      {"Kerb", 2},          {"BayLine", 1},       {"BayLines", 1},
      {"Arrow", 1}, {"Wall", 2},  {"ParkedCar", 7}, {"CarBodyDetail", 4}, {"CarCabinDetail", 2},
      {"SignRound", 4}, {"SignStop", 4}, {"SignYield", 4}, {"TrafficLight", 4}, {"Pedestrian", 4},
      {"ZebraCrossing", 1}, {"Pavement", 2}, {"SchoolBus", 7}};
  for (const auto& [name, subMeshes] : expected) {
    auto* asset = platform::ResourceStore::Load<platform::MeshAsset>("meshes/" + name);
    ASSERT_NE(asset, nullptr) << name;
    EXPECT_EQ(asset->mesh->subMeshCount(), subMeshes) << name;
    EXPECT_EQ(asset->mesh->normals().size(), asset->mesh->vertices().size()) << name;
    for (int i = 0; i < asset->mesh->subMeshCount(); ++i) EXPECT_FALSE(asset->mesh->GetIndices(i).empty()) << name;
  }
}

TEST_F(SharedContentTest, EverySpriteHasItsPixelsAndASensibleBorder) {
  const std::string folder = platform::ResourceStore::ContentRoot() + "/ui/sprites";
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() != ".png") continue;
    const std::string name = entry.path().stem().string();
    const auto* sprite = platform::ui::Sprite::Find(name);
    ASSERT_NE(sprite, nullptr) << name;
    EXPECT_GT(sprite->width, 0) << name;
    EXPECT_LT(sprite->border.x + sprite->border.z, sprite->width) << name;
    EXPECT_LT(sprite->border.y + sprite->border.w, sprite->height) << name;
    ++count;
  }
  EXPECT_GE(count, 20);
}

}  // namespace
