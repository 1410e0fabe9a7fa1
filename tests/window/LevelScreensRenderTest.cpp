// The level's screens in a window: the HUD in play, the win screen and the fail screen draw their
// texts and buttons (tolerant checks on the frame; the frames are kept in build/window-shots/).
#include <gtest/gtest.h>

#include "core/flow/GameController.h"
#include "core/ui/UIManager.h"
#include "level/controller/LevelController.h"
#include "platform/ui/Canvas.h"
#include "screens/hud/UIIngame.h"
#include "screens/results/UIComplete.h"
#include "screens/results/UIFail.h"
#include "tests/support/GameDriver.h"
#include "tests/support/UiDriver.h"
#include "tests/window/WindowFixture.h"

namespace {

using platform::Color;
using game_driver::Screen;

const Color kGreen(0.231f, 0.698f, 0.451f, 1);  // confirm buttons
const Color kRed(0.878f, 0.282f, 0.282f, 1);
const Color kGold(0.961f, 0.773f, 0.094f, 1);
const Color kWhite(0.96f, 0.97f, 0.98f, 1);

class LevelScreensRenderTest : public window_test::WindowTest {
 protected:
  // The frame's pixels covered by the widget at `path` (origin top-left).
  png_check::Region RegionOf(const platform::window::Pixels& shot, const std::string& path) {
    platform::SceneObject* object = ui_driver::Find(Screen(path));
    EXPECT_NE(object, nullptr) << path;
    if (object == nullptr || object->rectTransform() == nullptr) return {};
    const platform::Rect r = platform::ui::ScreenRect(*object->rectTransform());
    return {static_cast<int>(r.x), shot.height - static_cast<int>(r.y + r.height), static_cast<int>(r.x + r.width),
            shot.height - static_cast<int>(r.y)};
  }
  // Starts academy level 1 through its loading card and waits until it plays.
  void StartLevel(game_driver::GameDriver& game) {
    ASSERT_TRUE(game.Start());
    game.LiveProfile()->currentMode = static_cast<int>(core::LEVEL_MODE::ACADEMY);
    game.LiveProfile()->currentLevel = 1;
    core::GameController::Instance->StartLevel(false);
    const std::string ok = Screen("LoadingLevel/Card/BtnOk");
    ASSERT_TRUE(game.RunUntil([&] { return game.IsShown(ok); }, 40)) << game.Why(ok);
    ui_driver::Find(ok)->FindComponent<platform::ui::Button>()->Click();
    ASSERT_TRUE(game.RunUntil(
        [] { return level::LevelController::Instance && level::LevelController::Instance->isStart; }, 20));
    RunFrames(20);
  }
  screens::UIIngame* Hud() { return dynamic_cast<screens::UIIngame*>(core::UIManager::Instance->Ingame.get()); }
};

TEST_F(LevelScreensRenderTest, TheHudInPlayAndTheWinScreenDrawTheirTextsAndButtons) {
  game_driver::GameDriver game(engine());
  StartLevel(game);
  auto shot = Shot();
  Keep(shot, "hud-in-play");
  EXPECT_GT(png_check::FractionLike(shot, RegionOf(shot, "Ingame/ControlGroup/FunctionLeft/StartStop"), kRed), 0.1)
      << "the engine button";
  EXPECT_GT(png_check::FractionLike(shot, RegionOf(shot, "Ingame/TopGroup/TopLeft/Stars"), kGold), 0.1) << "the stars";
  EXPECT_GT(png_check::FractionLike(shot, RegionOf(shot, "Ingame/TopGroup/TopRightArea/Coins/Value"), kGold, 60), 0.005)
      << "the coin counter's digits";
  EXPECT_GT(png_check::DistinctColors(shot, RegionOf(shot, "Ingame/TopGroup/TopLeft/Time")), 2) << "the clock";

  Hud()->CompleteLevel();
  auto* win = dynamic_cast<screens::UIComplete*>(core::UIManager::Instance->Complete.get());
  ASSERT_TRUE(game.RunUntil([&] { return win->btnNext->IsInteractable(); }, 15));
  RunFrames(10);
  shot = Shot();
  Keep(shot, "win-screen");
  EXPECT_GT(png_check::FractionLike(shot, RegionOf(shot, "Complete/Panel/Buttons/BtnNext"), kGreen), 0.3)
      << "the Next button";
  EXPECT_GT(png_check::FractionLike(shot, RegionOf(shot, "Complete/Panel/Buttons/BtnNext/Text"), kWhite, 60), 0.02)
      << "its caption";
  EXPECT_GT(png_check::FractionLike(shot, RegionOf(shot, "Complete/Panel/Title"), kGreen, 60), 0.02) << "the title";
  EXPECT_GT(png_check::FractionLike(shot, RegionOf(shot, "Complete/Panel/StarPanel/Stars"), kGold), 0.2)
      << "three stars";
  EXPECT_GT(png_check::FractionLike(shot, RegionOf(shot, "Complete/Panel/StarPanel/Reward/Value"), kGold, 60), 0.02)
      << "the reward";
}

TEST_F(LevelScreensRenderTest, TheFailScreenDrawsItsCauseAndButtons) {
  game_driver::GameDriver game(engine());
  StartLevel(game);
  level::LevelController::Instance->failType = core::FAIL_TYPE::CRASH;
  Hud()->FailLevel();
  auto* fail = dynamic_cast<screens::UIFail*>(core::UIManager::Instance->Fail.get());
  ASSERT_TRUE(game.RunUntil([&] { return fail->owner().effectiveActive() && fail->btnReplay->IsInteractable(); }, 15));
  RunFrames(30);
  const auto shot = Shot();
  Keep(shot, "fail-screen");
  EXPECT_GT(png_check::FractionLike(shot, RegionOf(shot, "Fail/Panel/Title"), kRed, 60), 0.02) << "the title";
  EXPECT_GT(png_check::FractionLike(shot, RegionOf(shot, "Fail/Panel/Crash"), kWhite, 60), 0.02) << "the cause";
  EXPECT_GT(png_check::FractionLike(shot, RegionOf(shot, "Fail/Panel/Buttons/BtnReplay"), kGreen), 0.3)
      << "the Replay button";
  EXPECT_GT(png_check::FractionLike(shot, RegionOf(shot, "Fail/Panel/Buttons/BtnReplay/Text"), kWhite, 60), 0.02)
      << "its caption";
}

}  // namespace
