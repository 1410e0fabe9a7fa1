// The garage's popups in a window: the daily reward with its claimed day, the lucky wheel, the
// settings pages, the pause menu, the rate prompt and the shop, each drawn where its layout puts it.
// The frames are kept for a person to look at.
#include <gtest/gtest.h>

#include "core/data/DataManager.h"
#include "core/flow/GameController.h"
#include "core/ui/UIManager.h"
#include "platform/core/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Selectables.h"
#include "screens/rewards/UISpin.h"
#include "tests/support/BaseScene.h"
#include "tests/window/WindowFixture.h"

namespace {

using platform::SceneObject;

// Brings up the base scene with the garage over it for each test, then shows popups one at a time.
// The helpers take a pointer to a UIManager field, so one function serves every popup, and widget
// paths are looked up under that popup's own root, where equal names in other popups cannot match.
class PopupScreensRenderTest : public window_test::WindowTest {
 protected:
  PopupScreensRenderTest() {
    player->currentGold = 12500;
    testing_support::LoadBaseSceneWith(player);
    // Additive loading keeps the base scene in place; a plain load would replace it.
    platform::SceneManager::LoadScene("2_GarageScene", platform::LoadSceneMode::Additive);
    RunFrames(2);
    core::UIManager::Instance->InitGarage();
    RunFrames(20);
    // An offer lying over the garage would cover the popups in the frames, so its object is
    // switched off where there is one.
    if (auto* offer = core::UIManager::Instance->Spam.get()) offer->owner().SetActive(false);
  }
  png_check::Region RegionOf(SceneObject& root, const std::string& path) {
    SceneObject* object = root.FindChild(path);
    EXPECT_NE(object, nullptr) << path;
    // The overload above hides the base class's RegionOf, hence the qualified call.
    return WindowTest::RegionOf(object);
  }
  // Shows the screen over everything else, lets its slides finish and keeps the frame.
  platform::window::Pixels ShowAndShoot(platform::Handle<core::PopupBase> core::UIManager::*field, const std::string& name) {
    // The popup shown before is put away first, so that it does not show in the next one's frame.
    core::UIManager::Instance->HidePopup();
    (core::UIManager::Instance.get()->*field)->Show(true);
    // The wait is a fixed number of frames, so a longer slide needs a larger number here, or
    // widgets are measured on their way.
    RunFrames(120);
    auto shot = Shot();
    Keep(shot, name);
    return shot;
  }
  SceneObject& Root(platform::Handle<core::PopupBase> core::UIManager::*field) {
    return (core::UIManager::Instance.get()->*field)->owner();
  }

