#include <gtest/gtest.h>

#include "core/data/LocalConfig.h"
#include "platform/app/Clock.h"
#include "screens/results/UIClaim.h"
#include "tests/screens/ScreenServices.h"
#include "tests/screens/ScreenFixture.h"

namespace screens_test {
namespace {

using platform::SceneObject;

// Catalogue cars used below: 2 Sedan 8000 coins, 3 Pickup 3 videos, 4 Coupe 15000 coins.
constexpr int kSedan = 2, kPickup = 3, kCoupe = 4;

class GarageScreenTest : public ScreenTest {
 protected:
  SceneObject& G() { return Garage().owner(); }
  void Browse(int carId) {
    while (Garage().currentCar != carId) Press(G(), "MidUI/NextCar");
  }
  void Wear(int carId, float durability) {
    auto record = std::make_shared<core::DurabilityModel>();
    record->ID = carId;
    record->carDuration = durability;
    player->listDuration.push_back(record);
  }
};

// A level-up claim paid in a level refreshes the garage's coin counter while the garage is hidden:
// it takes the new amount at once, with no routine on the inactive counter (which logged an error).
TEST_F(GarageScreenTest, AHiddenGaragesCounterTakesACoinChangeWithoutARoutine) {
  player->currentGold = 100;
  OpenGarage();
  G().SetActive(false);
  player->currentGold = 4321;
  log().Clear();
  screens::RefreshCoinDisplays();
  EXPECT_FALSE(log().Contains(platform::LogLevel::Error, "couldn't be started"));
  EXPECT_EQ(TextAt(G(), "TopUI/Coins/Value"), "4.321");
}

TEST_F(GarageScreenTest, ArrivalShowsTheProfilesCarWithItsButtonsAndCoins) {
  player->currentGold = 12500;
  OpenGarage();
  EXPECT_TRUE(Garage().owner().ownActive());
  EXPECT_EQ(Garage().currentCar, 1);
  EXPECT_TRUE(Shown(G(), "BottomUI/Play"));
  EXPECT_FALSE(Shown(G(), "BottomUI/BuyCar"));
  EXPECT_TRUE(Shown(G(), "Upgrades"));
  EXPECT_EQ(TextAt(G(), "TopUI/Coins/Value"), "12.500");
  EXPECT_EQ(TextAt(G(), "CarInfo/MaxSpeed"), "112KMH");  // 160 / 2.5 * 1.75
  EXPECT_EQ(TextAt(G(), "MidUI/Durability/Value"), "100%");
}

TEST_F(GarageScreenTest, BrowsingWrapsAndOnlyAUsableCarBecomesThePlayersCar) {
  OpenGarage();
  ResetSaves();
  Press(G(), "MidUI/PreviousCar");
  EXPECT_EQ(Garage().currentCar, 8);  // before the first car: the last
  EXPECT_EQ(player->currentCar, 1);   // a locked car is shown, not chosen
  EXPECT_TRUE(Shown(G(), "BottomUI/BuyCar"));
  EXPECT_FALSE(Shown(G(), "BottomUI/Play"));
  EXPECT_EQ(TextAt(G(), "BottomUI/BuyCar/BuyAds/Label"), "0/8 VIDEOS");  // the van: videos only
  Press(G(), "MidUI/PreviousCar");
  EXPECT_EQ(TextAt(G(), "BottomUI/BuyCar/BuyGold/Label"), "BUY 40.000");  // the supercar
  Press(G(), "MidUI/NextCar");
  Press(G(), "MidUI/NextCar");
  EXPECT_EQ(Garage().currentCar, 1);  // after the last car: the first
  player->UnlockCar(kSedan);
  ResetSaves();
  Press(G(), "MidUI/NextCar");
  EXPECT_EQ(player->currentCar, kSedan);
  EXPECT_EQ(Saved()->currentCar, kSedan);  // the choice is saved at once
}

TEST_F(GarageScreenTest, TheCarTrialMakesEveryCarUsableForThreeDays) {
  constexpr int64_t kDay = 24LL * 3600 * platform::serial::DateTime::kTicksPerSecond;
  struct Case {
    int64_t since;  // ticks from the trial's start to now
    bool usable;
  } cases[] = {{0, false}, {platform::serial::DateTime::kTicksPerSecond, true}, {3 * kDay - kDay / 100, true},
               {3 * kDay, false}, {-kDay, false}};
  OpenGarage();
  platform::Clock::SetUtcNow(platform::Clock::UtcNow());  // from now on the clock moves with the game's
  const platform::serial::DateTime start = platform::Clock::UtcNow();
  for (const Case& c : cases) {
    player->subdayDate.ticks = start.ticks - c.since;
    EXPECT_EQ(Garage().Usable(kCoupe), c.usable) << c.since;
  }
  player->subdayDate.ticks = start.ticks - kDay;
  Browse(kCoupe);
  EXPECT_EQ(player->currentCar, kCoupe);
  EXPECT_TRUE(Shown(G(), "BottomUI/Play"));
  platform::Clock::Reset();
}

// Buying a car with coins over owned, affordable, short and unsellable cars.
TEST_F(GarageScreenTest, BuyingACarWithCoins) {
  struct Case {
    const char* what;
    int car;
    int coins;
    bool owned;
    int coinsAfter;
    bool bought;
    bool notice;
  } cases[] = {
      {"exact price", kSedan, 8000, false, 0, true, false},
      {"more than enough", kCoupe, 20000, false, 5000, true, false},
      {"one coin short", kSedan, 7999, false, 7999, false, true},
      {"sold for videos only: no coin button to press", kPickup, 50000, false, 50000, false, false},
      {"already owned", kSedan, 9000, true, 9000, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    player->ResetData();
    player->firstStart = false;
    player->currentGold = c.coins;
    if (c.owned) player->UnlockCar(c.car);
    OpenGarage();
    Browse(c.car);
    Find(G(), "CoinNotice")->SetActive(false);
    ResetSaves();
    Press(G(), "BottomUI/BuyCar/BuyGold");
    Press(G(), "BottomUI/BuyCar/BuyGold");  // a double press charges once at most
    EXPECT_EQ(player->currentGold, c.coinsAfter);
    EXPECT_EQ(player->HasCar(c.car), c.bought);
    EXPECT_EQ(Shown(G(), "CoinNotice"), c.notice);
    if (c.bought && !c.owned) {
      EXPECT_EQ(player->currentCar, c.car);
      EXPECT_EQ(saves(), 1);
      EXPECT_EQ(Saved()->currentGold, c.coinsAfter);
      EXPECT_TRUE(Saved()->HasCar(c.car));
      EXPECT_TRUE(Shown(G(), "BottomUI/Play"));
    } else {
      EXPECT_EQ(saves(), 0);
    }
    core::UIManager::Instance->HidePopup();
  }
}

TEST_F(GarageScreenTest, ACarForVideosUnlocksOnItsLastPaidOutView) {
  OpenGarage();
  Browse(kPickup);
  EXPECT_EQ(TextAt(G(), "BottomUI/BuyCar/BuyAds/Label"), "0/3 VIDEOS");
  Garage().OnBuyCarAds();
  Garage().OnBuyCarAds();
  EXPECT_EQ(TextAt(G(), "BottomUI/BuyCar/BuyAds/Label"), "2/3 VIDEOS");
  EXPECT_FALSE(player->HasCar(kPickup));
  EXPECT_EQ(Saved()->GetCarAds(kPickup)->currentAds, 2);
  Garage().OnBuyCarAds();
  EXPECT_TRUE(player->HasCar(kPickup));
  EXPECT_EQ(player->currentCar, kPickup);
  Garage().OnBuyCarAds();  // a view for an owned car counts for nothing
  EXPECT_EQ(player->GetCarAds(kPickup)->currentAds, 3);
  EXPECT_TRUE(Saved()->HasCar(kPickup));
}

// The buy panel offers only the ways a car is really had: a coin car has no video button (its
// "0/0 VIDEOS" once unlocked it after one view), and a video car no "BUY 0".
TEST_F(GarageScreenTest, TheBuyPanelOffersOnlyTheWaysTheCarIsHad) {
  struct Case {
    const char* what;
    int car;
    bool gold, videos;
    const char* label;
  } cases[] = {
      {"coins only", kSedan, true, false, "BUY 8.000"},
      {"videos only", kPickup, false, true, "0/3 VIDEOS"},
  };
  OpenGarage();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Browse(c.car);
    EXPECT_EQ(Shown(G(), "BottomUI/BuyCar/BuyGold"), c.gold);
    EXPECT_EQ(Shown(G(), "BottomUI/BuyCar/BuyAds"), c.videos);
    EXPECT_EQ(TextAt(G(), c.gold ? "BottomUI/BuyCar/BuyGold/Label" : "BottomUI/BuyCar/BuyAds/Label"), c.label);
  }
  // A view paid out while the coin car is shown unlocks nothing.
  player->currentGold = 0;
  Browse(kSedan);
  Garage().OnBuyCarAds();
  Garage().OnBuyCarAds();
  EXPECT_FALSE(player->HasCar(kSedan));
  EXPECT_FALSE(Saved()->HasCar(kSedan));
}

TEST_F(GarageScreenTest, OnlyACompletedViewAskedForByTheCarsButtonCounts) {
  OpenGarage();
  Browse(kPickup);
  StartedAds ads;
  Press(G(), "BottomUI/BuyCar/BuyAds");  // no ads in this run: nothing is granted
  Run(7);                                 // the wait for a video that cannot load
  EXPECT_EQ(player->GetCarAds(kPickup)->currentAds, 0);
  platform::ads::AdOutcome early;
  early.close = platform::ads::AdOutcome::Close::Early;  // the player closes the first view halfway
  platform::ads::AdsScript::Push("reward-default-1", early);
  ads.Start();
  core::UIManager::Instance->HidePopup();
  OpenGarage();
  Browse(kPickup);
  Press(G(), "BottomUI/BuyCar/BuyAds");
  ASSERT_EQ(ads.RewardedKinds(), std::vector<std::string>{"CLAIM_CAR"});
  ASSERT_TRUE(ads.Watch());
  EXPECT_EQ(player->GetCarAds(kPickup)->currentAds, 0);
  Press(G(), "BottomUI/BuyCar/BuyAds");
  ASSERT_TRUE(ads.Watch());
  EXPECT_EQ(player->GetCarAds(kPickup)->currentAds, 1);
  EXPECT_EQ(TextAt(G(), "BottomUI/BuyCar/BuyAds/Label"), "1/3 VIDEOS");
  Press(G(), "TopUI/FreeCoin");  // another button's view pays that button only
  ASSERT_TRUE(ads.Watch());
  ASSERT_EQ(ads.RewardedKinds().back(), "FREE_COIN");
  EXPECT_EQ(player->GetCarAds(kPickup)->currentAds, 1);
  EXPECT_EQ(player->currentGold, 2000);
}

TEST_F(GarageScreenTest, TheHomeOffersDiscountNeverChargesTwiceOrPaysOut) {
  Game().owner().Attach<SentAnalytics>();
  OpenGarage();
  player->currentGold = 10000;
  Garage().OnBuyCarGoldDiscount(7, 30000);  // the supercar, 40000 - 30000
  EXPECT_EQ(player->currentGold, 0);
  // The spend event reports what was charged.
  EXPECT_EQ(SentAnalytics::Events(),
            (std::vector<std::string>{"ClickButton Garage_Buy_Car_Discount 7", "Screen_home_click Car7",
                                      "Buy_Car_7 1 Coins 1", "spend_virtual_currency 10000 Unlock Car Gold"}));
  EXPECT_TRUE(player->HasCar(7));
  EXPECT_EQ(player->currentCar, 7);
  player->currentGold = 10000;
  Garage().OnBuyCarGoldDiscount(7, 30000);  // owned: refused
  EXPECT_EQ(player->currentGold, 10000);
  Garage().OnBuyCarGoldDiscount(kSedan, 30000);  // cheaper than the discount: free, no gain
  EXPECT_EQ(player->currentGold, 10000);
  EXPECT_TRUE(player->HasCar(kSedan));
  Garage().OnBuyCarGoldDiscount(6, 0);  // 25000 with 10000 coins
  EXPECT_FALSE(player->HasCar(6));
  EXPECT_EQ(core::UIManager::Instance->Toast->message->text, "You don't have enough coins to buy!");
}

// Repair prices and paths over the car's wear.
TEST_F(GarageScreenTest, RepairChargesTheWearOfTheCarOnce) {
  struct Case {
    float durability;
    int coins;
    int price;  // 0: no repair offered
    bool enough;
  } cases[] = {{99.2f, 100, 100, true}, {0, 10000, 10000, true}, {55.5f, 4000, 4500, false}, {100, 500, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.durability);
    player->ResetData();
    player->firstStart = false;
    player->currentGold = c.coins;
    Wear(1, c.durability);
    OpenGarage();
    EXPECT_EQ(Shown(G(), "MidUI/Durability/Repair"), c.price > 0);
    Garage().OnRepair();
    if (c.price == 0) {
      EXPECT_EQ(Garage().currentState, core::GarageState::Main);
      core::UIManager::Instance->HidePopup();
      continue;
    }
    EXPECT_EQ(Garage().currentState, core::GarageState::Repair);
    EXPECT_EQ(TextAt(G(), "Customs/Repair/RepairGold/Label"), "Repair " + std::to_string(c.price));
    ResetSaves();
    Press(G(), "Customs/Repair/RepairGold");
    Press(G(), "Customs/Repair/RepairGold");
    if (c.enough) {
      EXPECT_EQ(player->currentGold, c.coins - c.price);
      EXPECT_FALSE(player->HasDurability(1));
      EXPECT_EQ(Garage().currentState, core::GarageState::Main);
      EXPECT_FALSE(Saved()->HasDurability(1));
    } else {
      EXPECT_EQ(player->currentGold, c.coins);
      EXPECT_TRUE(Shown(G(), "CantRepair"));
      EXPECT_EQ(saves(), 0);
    }
    core::UIManager::Instance->HidePopup();
  }
}

TEST_F(GarageScreenTest, AWornCarIsKeptOutOfTheLevels) {
  struct Case {
    float durability;  // below 0: no record
    bool passes;
  } cases[] = {{20, false}, {19.5f, false}, {0, false}, {20.01f, true}, {20.9f, true}, {-1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.durability);
    player->listDuration.clear();
    if (c.durability >= 0) Wear(1, c.durability);
    OpenGarage();
    Find(G(), "LowDurability")->SetActive(false);
    Press(G(), "BottomUI/Play");
    Run(1);
    EXPECT_EQ(Menu().owner().ownActive(), c.passes);
    EXPECT_EQ(Shown(G(), "LowDurability"), !c.passes);
    core::UIManager::Instance->HidePopup();
  }
}

TEST_F(GarageScreenTest, FreeCoinsArePaidAndSavedBeforeTheCountAndNeverWrap) {
  player->currentGold = std::numeric_limits<int>::max() - 500;
  OpenGarage();
  EXPECT_TRUE(Shown(G(), "TopUI/FreeCoin"));  // the first show of the run offers them
  ResetSaves();
  Garage().OnFreeCoin();
  EXPECT_EQ(player->currentGold, std::numeric_limits<int>::max());
  EXPECT_EQ(saves(), 1);
  EXPECT_TRUE(Garage().freeCoinRewarded);
  EXPECT_FALSE(Shown(G(), "TopUI/FreeCoin"));
}

TEST_F(GarageScreenTest, TheModeTutorialOfANewlyOpenedModeComesOnceInPlaceOfTheOffer) {
  for (int i = 1; i <= 3; ++i) AddRecord(core::LEVEL_MODE::ACADEMY, i, 1);
  OpenGarage();  // three played levels open the open world
  EXPECT_TRUE(player->showedTutorialOpenWorld);
  EXPECT_FALSE(player->showedTutorialPlaza);
  EXPECT_TRUE(core::UIManager::Instance->ExamTutorial->owner().ownActive());
  EXPECT_FALSE(core::UIManager::Instance->Spam->owner().ownActive());
  EXPECT_TRUE(Saved()->showedTutorialOpenWorld);
}

TEST_F(GarageScreenTest, BackFromAModesLastLevelTheGarageShowsTheModeClearedPopupInPlaceOfTheOffer) {
  core::UIManager::Instance->InitGarageClearMode("Academy cleared!", "ui/levels/Academy_10", 3000);
  Run(2);
  auto* clear = dynamic_cast<screens::UIClear*>(core::UIManager::Instance->ModeClear.get());
  ASSERT_NE(clear, nullptr);
  EXPECT_TRUE(clear->owner().ownActive());
  EXPECT_EQ(clear->txtDes->text, "Academy cleared!");
  EXPECT_EQ(clear->thumb->sprite, "ui/levels/Academy_10");
  EXPECT_FALSE(core::UIManager::Instance->Spam->owner().ownActive());
}

}  // namespace
}  // namespace screens_test
