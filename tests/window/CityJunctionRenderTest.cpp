// A junction of the city in a window: its traffic drives, its lights change and its pedestrians
// walk while the camera looks down on it.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "level/traffic/HumanCharacter.h"
#include "level/traffic/TrafficLight.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderers.h"
#include "tests/window/WindowFixture.h"

namespace {

class CityJunctionRenderTest : public window_test::WindowTest {};

TEST_F(CityJunctionRenderTest, TrafficLightsAndPedestriansMove) {
  engine::Time::setPhysicsDeltaTime(0.02f);
  ASSERT_TRUE(engine::SceneManager::LoadScene("3_CityScene"));
  // High above the crossing's junction, looking down the avenue to it.
  engine::SceneObject* camera = engine::SceneObject::FindWithTag("MainCamera");
  ASSERT_NE(camera, nullptr);
  camera->transform().SetPositionAndRotation({0, 26, -62}, engine::Quaternion::Euler(38, 0, 0));
  RunFrames(2);
  // Send the crossing's pedestrians walking, as a car at red would.
  for (HumanCharacter* human : engine::SceneObject::FindAll<HumanCharacter>()) human->runAnim(HUMAN_ANIM::WALK);
  std::vector<std::string> lamps;
  for (TrafficLight* light : engine::SceneObject::FindAll<TrafficLight>()) lamps.push_back(light->lamp());
  RunFrames(3);
  const auto first = Shot();
  Keep(first, "city-junction-1");
  EXPECT_GT(png_check::DistinctColors(first, png_check::Whole(first)), 8);
  // Twelve seconds later: the lights have switched, the cars and the walkers have moved.
  engine().RunFor(12);
  camera->transform().SetPositionAndRotation({0, 26, -62}, engine::Quaternion::Euler(38, 0, 0));
  RunFrames(3);
  const auto second = Shot();
  Keep(second, "city-junction-2");
  int switched = 0;
  size_t i = 0;
  for (TrafficLight* light : engine::SceneObject::FindAll<TrafficLight>()) switched += light->lamp() != lamps[i++] ? 1 : 0;
  EXPECT_GT(switched, 0);
  EXPECT_GT(png_check::FractionChanged(first, second, png_check::Whole(first)), 0.002);
  int walked = 0;
  for (HumanCharacter* human : engine::SceneObject::FindAll<HumanCharacter>()) walked += human->doneAnim ? 1 : 0;
  EXPECT_GT(walked, 0);
}

// The centre of a sub-mesh's vertices, in the mesh's own space.
engine::Vector3 SubMeshCentre(const engine::Mesh& mesh, int subMesh) {
  engine::Vector3 sum = engine::Vector3::zero();
  const std::vector<int> indices = mesh.GetIndices(subMesh);
  for (int i : indices) sum = sum + mesh.vertices()[static_cast<size_t>(i)];
  return indices.empty() ? sum : sum * (1.0f / static_cast<float>(indices.size()));
}

TEST_F(CityJunctionRenderTest, ASignalHeadLightsTheLampItShows) {
  engine::Time::setPhysicsDeltaTime(0.02f);
  ASSERT_TRUE(engine::SceneManager::LoadScene("3_CityScene"));
  RunFrames(2);
  // The light that turns green first.
  TrafficLight* light = nullptr;
  for (TrafficLight* each : engine::SceneObject::FindAll<TrafficLight>()) {
    if (light == nullptr || each->switchTimer < light->switchTimer) light = each;
  }
  ASSERT_NE(light, nullptr);
  engine::MeshRenderer* signal = light->driveLight.get();
  ASSERT_NE(signal, nullptr);
  engine::Transform* post = signal->transform().parent();
  ASSERT_NE(post, nullptr);
  engine::MeshRenderer* head = nullptr;
  for (engine::MeshRenderer* r : post->owner().FindAllInChildren<engine::MeshRenderer>()) {
    if (r->FindComponent<engine::MeshFilter>() != nullptr) head = r;
  }
  ASSERT_NE(head, nullptr);
  const engine::Mesh& mesh = *head->FindComponent<engine::MeshFilter>()->sharedMesh();
  ASSERT_EQ(mesh.subMeshCount(), 4);  // housing, red, yellow, green
  const engine::Transform& at = head->transform();
  const engine::Vector3 red = SubMeshCentre(mesh, 1);
  engine::SceneObject* camera = engine::SceneObject::FindWithTag("MainCamera");
  ASSERT_NE(camera, nullptr);
  const char* lamps[] = {"red", "yellow", "green"};
  std::set<std::string> seen;
  // Through a whole cycle of the light, seen from 3 m in front of its head.
  for (int shot = 0; shot < 4; ++shot) {
    camera->transform().SetPositionAndRotation(at.TransformPoint(red + engine::Vector3(0, -0.35f, -3)), at.rotation());
    RunFrames(1);
    const auto pixels = Shot();
    const std::string shown = light->lamp();
    Keep(pixels, "signal-head-" + shown);
    float brightness[3];
    for (int k = 0; k < 3; ++k) {
      const engine::Vector3 p = engine::Camera::main()->WorldToScreenPoint(at.TransformPoint(SubMeshCentre(mesh, k + 1)));
      const int x = static_cast<int>(p.x), y = pixels.height - 1 - static_cast<int>(p.y);
      const png_check::Rgb c = png_check::At(pixels, x, y);
      brightness[k] = c.r + c.g + c.b;
      if (lamps[k] == shown) {
        EXPECT_TRUE(png_check::Like(c, signal->material().color)) << shown;
        seen.insert(shown);
      }
    }
    for (int k = 0; k < 3; ++k) {
      for (int other = 0; other < 3; ++other) {
        if (lamps[k] == shown && other != k) {
          EXPECT_GT(brightness[k], 1.8f * brightness[other]) << shown << " " << other;
        }
      }
    }
    engine().RunFor(7);
  }
  EXPECT_GE(seen.size(), 2u);  // red and green at least (yellow shows for a second only)
}

}  // namespace
