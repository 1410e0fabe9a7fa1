#include <gtest/gtest.h>

#include "platform/app/Application.h"
#include "platform/content/Content.h"
#include "platform/core/Time.h"
#include "services/ads/PrimoNativeUI.h"
#include "tests/services/ServicesFixture.h"

namespace {

using platform::ads::AdOutcome;
using platform::ads::AdsScript;
using platform::ads::AdsSdk;
using platform::ads::BannerPosition;

class BannersTest : public services_test::ServicesTest {};

TEST_F(BannersTest, ALoadedNeverShownRectangleIsReusedForNinetySeconds) {
  struct Case {
    float wait;
    bool showBetween;
    size_t requests;
  };
  const Case cases[] = {{10, false, 1}, {88, false, 1}, {90, false, 2}, {10, true, 2}};  // + 1 s after the first load
  for (const Case& c : cases) {
    platform::Engine fresh;
    platform::Application::SetScreenSize(1920, 1080);
    MakeGameController();
    services::AdsController& ads = MakeServices();
    ads.InitPrimoAds();
    fresh.RunFor(1);
    ads.LoadMrec("Mrec_Daily");
    fresh.RunFor(1);
    if (c.showBetween) ads.ShowMrec("Mrec_Daily", true);
    fresh.RunFor(c.wait);
    ads.LoadMrec("Mrec_Daily");
    fresh.RunFor(1);
    std::vector<std::string> daily;
    for (const auto& unit : Calls("banner.load")) {
      if (unit == "mrec-daily-1") daily.push_back(unit);
    }
    EXPECT_EQ(daily.size(), c.requests) << c.wait << (c.showBetween ? " with a show" : "");
    fresh.Quit();
  }
}

TEST_F(BannersTest, ARectangleShownWhileLoadingStaysShownAndCheckMrecIsTrueFromTheRequest) {
  AdsScript::Push("mrec-start-level-1", NoFill(1.0f));
  StartAds();
  EXPECT_FALSE(Ads().CheckMrec("Mrec_Start_Level"));
  Ads().LoadMrec("Mrec_Start_Level");
  EXPECT_TRUE(Ads().CheckMrec("Mrec_Start_Level"));  // even though it will fail
  Run(2);
  EXPECT_TRUE(Ads().CheckMrec("Mrec_Start_Level"));
  Ads().LoadMrec("Mrec_End_Level");
  Ads().ShowMrec("Mrec_End_Level", true);
  Run(1);
  bool shown = false;
  for (const auto& b : AdsSdk::VisibleBanners()) shown = shown || b->unit() == "mrec-end-level-1";
  EXPECT_TRUE(shown);
  Ads().HideMrec();
  for (const auto& b : AdsSdk::VisibleBanners()) EXPECT_NE(b->unit(), "mrec-end-level-1");
}

TEST_F(BannersTest, RectanglePlacement) {
  platform::Application::SetScreenSize(1920, 1080);
  StartAds();
  auto view = AdsSdk::CreateBanner("x", platform::ads::BannerSize::MediumRectangle, BannerPosition::BottomLeft);
  Ads().SetBannerPos(view.get(), services::RectanglePosition::Right, {});
  EXPECT_EQ(view->position(), BannerPosition::Custom);
  EXPECT_EQ(view->x(), 84);  // 384 - 300
  // H = 384 / (1920/1080) = 216; (216 - 250) / 2 = -17
  EXPECT_EQ(view->y(), -17);
  Ads().SetBannerPos(view.get(), services::RectanglePosition::Left, {10, 5});
  EXPECT_EQ(view->x(), 10);
  EXPECT_EQ(view->y(), -22);
  platform::Application::SetScreenSize(1080, 1920);  // portrait: H = 384 / r, taller than wide
  Ads().SetBannerPos(view.get(), services::RectanglePosition::Left, {});
  EXPECT_EQ(view->y(), (682 - 250) / 2);
  Ads().SetBannerPos(view.get(), services::RectanglePosition::TopRight, {10, 5});
  EXPECT_EQ(view->position(), BannerPosition::TopRight);
}

TEST_F(BannersTest, TheSmallBannerShowsWhenWantedAndACollapsibleOneAsSoonAsItLoads) {
  for (bool collapsible : {false, true}) {
    platform::Engine fresh;
    core::GameController* g = &MakeGameController();
    services::AdsController& ads = MakeServices();
    ads.collapseBanner = collapsible;
    ads.InitPrimoAds();
    fresh.RunFor(1);
    ASSERT_TRUE(ads.bannerSmall);
    EXPECT_EQ(ads.bannerSmall->visible(), collapsible);
    EXPECT_EQ(ads.bannerSmall->extras().count("collapsible"), collapsible ? 1u : 0u);
    ads.ShowSmallBanner();
    EXPECT_TRUE(ads.bannerSmall->visible());
    ads.HideSmallBanner();
    EXPECT_FALSE(ads.bannerSmall->visible());
    g->remoteConfig->UsePrimoBanner = false;
    ads.ShowSmallBanner();
    EXPECT_FALSE(ads.bannerSmall->visible());
    fresh.Quit();
  }
}

// ---- natives ----

class NativesTest : public services_test::ServicesTest {
 protected:
  services::PrimoNativeUI& InterPanel() { return *platform::SceneObject::FindFirst<services::PrimoNativeUI>(true); }
};

TEST_F(NativesTest, TheInterstitialPanelFillsWithTheAdAndLetsThePlayerCloseOnlyAfterItsCountDown) {
  StartAds();
  services::PrimoNativeUI& panel = InterPanel();
  int closed = 0;
  panel.OnInterSuccess = [&] { ++closed; };
  panel.loadingNativeInter = true;
  panel.Show(true);
  Ads().RequestNative(services::NativeName::Native_Inter, &panel);
  Run(0.1f);
  EXPECT_EQ(panel.txtClose->text, "3 seconds remining");
  EXPECT_TRUE(panel.adLoading->ownActive());
  Run(1);
  EXPECT_EQ(panel.adHeadline->text, "Drive further");
  EXPECT_FALSE(panel.loadingNativeInter);
  EXPECT_EQ(panel.txtClose->text, "2 seconds remining");
  Run(2.2f);
  EXPECT_TRUE(panel.btnClose->owner().ownActive());
  EXPECT_FALSE(panel.btnClose->interactable);  // shown, but it takes no tap yet
  panel.btnClose->Click();
  Run(2);
  EXPECT_TRUE(panel.closeEnabled());
  EXPECT_EQ(closed, 0);
  panel.btnClose->Click();
  panel.OnNativeClose();  // a second tap while it hides
  Run(1);
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(panel.owner().ownActive());
  EXPECT_EQ(platform::analytics::AnalyticsSdk::Count("Ad_native_ready"), 1);
  EXPECT_EQ(platform::analytics::AnalyticsSdk::Count("Ad_native_impression"), 1);
}

TEST_F(NativesTest, TheCountDownStandsStillWhileAFullScreenAdHoldsTheGame) {
  StartAds();
  services::PrimoNativeUI& panel = InterPanel();
  panel.Show(true);
  platform::Time::setTimeScale(0);
  Run(10);
  EXPECT_FALSE(panel.closeEnabled());
  platform::Time::setTimeScale(1);
  Run(5.5f);
  EXPECT_TRUE(panel.closeEnabled());
}

TEST_F(NativesTest, ANativeWaterfallWalksItsIdsAndDisabledAdsHideThePanel) {
  Ads().NativeAds[3].native_android = {"native-inter-1", "native-inter-2"};
  AdsScript::Push("native-inter-1", NoFill());
  StartAds();
  services::PrimoNativeUI& panel = InterPanel();
  Ads().RequestNative(services::NativeName::Native_Inter, &panel);
  Run(1);
  EXPECT_EQ(Calls("native.load"), (std::vector<std::string>{"native-inter-1", "native-inter-2"}));
  EXPECT_EQ(platform::analytics::AnalyticsSdk::Count("Ad_native_call_fail"), 1);
  panel.owner().SetActive(true);
  Remote().ShowInter = false;
  Ads().RequestNative(services::NativeName::Native_Inter, &panel);
  EXPECT_FALSE(panel.owner().ownActive());
}

// ---- app-open ----

TEST_F(BannersTest, AppOpenAdsOnReturnAndTheStoreTripThatSkipsOne) {
  Ads().preloadAdOpen = true;
  StartAds();
  Ads().set_gameLoaded(true);
  AdsSdk::SetAppState(platform::ads::AppState::Foreground);  // nothing preloaded yet: starts the load
  EXPECT_EQ(platform::analytics::AnalyticsSdk::Count("Ad_open_not_ready"), 1);
  Run(1);
  EXPECT_TRUE(Ads().OpenAdsReady());
  Ads().set_hideApp(true);
  AdsSdk::SetAppState(platform::ads::AppState::Foreground);  // back from the store: none
  Run(0.5f);
  EXPECT_EQ(AdsSdk::Showing(), nullptr);
  AdsSdk::SetAppState(platform::ads::AppState::Foreground);
  Run(0.5f);
  ASSERT_NE(AdsSdk::Showing(), nullptr);
  EXPECT_EQ(platform::Time::timeScale(), 0);  // the game does not run on behind it
  Run(4);
  EXPECT_EQ(AdsSdk::Showing(), nullptr);
  EXPECT_EQ(platform::Time::timeScale(), 1);
  EXPECT_EQ(platform::analytics::AnalyticsSdk::Count("Ad_open_show_success"), 1);
}

}  // namespace
