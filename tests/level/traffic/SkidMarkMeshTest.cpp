// The skid marks' strips reach the mesh the window draws: every section's fade in the vertex
// colours' alpha, and the texture coordinates across and along each strip.
#include <gtest/gtest.h>

#include <random>

#include "level/traffic/RovaSkidmarks.h"
#include "platform/render/Renderers.h"
#include "tests/support/EngineFixture.h"

namespace {

using platform::Vector3;

class SkidMarkMeshTest : public testing_support::EngineTest {};

TEST_F(SkidMarkMeshTest, TheDrawnMeshCarriesEachSectionsFade) {
  platform::SceneObject* object = platform::SceneObject::Create("Skidmarks");
  auto* filter = object->Attach<platform::MeshFilter>();
  object->Attach<platform::MeshRenderer>();
  auto* marks = object->Attach<level::RovaSkidmarks>();
  ASSERT_TRUE(filter->hasMesh());  // given an empty one at creation
  // One trail fading out from full to nothing, then a second, fresh one.
  int64_t last = -1;
  for (float intensity : {1.0f, 0.75f, 0.5f, 0.25f, 0.0f}) {
    last = marks->AddSkidMark({0, 0, 4 * (1 - intensity)}, Vector3::up(), intensity, last);
  }
  last = marks->AddSkidMark({3, 0, 0}, Vector3::up(), 0.9f, -1);
  marks->AddSkidMark({3, 0, 1}, Vector3::up(), 0.9f, last);
  engine().RunFrames(1);

  const platform::Mesh& drawn = *filter->sharedMesh();
  const level::SkidMarkMesh& built = marks->mesh();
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
  EXPECT_EQ(drawn.indexFormat(), platform::IndexFormat::UInt32);

  // A later mark rebuilds the drawn mesh with it.
  const uint64_t revision = drawn.revision();
  marks->AddSkidMark({3, 0, 2}, Vector3::up(), 0.4f, marks->numMarks - 1);
  engine().RunFrames(1);
  EXPECT_NE(filter->sharedMesh()->revision(), revision);
  ASSERT_EQ(filter->sharedMesh()->colors().size(), 4u * 6);
  EXPECT_FLOAT_EQ(filter->sharedMesh()->colors().back().a, 0.4f);
}

// A skid-mark object on a small ring, with the mesh the window draws.
level::RovaSkidmarks* SmallRing(const char* name, int slots) {
  platform::SceneObject* object = platform::SceneObject::Create(name);
  object->Attach<platform::MeshFilter>();
  object->Attach<platform::MeshRenderer>();
  auto* marks = object->Attach<level::RovaSkidmarks>();
  marks->maxMarks = slots;
  marks->OnCreate();  // the ring again, at its new size
  return marks;
}

// Wheels laying interleaved trails that break off and start again, frame after frame, on a ring
// that wraps many times: the strips patched frame by frame must always be the strips a build
// from nothing gives, in the component's copy and in the drawn mesh.
TEST_F(SkidMarkMeshTest, PatchedStripsMatchAFreshBuildWhileTheRingWraps) {
  level::RovaSkidmarks* marks = SmallRing("Skidmarks", 24);
  std::mt19937 random(7);
  int64_t trail[4] = {-1, -1, -1, -1};
  float along[4] = {0, 0, 0, 0};
  for (int frame = 0; frame < 300; ++frame) {
    const int adds = static_cast<int>(random() % 5);
    for (int a = 0; a < adds; ++a) {
      const int wheel = static_cast<int>(random() % 4);
      if (random() % 7 == 0) trail[wheel] = -1;  // the wheel grips again: a new trail next time
      along[wheel] += 0.3f;
      const float intensity = static_cast<float>(random() % 100) / 100.0f;
      trail[wheel] = marks->AddSkidMark({static_cast<float>(wheel), 0, along[wheel]}, Vector3::up(), intensity, trail[wheel]);
    }
    engine().RunFrames(1);

    level::RovaSkidmarks* fresh = SmallRing("Reference", 24);
    fresh->skidmarks = marks->skidmarks;
    fresh->numMarks = marks->numMarks;
    fresh->RebuildMesh();
    const level::SkidMarkMesh& got = marks->mesh();
    const level::SkidMarkMesh& want = fresh->mesh();
    ASSERT_EQ(got.vertices, want.vertices) << "frame " << frame;
    ASSERT_EQ(got.normals, want.normals) << "frame " << frame;
    ASSERT_EQ(got.tangents, want.tangents) << "frame " << frame;
    ASSERT_EQ(got.colors, want.colors) << "frame " << frame;
    ASSERT_EQ(got.uv, want.uv) << "frame " << frame;
    ASSERT_EQ(got.triangles, want.triangles) << "frame " << frame;
    const platform::Mesh& drawn = *marks->FindComponent<platform::MeshFilter>()->sharedMesh();
    const platform::Mesh& reference = *fresh->FindComponent<platform::MeshFilter>()->sharedMesh();
    ASSERT_EQ(drawn.vertices(), reference.vertices()) << "frame " << frame;
    ASSERT_EQ(drawn.colors(), reference.colors()) << "frame " << frame;
    ASSERT_EQ(drawn.normals(), reference.normals()) << "frame " << frame;
    ASSERT_EQ(drawn.uv(), reference.uv()) << "frame " << frame;
    ASSERT_EQ(drawn.triangles(), reference.triangles()) << "frame " << frame;
    platform::Destroy(&fresh->owner());
  }
  EXPECT_GT(marks->numMarks, 10 * 24);
}

// A trail continued from a mark that never was (or is long gone from the list of indices) starts
// afresh instead of reading outside the ring.
TEST_F(SkidMarkMeshTest, AnUnknownPredecessorStartsANewTrail) {
  level::RovaSkidmarks* marks = SmallRing("Skidmarks", 8);
  for (int64_t bad : {int64_t{-7}, int64_t{5}, int64_t{1000}}) {
    const int64_t mark = marks->AddSkidMark({0, 0, 0}, Vector3::up(), 1, bad);
    ASSERT_GE(mark, 0);
    EXPECT_EQ(marks->skidmarks[static_cast<size_t>(mark % 8)].lastIndex, -1) << bad;
  }
  engine().RunFrames(1);
  EXPECT_TRUE(marks->mesh().vertices.empty());
}

}  // namespace
