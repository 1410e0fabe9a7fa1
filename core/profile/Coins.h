#pragma once
// The one place coin balances change. The balance is a 32-bit field of an editable file, so an
// add clamps instead of wrapping, and a spend happens only when the balance covers it.
namespace core {

namespace Coins {

// `balance` + `amount`, clamped to the int range (a negative amount takes coins away, never
// below the smallest int).
int Added(int balance, int amount);
// Adds `amount` to `balance` (saturating, see `Added`).
void Add(int& balance, int amount);
// True when `amount` is not negative and `balance` covers it.
bool CanSpend(int balance, int amount);
// Takes `amount` from `balance` when `CanSpend`; returns whether it did. A refused spend leaves
// the balance as it was.
bool Spend(int& balance, int amount);

}  // namespace Coins

}  // namespace core
