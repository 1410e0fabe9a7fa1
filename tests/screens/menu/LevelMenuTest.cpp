/*
 * Drives the level menu through its scene tree, the way a player would: tests open garage and
 * menu, press objects found by path, let time run, then compare what the scene shows with the
 * profile. Three kinds of state are checked side by side: the live player, the last saved copy,
 * and the menu's own page state. Most checks after a press need a Run first, because page changes
 * wait for the cards to slide. ResetSaves comes after the opening steps, so that a save count
 * covers just the action under test. Ad calls are recorded too, to tell the starts that show an
 * interstitial from those that do not.
 */
#include <gtest/gtest.h>

#include "screens/menu/LevelItem.h"
#include "screens/menu/ModeUnlock.h"
#include "screens/menu/UINationSelection.h"
#include "tests/screens/ScreenFixture.h"
#include "tests/screens/ScreenServices.h"

namespace screens_test {
namespace {

using platform::SceneObject;

class LevelMenuTest : public ScreenTest {
 protected:
  SceneObject& M() { return Menu().owner(); }
  // The name completes the object name "Mode" + name, as in "Plaza" for ModePlaza. Both lookups
  // are dereferenced unchecked, so it must be a card that exists in the scene.
  screens::ModeItem& Card(const char* name) {
    return *Find(M(), std::string("ModeSelection/Viewport/ModeContent/Mode") + name)
                ->FindComponent<screens::ModeItem>();
  }
  // Lists the live level cards in child order, so cards[0] is level 1. Children already marked for
  // destruction are skipped; otherwise a rebuilt list could mix in cards on their way out. The
  // pointers belong to the scene and must be fetched again after a page change.
  std::vector<screens::LevelItem*> Cards() {
    std::vector<screens::LevelItem*> out;
    for (const auto& child : Find(M(), "LevelSelection/List/LevelContent")->children()) {
      if (!child->destroyPending()) out.push_back(child->FindComponent<screens::LevelItem>());
    }
    return out;
  }
  // The ads started, with the start-of-level interstitial's gate open (InterStartFromLevel 3).
  void StartAds() {
    // With the gate open, an empty "show" list proves that the tested path asked for no ad, not
    // that the counter held it back.
    player->completeCount = 3;
    ads.Start();
  }
  StartedAds ads;
  // Opens the menu and chooses a mode card the way a player does.
  void OpenMode(const char* card) {
    OpenGarage();
    OpenMenu();
    Press(M(), std::string("ModeSelection/Viewport/ModeContent/Mode") + card);
    // The page changes when the cards have slid out, so Cards() is of use only after this wait.
    Run(2);
  }
};

// The unlock rule over the profile's progress, with the stored remote thresholds.
TEST_F(LevelMenuTest, ModesOpenWithThePlayedLevels) {
  // The shape function adds progress to a wiped profile, played is the count the rule should
  // reach, and the flags tell which cards are open. Academy has no flag because it is expected
  // open in each case.
  struct Case {
    const char* what;
    std::function<void(LevelMenuTest&)> shape;
    int played;
    bool plaza, openWorld, drivingTest, police;
  } cases[] = {
      {"fresh profile", [](LevelMenuTest&) {}, 0, false, false, false, false},
      {"eight starred academy levels",
       [](LevelMenuTest& t) {
         for (int i = 1; i <= 8; ++i) t.AddRecord(core::LEVEL_MODE::ACADEMY, i, 1);
       },
       8, true, true, false, false},
      {"nine starred academy levels",
       [](LevelMenuTest& t) {
         for (int i = 1; i <= 9; ++i) t.AddRecord(core::LEVEL_MODE::ACADEMY, i, 2);
       },
       9, true, true, true, true},
      {"records without stars and open-world records do not count; a nation record does",
       [](LevelMenuTest& t) {
         // The expected 2 comes from the EXAMINATION_US and CITY records, which count without a
         // star. The five academy records and the plaza one have no stars, and the open-world
         // record is left out despite its three.
         for (int i = 2; i <= 6; ++i) t.AddRecord(core::LEVEL_MODE::ACADEMY, i, 0);
         t.AddRecord(core::LEVEL_MODE::PLAZA, 1, 0);
         t.AddRecord(core::LEVEL_MODE::OPENWORLD, 1, 3);
         t.AddRecord(core::LEVEL_MODE::EXAMINATION_US, 1, 0);
         t.AddRecord(core::LEVEL_MODE::CITY, 1, 0);
       },
       2, false, false, false, false},
      {"remote driving test 0 falls back to 12",
       [](LevelMenuTest& t) {
         // A zero must not be read as "open from the start". Ten academy levels and one plaza
         // level make 11, one short of the fallback 12, so the driving test stays shut while the
         // police card, which needs fewer, is open.
         t.Game().remoteConfig->DrivingTest = 0;
         for (int i = 1; i <= 10; ++i) t.AddRecord(core::LEVEL_MODE::ACADEMY, i, 1);
         t.AddRecord(core::LEVEL_MODE::PLAZA, 1, 1);
       },
       11, true, true, false, true},
      {"remote plaza 1 opens after one level",
       [](LevelMenuTest& t) {
         t.Game().remoteConfig->Plaza = 1;
         t.AddRecord(core::LEVEL_MODE::ACADEMY, 1, 3);
       },
       1, true, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Progress and remote thresholds are both put back before shape runs, since the cases share
    // one fixture and some change the config. The menu is opened afterwards so that its cards are
    // filled from the new state.
    player->levelData = {std::make_shared<core::PlayerLevel>()};
    *Game().remoteConfig = core::RemoteConfig{};
    c.shape(*this);
    EXPECT_EQ(screens::mode_unlock::LevelsPlayed(*player), c.played);
    OpenGarage();
    OpenMenu();
    EXPECT_FALSE(Card("Academy").locked());
    EXPECT_EQ(Card("Plaza").locked(), !c.plaza);
    EXPECT_EQ(Card("OpenWorld").locked(), !c.openWorld);
    EXPECT_EQ(Card("DrivingTest").locked(), !c.drivingTest);
    EXPECT_EQ(Card("PoliceChase").locked(), !c.police);
    EXPECT_EQ(Shown(M(), "ModeSelection/Viewport/ModeContent/ModePlaza/Lock"), !c.plaza);
    // A locked card does not take a press.
    EXPECT_EQ(Find(M(), "ModeSelection/Viewport/ModeContent/ModePlaza")
                  ->FindComponent<platform::ui::Button>()
                  ->interactable,
              c.plaza);
    // Closes the menu so that the next case opens it again and its cards are worked out afresh.
    core::UIManager::Instance->HidePopup();
  }
}

TEST_F(LevelMenuTest, ModeCardsCountStarsScoresAndLevelsOfTheirMode) {
  // The stars add up to 3 + 2 + 1 = 6 out of 10 levels times 3. The two records with no star add
  // nothing to the level count either, which gives 3/10 rather than 5/10.
  const int stars[] = {3, 2, 1, 0, 0};
  player->levelData.clear();
  for (int i = 0; i < 5; ++i) AddRecord(core::LEVEL_MODE::ACADEMY, i + 1, stars[i]);
  AddRecord(core::LEVEL_MODE::POLICE_CHASE, 1, 2);
  OpenGarage();
  OpenMenu();
  const std::string row = "ModeSelection/Viewport/ModeContent/";
  EXPECT_EQ(TextAt(M(), row + "ModeAcademy/Stars"), "6/30");  // ten academy levels
  EXPECT_EQ(TextAt(M(), row + "ModeAcademy/Levels"), "LV: 3/10");
  // The driving test card adds up exam scores instead of stars: four levels at 100 points each
  // make the 400.
  EXPECT_EQ(TextAt(M(), row + "ModeDrivingTest/Stars"), "0/400");
  EXPECT_EQ(TextAt(M(), row + "ModeDrivingTest/Levels"), "LV: 0/4");
  EXPECT_FALSE(Shown(M(), row + "ModePoliceChase/Stars"));
  EXPECT_EQ(TextAt(M(), row + "ModePoliceChase/Levels"), "LV: 1/3");
  // At most four levels are played here, so the plaza card is still locked and shows its
  // condition, with the threshold filled in.
  EXPECT_EQ(TextAt(M(), row + "ModePlaza/Condition"), "Play 6 Levels to Unlock");
}

TEST_F(LevelMenuTest, ChoosingAModeSavesItAndListsItsLevelsOnce) {
  // Starts on another mode, so that the saved value 1 can come only from the press on the academy
  // card.
  player->currentMode = static_cast<int>(core::LEVEL_MODE::PLAZA);
  AddRecord(core::LEVEL_MODE::ACADEMY, 1, 2);
  AddRecord(core::LEVEL_MODE::ACADEMY, 2, 0);
  OpenGarage();
  OpenMenu();
  ResetSaves();
  const std::string academy = "ModeSelection/Viewport/ModeContent/ModeAcademy";
  Press(M(), academy);
  Press(M(), academy);  // pressed again while the cards slide out: one page change
  Run(2);
  EXPECT_EQ(Menu().state, screens::SELECTLEVEL_STATE::ACADEMY);
  EXPECT_EQ(player->currentMode, 1);
  EXPECT_EQ(saves(), 1);
  EXPECT_EQ(Saved()->currentMode, 1);
  EXPECT_EQ(TextAt(M(), "TitleBar/Title"), "ACADEMY");
  const auto cards = Cards();
  ASSERT_EQ(cards.size(), 10u);
  EXPECT_EQ(cards[0]->owner().name(), "LevelCardA(Clone)");
  EXPECT_EQ(cards[1]->owner().name(), "LevelCardB(Clone)");
  EXPECT_TRUE(cards[0]->unlocked());
  EXPECT_TRUE(cards[1]->unlocked());   // the profile's record opens it
  EXPECT_FALSE(cards[2]->unlocked());  // neither record nor catalogue
  // Two academy records make level 2 the current one, although it has no star yet. The third card
  // has no record and is neither current nor open.
  EXPECT_TRUE(cards[1]->isCurrent());  // numbered as the records of the mode
  EXPECT_FALSE(cards[2]->isCurrent());
  EXPECT_TRUE(cards[1]->selected->ownActive());
  EXPECT_EQ(cards[0]->txtLevelID->text, "1");
  // Level 1 was recorded with two stars, so the star at index 1 is full and the one at index 2 is
  // empty.
  EXPECT_EQ(cards[0]->stars->GetChild(1)->owner().FindComponent<platform::ui::Image>()->sprite, "star_full");
  EXPECT_EQ(cards[0]->stars->GetChild(2)->owner().FindComponent<platform::ui::Image>()->sprite, "star_empty");
  EXPECT_FALSE(cards[2]->thumbnail->owner().effectiveActive());
  EXPECT_EQ(cards[0]->thumbnail->sprite, "ui/levels/Academy_01");
  // The cards rest where the layout puts them, 202 apart.
  EXPECT_NEAR(cards[3]->owner().rectTransform()->anchoredPosition().x, 170 + 202 * 3, 0.5f);
}

TEST_F(LevelMenuTest, ALockedCardDoesNothingAndAnOpenOneStartsItsLevelOnce) {
  StartAds();
  OpenMode("Academy");
  auto cards = Cards();
  ResetSaves();
  // Level 5 is locked: the click must neither start the game nor write a save.
  cards[4]->btnSelectLevel->Click();
  EXPECT_FALSE(Game().isRunning);
  EXPECT_EQ(saves(), 0);
  cards[0]->btnSelectLevel->Click();
  EXPECT_TRUE(Game().isRunning);
  EXPECT_EQ(player->currentLevel, 1);
  EXPECT_EQ(saves(), 1);
  // Calls the handler directly rather than through the button, so the handler itself has to refuse
  // a second start. The save count staying at 1 shows that it did.
  cards[0]->OnClickLevel();  // a second press while the level loads
  EXPECT_EQ(saves(), 1);
  // Gives a late interstitial time to appear before its absence is checked.
  Run(1);
  EXPECT_TRUE(StartedAds::Calls("show").empty());  // a card starts without the interstitial
}

// Once a mode's card opens, its first level can be played from the catalogue alone: nothing
// else would ever unlock it.
TEST_F(LevelMenuTest, TheFirstLevelOfEveryModeThatOpensIsPlayable) {
  for (int i = 1; i <= 9; ++i) AddRecord(core::LEVEL_MODE::ACADEMY, i, 3);  // every card open
  // The test adds records for the academy alone, so the plaza and police levels have nothing but
  // the catalogue to open them. DrivingTest is left out because its card leads to the nation page,
  // not to a list of level cards.
  for (const char* mode : {"Academy", "Plaza", "PoliceChase"}) {
    SCOPED_TRACE(mode);
    OpenMode(mode);
    const auto cards = Cards();
    ASSERT_FALSE(cards.empty());
    EXPECT_TRUE(cards[0]->unlocked());
    cards[0]->btnSelectLevel->Click();
    EXPECT_TRUE(Game().isRunning);
    EXPECT_EQ(player->currentLevel, 1);
    // The started game is put back by hand; otherwise the next mode's check would pass on the flag
    // left from this one.
    Game().isRunning = false;
    Menu().OnBack();  // to the modes
    Run(2);
    Menu().OnBack();  // to the garage
    Run(2);
  }
}

TEST_F(LevelMenuTest, TheStartButtonGoesThroughTheStartLevelInterstitial) {
  StartAds();
  OpenMode("Academy");
  // Two presses in a row must ask for one ad. The level does not start at the press but when the
  // ad closes, so isRunning is false until Watch.
  Menu().OnSelectLevel();
  Menu().OnSelectLevel();
  ASSERT_EQ(StartedAds::Calls("show").size(), 1u);
  EXPECT_FALSE(Game().isRunning);
  ASSERT_TRUE(StartedAds::Watch());  // the ad closes
  EXPECT_TRUE(Game().isRunning);
  EXPECT_EQ(StartedAds::InterstitialPlacements(), std::vector<std::string>{"Start_Level"});
  EXPECT_EQ(StartedAds::Calls("show").size(), 1u);
}

TEST_F(LevelMenuTest, APlazaStartNeedsAnOpenPlazaLevel) {
  StartAds();
  player->currentLevel = 9;  // carried over from the academy: no such plaza level
  OpenGarage();
  OpenMenu();
  ResetSaves();
  // The mode is chosen and saved even though level 9 cannot start; what is refused is the start,
  // and with it the ad.
  Menu().OnSelectLevelPlaza(9);
  EXPECT_EQ(player->currentMode, static_cast<int>(core::LEVEL_MODE::PLAZA));
  EXPECT_EQ(saves(), 1);
  Run(0.5f);
  EXPECT_TRUE(StartedAds::Calls("show").empty());
  // A record that is open but has no star is enough: with level 2 recorded and current, the same
  // call now goes on to the interstitial.
  AddRecord(core::LEVEL_MODE::PLAZA, 2, 0, true);
  player->currentLevel = 2;
  Menu().OnSelectLevelPlaza(2);
  EXPECT_EQ(StartedAds::Calls("show").size(), 1u);
}

TEST_F(LevelMenuTest, BackWaitsForTheCardsAndWalksThePagesToTheGarage) {
  OpenGarage();
  OpenMenu();
  Press(M(), "ModeSelection/Viewport/ModeContent/ModeAcademy");
  // This press is dropped, not queued: after the wait the menu is on the academy page, and it
  // takes two further presses to reach the garage, one page each.
  Menu().OnBack();  // the cards are still sliding out
  Run(2);
  EXPECT_EQ(Menu().state, screens::SELECTLEVEL_STATE::ACADEMY);
  Press(M(), "TopUI/Back");
  Run(2);
  EXPECT_EQ(Menu().state, screens::SELECTLEVEL_STATE::MODE_SELECTION);
  EXPECT_FALSE(Shown(M(), "LevelSelection"));
  EXPECT_EQ(TextAt(M(), "TitleBar/Title"), "MODE SELECTION");
  Press(M(), "TopUI/Back");
  Run(2);
  EXPECT_FALSE(Menu().owner().ownActive());
  EXPECT_TRUE(Garage().owner().ownActive());
}

TEST_F(LevelMenuTest, AMenuShownAgainDuringItsSlideOutStillSlidesItsCardsIn) {
  OpenGarage();
  OpenMenu();
  Menu().Hide(true);
  // Stops partway through the slide-out, so that Show meets an animation still running. If the old
  // slide won, the cards would end off their places or animate would stay set.
  Run(0.2f);  // hidden, the cards still on their way out
  Menu().Show(true);
  Run(2);
  EXPECT_FALSE(Menu().animate);
  EXPECT_NEAR(Card("Academy").owner().rectTransform()->anchoredPosition().x, 377, 0.5f);
  // The police card is the fifth, four steps of 584 from the first, so it rests at 2713.
  EXPECT_NEAR(Card("PoliceChase").owner().rectTransform()->anchoredPosition().x, 377 + 584 * 4, 0.5f);
}

TEST_F(LevelMenuTest, TheNationPageShowsEachNationsScoreAgainstThePassMark) {
  AddRecord(core::LEVEL_MODE::EXAMINATION_US, 1, 0, true, 0);
  // The scores 69 and 70 lie on either side of the pass mark. BZ has a star and still fails, so
  // the score decides and not the stars.
  AddRecord(core::LEVEL_MODE::EXAMINATION_BZ, 1, 1, true, 69);
  AddRecord(core::LEVEL_MODE::EXAMINATION_ID, 1, 2, true, 70);
  player->currentMode = static_cast<int>(core::LEVEL_MODE::EXAMINATION_ID);
  *Game().remoteConfig = core::RemoteConfig{};
  // Nine starred academy levels open the driving test card under the default thresholds; without
  // them the press in OpenMode would do nothing.
  for (int i = 1; i <= 9; ++i) AddRecord(core::LEVEL_MODE::ACADEMY, i, 1);
  OpenMode("DrivingTest");
  ASSERT_EQ(Menu().state, screens::SELECTLEVEL_STATE::NATION_SELECTION);
  struct Case {
    const char* nation;
    const char* score;
    platform::Color color;
    bool passed;
    // A recorded score of 0 is shown in red, which differs from IN below, where no score appears
    // at all. A failed 69 is yellow and a pass is green.
    bool fx;
  } cases[] = {{"US", "0", {1, 0, 0, 1}, false, false},
               {"BZ", "69", {1, 0.92156863f, 0.015686275f, 1}, false, false},
               {"ID", "70", {0, 1, 0, 1}, true, true}};
  const std::string row = "NationSelection/Row/NationContent/Nation";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nation);
    auto* label = Find(M(), row + c.nation + "/Score/Value")->FindComponent<platform::ui::Text>();
    EXPECT_EQ(label->text, c.score);
    EXPECT_TRUE(label->color == c.color);
    EXPECT_EQ(Shown(M(), row + c.nation + "/Score/Passed"), c.passed);
    EXPECT_EQ(Shown(M(), row + c.nation + "/Fx"), c.fx);
  }
  EXPECT_FALSE(Shown(M(), row + "IN/Score"));  // no record: no score
  ResetSaves();
  // Choosing a nation saves its mode and brings up the rules; the level is then started from
  // there.
  Press(M(), row + "IN");
  EXPECT_EQ(player->currentMode, static_cast<int>(core::LEVEL_MODE::EXAMINATION_IN));
  EXPECT_EQ(saves(), 1);
  EXPECT_TRUE(Shown(M(), "Rules"));
  Press(M(), "Rules/Start");
  EXPECT_TRUE(Game().isRunning);
  EXPECT_EQ(player->currentLevel, 1);
}

TEST_F(LevelMenuTest, TheFirstPlayOverlayStandsAloneAndStartsTheFirstLesson) {
  // Set before the menu opens, because showing the menu is what picks between the overlay and the
  // normal slide-in of the cards.
  player->firstPlay = true;
  OpenGarage();
  OpenMenu();
  EXPECT_TRUE(Shown(M(), "Tutorial"));
  EXPECT_EQ(Menu().state, screens::SELECTLEVEL_STATE::NONE);
  EXPECT_GT(Card("Academy").owner().rectTransform()->anchoredPosition().x, 1920);  // no slide-in
  ResetSaves();
  Press(M(), "Tutorial/StartLesson");
  EXPECT_FALSE(player->firstPlay);
  EXPECT_EQ(player->currentLevel, 1);
  EXPECT_TRUE(Game().isRunning);
  // The cleared flag has to reach the save as well, or the overlay would return at the next start.
  EXPECT_FALSE(Saved()->firstPlay);
}

}  // namespace
}  // namespace screens_test
