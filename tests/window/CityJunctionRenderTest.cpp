// A junction of the city in a window: its traffic drives, its lights change and its pedestrians
// walk while the camera looks down on it.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "level/rules/RoadSigns.h"
#include "level/traffic/HumanCharacter.h"
#include "level/traffic/TrafficLight.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderers.h"
#include "platform/ui/Canvas.h"
#include "tests/window/WindowFixture.h"
#include "tools/level-runner/LevelRunner.h"

namespace {

class CityJunctionRenderTest : public window_test::WindowTest {};

TEST_F(CityJunctionRenderTest, TrafficLightsAndPedestriansMove) {
  platform::Time::setPhysicsDeltaTime(0.02f);
  ASSERT_TRUE(platform::SceneManager::LoadScene("3_CityScene"));
  // High above the crossing's junction, looking down the avenue to it.
  platform::SceneObject* camera = platform::SceneObject::FindWithTag("MainCamera");
  ASSERT_NE(camera, nullptr);
  camera->transform().SetPositionAndRotation({0, 26, -62}, platform::Quaternion::Euler(38, 0, 0));
  RunFrames(2);
  // Send the crossing's pedestrians walking, as a car at red would.
  for (level::HumanCharacter* human : platform::SceneObject::FindAll<level::HumanCharacter>())
    human->runAnim(level::HUMAN_ANIM::WALK);
  std::vector<std::string> lamps;
  for (level::TrafficLight* light : platform::SceneObject::FindAll<level::TrafficLight>())
    lamps.push_back(light->lamp());
  RunFrames(3);
  const auto first = Shot();
  Keep(first, "city-junction-1");
  EXPECT_GT(png_check::DistinctColors(first, png_check::Whole(first)), 8);
  // Twelve seconds later: the lights have switched, the cars and the walkers have moved.
  engine().RunFor(12);
  camera->transform().SetPositionAndRotation({0, 26, -62}, platform::Quaternion::Euler(38, 0, 0));
  RunFrames(3);
  const auto second = Shot();
  Keep(second, "city-junction-2");
  int switched = 0;
  size_t i = 0;
  for (level::TrafficLight* light : platform::SceneObject::FindAll<level::TrafficLight>())
    switched += light->lamp() != lamps[i++] ? 1 : 0;
  EXPECT_GT(switched, 0);
  EXPECT_GT(png_check::FractionChanged(first, second, png_check::Whole(first)), 0.0015);
  int walked = 0;
  for (level::HumanCharacter* human : platform::SceneObject::FindAll<level::HumanCharacter>())
    walked += human->doneAnim ? 1 : 0;
  EXPECT_GT(walked, 0);
}

// The centre of a sub-mesh's vertices, in the mesh's own space.
platform::Vector3 SubMeshCentre(const platform::Mesh& mesh, int subMesh) {
  platform::Vector3 sum = platform::Vector3::zero();
  const std::vector<int> indices = mesh.GetIndices(subMesh);
  for (int i : indices) sum = sum + mesh.vertices()[static_cast<size_t>(i)];
  return indices.empty() ? sum : sum * (1.0f / static_cast<float>(indices.size()));
}

TEST_F(CityJunctionRenderTest, ASignalHeadLightsTheLampItShows) {
  platform::Time::setPhysicsDeltaTime(0.02f);
  ASSERT_TRUE(platform::SceneManager::LoadScene("3_CityScene"));
  RunFrames(2);
  // The light that turns green first.
  level::TrafficLight* light = nullptr;
  for (level::TrafficLight* each : platform::SceneObject::FindAll<level::TrafficLight>()) {
    if (light == nullptr || each->switchTimer < light->switchTimer) light = each;
  }
  ASSERT_NE(light, nullptr);
  platform::MeshRenderer* signal = light->driveLight.get();
  ASSERT_NE(signal, nullptr);
  platform::Transform* post = signal->transform().parent();
  ASSERT_NE(post, nullptr);
  platform::MeshRenderer* head = nullptr;
  for (platform::MeshRenderer* r : post->owner().FindAllInChildren<platform::MeshRenderer>()) {
    if (r->FindComponent<platform::MeshFilter>() != nullptr) head = r;
  }
  ASSERT_NE(head, nullptr);
  const platform::Mesh& mesh = *head->FindComponent<platform::MeshFilter>()->sharedMesh();
  ASSERT_EQ(mesh.subMeshCount(), 4);  // housing, red, yellow, green
  const platform::Transform& at = head->transform();
  const platform::Vector3 red = SubMeshCentre(mesh, 1);
  platform::SceneObject* camera = platform::SceneObject::FindWithTag("MainCamera");
  ASSERT_NE(camera, nullptr);
  const char* lamps[] = {"red", "yellow", "green"};
  std::set<std::string> seen;
  // Through a whole cycle of the light, seen from 3 m in front of its head.
  for (int shot = 0; shot < 4; ++shot) {
    camera->transform().SetPositionAndRotation(at.TransformPoint(red + platform::Vector3(0, -0.35f, -3)),
                                               at.rotation());
    RunFrames(1);
    const auto pixels = Shot();
    const std::string shown = light->lamp();
    Keep(pixels, "signal-head-" + shown);
    float brightness[3];
    for (int k = 0; k < 3; ++k) {
      const platform::Vector3 p =
          platform::Camera::main()->WorldToScreenPoint(at.TransformPoint(SubMeshCentre(mesh, k + 1)));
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

TEST_F(CityJunctionRenderTest, StopAndYieldSignsFaceTheTrafficTheyStop) {
  tools::level_runner::LevelSession session;
  std::string error;
  ASSERT_TRUE(session.Open(core::LEVEL_MODE::CITY, 4, error)) << error;  // a stop and a yield junction
  engine().RunFor(1);
  // The street alone: no HUD over it.
  for (platform::ui::Canvas* canvas : platform::SceneObject::FindAll<platform::ui::Canvas>())
    canvas->owner().SetActive(false);
  platform::SceneObject* camera = platform::SceneObject::FindWithTag("MainCamera");
  ASSERT_NE(camera, nullptr);
  for (const char* kind : {"StopSign", "YieldSign"}) {
    platform::SceneObject* board = platform::SceneObject::Find(std::string(kind) + "Board");
    ASSERT_NE(board, nullptr) << kind;
    // The rule's own box on the approach: the board's face looks back along it.
    const platform::Transform* rule = nullptr;
    for (level::StopSign* each : platform::SceneObject::FindAll<level::StopSign>()) {
      if (each->isYieldStopSign != (std::string(kind) == "YieldSign")) continue;
      const float d = (each->transform().position() - board->transform().position()).length();
      if (rule == nullptr || d < (rule->position() - board->transform().position()).length()) rule = &each->transform();
    }
    ASSERT_NE(rule, nullptr) << kind;
    EXPECT_LT(platform::Vector3::Dot(board->transform().forward(), rule->forward()), -0.9f) << kind;
    const auto* renderer = board->FindComponent<platform::MeshRenderer>();
    ASSERT_EQ(renderer->materialCount(), 4);  // post, back, border, face
    const platform::Color face = renderer->materials[3].color;
    // Seen by a driver 4 m before it, then from behind.
    const platform::Transform& t = board->transform();
    const platform::Vector3 plate = t.TransformPoint({0, 2.4f, 0});
    for (bool front : {true, false}) {
      const platform::Vector3 eye = t.TransformPoint({0, 2.4f, front ? 4.0f : -4.0f});
      camera->transform().SetPositionAndRotation(
          eye, platform::Quaternion::LookRotation(plate - eye, platform::Vector3::up()));
      const auto shot = Shot();
      Keep(shot, std::string("sign-") + kind + (front ? "-front" : "-back"));
      const png_check::Region middle = png_check::Middle(shot, 0.04f);
      if (front) {
        EXPECT_GT(png_check::FractionLike(shot, middle, face, 30), 0.9) << kind;
      } else {
        EXPECT_LT(png_check::FractionLike(shot, middle, renderer->materials[2].color, 30), 0.1) << kind;
        EXPECT_LT(png_check::FractionLike(shot, middle, face, 30), 0.1) << kind;
      }
    }
  }
}

// City level 4's school bus at its stop, seen from the road beside it: its own body in its paint
// below the windows and above them right to its rear (a long box, not a car's cabin), and glass,
// not paint, in its band of windows.
TEST_F(CityJunctionRenderTest, TheSchoolBusStandsAtItsStopInItsPaintWithItsWindows) {
  tools::level_runner::LevelSession session;
  std::string error;
  ASSERT_TRUE(session.Open(core::LEVEL_MODE::CITY, 4, error)) << error;
  engine().RunFor(1);
  for (platform::ui::Canvas* canvas : platform::SceneObject::FindAll<platform::ui::Canvas>())
    canvas->owner().SetActive(false);
  platform::SceneObject* bus = platform::SceneObject::Find("SchoolBus");
  ASSERT_NE(bus, nullptr);
  const platform::MeshRenderer* body = nullptr;
  for (platform::MeshRenderer* r : bus->FindAllInChildren<platform::MeshRenderer>()) {
    if (r->owner().name() == "Body") body = r;
  }
  ASSERT_NE(body, nullptr);
  ASSERT_GE(body->materialCount(), 3);  // paint, glass, trim, ...
  const platform::Color paint = body->materials[0].color;
  platform::SceneObject* camera = platform::SceneObject::FindWithTag("MainCamera");
  ASSERT_NE(camera, nullptr);
  const platform::Transform& t = bus->transform();
  struct {
    float height, along;
    bool painted;
    const char* shot;
  } looks[] = {{1.22f, 0.37f, true, "school-bus-side"},      // between the rub rails
               {2.0f, 0.37f, false, "school-bus-windows"},   // the middle of a window pane
               {2.6f, -3.6f, true, "school-bus-rear-roof"}};  // above the rearmost pane
  for (const auto& look : looks) {
    SCOPED_TRACE(look.shot);
    const platform::Vector3 at = t.TransformPoint({-1.15f, look.height, look.along});
    const platform::Vector3 eye = t.TransformPoint({-6, look.height, look.along});
    camera->transform().SetPositionAndRotation(eye,
                                               platform::Quaternion::LookRotation(at - eye, platform::Vector3::up()));
    const auto shot = Shot();
    Keep(shot, look.shot);
    const double painted = png_check::FractionLike(shot, png_check::Middle(shot, 0.03f), paint, 40);
    if (look.painted) {
      EXPECT_GT(painted, 0.9);
    } else {
      EXPECT_LT(painted, 0.1);
    }
  }
}

}  // namespace