  // Created by its initializer before the constructor body runs, which already fills it in and
  // hands it to the scene. Tests keep the pointer to change the profile later.
  std::shared_ptr<core::PlayerModel> player = std::make_shared<core::PlayerModel>();
};

// The colour checks ask whether something is drawn in a widget's area, not what. Channels are
// counted in steps of 16, so values 0 and 15 are one colour and 16 is another; a blank area gives
// 1, and "more than 3" needs at least four.
TEST_F(PopupScreensRenderTest, DailyRewardWheelAndShopShowTheirTitlesCardsAndPrizes) {
  const auto daily = ShowAndShoot(&core::UIManager::Daily, "popup-daily");
  SceneObject& d = Root(&core::UIManager::Daily);
  EXPECT_GT(png_check::DistinctColors(daily, RegionOf(d, "Title")), 3);
  EXPECT_GT(png_check::DistinctColors(daily, RegionOf(d, "GoldPopup2/Card/Value")), 3);  // "+500"
  const auto wheel = ShowAndShoot(&core::UIManager::Spin, "popup-wheel");
  SceneObject& w = Root(&core::UIManager::Spin);
  EXPECT_GT(png_check::DistinctColors(wheel, RegionOf(w, "Contents/Wheel")), 5);
  EXPECT_GT(png_check::DistinctColors(wheel, RegionOf(w, "BtnSpin")), 3);
  // A spin that ends on sector 2 (1.000 coins) stops with that sector under the pointer.
  auto* spin = dynamic_cast<screens::UISpin*>(core::UIManager::Instance->Spin.get());
  // With the random reward off, the sector named and each draw answered with 0, chance has no part
  // in where the wheel stops.
  spin->randomReward = false;
  spin->cheatAward = 2;
  spin->drawInt = [](int, int) { return 0; };
  spin->StartSpin();
  // These frames have to cover the whole spin, since the wheel's position is measured right after
  // them.
  RunFrames(400);
  SceneObject& prizePanel = *w.FindChild("RewardPanel");
  prizePanel.SetActive(false);  // the prize card aside, to see the wheel
  // The picture still holds the prize card until another frame has run.
  RunFrames(1);
  const auto stopped = Shot();
  Keep(stopped, "popup-wheel-stopped");
  const platform::Rect top = platform::ui::ScreenRect(*w.FindChild("Contents/Pointer")->rectTransform());
  const platform::Rect sector = platform::ui::ScreenRect(*w.FindChild("Contents/Wheel/Item2")->rectTransform());
  // The centres may be 20 apart sideways: with the pointer at 640, a sector from 620 to 660
  // passes.
  EXPECT_NEAR(sector.center().x, top.center().x, 20);
  // The sideways check alone would also accept a sector at the bottom of the wheel, straight below
  // the pointer. Here y grows upwards, so the sector must lie less than 200 below it.
  EXPECT_GT(sector.center().y, top.center().y - 200);
  const auto shop = ShowAndShoot(&core::UIManager::Shop, "popup-shop");
  EXPECT_GT(png_check::DistinctColors(shop, RegionOf(Root(&core::UIManager::Shop), "Trial/Progress")), 3);
}

TEST_F(PopupScreensRenderTest, SettingsPagesShowTheirRowsAndTheChosenOnes) {
  const auto menu = ShowAndShoot(&core::UIManager::Settings, "popup-settings");
  EXPECT_GT(png_check::DistinctColors(menu, RegionOf(Root(&core::UIManager::Settings), "Column/BtnSettingsControl")), 3);
  // Pages whose frame is not taken into a variable are only kept for viewing; nothing in them is
  // measured.
  ShowAndShoot(&core::UIManager::SettingsControl, "popup-settings-controls");
  ShowAndShoot(&core::UIManager::SettingsMusicSFX, "popup-settings-sound");
  // Set before the page is shown, so that the page opens with this choice already made.
  player->currentLang = "English";
  const auto language = ShowAndShoot(&core::UIManager::SettingsLanguage, "popup-settings-language");
  SceneObject& rows = *Root(&core::UIManager::SettingsLanguage).FindChild("Rows");
  // Stops the test here when there are fewer than two rows, as both the marked and the unmarked
  // one are read below.
  ASSERT_GT(rows.childCount(), 1);
  EXPECT_TRUE(rows.GetChild(0)->FindChild("Mark")->effectiveActive());
  EXPECT_FALSE(rows.GetChild(1)->FindChild("Mark")->effectiveActive());
  EXPECT_GT(png_check::DistinctColors(language, RegionOf(*rows.GetChild(0), "Name")), 3);
  const auto instructor = ShowAndShoot(&core::UIManager::SettingsInstructor, "popup-settings-instructor");
  SceneObject& cards = *Root(&core::UIManager::SettingsInstructor).FindChild("Cards");
  ASSERT_GT(cards.childCount(), 0);
  EXPECT_GT(png_check::DistinctColors(instructor, RegionOf(*cards.GetChild(0), "Portrait")), 4);  // not a white square
  ShowAndShoot(&core::UIManager::SettingsQuality, "popup-settings-quality");
  const auto pause = ShowAndShoot(&core::UIManager::Pause, "popup-pause");
  EXPECT_GT(png_check::DistinctColors(pause, RegionOf(Root(&core::UIManager::Pause), "Content/BtnResume")), 3);
  const auto rate = ShowAndShoot(&core::UIManager::Rate, "popup-rate");
  EXPECT_GT(png_check::DistinctColors(rate, RegionOf(Root(&core::UIManager::Rate), "Panel/Message")), 3);
}

}  // namespace
