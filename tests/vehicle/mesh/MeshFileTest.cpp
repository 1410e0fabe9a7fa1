#include <gtest/gtest.h>

#include <string>

#include "platform/app/Application.h"
#include "platform/core/Scene.h"
#include "platform/io/Files.h"
#include "platform/render/Renderers.h"
#include "tests/support/EngineFixture.h"
#include "vehicle/mesh/MeshText.h"
#include "vehicle/mesh/SaveMesh.h"

namespace {

using platform::Mesh;
using platform::MeshTopology;
using platform::SceneObject;
using platform::Vector3;
using vehicle::OpenMesh;
using vehicle::SaveMesh;

// A renderer that draws no mesh (a trail, a particle renderer).
class TrailRenderer : public platform::Renderer {};

class MeshFileTest : public testing_support::EngineTest {
 protected:
  MeshFileTest() {
    platform::SceneManager::RegisterScene("Blank", [](platform::Scene&) {});
    platform::SceneManager::LoadScene("Blank");
  }
  static SceneObject* Part(SceneObject* parent, const char* name, Mesh mesh, platform::Color color) {
    SceneObject* object = SceneObject::Create(name, parent);
    object->Attach<platform::MeshFilter>()->set_mesh(std::make_shared<Mesh>(std::move(mesh)));
    object->Attach<platform::MeshRenderer>()->material().color = color;
    return object;
  }
  // A body (two triangles with normals), a wire (lines) and a trail that has no mesh to write.
  SceneObject* Fixture() {
    SceneObject* root = SceneObject::Create("Sample");
    Mesh body;
    body.set_vertices({{0.1f, -2.5f, 3}, {1e-7f, 0, 123456.78f}, {1, 1, 0}, {0, 1, 0.3333333f}});
    body.set_normals({{0, 0, 1}, {0, 0, 1}, {0, 0.6f, 0.8f}, {0, 0, -1}});
    body.set_triangles({0, 1, 2, 0, 2, 3});
    Part(root, "Body", std::move(body), {0.8f, 0.1f, 0.1f, 1});
    SceneObject::Create("Trail", root)->Attach<TrailRenderer>();
    Mesh wire;
    wire.set_vertices({{0, 0, 0}, {0, 2, 0}, {2, 2, 0}});
    wire.SetIndices({0, 1, 1, 2}, MeshTopology::Lines, 0);
    Part(root, "Wire", std::move(wire), {0, 0, 1, 0.5f});
    return root;
  }
  std::string File(const std::string& name) { return platform::files::Join(dataDir(), name); }
  OpenMesh* Opener() { return SceneObject::Create("Open")->Attach<OpenMesh>(); }
  static Mesh& MeshOf(SceneObject* object) { return *object->FindComponent<platform::MeshFilter>()->mesh(); }
};

TEST_F(MeshFileTest, ExportThenImportGivesTheSameMeshesMirrored) {
  SceneObject* saver = SceneObject::Create("model");
  saver->Attach<SaveMesh>()->model = Fixture();
  saver->FindComponent<SaveMesh>()->OnClickSave();
  ASSERT_TRUE(platform::files::Exists(File("model.qorex")));
  EXPECT_TRUE(log().Contains(platform::LogLevel::Info, dataDir()));

  OpenMesh* opener = Opener();
  opener->OnClickOpen();
  SceneObject* root = opener->model.get();
  ASSERT_NE(root, nullptr);
  EXPECT_TRUE(root->transform().localScale() == Vector3(-1, 1, 1));
  ASSERT_EQ(root->childCount(), 2);  // the trail has no mesh and is not paired with the wire's filter

  const Mesh& body = MeshOf(root->GetChild(0));
  const Mesh& original = MeshOf(SceneObject::Find("Sample")->GetChild(0));
  EXPECT_EQ(body.vertices(), original.vertices());  // bit-exact through the text
  EXPECT_EQ(body.normals(), original.normals());
  EXPECT_EQ(body.triangles(), original.triangles());
  EXPECT_EQ(body.GetTopology(0), MeshTopology::Triangles);
  EXPECT_EQ(body.indexFormat(), platform::IndexFormat::UInt32);
  EXPECT_FLOAT_EQ(root->GetChild(0)->FindComponent<platform::MeshRenderer>()->material().color.r, 0.8f);

  const Mesh& wire = MeshOf(root->GetChild(1));
  EXPECT_EQ(wire.GetTopology(0), MeshTopology::Lines);
  EXPECT_EQ(wire.GetIndices(0), (std::vector<int>{0, 1, 1, 2}));
  EXPECT_FLOAT_EQ(root->GetChild(1)->FindComponent<platform::MeshRenderer>()->material().color.a, 0.5f);
}

TEST_F(MeshFileTest, OnlyModelQorexIsImportedAndANewImportEmptiesTheLastRoot) {
  SceneObject* saver = SceneObject::Create("truck");
  saver->Attach<SaveMesh>()->model = Fixture();
  saver->FindComponent<SaveMesh>()->OnClickSave();
  EXPECT_TRUE(platform::files::Exists(File("truck.qorex")));
  OpenMesh* opener = Opener();
  opener->OnClickOpen();
  EXPECT_FALSE(opener->model);  // no model.qorex: nothing happens

  ASSERT_TRUE(platform::files::WriteAtomic(File("model.qorex"), SaveMesh::ModelToStr(*SceneObject::Find("Sample"))));
  opener->OnClickOpen();
  SceneObject* first = opener->model.get();
  opener->OnClickOpen();
  engine().Frame();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->alive());
  EXPECT_EQ(first->childCount(), 0);
  EXPECT_EQ(opener->model->childCount(), 2);
}

