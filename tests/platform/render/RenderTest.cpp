#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/app/Application.h"
#include "platform/content/Content.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/MaterialColorLink.h"
#include "platform/render/Renderers.h"
#include "tests/support/EngineFixture.h"

namespace {

using platform::Camera;
using platform::Mesh;
using platform::MeshTopology;
using platform::SceneObject;
using platform::Vector3;
using platform::content::Json;

class RenderTest : public testing_support::EngineTest {
 protected:
  RenderTest() {
    platform::SceneManager::RegisterScene("Blank", [](platform::Scene&) {});
    platform::SceneManager::LoadScene("Blank");
    platform::Application::SetScreenSize(1920, 1080);
  }
  void Build(const char* text) {
    platform::content::BuildSceneFromJson(Json::parse(text), "scenes/RenderTest.json",
                                        *platform::SceneManager::GetActiveScene());
  }
  static Mesh Quad() {
    Mesh mesh;
    mesh.set_vertices({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    return mesh;
  }
};

TEST_F(RenderTest, WorldAndScreenPointsConvertBothWays) {
  auto* object = SceneObject::Create("Cam");
  object->transform().set_position({2, 3, -4});
  object->transform().set_angles({10, 30, 0});
  auto* camera = object->Attach<Camera>();
  // The view's centre is straight ahead.
  const Vector3 ahead = object->transform().position() + object->transform().forward() * 10;
  const Vector3 centre = camera->WorldToScreenPoint(ahead);
  EXPECT_NEAR(centre.x, 960, 1e-2);
  EXPECT_NEAR(centre.y, 540, 1e-2);
  EXPECT_NEAR(centre.z, 10, 1e-4);
  for (const Vector3 screen : {Vector3(0, 0, 5), Vector3(1920, 1080, 50), Vector3(300, 800, 0.5f)}) {
    const Vector3 world = camera->ScreenToWorldPoint(screen);
    const Vector3 back = camera->WorldToScreenPoint(world);
    EXPECT_NEAR(back.x, screen.x, 1e-2);
    EXPECT_NEAR(back.y, screen.y, 1e-2);
    EXPECT_NEAR(back.z, screen.z, 1e-3);
  }
  // The top edge of the screen lies half the field of view above the axis.
  camera->fieldOfView = 90;
  object->transform().set_rotation(platform::Quaternion::identity());
  const Vector3 top = camera->WorldToScreenPoint(object->transform().position() + Vector3(0, 10, 10));
  EXPECT_NEAR(top.y, 1080, 1e-2);
  EXPECT_LT(camera->WorldToScreenPoint(object->transform().position() - Vector3(0, 0, 3)).z, 0);  // behind
  const platform::Ray ray = camera->ScreenPointToRay({960, 540});
  EXPECT_NEAR(ray.direction.z, 1, 1e-5);
  EXPECT_NEAR(ray.origin.z, -4 + camera->nearClipPlane, 1e-5);
}

TEST_F(RenderTest, MainCameraIsTheEnabledCameraTaggedMainCamera) {
  Build(R"({"objects": [
    {"name": "Other", "components": [{"type": "Camera"}]},
    {"name": "Off", "tag": "MainCamera", "active": false, "components": [{"type": "Camera"}]},
    {"name": "Main", "tag": "MainCamera", "components": [{"type": "Camera", "fields": {
      "fieldOfView": 45, "farClipPlane": 500, "layerCullDistances": {"AICar": 80, "Ground": 900}}}]}
  ]})");
  Camera* main = Camera::main();
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(main->name(), "Main");
  EXPECT_FLOAT_EQ(main->fieldOfView, 45);
  const int aiCar = platform::Layers::NameToLayer("AICar");
  EXPECT_FLOAT_EQ(main->CullDistance(aiCar), 80);
  EXPECT_FLOAT_EQ(main->CullDistance(platform::Layers::NameToLayer("Ground")), 500);  // never past the far plane
  EXPECT_FLOAT_EQ(main->CullDistance(0), 500);
  EXPECT_TRUE(main->IsVisible({0, 0, 60}, aiCar));
  EXPECT_FALSE(main->IsVisible({0, 0, 100}, aiCar));
  EXPECT_TRUE(main->IsVisible({0, 0, 100}, 0));
  EXPECT_FALSE(main->IsVisible({0, 0, -10}, 0));
  main->set_enabled(false);
  EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(RenderTest, IndicesAreCheckedAgainstVerticesTopologyAndFormat) {
  Mesh mesh = Quad();
  EXPECT_TRUE(mesh.SetIndices({0, 1, 2, 0, 2, 3}, MeshTopology::Triangles, 0));
  EXPECT_TRUE(mesh.SetIndices({0, 1, 1, 2}, MeshTopology::Lines, 1));
  EXPECT_EQ(mesh.triangles(), (std::vector<int>{0, 1, 2, 0, 2, 3}));  // triangle sub-meshes only
  EXPECT_EQ(mesh.GetTopology(1), MeshTopology::Lines);
  EXPECT_EQ(platform::TopologyName(mesh.GetTopology(1)), "Lines");

  struct Case {
    std::vector<int> indices;
    MeshTopology topology;
  };
  for (const Case& bad : {Case{{0, 1, 4}, MeshTopology::Triangles}, Case{{0, -1, 2}, MeshTopology::Triangles},
                          Case{{0, 1, 2, 3}, MeshTopology::Triangles}, Case{{0, 1, 2}, MeshTopology::Lines}}) {
    log().Clear();
    EXPECT_FALSE(mesh.SetIndices(bad.indices, bad.topology, 1));
    EXPECT_TRUE(log().Contains(platform::LogLevel::Error, "Mesh"));
  }
  EXPECT_EQ(mesh.GetIndices(1), (std::vector<int>{0, 1, 1, 2}));  // a refused set changes nothing
  EXPECT_FALSE(mesh.set_vertices({{0, 0, 0}, {1, 0, 0}}));        // would strand index 3
  EXPECT_EQ(mesh.vertexCount(), 4);
  EXPECT_FALSE(mesh.set_normals({{0, 0, 1}}));

  // A large mesh needs 32-bit indices.
  Mesh big;
  big.set_vertices(std::vector<Vector3>(70000));
  EXPECT_FALSE(big.SetIndices({0, 1, 69999}, MeshTopology::Triangles, 0));
  EXPECT_TRUE(big.SetIndices({0, 65534, 65535}, MeshTopology::Triangles, 0));  // the last 16-bit index
  EXPECT_FALSE(big.SetIndices({0, 65535, 65536}, MeshTopology::Triangles, 0));
  ASSERT_TRUE(big.set_indexFormat(platform::IndexFormat::UInt32));
  EXPECT_TRUE(big.SetIndices({0, 1, 69999}, MeshTopology::Triangles, 0));
  EXPECT_FALSE(big.set_indexFormat(platform::IndexFormat::UInt16));
}

TEST_F(RenderTest, VertexColoursComeOnePerVertexAndGoWithTheVertices) {
  Build(R"({"objects": [{"name": "Mark", "components": [{"type": "MeshFilter", "fields": {"mesh": {
    "vertices": [[0,0,0],[1,0,0],[0,0,1]], "colors": ["#000000", [0, 0, 0, 0.5], [1, 1, 1, 0]],
    "triangles": [0, 2, 1]}}}]}]})");
  const auto& authored = SceneObject::Find("Mark")->FindComponent<platform::MeshFilter>()->sharedMesh()->colors();
  ASSERT_EQ(authored.size(), 3u);
  EXPECT_FLOAT_EQ(authored[0].a, 1);
  EXPECT_FLOAT_EQ(authored[1].a, 0.5f);
  EXPECT_FLOAT_EQ(authored[2].r, 1);

  Mesh mesh = Quad();
  const std::vector<platform::Color> four(4, platform::Color(0, 0, 0, 0.25f));
  EXPECT_FALSE(mesh.set_colors({platform::Color::black()}));
  EXPECT_TRUE(log().Contains(platform::LogLevel::Error, "colours"));
  EXPECT_TRUE(mesh.colors().empty());
  const uint64_t before = mesh.revision();
  ASSERT_TRUE(mesh.set_colors(four));
  EXPECT_NE(mesh.revision(), before);  // the window uploads the new colours
  ASSERT_TRUE(mesh.set_vertices({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}));
  EXPECT_EQ(mesh.colors().size(), 4u);  // same count: kept
  ASSERT_TRUE(mesh.set_vertices({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}));
  EXPECT_TRUE(mesh.colors().empty());  // another count: they no longer fit
  ASSERT_TRUE(mesh.set_colors({four[0], four[1], four[2]}));
  mesh.Clear();
  EXPECT_TRUE(mesh.colors().empty());
}

