#include "core/profile/Coins.h"

#include <cstdint>
#include <limits>

namespace Coins {

int Added(int balance, int amount) {
  const int64_t sum = static_cast<int64_t>(balance) + amount;
  if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(sum);
}

void Add(int& balance, int amount) { balance = Added(balance, amount); }

bool CanSpend(int balance, int amount) { return amount >= 0 && balance >= amount; }

bool Spend(int& balance, int amount) {
  if (!CanSpend(balance, amount)) return false;
  balance -= amount;
  return true;
}

}  // namespace Coins
