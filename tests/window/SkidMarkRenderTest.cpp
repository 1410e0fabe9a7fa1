// Skid marks in a window: a trail is dark where it is fresh and fades into the road where its
// slip died away, drawn over the road without fighting it in depth.
#include <gtest/gtest.h>

#include "level/traffic/RovaSkidmarks.h"
#include "platform/content/Content.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "tests/window/WindowFixture.h"

namespace {

using platform::Vector3;

class SkidMarkRenderTest : public window_test::WindowTest {
 protected:
  SkidMarkRenderTest() {
    platform::SceneManager::RegisterScene("Blank", [](platform::Scene&) {});
    platform::SceneManager::LoadScene("Blank");
  }
  // The mean brightness (0-255) of the 7 x 7 pixels around a world point.
  static float Brightness(const platform::window::Pixels& shot, const Vector3& world) {
    const Vector3 screen = platform::Camera::main()->WorldToScreenPoint(world);
    const int x = static_cast<int>(screen.x), y = shot.height - 1 - static_cast<int>(screen.y);
    float sum = 0;
    int n = 0;
    png_check::Each(shot, {x - 3, y - 3, x + 4, y + 4}, [&](int px, int py) {
      const png_check::Rgb c = png_check::At(shot, px, py);
      sum += (c.r + c.g + c.b) / 3;
      ++n;
    });
    return n > 0 ? sum / static_cast<float>(n) : -1;
  }
};

TEST_F(SkidMarkRenderTest, AMarkIsDarkWhereFreshAndFadesIntoTheRoad) {
  // A driver's low view of a grey road. The marks lie in the road's own plane (no lift), so
  // only the drawing keeps them on top.
  platform::content::BuildSceneFromJson(platform::content::Json::parse(R"({"objects": [
    {"name": "Camera", "tag": "MainCamera", "position": [0, 2, -7], "rotation": [16, 0, 0],
     "components": [{"type": "Camera", "fields": {"fieldOfView": 60}}]},
    {"name": "Sun", "rotation": [50, 30, 0], "components": [{"type": "Light", "fields": {
      "type": 1, "color": "#FFF4E0", "intensity": 0.9, "ambient": "#6B7280"}}]},
    {"name": "Road", "scale": [20, 1, 20], "components": [
      {"type": "MeshFilter", "fields": {"mesh": "meshes/Ground"}},
      {"type": "MeshRenderer", "fields": {"materials": [{"name": "Asphalt", "color": "#8A8E95"}]}}]},
    {"name": "Skidmarks", "components": [
      {"type": "MeshFilter"}, {"type": "MeshRenderer", "fields": {"materials": [{"name": "Skid", "color": "#101010"}]}},
      {"type": "RovaSkidmarks", "fields": {"markWidth": 2.0, "groundOffset": 0}}]}]})"),
                                      "scenes/SkidMarkRenderTest.json", *platform::SceneManager::GetActiveScene());
  auto* marks = platform::SceneObject::FindFirst<level::RovaSkidmarks>();
  ASSERT_NE(marks, nullptr);
  // One trail along +x whose slip falls from full to nothing.
  int64_t last = -1;
  for (int i = 0; i <= 12; ++i) {
    last = marks->AddSkidMark({-3 + 0.5f * static_cast<float>(i), 0, 0}, Vector3::up(), 1 - static_cast<float>(i) / 12, last);
  }
  RunFrames(2);
  const auto shot = Shot();
  Keep(shot, "skid-marks");

  const float road = Brightness(shot, {0, 0, 2.5f});
  ASSERT_GT(road, 60);
  const float fresh = Brightness(shot, {-2.6f, 0, 0});
  const float middle = Brightness(shot, {0, 0, 0});
  const float faded = Brightness(shot, {2.85f, 0, 0});
  EXPECT_LT(fresh, road * 0.3f);                 // nearly black
  EXPECT_NEAR(middle, road * 0.5f, road * 0.15f);  // half the slip: half way
  EXPECT_NEAR(faded, road, road * 0.1f);         // gone into the road
  EXPECT_LT(fresh, middle);
  EXPECT_LT(middle, faded);
  // All of the fresh end is drawn, none of it lost to the road beneath.
  const Vector3 a = platform::Camera::main()->WorldToScreenPoint({-2.5f, 0, -0.5f});
  const Vector3 b = platform::Camera::main()->WorldToScreenPoint({-2.0f, 0, 0.5f});
  const png_check::Region fresh_end{static_cast<int>(a.x), shot.height - static_cast<int>(b.y),
                                    static_cast<int>(b.x), shot.height - static_cast<int>(a.y)};
  int dark = 0;
  png_check::Each(shot, fresh_end, [&](int x, int y) {
    const png_check::Rgb c = png_check::At(shot, x, y);
    dark += (c.r + c.g + c.b) / 3 < road * 0.45f ? 1 : 0;
  });
  EXPECT_GT(png_check::Count(fresh_end), 100);
  EXPECT_GT(static_cast<double>(dark) / png_check::Count(fresh_end), 0.99);
}

}  // namespace
