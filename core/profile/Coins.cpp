#include "core/profile/Coins.h"

#include "core/profile/PlayerModel.h"

namespace core {

namespace Coins {

int Added(int balance, int amount) { return AddSaturated(balance, amount); }

void Add(int& balance, int amount) { balance = Added(balance, amount); }

bool CanSpend(int balance, int amount) { return amount >= 0 && balance >= amount; }

bool Spend(int& balance, int amount) {
  if (!CanSpend(balance, amount)) return false;
  balance -= amount;
  return true;
}

}  // namespace Coins

}  // namespace core
