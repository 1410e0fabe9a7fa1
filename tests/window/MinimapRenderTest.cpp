// The minimap in a window: on the HUD of a city level it draws the streets seen from above with
// the car's arrow at its middle and the blue route line; the map button opens the full-screen
// map over the city with its panels, and a finger dragged over it pans it (tolerant checks on
// the frames, which are kept in build/window-shots/).
#include <gtest/gtest.h>

#include "core/ui/UIManager.h"
#include "level/controller/LevelController.h"
#include "platform/minimap/Minimap.h"
#include "platform/ui/Canvas.h"
#include "screens/hud/MiniMapDrag.h"
#include "screens/hud/UIIngame.h"
#include "tests/support/GameDriver.h"
#include "tests/support/UiDriver.h"
#include "tests/window/WindowFixture.h"

namespace {

using game_driver::Screen;

const platform::Color kCarArrow(1.0f, 0.541f, 0.122f, 1);  // the car's icon, #FF8A1F
const platform::Color kRoute(0.184f, 0.502f, 0.929f, 1);    // the route line, #2F80ED
const platform::Color kMapGround(0.165f, 0.192f, 0.251f, 1);

class MinimapRenderTest : public window_test::WindowTest {
 protected:
  // The frame's pixels covered by the widget at `path` (origin top-left), shrunk by `inset` pixels.
  png_check::Region RegionOf(const platform::window::Pixels& shot, const std::string& path, int inset = 0) {
    platform::SceneObject* object = ui_driver::Find(Screen(path));
    EXPECT_NE(object, nullptr) << path;
    if (object == nullptr || object->rectTransform() == nullptr) return {};
    const png_check::Region r = WindowTest::RegionOf(shot, object);
    return {r.x0 + inset, r.y0 + inset, r.x1 - inset, r.y1 - inset};
  }
  // The middle of the widget at `path`, in window pixels from the top-left.
  std::pair<int, int> MiddleOf(const std::string& path) {
    const platform::Rect r = platform::ui::ScreenRect(*ui_driver::Find(Screen(path))->rectTransform());
    return {static_cast<int>(r.center().x), window().height() - static_cast<int>(r.center().y)};
  }
};

TEST_F(MinimapRenderTest, TheHudMapAndTheFullScreenMapDrawTheCityTheCarAndTheRoute) {
  game_driver::GameDriver game(engine());
  ASSERT_TRUE(game.Start());
  ASSERT_TRUE(game.PlayLevel(core::LEVEL_MODE::CITY, 1));
  RunFrames(30);
  auto shot = Shot();
  Keep(shot, "hud-minimap");
  const auto map = RegionOf(shot, "Ingame/Minimap/View");
  EXPECT_GT(png_check::DistinctColors(shot, map), 6) << "streets, pavements and buildings from above";
  const int cx = (map.x0 + map.x1) / 2, cy = (map.y0 + map.y1) / 2;
  EXPECT_GT(png_check::FractionLike(shot, {cx - 20, cy - 20, cx + 20, cy + 20}, kCarArrow, 60), 0.1)
      << "the car's arrow at the middle";
  EXPECT_GT(png_check::FractionLike(shot, map, kRoute, 50), 0.002) << "the route line";

  // The open world shows the map button; a click on it opens the map.
  auto* hud = dynamic_cast<screens::UIIngame*>(core::UIManager::Instance->Ingame.get());
  ASSERT_NE(hud, nullptr);
  hud->zoomBtn->owner().SetActive(true);
  RunFrames(2);
  const auto [bx, by] = MiddleOf("Ingame/TopGroup/TopRightArea/Zoom");
  PushMouseClick(bx, by);
  RunFrames(40);
  auto* overlay = ui_driver::Find(Screen("Ingame/MapOverlay"))->FindComponent<screens::MiniMapDrag>();
  ASSERT_TRUE(overlay->isOpen());
  shot = Shot();
  Keep(shot, "map-overlay-open");
  const auto whole = RegionOf(shot, "Ingame/MapOverlay/Map/View");
  EXPECT_GT(png_check::DistinctColors(shot, whole), 10) << "the city from above with the panels";
  EXPECT_GT(png_check::DistinctColors(shot, RegionOf(shot, "Ingame/MapOverlay/Map/Right")), 3) << "the statistics";
  EXPECT_GT(png_check::FractionLike(shot, RegionOf(shot, "Ingame/MapOverlay/Map/Exit"),
                                    platform::Color(0.878f, 0.282f, 0.282f, 1)),
            0.2)
      << "the close button";

  // A finger dragged to the right pans the map: the camera goes west, the city slides east.
  auto* cam = &level::LevelController::Instance->minimapCameraZoom->owner();
  const float before = cam->transform().position().x;
  PushFinger(1, 0.45f, 0.5f, SDL_FINGERDOWN);
  RunFrames(1);
  for (int i = 1; i <= 12; ++i) {
    PushFinger(1, 0.45f + 0.02f * static_cast<float>(i), 0.5f, SDL_FINGERMOTION);
    RunFrames(1);
  }
  PushFinger(1, 0.69f, 0.5f, SDL_FINGERUP);
  RunFrames(3);
  EXPECT_LT(cam->transform().position().x, before - 1) << "panned";
  const auto panned = Shot();
  Keep(panned, "map-overlay-panned");
  EXPECT_GT(png_check::DistinctColors(panned, whole), 10);
}

}  // namespace