TEST_F(RenderTest, AResizedMeshKeepsWhatItHadAtItsStart) {
  Mesh mesh = Quad();
  const std::vector<platform::Color> four(4, platform::Color(0, 0, 0, 0.25f));
  ASSERT_TRUE(mesh.set_colors(four));
  ASSERT_TRUE(mesh.set_triangles({0, 1, 2, 0, 2, 3}));
  uint64_t revision = mesh.revision();
  // Grown: the first four stay, the new ones are zero; the empty channels stay empty.
  ASSERT_TRUE(mesh.Resize(6, {0, 1, 2, 3, 4, 5}));
  EXPECT_NE(mesh.revision(), revision);
  ASSERT_EQ(mesh.vertexCount(), 6);
  EXPECT_EQ(mesh.vertices()[2], Vector3(1, 1, 0));
  EXPECT_EQ(mesh.vertices()[5], Vector3::zero());
  ASSERT_EQ(mesh.colors().size(), 6u);
  EXPECT_EQ(mesh.colors()[3], four[3]);
  EXPECT_EQ(mesh.colors()[4], platform::Color(0, 0, 0, 0));
  EXPECT_TRUE(mesh.normals().empty());
  EXPECT_TRUE(mesh.uv().empty());
  EXPECT_EQ(mesh.triangles(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
  // Cut: triangles past the new end are refused and nothing changes.
  revision = mesh.revision();
  EXPECT_FALSE(mesh.Resize(3, {0, 1, 2, 3, 4, 5}));
  EXPECT_TRUE(log().Contains(platform::LogLevel::Error, "out of bounds"));
  EXPECT_EQ(mesh.revision(), revision);
  EXPECT_EQ(mesh.vertexCount(), 6);
  ASSERT_TRUE(mesh.Resize(3, {0, 2, 1}));
  EXPECT_EQ(mesh.vertices(), (std::vector<Vector3>{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}));
  EXPECT_EQ(mesh.colors().size(), 3u);
  EXPECT_EQ(mesh.triangles(), (std::vector<int>{0, 2, 1}));
}

TEST_F(RenderTest, FiltersKeepTheirOwnCopyOfASharedMeshAndRenderersSwapMaterials) {
  Build(R"({"objects": [
    {"name": "Body", "components": [
      {"type": "MeshFilter", "fields": {"mesh": {"name": "Body", "isReadable": false,
         "vertices": [[0,0,0],[1,0,0],[0,1,0]], "normals": [[0,0,1],[0,0,1],[0,0,1]],
         "subMeshes": [{"indices": [0,1,2]}, {"indices": [0,1], "topology": "Lines"}]}}},
      {"type": "MeshRenderer", "fields": {"materials": [{"name": "Paint", "color": "#FF0000", "mainTexture": "car"}]}}
    ]}
  ]})");
  auto* body = SceneObject::Find("Body");
  auto* filter = body->FindComponent<platform::MeshFilter>();
  ASSERT_TRUE(filter->hasMesh());
  EXPECT_FALSE(filter->sharedMesh()->isReadable);
  EXPECT_EQ(filter->sharedMesh()->subMeshCount(), 2);
  EXPECT_EQ(filter->sharedMesh()->GetTopology(1), MeshTopology::Lines);

  auto* copy = SceneObject::Create("Copy")->Attach<platform::MeshFilter>();
  copy->set_mesh(filter->sharedMesh());
  copy->mesh()->set_vertices({{5, 5, 5}, {1, 0, 0}, {0, 1, 0}});
  EXPECT_TRUE(filter->mesh()->vertices()[0] == Vector3(0, 0, 0));  // the original is untouched

  auto* renderer = body->FindComponent<platform::MeshRenderer>();
  EXPECT_EQ(renderer->material().mainTexture, "car");
  EXPECT_FLOAT_EQ(renderer->material().color.r, 1);
  renderer->set_material({"Chrome", platform::Color::gray(), ""});
  EXPECT_EQ(renderer->materialCount(), 1);
  EXPECT_EQ(renderer->material().name, "Chrome");
}

