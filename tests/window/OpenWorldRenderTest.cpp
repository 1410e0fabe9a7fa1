// Free roam in a window: the open world's card leads into the city, where the HUD shows the
// open world's counter and the minimap draws the streets from above while the car drives off
// among the traffic (tolerant checks on the frames, kept in build/window-shots/).
#include <gtest/gtest.h>

#include "core/flow/GameController.h"
#include "level/controller/LevelController.h"
#include "tests/support/GameDriver.h"
#include "tests/support/UiDriver.h"
#include "tests/window/WindowFixture.h"

namespace {

using game_driver::Screen;

class OpenWorldRenderTest : public window_test::WindowTest {
 protected:
  png_check::Region At(const platform::window::Pixels& shot, const std::string& path) {
    const platform::SceneObject* object = ui_driver::Find(Screen(path));
    EXPECT_NE(object, nullptr) << path;
    return RegionOf(shot, object);
  }
};

TEST_F(OpenWorldRenderTest, FreeRoamShowsTheCityWithItsCounterAndTheMinimap) {
  game_driver::GameDriver game(engine());
  ASSERT_TRUE(game.Start());
  core::GameController::Instance->StartOpenWorld();
  ASSERT_TRUE(game.PressWhenReady(Screen("LoadingLevel/Card/BtnOk"), 40)) << game.Why(Screen("LoadingLevel/Card/BtnOk"));
  ASSERT_TRUE(game.RunUntil([] { return level::LevelController::Instance && level::LevelController::Instance->isStart; }, 10));
  RunFrames(60);
  EXPECT_TRUE(game.IsShown(Screen("Ingame/TopGroup/TopLeft/OpenWorld")));
  auto shot = Shot();
  Keep(shot, "open-world-roam");
  EXPECT_GT(png_check::DistinctColors(shot, {0, 0, shot.width, shot.height}), 12) << "the city, its traffic and the HUD";
  EXPECT_GT(png_check::DistinctColors(shot, At(shot, "Ingame/Minimap/View")), 6) << "the streets from above";
  EXPECT_GT(png_check::DistinctColors(shot, At(shot, "Ingame/TopGroup/TopLeft/OpenWorld")), 2) << "time and distance";
}

}  // namespace
