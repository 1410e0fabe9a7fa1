/*
 * Tests the two popups that give rewards from the garage: the daily programme and the home offer.
 * The daily tests set the login day, the claim flag and the clock, open the panel and compare
 * coins, items and the saved profile. The offer tests replace the random draw with a fixed queue,
 * so each branch and fallback can be chosen, and play the rewarded videos to their end. In both,
 * the point is that a reward is paid once and is in the save straight away.
 */
#include <gtest/gtest.h>

#include "core/flow/GameController.h"
#include "screens/rewards/UIDaily.h"
#include "screens/rewards/UIHomeSpam.h"
#include "tests/screens/popups/PopupTest.h"

namespace screens_test {
namespace {

class DailyTest : public PopupTest {
 protected:
  screens::UIDaily& Daily() { return Screen<screens::UIDaily>(&core::UIManager::Daily); }
  platform::SceneObject& D() { return Daily().owner(); }
  // The garage's daily button, then the claim panel's wait.
  void OpenDaily() {
    Press(Garage().owner(), "RightUI/Daily");
    Run(2);
  }
  // A tick counts when it is active and its image is completely filled, so one still being drawn
  // is not enough. A day without a tick object reads as not ticked.
  bool Ticked(int day) {
    platform::SceneObject* tick = Find(D(), "Content/Days/Day" + std::to_string(day) + "/Tick");
    auto* image = tick != nullptr ? tick->FindComponent<platform::ui::Image>() : nullptr;
    return tick != nullptr && tick->ownActive() && image != nullptr && image->fillAmount() == 1;
  }
};

struct DayCase {
  int day;
  int coins;        // coins paid
  int car;          // the current car afterwards
  const char* panel;  // the panel shown
  core::GarageState tab;  // the garage tab after the close
};

TEST_F(DailyTest, EachProgrammeDayPaysItsRewardOnceAndSavesItWithTheClaimInstant) {
  const DayCase cases[] = {
      {1, 500, 1, "GoldPopup2", core::GarageState::Main},  {2, 0, 1, "ItemPopup", core::GarageState::Color},
      {3, 1000, 1, "GoldPopup2", core::GarageState::Main}, {4, 0, 1, "ItemPopup", core::GarageState::Wheel},
      {5, 2000, 1, "GoldPopup2", core::GarageState::Main}, {6, 0, 1, "ItemPopup", core::GarageState::Tire},
      {7, 0, 2, "CarPopup", core::GarageState::Main},
  };
  for (const DayCase& c : cases) {
    SCOPED_TRACE(c.day);
    SetNow("2027-03-10T09:00");
    // All three claim fields are set on each pass. The clock stays on one date, so a claim instant
    // left from the pass before would block the next day's reward.
    player->dayLogin = c.day;
    player->dailyReward = false;
    player->lastDailyClaim = {};
    player->currentGold = 100;
    // Colours, wheels and tyres are owned per car, so the checks below look for them on car 1.
    player->currentCar = 1;
    OpenGarage();
    OpenDaily();
    ASSERT_TRUE(Open(&core::UIManager::Daily));
    EXPECT_EQ(player->currentGold, 100 + c.coins);
    EXPECT_EQ(player->currentCar, c.car);
    EXPECT_TRUE(Shown(D(), c.panel));
    for (int d = 1; d <= c.day; ++d) EXPECT_TRUE(Ticked(d)) << d;
    // Day 7 ends the programme and has no following day to check.
    if (c.day < 7) {
      EXPECT_FALSE(Ticked(c.day + 1));
    }
    // Saved at once, with the claim instant: a kill now pays nothing again tomorrow's way.
    auto saved = Saved();
    ASSERT_NE(saved, nullptr);
    EXPECT_TRUE(saved->dailyReward);
    EXPECT_EQ(saved->currentGold, 100 + c.coins);
    EXPECT_EQ(platform::Clock::UtcDay(saved->lastDailyClaim), platform::Clock::UtcDay(platform::Clock::UtcNow()));
    // The item days are checked by ownership in the save: colour 9 on day 2, wheel 6 on day 4,
    // tyre 8 on day 6 and car 2 on day 7. Coin days have no item and pass as true, their gold
    // having been checked above.
    const bool owned = c.day == 2 ? saved->HasColor(1, 9) : c.day == 4 ? saved->HasWheel(1, 6)
                       : c.day == 6 ? saved->HasTire(1, 8) : c.day == 7 ? saved->HasCar(2) : true;
    EXPECT_TRUE(owned);
    ASSERT_TRUE(Press(D(), std::string(c.panel) + "/Card/BtnClaim"));
    Run(2);
    EXPECT_FALSE(Open(&core::UIManager::Daily));
    // Claiming an item leaves the garage on the tab where it can be seen; coins and the car lead
    // back to Main.
    EXPECT_EQ(Garage().currentState, c.tab);
    // The same day again pays nothing.
    const int coins = player->currentGold;
    OpenDaily();
    EXPECT_EQ(player->currentGold, coins);
    // Closes the panel without its animation, so the next pass can open it at once.
    Daily().Hide(false);
  }
}

TEST_F(DailyTest, DayEightPaysNothingAndAnOwnedItemOrCarPaysCoinsInstead) {
  struct Owned {
    int day;
    int coins;
  };
  // With both rewards already owned, day 2 pays 2000 and day 7 pays 10000 instead. Day 8 lies past
  // the programme and pays nothing.
  player->UnlockColor(1, 9);
  player->UnlockCar(2);
  for (const Owned& c : {Owned{2, 2000}, Owned{7, 10000}, Owned{8, 0}}) {
    SCOPED_TRACE(c.day);
    player->dayLogin = c.day;
    player->dailyReward = false;
    player->lastDailyClaim = {};
    player->currentGold = 0;
    OpenGarage();
    OpenDaily();
    EXPECT_EQ(player->currentGold, c.coins);
    // Substitute coins use GoldPopup, while the programme's own coin days use GoldPopup2. With
    // nothing to pay, the panel must stay hidden.
    EXPECT_EQ(Find(D(), "GoldPopup")->ownActive(), c.coins > 0);
    Daily().Hide(false);
  }
}

TEST_F(DailyTest, AClockSetBackToTheClaimedDayAndADoublePressPayOnce) {
  SetNow("2027-03-10T09:00");
  player->dayLogin = 3;
  player->dailyReward = false;
  OpenGarage();
  OpenDaily();
  EXPECT_EQ(player->currentGold, 1000);
  // The next start's roll, with the clock set back to the same day: nothing is due.
  player->dailyReward = false;
  SetNow("2027-03-10T01:00");
  ASSERT_TRUE(Press(D(), "GoldPopup2/Card/BtnClaim"));
  EXPECT_FALSE(Press(D(), "GoldPopup2/Card/BtnClaim"));  // the hide has begun
  Run(2);
  OpenDaily();
  EXPECT_EQ(player->currentGold, 1000);
}

// ---- home offer ----

class OfferTest : public PopupTest {
 protected:
  OfferTest() { ads.Start(); }
  screens::UIHomeSpam& Offer() { return Screen<screens::UIHomeSpam>(&core::UIManager::Spam); }
  platform::SceneObject& O() { return Offer().owner(); }
  // Shows the offer with the draws given (uniform over [0, 1]).
  void ShowOffer(std::vector<float> draws) {
    // The queue is shared, so it outlives this call and copies of the function take from the same
    // one. Draws are used in order; when they run out, each further draw is 1, the top of the
    // range.
    auto queue = std::make_shared<std::vector<float>>(std::move(draws));
    Offer().draw = [queue] {
      if (queue->empty()) return 1.0f;
      const float v = queue->front();
      queue->erase(queue->begin());
      return v;
    };
    Offer().Show(true);
    Run(1);
  }
};

TEST_F(OfferTest, TheDrawPicksTheWheelTheDiscountTheTyreOrTheCoinsWithTheirFallbacks) {
  struct Case {
    const char* name;
    std::vector<float> draws;
    bool carA, car7, allTyres, coinsTaken;
    const char* shown;  // the panel shown, "Spin" for the wheel, "" for a silent close
  };
  // The first draw chooses the wheel at 0.6 but not at 0.7. The second then picks the discount at
  // 0.1, the coins at 0.3 and the tyre at 0.6 or above. A choice that cannot be offered passes to
  // another: owned tyres to coins, taken coins to the discount, and owned cars to the tyre. If
  // nothing is left, the offer closes silently.
  const Case cases[] = {
      {"wheel", {0.6f}, false, false, false, false, "Spin"},
      {"discount", {0.7f, 0.1f}, false, false, false, false, "CarDiscount"},
      {"tyre", {0.7f, 0.6f}, false, false, false, false, "TireOffer"},
      {"coins", {0.7f, 0.3f}, false, false, false, false, "FreeCoin"},
      {"tyres owned: coins", {0.7f, 0.9f}, false, false, true, false, "FreeCoin"},
      {"coins taken: discount", {0.7f, 0.3f}, false, false, false, true, "CarDiscount"},
      {"both cars: tyre", {0.7f, 0.1f}, true, true, false, true, "TireOffer"},
      {"both cars, all tyres, coins taken", {0.7f, 0.1f}, true, true, true, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Ownership is rebuilt for each case, since the profile is shared by the whole loop.
    player->listCar.clear();
    player->UnlockCar(1);
    if (c.carA) player->UnlockCar(5);
    if (c.car7) player->UnlockCar(7);
    player->listTire.clear();
    if (c.allTyres) {
      for (const auto& tire : Data().tires->listItems) {
        // Owning the tyres unlocked by ads is enough to rule out the tyre offer; those with
        // another unlock type do not count.
        if (tire.UnlockType == core::PRICE_TYPE::ADS) player->UnlockTire(1, tire.ID);
      }
    }
    OpenGarage();
    // The garage keeps the mark that the free coins were taken, so it must be set before the offer
    // is shown and makes its choice.
    Garage().freeCoinRewarded = c.coinsTaken;
    ShowOffer(c.draws);
    const std::string shown = c.shown;
    if (shown == "Spin") {
      EXPECT_TRUE(Open(&core::UIManager::Spin));
      EXPECT_FALSE(Open(&core::UIManager::Spam));
    } else if (shown.empty()) {
      EXPECT_FALSE(Open(&core::UIManager::Spam));
    } else {
      EXPECT_TRUE(Shown(O(), shown));
    }
    for (const char* panel : {"FreeCoin", "CarDiscount", "TireOffer"}) {
      // Compares text, as shown is a string. For the wheel and the silent close no panel matches,
      // so all three must be inactive.
      if (shown != panel) {
        EXPECT_FALSE(Find(O(), panel)->ownActive()) << panel;
      }
    }
    core::UIManager::Instance->HidePopup();
  }
}

TEST_F(OfferTest, TheWheelBranchLeavesNoRectangleAdAndAShownOfferHidesItsAdWhenItCloses) {
  const std::vector<std::string> daily{"mrec-daily-1"};
  OpenGarage();
  ShowOffer({0.2f});
  Run(2);
  EXPECT_TRUE(Open(&core::UIManager::Spin));
  EXPECT_FALSE(Open(&core::UIManager::Spam));
  EXPECT_EQ(StartedAds::RectanglesOnScreen(), daily);  // the wheel's own
  // The count is taken while the wheel is open. If it is unchanged after the wheel closes, the
  // offer did not put up a rectangle of its own late.
  const size_t wheelShows = StartedAds::Calls("banner.show").size();
  core::UIManager::Instance->HidePopup();
  Run(0.5f);
  EXPECT_TRUE(StartedAds::RectanglesOnScreen().empty());
  EXPECT_EQ(StartedAds::Calls("banner.show").size(), wheelShows) << "the offer never showed one of its own";
  OpenGarage();
  ShowOffer({0.9f, 0.3f});
  Run(0.5f);
  EXPECT_EQ(StartedAds::RectanglesOnScreen(), daily);
  ASSERT_TRUE(Press(O(), "BtnClose"));
  Run(1);
  EXPECT_TRUE(StartedAds::RectanglesOnScreen().empty());
}

TEST_F(OfferTest, FreeCoinsAndTheTyrePayOnlyAfterTheirVideoAndSaveAtOnce) {
  OpenGarage();
  player->currentGold = 100;
  ShowOffer({0.9f, 0.3f});
  ASSERT_TRUE(Press(O(), "FreeCoin/BtnWatch"));
  // Pressing the button pays nothing yet; the 5000 coins arrive once the video has been watched,
  // taking 100 to 5100.
  EXPECT_EQ(player->currentGold, 100);
  ASSERT_EQ(ads.RewardedKinds(), std::vector<std::string>{"FREE_COIN_SPAM"});
  ASSERT_TRUE(ads.Watch());
  Run(1);
  EXPECT_EQ(player->currentGold, 5100);
  EXPECT_EQ(Saved()->currentGold, 5100);
  EXPECT_TRUE(Garage().freeCoinRewarded);
  EXPECT_FALSE(Open(&core::UIManager::Spam));

  ShowOffer({0.9f, 0.9f});
  // Kept before the press, so that the saved tyre can be compared with the one that was offered.
  const int tire = Offer().tireID();
  ASSERT_GT(tire, 0);
  EXPECT_EQ(Data().GetTire(tire)->UnlockType, core::PRICE_TYPE::ADS);
  ASSERT_TRUE(Press(O(), "TireOffer/BtnWatch"));
  ASSERT_TRUE(ads.Watch());
  Run(1);
  EXPECT_TRUE(Saved()->HasTire(player->currentCar, tire));
  EXPECT_EQ(Saved()->currentTire, tire);
}

TEST_F(OfferTest, TheDiscountSellsCarSevenFor30000OffOrToastsWhenCoinsAreShort) {
  // With car 5 owned, the discount falls on car 7.
  player->UnlockCar(5);
  const int price = Data().GetCar(7)->price;
  // Keeps the starting gold from going negative: at a price of 30001 it would be exactly 0.
  ASSERT_GT(price, 30000);
  // One coin short of the reduced price. The first press must sell nothing and leave the offer
  // open; one more coin makes the sum exact, and the purchase leaves 0.
  player->currentGold = price - 30000 - 1;
  OpenGarage();
  ShowOffer({0.9f, 0.1f});
  ASSERT_TRUE(Press(O(), "CarDiscount/Discount/BtnBuy"));
  EXPECT_FALSE(player->HasCar(7));
  EXPECT_TRUE(Open(&core::UIManager::Spam));
  player->currentGold += 1;
  ASSERT_TRUE(Press(O(), "CarDiscount/Discount/BtnBuy"));
  EXPECT_TRUE(Saved()->HasCar(7));
  EXPECT_EQ(Saved()->currentGold, 0);
}

}  // namespace
}  // namespace screens_test
