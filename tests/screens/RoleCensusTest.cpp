// Which roles the real game looks up in each of its scenes, and who answers them: the game is
// started from the splash with nothing of a test's registered, then taken into the garage, the
// level menu, an academy level lost against a wall (the fail screen) and an academy, plaza, city
// and driving-test level each won by its route. Every role looked up there must be answered by
// the component listed for it below, and from the garage on every role the base scene's screens
// and services answer must be answered, looked up or not; a role whose component is not built
// yet is listed apart, with what it waits for.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "core/flow/GameController.h"
#include "core/flow/Roles.h"
#include "core/profile/SaveFile.h"
#include "platform/app/Application.h"
#include "tests/screens/RouteDrive.h"
#include "tests/support/EngineFixture.h"

namespace {

using game_driver::Screen;

// Each role of the game and the component that answers it in the running game.
const std::map<std::string, std::string> kAnswerers = {
    {"core::AppOpenAdsRole", "AdsController"},
    {"core::FailScreenRole", "UIFail"},
    {"core::GarageScreenRole", "UIGarage"},
    {"core::HudScreenRole", "UIIngame"},
    {"core::LevelResultRole", "LevelController"},
    {"core::LevelUpClaimRole", "UIClaim"},
    {"core::LoadingLevelRole", "UILoadingLevel"},
    {"core::WinScreenRole", "UIComplete"},
    {"vehicle::GarageScreenLink", "UIGarage"},
    {"vehicle::ICarLevelReports", "LevelController"},
    {"vehicle::ICarStreet", "StreetLink"},
    {"vehicle::LevelLink", "LevelController"},
    {"vehicle::ResultScreensLink", "UIComplete"},
    {"core::flow::AdsRole", "AdsController"},
    {"core::flow::AnalyticsRole", "PulseManager"},
    {"core::flow::AttributionRole", "TrackHelper"},
    {"core::flow::ConsentRole", "CMP"},
    {"core::flow::InterScreenRole", "LoadingInter"},
    {"core::flow::LevelAnalyticsRole", "PulseManager"},
    {"core::flow::StreetAnalyticsRole", "PulseManager"},
    {"level::LevelHudRole", "UIIngame"},
    {"level::ModeHudRole", "UIIngame"},
    {"level::MinimapRole", "HudMinimap"},
    {"level::LevelOfferRole", "UIAcceptChallenge"},
    {"level::TaxiOfferRole", "UITaxiChallenge"},
    {"level::MissionOfferRole", "UIMissonEmergency"},
    {"level::street::MinimapItemsRole", "HudMinimap"},
    {"level::street::StreetHudRole", "UIIngame"},
};

// The answerers that live in a level's scene; every other answerer is a screen or service of the
// base scene, there for the whole run.
const std::set<std::string> kLevelSceneAnswerers = {"LevelController", "StreetLink"};

// Roles the game looks up whose component is not built yet: the calls do nothing until it is.
const std::map<std::string, std::string> kNotBuiltYet = {
};

class RoleCensusTest : public testing_support::EngineTest {
 protected:
  // Checks what the game looked up since the census was last cleared, then clears it.
  static void ExpectAnswered(const std::string& scene) {
    for (const core::flow::RoleUse& use : core::flow::Census()) {
      if (!use.lookedUp) continue;
      SCOPED_TRACE(scene + ": " + use.role);
      if (use.missed) {
        EXPECT_TRUE(kNotBuiltYet.contains(use.role)) << "nothing answers it";
        continue;
      }
      const auto expected = kAnswerers.find(use.role);
      if (expected == kAnswerers.end()) {
        ADD_FAILURE() << "answered by " << use.answerer << ", which the table does not list";
        continue;
      }
      EXPECT_EQ(use.answerer, expected->second);
    }
    core::flow::ClearCensus();
  }

  // Checks that every role answered by the base scene is answered now by its component, whether
  // or not the run has looked it up yet.
  static void ExpectBaseSceneAnswers() {
    std::map<std::string, std::string> answered;
    for (const core::flow::RoleUse& use : core::flow::Census()) answered[use.role] = use.answerer;
    for (const auto& [role, answerer] : kAnswerers) {
      if (kLevelSceneAnswerers.contains(answerer)) continue;
      EXPECT_EQ(answered[role], answerer) << role;
    }
  }

  bool Press(game_driver::GameDriver& game, const std::string& path, float seconds = 20) {
    const bool pressed = game.PressWhenReady(path, seconds);
    EXPECT_TRUE(pressed) << path << ": " << game.Why(path);
    return pressed;
  }

  // Starts `level` of `mode` the way the level menu does and plays it along `route`, won
  // unless `win` is false (then the run is lost and the fail screen shows).
  void Play(game_driver::GameDriver& game, core::LEVEL_MODE mode, int level, const std::string& route,
           bool win = true) {
    core::PlayerModel& player = *game.LiveProfile();
    player.currentMode = static_cast<int>(mode);
    player.currentLevel = level;
    core::GameController::Instance->StartLevel(false);
    ASSERT_TRUE(Press(game, Screen("LoadingLevel/Card/BtnOk"), 40));
    ASSERT_TRUE(screens_test::DriveRoute(game, route, win)) << route;
    ASSERT_TRUE(game.RunUntil([&] { return game.IsShown(Screen(win ? "Complete/Panel" : "Fail/Panel")); }, 20));
    game.Run(3);  // the win screen's animation
  }
};

TEST_F(RoleCensusTest, EveryRoleTheGameLooksUpIsAnsweredByItsRealComponent) {
  core::PlayerModel fresh;
  fresh.chooseLang = true;
  fresh.chooseAge = true;
  core::FileDataHelper::Save(platform::Application::Identifier(), fresh);
  core::flow::ClearCensus();

  game_driver::GameDriver game(engine());
  ASSERT_TRUE(game.Start());
  const std::string garage = Screen("Garage/");
  ASSERT_TRUE(game.RunUntil([&] { return game.IsShown(garage + "BottomUI/Play"); }, 40));
  game.Run(2);
  ExpectAnswered("start-up and garage");
  ExpectBaseSceneAnswers();

  // A first start asks for the instructor, whose choice opens the level menu.
  ASSERT_TRUE(Press(game, Screen("SettingsInstructor/Cards/Instructor1")));
  game.Run(2);
  ExpectAnswered("level menu");

  Play(game, core::LEVEL_MODE::ACADEMY, 1, "routes/bad/Academy_01_wall.json", false);  // a crash
  Play(game, core::LEVEL_MODE::ACADEMY, 1, "routes/Academy_01.json");
  ExpectAnswered("academy level");
  Play(game, core::LEVEL_MODE::PLAZA, 1, "routes/Plaza_01.json");
  ExpectAnswered("plaza level");
  Play(game, core::LEVEL_MODE::CITY, 3, "routes/City_03.json");
  ExpectAnswered("city level");
  Play(game, core::LEVEL_MODE::EXAMINATION_US, 1, "routes/ExamUS_01.json");
  ExpectAnswered("driving-test level");
}

}  // namespace
