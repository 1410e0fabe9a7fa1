// The garage screen over the showroom and the level menu in a window: their buttons, labels,
// cards and thumbnails are drawn where the layout puts them.
#include <gtest/gtest.h>

#include "core/data/DataManager.h"
#include "core/flow/GameController.h"
#include "core/ui/UIManager.h"
#include "platform/core/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Selectables.h"
#include "screens/garage/UIGarage.h"
#include "tests/support/BaseScene.h"
#include "tests/window/WindowFixture.h"

namespace {

using platform::SceneObject;

class MenuScreensRenderTest : public window_test::WindowTest {
 protected:
  MenuScreensRenderTest() {
    player->currentGold = 12500;
    testing_support::LoadBaseSceneWith(player);
    // The home offer stays away: the garage itself is looked at.
    dynamic_cast<screens::UIGarage*>(core::UIManager::Instance->Garage.get())->spamDisplayed = true;
  }
  // The window pixels of the widget at `path` below `root` (origin top-left).
  png_check::Region RegionOf(SceneObject& root, const std::string& path) {
    SceneObject* object = root.FindChild(path);
    EXPECT_NE(object, nullptr) << path;
    return WindowTest::RegionOf(object);
  }
  void Press(SceneObject& root, const std::string& path) {
    root.FindChild(path)->FindComponent<platform::ui::Button>()->Click();
  }

  std::shared_ptr<core::PlayerModel> player = std::make_shared<core::PlayerModel>();
};

TEST_F(MenuScreensRenderTest, TheGarageShowsItsCarButtonsAndCoinsAndTheMenuItsCardsAndThumbnails) {
  ASSERT_TRUE(platform::SceneManager::LoadScene("2_GarageScene", platform::LoadSceneMode::Additive));
  RunFrames(2);
  core::UIManager::Instance->InitGarage();
  RunFrames(90);
  SceneObject& garage = core::UIManager::Instance->Garage->owner();
  const auto shot = Shot();
  Keep(shot, "garage-screen");
  // The play button in its green, the coin balance and the speed as glyphs, the car in the middle.
  EXPECT_GT(png_check::FractionLike(shot, RegionOf(garage, "BottomUI/Play"), platform::Color(0.23f, 0.70f, 0.45f, 1)),
            0.4);
  EXPECT_GT(png_check::DistinctColors(shot, RegionOf(garage, "TopUI/Coins/Value")), 3);
  EXPECT_GT(png_check::DistinctColors(shot, RegionOf(garage, "CarInfo/MaxSpeed")), 3);
  EXPECT_GT(png_check::DistinctColors(shot, png_check::Middle(shot, 0.2f)), 4);

  Press(garage, "BottomUI/Play");
  RunFrames(120);
  SceneObject& menu = core::UIManager::Instance->SelectLevel->owner();
  const auto modes = Shot();
  Keep(modes, "level-menu-modes");
  EXPECT_GT(png_check::DistinctColors(modes, RegionOf(menu, "TitleBar/Title")), 3);
  EXPECT_GT(png_check::DistinctColors(modes, RegionOf(menu, "ModeSelection/Viewport/ModeContent/ModeAcademy/Title")), 3);
  // A locked mode card shows its lock.
  EXPECT_GT(png_check::DistinctColors(modes, RegionOf(menu, "ModeSelection/Viewport/ModeContent/ModePlaza/Lock")), 2);

  Press(menu, "ModeSelection/Viewport/ModeContent/ModeAcademy");
  RunFrames(150);
  const auto levels = Shot();
  Keep(levels, "level-menu-academy");
  SceneObject* first = menu.FindChild("LevelSelection/List/LevelContent")->GetChild(0);
  ASSERT_NE(first, nullptr);
  // The first card's thumbnail: the parking ground's lit bay (green) on the asphalt.
  const png_check::Region thumb = RegionOf(*first, "Thumbnail");
  EXPECT_GT(png_check::DistinctColors(levels, thumb), 4);
  EXPECT_GT(png_check::FractionLike(levels, thumb, platform::Color(0.28f, 0.30f, 0.33f, 1), 30), 0.2);
}

// The chosen paint is framed, not tinted: the white swatch stays white. Frame: garage-paints.
TEST_F(MenuScreensRenderTest, TheSelectedPaintKeepsItsColour) {
  ASSERT_TRUE(platform::SceneManager::LoadScene("2_GarageScene", platform::LoadSceneMode::Additive));
  RunFrames(2);
  core::UIManager::Instance->InitGarage();
  RunFrames(60);
  SceneObject& garage = core::UIManager::Instance->Garage->owner();
  Press(garage, "Upgrades/Paint");
  RunFrames(90);
  const auto shot = Shot();
  Keep(shot, "garage-paints");
  SceneObject* content = garage.FindChild("Customs/Lists/Paints/Scroll/Content");
  ASSERT_NE(content, nullptr);
  SceneObject* white = content->GetChild(0);  // paint 1, the car's own white, chosen
  ASSERT_TRUE(white->FindChild("Selected")->effectiveActive());
  const png_check::Region icon = RegionOf(*white, "Icon");
  EXPECT_GT(png_check::FractionLike(shot, icon, platform::Color(0.95f, 0.95f, 0.95f, 1), 20), 0.3)
      << "white, not peach";
  const png_check::Region frame = RegionOf(*white, "Selected");
  EXPECT_GT(
      png_check::FractionLike(shot, {frame.x0, frame.y0, frame.x1, icon.y0}, platform::Color(1, 0.541f, 0.122f, 1), 40),
      0.3)
      << "the orange frame above the picture";
}

// The driving test's rules panel, slid up under the "LICENSE DRIVER" bar, shows its whole heading
// below the bar. Frame: level-menu-rules.
TEST_F(MenuScreensRenderTest, TheRulesPanelsHeadingStandsBelowTheTitleBar) {
  for (int i = 1; i <= 9; ++i) {  // the driving test open
    auto record = std::make_shared<core::PlayerLevel>(i);
    record->Mode = core::LEVEL_MODE::ACADEMY;
    record->currentStar = 3;
    record->unlock = true;
    player->levelData.push_back(record);
  }
  ASSERT_TRUE(platform::SceneManager::LoadScene("2_GarageScene", platform::LoadSceneMode::Additive));
  RunFrames(2);
  core::UIManager::Instance->InitGarage();
  RunFrames(60);
  Press(core::UIManager::Instance->Garage->owner(), "BottomUI/Play");
  RunFrames(120);
  SceneObject& menu = core::UIManager::Instance->SelectLevel->owner();
  Press(menu, "ModeSelection/Viewport/ModeContent/ModeDrivingTest");
  RunFrames(90);
  Press(menu, "NationSelection/Row/NationContent/NationUS");
  RunFrames(60);
  const auto shot = Shot();
  Keep(shot, "level-menu-rules");
  const png_check::Region bar = RegionOf(menu, "TitleBar");
  const png_check::Region heading = RegionOf(menu, "Rules/Heading");
  EXPECT_GE(heading.y0, bar.y1) << "the heading starts below the bar";
  EXPECT_GT(png_check::DistinctColors(shot, heading), 3);
}

}  // namespace
