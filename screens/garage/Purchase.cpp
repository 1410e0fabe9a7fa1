#include "screens/garage/Purchase.h"

#include <limits>

namespace purchase {

bool Charge(PlayerModel& player, int price) {
  if (price < 0 || player.currentGold < price) return false;
  player.currentGold -= price;
  return true;
}

void Earn(PlayerModel& player, int amount) {
  if (amount <= 0) return;
  const int room = std::numeric_limits<int>::max() - player.currentGold;
  player.currentGold = amount > room ? std::numeric_limits<int>::max() : player.currentGold + amount;
}

bool TooWorn(float durability) { return static_cast<int>(durability) <= 20; }

}  // namespace purchase
