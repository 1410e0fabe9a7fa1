// The stand-in ads in a window: banners and medium rectangles are panels at the places and sizes
// their placements give them, in a layer above the game's screens and below a full-screen ad, and
// a rectangle shows only where a screen asks for it. Frames: ads-garage, ads-loading-card,
// ads-level, ads-over-banners.
#include <gtest/gtest.h>

#include "core/flow/GameController.h"
#include "core/profile/SaveFile.h"
#include "core/ui/UIManager.h"
#include "level/controller/LevelController.h"
#include "platform/app/Application.h"
#include "platform/services/AdsSdk.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphics.h"
#include "services/ads/AdsController.h"
#include "tests/support/GameDriver.h"
#include "tests/support/UiDriver.h"
#include "tests/window/WindowFixture.h"

namespace {

using platform::SceneObject;
using game_driver::Screen;

struct Panel {
  std::string text;
  png_check::Region region;  // window pixels from the top-left
};

class AdLayerRenderTest : public window_test::WindowTest {
 protected:
  // The banner panels on screen, from the layer the stand-in draws them in.
  std::vector<Panel> Panels() {
    std::vector<Panel> out;
    SceneObject* layer = SceneObject::Find("AdBanners");
    if (layer == nullptr) return out;
    EXPECT_LT(layer->FindComponent<platform::ui::Canvas>()->sortingOrder, 50) << "below a full-screen ad";
    for (int i = 0; i < layer->childCount(); ++i) {
      SceneObject* panel = layer->GetChild(i);
      if (!panel->effectiveActive()) continue;
      out.push_back({panel->GetChild(0)->FindComponent<platform::ui::Text>()->text, RegionOf(panel)});
    }
    return out;
  }
  static bool Rectangle(const Panel& p) { return p.text.find("medium rectangle") != std::string::npos; }
  int Rectangles() {
    int n = 0;
    for (const Panel& p : Panels()) n += Rectangle(p) ? 1 : 0;
    return n;
  }
  // Every panel lies inside the window, in a phone's proportions: a medium rectangle 300 by 250
  // units, a banner 50 units high, on a window 384 units high.
  void ExpectPlaced(const std::vector<Panel>& panels) {
    const float unit = static_cast<float>(window().height()) / 384.0f;
    for (const Panel& p : panels) {
      SCOPED_TRACE(p.text);
      EXPECT_GE(p.region.x0, -1);
      EXPECT_GE(p.region.y0, -1);
      EXPECT_LE(p.region.x1, window().width() + 1);
      EXPECT_LE(p.region.y1, window().height() + 1);
      const float height = static_cast<float>(p.region.y1 - p.region.y0);
      EXPECT_NEAR(height, (Rectangle(p) ? 250 : 50) * unit, 2);
      if (Rectangle(p)) {
        EXPECT_NEAR(static_cast<float>(p.region.x1 - p.region.x0), 300 * unit, 2);
      }
    }
  }
};

TEST_F(AdLayerRenderTest, BannersStandAtTheirPlacesUnderFullScreenAds) {
  core::PlayerModel returning;  // languages and age chosen in an earlier run
  returning.chooseLang = returning.chooseAge = true;
  returning.firstStart = false;
  core::FileDataHelper::Save(platform::Application::Identifier(), returning);
  game_driver::GameDriver game(engine());
  ASSERT_TRUE(game.Start(platform::consent::ConsentMode::Granted));
  ASSERT_TRUE(game.RunUntil([&] { return game.IsShown(Screen("Garage/BottomUI/Play")); }, 60));
  RunFrames(60);
  auto shot = Shot();
  Keep(shot, "ads-garage");
  ExpectPlaced(Panels());
  EXPECT_EQ(Rectangles(), 0) << "no screen of the garage asks for a rectangle";

  // The loading card asks for its rectangle; the level in play asks for none.
  game.LiveProfile()->currentMode = static_cast<int>(core::LEVEL_MODE::ACADEMY);
  game.LiveProfile()->currentLevel = 1;
  game.LiveProfile()->firstControl = false;
  core::GameController::Instance->StartLevel(false);
  const std::string ok = Screen("LoadingLevel/Card/BtnOk");
  ASSERT_TRUE(game.RunUntil([&] { return game.IsShown(ok); }, 40)) << game.Why(ok);
  RunFrames(10);
  shot = Shot();
  Keep(shot, "ads-loading-card");
  ExpectPlaced(Panels());
  EXPECT_EQ(Rectangles(), 1);
  ui_driver::Find(ok)->FindComponent<platform::ui::Button>()->Click();
  ASSERT_TRUE(
      game.RunUntil([] { return level::LevelController::Instance && level::LevelController::Instance->isStart; }, 20));
  RunFrames(30);
  shot = Shot();
  Keep(shot, "ads-level");
  ExpectPlaced(Panels());
  EXPECT_EQ(Rectangles(), 0) << "nothing over the driving controls";

  // The fail screen asks for the end-of-level rectangle; its buttons stay clear of every panel.
  level::LevelController::Instance->failType = core::FAIL_TYPE::CRASH;
  level::LevelController::Instance->LoseByCrash();
  auto* fail = core::UIManager::Instance->Fail.get();
  ASSERT_TRUE(game.RunUntil([&] { return fail->owner().effectiveActive(); }, 20));
  RunFrames(60);
  shot = Shot();
  Keep(shot, "ads-fail");
  ExpectPlaced(Panels());
  EXPECT_EQ(Rectangles(), 1);
  for (const char* button : {"Fail/Panel/Buttons/BtnHome", "Fail/Panel/Buttons/BtnReplay", "Fail/Panel/Buttons/BtnSkip"}) {
    const png_check::Region b = RegionOf(ui_driver::Find(Screen(button)));
    for (const Panel& p : Panels()) {
      EXPECT_FALSE(b.x0 < p.region.x1 && p.region.x0 < b.x1 && b.y0 < p.region.y1 && p.region.y0 < b.y1)
          << button << " under " << p.text;
    }
  }

  // A full-screen ad covers the banners: their yellow labels are gone under it.
  const platform::Color label(1, 1, 0.6f, 1);
  const std::vector<Panel> before = Panels();
  ASSERT_FALSE(before.empty());
  for (const Panel& p : before) EXPECT_GT(png_check::FractionLike(shot, p.region, label, 40), 0.002) << p.text;
  bool closed = false;
  services::AdsController::Instance->ShowInter("Test", [&] { closed = true; });
  ASSERT_TRUE(game.RunUntil([] { return platform::ads::AdsSdk::Showing() != nullptr; }, 20));
  RunFrames(10);
  shot = Shot();
  Keep(shot, "ads-over-banners");
  for (const Panel& p : before) {
    EXPECT_EQ(png_check::FractionLike(shot, p.region, label, 40), 0) << p.text;
  }
}

}  // namespace
