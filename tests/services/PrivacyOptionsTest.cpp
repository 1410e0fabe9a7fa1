// A player who consented changes their mind in the settings: the privacy options show the consent
// form again, and once it is declined no ad is asked for, in the garage or in a level.
#include <gtest/gtest.h>

#include "core/flow/GameController.h"
#include "core/profile/SaveFile.h"
#include "platform/app/Application.h"
#include "platform/io/Files.h"
#include "platform/services/AdsSdk.h"
#include "platform/services/ConsentSdk.h"
#include "tests/services/ServicesFixture.h"
#include "tests/support/GameDriver.h"

namespace {

using game_driver::Screen;
using platform::ads::AdsSdk;
using platform::consent::ConsentMode;
using platform::consent::ConsentSdk;

class PrivacyOptionsTest : public services_test::ServicesTest {};

TEST_F(PrivacyOptionsTest, DecliningInTheSettingsStopsEveryLaterAdRequest) {
  core::PlayerModel returning;  // past the first-start screens
  returning.chooseLang = true;
  returning.chooseAge = true;
  returning.firstStart = false;
  core::FileDataHelper::Save(platform::Application::Identifier(), returning);
  game_driver::GameDriver game(engine());
  ASSERT_TRUE(game.Start(ConsentMode::Granted));
  ASSERT_TRUE(ConsentSdk::CanRequestAds());
  ASSERT_GT(AdsSdk::AdRequestCount(), 0) << "the ads ran before";

  // What the garage shows on arrival is closed first, as a player does.
  for (int i = 0; i < 8; ++i) {
    game.Run(1.5f);
    for (const char* close : {"Spam/BtnClose", "Spin/Top/BtnClose", "Daily/GoldPopup2/Card/BtnClaim"}) {
      if (game.IsShown(Screen(close))) game.PressWhenReady(Screen(close), 5);
    }
  }
  for (const char* path : {"Garage/TopUI/Settings", "Settings/Column/BtnPrivacyOptions"}) {
    ASSERT_TRUE(game.PressWhenReady(Screen(path), 30)) << path << ": " << game.Why(Screen(path));
  }
  ASSERT_TRUE(game.RunUntil([] { return ConsentSdk::FormShowing(); }, 5));
  ConsentSdk::AnswerForm(false);
  game.Run(1);
  EXPECT_FALSE(ConsentSdk::CanRequestAds());
  const int before = AdsSdk::AdRequestCount();

  // The garage a while (banner and native refreshes), then a level's loading card and start.
  game.Run(60);
  game.LiveProfile()->completeCount = 5;
  core::GameController::Instance->StartLevel(false);
  const std::string ok = Screen("LoadingLevel/Card/BtnOk");
  ASSERT_TRUE(game.PressWhenReady(ok, 40)) << game.Why(ok);
  game.Run(10);
  EXPECT_EQ(AdsSdk::AdRequestCount(), before);
  EXPECT_NE(platform::files::ReadAll(dataDir() + "/consent.json").value_or("").find("\"canRequestAds\":false"),
            std::string::npos);
}

}  // namespace
