#pragma once
// How the garage takes and gives coins and judges a worn car. Every purchase takes its coins here.
#include "core/profile/PlayerModel.h"

namespace purchase {

// Takes `price` coins when it is not negative and the balance covers it; false, and nothing taken,
// otherwise.
bool Charge(PlayerModel& player, int price);
// Adds `amount` coins (saturating).
void Earn(PlayerModel& player, int amount);
// Whether the car's durability keeps it out of the levels.
bool TooWorn(float durability);

}  // namespace purchase
