// The start-up of the base scene with its services, as a player meets it: consent first, then the
// opening ads; with consent refused, no ad call at all.
#include <gtest/gtest.h>

#include "platform/core/Scene.h"
#include "platform/services/ConsentSdk.h"
#include "services/ads/AdsController.h"
#include "services/remote/PulseManager.h"
#include "tests/services/ServicesFixture.h"

namespace {

using platform::ads::AdsSdk;
using platform::consent::ConsentMode;
using platform::consent::ConsentSdk;

class BaseSceneServicesTest : public services_test::ServicesTest {
 protected:
  void Start(ConsentMode mode) {
    ConsentSdk::SetMode(mode);
    services::PulseManager::AnalyticStatus = services::PulseStatus::Initialing;
    ASSERT_TRUE(platform::SceneManager::LoadScene("1_MainScene"));
    ASSERT_FALSE(log().Contains("content error"));
  }
};

TEST_F(BaseSceneServicesTest, AFirstStartAsksForConsentAndThenLoadsTheOpeningAds) {
  Start(ConsentMode::Required);
  Run(5);
  EXPECT_TRUE(ConsentSdk::FormShowing());
  EXPECT_NE(platform::SceneObject::Find("ConsentForm(Clone)"), nullptr);
  EXPECT_EQ(AdsSdk::AdRequestCount(), 0);
  ConsentSdk::AnswerForm(true);
  Run(3);
  EXPECT_EQ(platform::SceneObject::Find("ConsentForm(Clone)"), nullptr);
  EXPECT_EQ(Calls("init").size(), 1u);
  EXPECT_EQ(Calls("load").front(), "inter-open-1");
  EXPECT_EQ(Calls("banner.load").front(), "mrec-open-1");  // a first start: language and age to come
  EXPECT_EQ(services::AdsController::Instance->adCount(), 2);
  EXPECT_GT(platform::analytics::AnalyticsSdk::Count("cmp_status_Obtained"), 0);
}

TEST_F(BaseSceneServicesTest, WithConsentRefusedNoAdCallIsEverMade) {
  Start(ConsentMode::Denied);
  Run(20);
  services::AdsController& ads = *services::AdsController::Instance;
  int continuations = 0;
  ads.ShowInterSplash([&] { ++continuations; });
  ads.set_gameLoaded(true);
  AdsSdk::SetAppState(platform::ads::AppState::Foreground);
  Run(5);
  EXPECT_EQ(continuations, 1);
  EXPECT_TRUE(AdsSdk::Calls().empty());
  EXPECT_TRUE(ads.AdsOff());
}

TEST_F(BaseSceneServicesTest, AReturningPlayerWhoConsentedGetsTheAdsWithoutTheForm) {
  Start(ConsentMode::Granted);
  Run(5);
  EXPECT_FALSE(ConsentSdk::FormShowing());
  EXPECT_EQ(Calls("init").size(), 1u);
  EXPECT_FALSE(Calls("load").empty());
}

}  // namespace
