#pragma once
// The durability rule every screen shares: a car at 20 or less counts as damaged and may not
// start a level until it is repaired. A car without a durability record counts as 100.
namespace core {

class PlayerModel;

namespace Durability {

inline constexpr float kFull = 100.0f;
inline constexpr float kDamagedAtOrBelow = 20.0f;

// True when `durability` is at or below the damaged threshold.
bool IsDamaged(float durability);
// The durability of `carId` in the profile: its record's value, else 100.
float Of(const PlayerModel& profile, int carId);
// The durability of the profile's current car.
float OfCurrentCar(const PlayerModel& profile);
// True when the profile's current car counts as damaged.
bool IsCurrentCarDamaged(const PlayerModel& profile);

}  // namespace Durability

}  // namespace core
