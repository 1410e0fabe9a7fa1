// The skid marks' strips reach the mesh the window draws: every section's fade in the vertex
// colours' alpha, and the texture coordinates across and along each strip.
#include <gtest/gtest.h>

#include "level/traffic/RovaSkidmarks.h"
#include "platform/render/Renderers.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::Vector3;

class SkidMarkMeshTest : public testing_support::EngineTest {};

TEST_F(SkidMarkMeshTest, TheDrawnMeshCarriesEachSectionsFade) {
  engine::SceneObject* object = engine::SceneObject::Create("Skidmarks");
  auto* filter = object->Attach<engine::MeshFilter>();
  object->Attach<engine::MeshRenderer>();
  auto* marks = object->Attach<RovaSkidmarks>();
  ASSERT_TRUE(filter->hasMesh());  // given an empty one at creation
  // One trail fading out from full to nothing, then a second, fresh one.
  int64_t last = -1;
  for (float intensity : {1.0f, 0.75f, 0.5f, 0.25f, 0.0f}) {
    last = marks->AddSkidMark({0, 0, 4 * (1 - intensity)}, Vector3::up(), intensity, last);
  }
  last = marks->AddSkidMark({3, 0, 0}, Vector3::up(), 0.9f, -1);
  marks->AddSkidMark({3, 0, 1}, Vector3::up(), 0.9f, last);
  engine().RunFrames(1);

  const engine::Mesh& drawn = *filter->sharedMesh();
  const SkidMarkMesh& built = marks->mesh();
  ASSERT_EQ(drawn.vertexCount(), 4 * 5);  // four quads of the first trail, one of the second
  ASSERT_EQ(drawn.colors().size(), built.colors.size());
  for (size_t i = 0; i < built.colors.size(); ++i) {
    EXPECT_EQ(drawn.colors()[i], built.colors[i]) << i;
    EXPECT_EQ(drawn.uv()[i], built.uv[i]) << i;
    EXPECT_EQ(drawn.colors()[i].r, 0) << i;  // black, whatever the alpha
  }
  // Quad k runs from section k's intensity (its first two vertices) to section k+1's.
  const float expected[] = {1.0f, 0.75f, 0.5f, 0.25f, 0.0f};
  for (int k = 0; k < 4; ++k) {
    EXPECT_FLOAT_EQ(drawn.colors()[4 * k].a, expected[k]) << k;
    EXPECT_FLOAT_EQ(drawn.colors()[4 * k + 3].a, expected[k + 1]) << k;
  }
  EXPECT_FLOAT_EQ(drawn.colors()[16].a, 0.9f);
  EXPECT_EQ(drawn.triangles(), built.triangles);
  EXPECT_EQ(drawn.indexFormat(), engine::IndexFormat::UInt32);

  // A later mark rebuilds the drawn mesh with it.
  const uint64_t revision = drawn.revision();
  marks->AddSkidMark({3, 0, 2}, Vector3::up(), 0.4f, marks->numMarks - 1);
  engine().RunFrames(1);
  EXPECT_NE(filter->sharedMesh()->revision(), revision);
  ASSERT_EQ(filter->sharedMesh()->colors().size(), 4u * 6);
  EXPECT_FLOAT_EQ(filter->sharedMesh()->colors().back().a, 0.4f);
}

}  // namespace
