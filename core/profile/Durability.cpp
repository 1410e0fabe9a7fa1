#include "core/profile/Durability.h"

#include "core/profile/PlayerModel.h"

namespace core {

namespace Durability {

bool IsDamaged(float durability) { return durability <= kDamagedAtOrBelow; }

float Of(const PlayerModel& profile, int carId) {
  const auto record = profile.GetCarDurabilty(carId);
  return record ? record->carDuration : kFull;
}

float OfCurrentCar(const PlayerModel& profile) { return Of(profile, profile.currentCar); }

bool IsCurrentCarDamaged(const PlayerModel& profile) { return IsDamaged(OfCurrentCar(profile)); }

}  // namespace Durability

}  // namespace core