TEST_F(MeshFileTest, AnObjectNameThatLeavesTheDataFolderIsRefused) {
  for (const char* name : {"../escape", "a/b", "..", "back\\slash", ""}) {
    SceneObject* saver = SceneObject::Create(name);
    saver->Attach<SaveMesh>()->model = Fixture();
    log().Clear();
    saver->FindComponent<SaveMesh>()->OnClickSave();
    EXPECT_TRUE(log().Contains(platform::LogLevel::Error, "refused")) << name;
  }
  EXPECT_FALSE(platform::files::Exists(platform::files::Join(dataDir(), "../escape.qorex")));
}

struct BadRecord {
  const char* name;
  const char* text;
  const char* warning;
};

class MalformedRecord : public MeshFileTest, public testing::WithParamInterface<BadRecord> {};

TEST_P(MalformedRecord, GivesAnEmptyMeshWithAClearColour) {
  SceneObject* root = OpenMesh::StrToModel(GetParam().text);
  ASSERT_EQ(root->childCount(), 1);
  EXPECT_EQ(MeshOf(root->GetChild(0)).vertexCount(), 0);
  EXPECT_EQ(MeshOf(root->GetChild(0)).subMeshCount(), 0);
  const platform::Color color = root->GetChild(0)->FindComponent<platform::MeshRenderer>()->material().color;
  EXPECT_EQ(color, platform::Color::clear());
  EXPECT_TRUE(log().Contains(platform::LogLevel::Warning, GetParam().warning)) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedRecord,
    testing::Values(
        BadRecord{"FiveFields", "0 0 0m|0 0 1m|m|m|Triangles",
                  "Number of elements in string array is: 5. No mesh found!"},
        BadRecord{"TwoComponents", "0 0v|1 0 0v|0 1 0m|m|0 1 2m|0 1 2m|Triangles m|1 1 1 1",
                  "component count mismatch. Expected 3 components but got 2"},
        BadRecord{"ColourOfThree", "0 0 0v|1 0 0v|0 1 0m|m|0 1 2m|0 1 2m|Triangles m|1 1 1",
                  "StrToColour count mismatch. Expected 4 components but got 3"},
        BadRecord{"Word", "0 0 0v|1 abc 0v|0 1 0m|m|0 1 2m|0 1 2m|Triangles m|1 1 1 1", "malformed number 'abc'"},
        BadRecord{"NotANumber", "0 0 0v|1 nan 0v|0 1 0m|m|0 1 2m|0 1 2m|Triangles m|1 1 1 1", "malformed number"},
        BadRecord{"InfiniteVertex", "0 0 0v|1 1e39 0v|0 1 0m|m|0 1 2m|0 1 2m|Triangles m|1 1 1 1",
                  "malformed number '1e39'"},
        BadRecord{"InfiniteColour", "0 0 0v|1 1 0v|0 1 0m|m|0 1 2m|0 1 2m|Triangles m|1 1 -1e39 1",
                  "malformed number '-1e39'"},
        BadRecord{"IndexPastVertices", "0 0 0v|1 0 0v|0 1 0m|m|0 1 3m|0 1 3m|Triangles m|1 1 1 1",
                  "do not fit the vertices"},
        BadRecord{"NormalsMiscounted", "0 0 0v|1 0 0v|0 1 0m|0 0 1m|0 1 2m|0 1 2m|Triangles m|1 1 1 1",
                  "do not fit the vertices"}),
    [](const testing::TestParamInfo<BadRecord>& info) { return info.param.name; });