TEST_F(RenderTest, AColourLinkCopiesItsSourceOrLightsOnlyForItsName) {
  // A signal's state renderer and a head whose lenses 1..3 follow it by name; material 0 (the
  // housing) follows nothing.
  Build(R"({"objects": [
    {"name": "Signal", "id": "signal", "components": [
      {"type": "MeshRenderer", "fields": {"materials": [{"name": "red", "color": "#FF0000"}]}}]},
    {"name": "Head", "components": [
      {"type": "MeshRenderer", "fields": {"materials": [{"color": "#202020"}, {}, {}, {}]}},
      {"type": "MaterialColorLink", "fields": {"source": {"ref": "signal"}, "targetMaterial": 1,
                                               "whenNamed": "red", "unlitColor": "#300000"}},
      {"type": "MaterialColorLink", "fields": {"source": {"ref": "signal"}, "targetMaterial": 2,
                                               "whenNamed": "green", "unlitColor": "#003000"}},
      {"type": "MaterialColorLink", "fields": {"source": {"ref": "signal"}, "targetMaterial": 3}},
      {"type": "MaterialColorLink", "fields": {"source": {"ref": "signal"}, "targetMaterial": 9}}]}]})");
  auto* signal = SceneObject::Find("Signal")->FindComponent<platform::MeshRenderer>();
  auto* head = SceneObject::Find("Head")->FindComponent<platform::MeshRenderer>();
  struct Case {
    const char* shown;
    platform::Color color, red, green;
  };
  const platform::Color red(1, 0, 0, 1), green(0, 1, 0, 1), darkRed(0.188f, 0, 0, 1), darkGreen(0, 0.188f, 0, 1);
  for (const Case& c : {Case{"red", red, red, darkGreen}, Case{"green", green, darkRed, green},
                        Case{"yellow", platform::Color(1, 0.8f, 0, 1), darkRed, darkGreen}}) {
    signal->set_material({c.shown, c.color, ""});
    engine().RunFrames(1);
    auto near = [](const platform::Color& a, const platform::Color& b) {
      return std::fabs(a.r - b.r) < 0.01f && std::fabs(a.g - b.g) < 0.01f && std::fabs(a.b - b.b) < 0.01f;
    };
    EXPECT_TRUE(near(head->materials[1].color, c.red)) << c.shown;
    EXPECT_TRUE(near(head->materials[2].color, c.green)) << c.shown;
    EXPECT_TRUE(near(head->materials[3].color, c.color)) << c.shown;  // no name: always the source's
    EXPECT_TRUE(near(head->materials[0].color, platform::Color(0.125f, 0.125f, 0.125f, 1))) << c.shown;
  }
  EXPECT_EQ(head->materialCount(), 4);  // a target past the list changes nothing
}

TEST_F(RenderTest, ABrokenAuthoredMeshFailsTheLoad) {
  for (const char* mesh :
       {R"({"vertices": [[0,0,0]], "triangles": [0, 0, 1]})",
        R"({"vertices": [[0,0,0],[1,0,0]], "normals": [[0,0,1]]})",
        R"({"vertices": [[0,0,0],[1,0,0]], "colors": ["#FFFFFF"]})",
        R"({"vertices": [[0,0,0],[1,0,0]], "subMeshes": [{"indices": [0,1], "topology": "Fans"}]})"}) {
    const std::string text =
        std::string(R"({"objects": [{"name": "M", "components": [{"type": "MeshFilter", "fields": {"mesh": )") + mesh +
        "}}]}]}";
    EXPECT_THROW(Build(text.c_str()), platform::content::ContentError) << mesh;
  }
}

}  // namespace
