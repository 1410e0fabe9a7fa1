#include <gtest/gtest.h>

#include "tests/screens/ScreenFixture.h"
#include "vehicle/garage/GarageController.h"

namespace screens_test {
namespace {

using vehicle::GarageController;

// Catalogue items used below. Paints: 1 White (free), 2 Red 500, 9 Purple (video); car 1's base
// colour is paint 1. Rims: 2 Spoke 600, 4 Mesh (video). Tyres: 6 in all.
class ItemListTest : public ScreenTest {
 protected:
  platform::SceneObject& G() { return Garage().owner(); }
  screens::UIListView& Paints() { return *Garage().uiListColor; }
  screens::UIListView& Rims() { return *Garage().uiListWheel; }
  screens::UIListView& Tyres() { return *Garage().uiListTire; }
  void OpenTab(const char* tab) {
    OpenGarage();
    Press(G(), std::string("Upgrades/") + tab);
    Run(2);
  }
  // Presses the row of `id` in an open list.
  void PressRow(screens::UIListView& list, int id) {
    for (int i = 0; i < list.RowCount(); ++i) {
      if (list.Row(i)->currentId == id) {
        list.Row(i)->owner().FindComponent<platform::ui::Button>()->Click();
        return;
      }
    }
    ADD_FAILURE() << "no row " << id;
  }
  bool RowLocked(screens::UIListView& list, int index) { return list.Row(index)->imgLock->ownActive(); }
};

TEST_F(ItemListTest, TheOpenTabListsEveryCatalogueItemWithItsLocks) {
  OpenTab("Paint");
  EXPECT_EQ(Garage().currentState, core::GarageState::Color);
  EXPECT_TRUE(Paints().owner().ownActive());
  EXPECT_FALSE(Rims().owner().ownActive());
  ASSERT_EQ(Paints().RowCount(), 10);
  EXPECT_FALSE(RowLocked(Paints(), 0));  // the car's base colour is never locked
  EXPECT_TRUE(RowLocked(Paints(), 1));
  EXPECT_EQ(Paints().Row(1)->imgIcon->sprite, "ui/paints/Paint_02");
  EXPECT_FLOAT_EQ(Paints().Row(9)->owner().FindComponent<platform::ui::CanvasGroup>()->alpha, 1);  // popped in
  Press(G(), "LeftAnim/Back");
  Press(G(), "Upgrades/Tyres");
  Run(2);
  EXPECT_FALSE(Paints().owner().ownActive());
  ASSERT_EQ(Tyres().RowCount(), 8);
  EXPECT_FALSE(RowLocked(Tyres(), 0));  // tyre 1 is always owned
}

TEST_F(ItemListTest, PreviewingALockedItemOffersItWithoutTouchingTheProfile) {
  OpenTab("Rims");
  ResetSaves();
  std::vector<int> shown;
  const auto token = GarageController::OnWheelSelect.Add([&](int id) { shown.push_back(id); });
  PressRow(Rims(), 2);
  EXPECT_EQ(shown, std::vector<int>{2});  // the car wears it
  EXPECT_EQ(player->currentWheel, 1);
  EXPECT_EQ(saves(), 0);
  EXPECT_TRUE(Shown(G(), "Customs/BuyItem"));
  EXPECT_EQ(TextAt(G(), "Customs/BuyItem/Label"), "600");
  EXPECT_FALSE(Shown(G(), "Customs/WatchItem"));
  PressRow(Rims(), 4);  // a rim for a video
  EXPECT_FALSE(Shown(G(), "Customs/BuyItem"));
  EXPECT_TRUE(Shown(G(), "Customs/WatchItem"));
  Press(G(), "LeftAnim/Back");  // back shows the chosen rim again
  EXPECT_EQ(shown.back(), 1);
  EXPECT_EQ(Garage().currentState, core::GarageState::Main);
  GarageController::OnWheelSelect.Remove(token);
}

TEST_F(ItemListTest, BuyingAnItemChargesOnceGrantsItAndSavesTheChoice) {
  struct Case {
    int coins;
    bool bought;
  } cases[] = {{500, true}, {499, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.coins);
    player->ResetData();
    player->firstStart = false;
    player->currentGold = c.coins;
    OpenTab("Paint");
    PressRow(Paints(), 2);
    Find(G(), "CoinNotice")->SetActive(false);
    ResetSaves();
    Press(G(), "Customs/BuyItem");
    Garage().OnBuyItem();  // pressed again: nothing more to pay for
    EXPECT_EQ(player->currentGold, c.bought ? 0 : c.coins);
    EXPECT_EQ(player->HasColor(1, 2), c.bought);
    EXPECT_EQ(Shown(G(), "CoinNotice"), !c.bought);
    if (c.bought) {
      EXPECT_EQ(player->currentColor, 2);
      EXPECT_EQ(player->CurrentCar()->color, 2);
      EXPECT_EQ(saves(), 1);
      const auto saved = Saved();
      EXPECT_EQ(saved->currentGold, 0);
      EXPECT_TRUE(saved->HasColor(1, 2));
      EXPECT_EQ(saved->CurrentCar()->color, 2);
      EXPECT_FALSE(RowLocked(Paints(), 1));
      EXPECT_FALSE(Shown(G(), "Customs/BuyItem"));
      // PLAY stays away while the list is up, and comes back with the main bar.
      EXPECT_FALSE(Shown(G(), "BottomUI/Play"));
      PressRow(Paints(), 1);  // an owned paint: still no PLAY in the tab
      EXPECT_FALSE(Shown(G(), "BottomUI/Play"));
      Press(G(), "LeftAnim/Back");
      EXPECT_TRUE(Shown(G(), "BottomUI/Play"));
    } else {
      EXPECT_EQ(saves(), 0);
      EXPECT_EQ(player->currentColor, 0);
    }
    core::UIManager::Instance->HidePopup();
  }
}

TEST_F(ItemListTest, AVideoItemIsNotSoldForCoinsAndUnlocksAfterItsAd) {
  player->currentGold = 100000;
  OpenTab("Rims");
  PressRow(Rims(), 4);
  Rims().BuySelected();
  EXPECT_FALSE(player->HasWheel(1, 4));
  EXPECT_EQ(player->currentGold, 100000);
  Garage().OnWatchAdsItem();
  EXPECT_TRUE(player->HasWheel(1, 4));
  EXPECT_EQ(player->currentWheel, 4);
  EXPECT_EQ(player->currentGold, 100000);
  EXPECT_EQ(Saved()->CurrentCar()->wheel, 4);
}

TEST_F(ItemListTest, AnOwnedChoiceIsSavedAndAnUnknownIdChangesNothing) {
  player->UnlockTire(1, 3);
  OpenTab("Tyres");
  PressRow(Tyres(), 3);
  const auto saved = Saved();
  EXPECT_EQ(saved->currentTire, 3);
  EXPECT_EQ(saved->CurrentCar()->tire, 3);
  GarageController::OnTireSelect.Invoke(99);  // an id the catalogue does not know
  EXPECT_EQ(player->currentTire, 3);
  EXPECT_EQ(Tyres().currentId, 3);
}

TEST_F(ItemListTest, PagingStopsAtTheEndsOfTheList) {
  OpenTab("Tyres");
  Tyres()._itemFocus = 3;
  Tyres().OnNext();
  EXPECT_EQ(Tyres()._itemFocus, 7);  // the last of eight tyres
  Tyres().OnNext();
  EXPECT_EQ(Tyres()._itemFocus, 7);
  Tyres().OnPre();
  EXPECT_EQ(Tyres()._itemFocus, 2);
  Tyres().OnPre();
  EXPECT_EQ(Tyres()._itemFocus, 1);
}

}  // namespace
}  // namespace screens_test