TEST_F(MeshFileTest, ComponentCountMismatchesLogTheirOwnLines) {
  const auto logged = [this](const std::string& line) {
    for (const platform::LogEntry& entry : log().Entries()) {
      if (entry.level == platform::LogLevel::Warning && entry.message == line) return true;
    }
    return false;
  };
  OpenMesh::StrToModel("0 0v|1 0 0v|0 1 0m|m|m|m|Triangles m|1 1 1 1");
  EXPECT_TRUE(logged("component count mismatch. Expected 3 components but got 2"));
  OpenMesh::StrToModel("0 0 0v|1 0 0v|0 1 0m|m|m|m|Triangles m|1 1 1");
  EXPECT_TRUE(logged("StrToColour count mismatch. Expected 4 components but got 3"));
}

TEST_F(MeshFileTest, CommaDecimalsAndOtherTopologiesAreRead) {
  SceneObject* root = OpenMesh::StrToModel("0,5 0 0v|1 0 0v|0 1,25 0m|m|0 1 2m|0 1 2m|Points m|0,5 1 1 1");
  const Mesh& mesh = MeshOf(root->GetChild(0));
  ASSERT_EQ(mesh.vertexCount(), 3);
  EXPECT_FLOAT_EQ(mesh.vertices()[0].x, 0.5f);
  EXPECT_FLOAT_EQ(mesh.vertices()[2].y, 1.25f);
  EXPECT_EQ(mesh.GetTopology(0), MeshTopology::Triangles);
  EXPECT_FLOAT_EQ(root->GetChild(0)->FindComponent<platform::MeshRenderer>()->material().color.r, 0.5f);
}

TEST_F(MeshFileTest, AFileOfMoreRecordsThanAnyModelIsRefusedAndTheLastModelKept) {
  platform::Application::PersistentDataPath();  // creates the folder
  OpenMesh* opener = Opener();
  const std::string record = "0 0 0v|1 0 0v|0 1 0m|m|0 1 2m|0 1 2m|Triangles m|1 1 1 1";
  std::string text = record;
  for (size_t i = 1; i < OpenMesh::kMaxRecords; ++i) text += "mo|" + record;
  ASSERT_TRUE(platform::files::WriteAtomic(File("model.qorex"), text));
  opener->OnClickOpen();
  ASSERT_TRUE(opener->model);
  SceneObject* last = opener->model.get();
  EXPECT_EQ(last->childCount(), static_cast<int>(OpenMesh::kMaxRecords)) << "the limit itself is taken";

  ASSERT_TRUE(platform::files::WriteAtomic(File("model.qorex"), text + "mo|" + record));
  opener->OnClickOpen();
  engine().Frame();
  EXPECT_EQ(opener->model.get(), last);
  EXPECT_EQ(last->childCount(), static_cast<int>(OpenMesh::kMaxRecords));
  EXPECT_TRUE(log().Contains(platform::LogLevel::Error, "10001 mesh records, more than the 10000 a model may have"));
}

}  // namespace
