#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "core/profile/Coins.h"
#include "core/profile/Durability.h"
#include "core/profile/PlayerModel.h"

namespace {

constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();

TEST(Coins, AddSaturatesAtTheIntRange) {
  struct Case {
    int balance, amount, expected;
  } cases[] = {
      {0, 400, 400},           {kMax - 10, 10, kMax}, {kMax - 10, 11, kMax}, {kMax, kMax, kMax},
      {kMax, 1, kMax},         {5, -3, 2},            {kMin + 1, -5, kMin},  {-7, 7, 0},
      {1000, 0, 1000},
  };
  for (const auto& c : cases) {
    int balance = c.balance;
    core::Coins::Add(balance, c.amount);
    EXPECT_EQ(balance, c.expected) << c.balance << " + " << c.amount;
    EXPECT_EQ(core::Coins::Added(c.balance, c.amount), c.expected);
  }
}

TEST(Coins, SpendOnlyWhenTheBalanceCoversIt) {
  struct Case {
    int balance, amount;
    bool spent;
    int after;
  } cases[] = {
      {1000, 1000, true, 0}, {1000, 999, true, 1},  {999, 1000, false, 999}, {0, 0, true, 0},
      {100, -50, false, 100}, {-10, 0, false, -10}, {kMax, kMax, true, 0},   {5, kMin, false, 5},
  };
  for (const auto& c : cases) {
    int balance = c.balance;
    EXPECT_EQ(core::Coins::CanSpend(c.balance, c.amount), c.spent) << c.balance << " - " << c.amount;
    EXPECT_EQ(core::Coins::Spend(balance, c.amount), c.spent) << c.balance << " - " << c.amount;
    EXPECT_EQ(balance, c.after);
  }
}

TEST(Durability, TwentyOrLessCountsAsDamaged) {
  struct Case {
    float durability;
    bool damaged;
  } cases[] = {{0, true}, {19.99f, true}, {20, true}, {20.01f, false}, {20.5f, false}, {100, false}};
  for (const auto& c : cases) EXPECT_EQ(core::Durability::IsDamaged(c.durability), c.damaged) << c.durability;
}

TEST(Durability, ACarWithoutARecordIsWhole) {
  core::PlayerModel m;
  m.currentCar = 2;
  EXPECT_EQ(core::Durability::OfCurrentCar(m), 100.0f);
  EXPECT_FALSE(core::Durability::IsCurrentCarDamaged(m));

  auto d = std::make_shared<core::DurabilityModel>();
  d->ID = 2;
  d->carDuration = 20;
  m.listDuration.push_back(d);
  EXPECT_EQ(core::Durability::Of(m, 2), 20.0f);
  EXPECT_TRUE(core::Durability::IsCurrentCarDamaged(m));
  EXPECT_EQ(core::Durability::Of(m, 3), 100.0f);  // another car's record does not count
  d->carDuration = 21;
  EXPECT_FALSE(core::Durability::IsCurrentCarDamaged(m));
}

}  // namespace
