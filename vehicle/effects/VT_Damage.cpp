#include "vehicle/effects/VT_Damage.h"

#include <algorithm>
#include <cmath>

#include "vehicle/sim/CarSeams.h"

namespace vehicle {

ENGINE_REGISTER(VT_Damage)

void VT_Damage::Describe(platform::content::Fields<VT_Damage>& f) {
  f.Add("useDamage", &VT_Damage::useDamage)
      .Add("damageMultiplier", &VT_Damage::damageMultiplier)
      .Add("deformableMeshFilters", &VT_Damage::deformableMeshFilters)
      .Add("damageFilter", &VT_Damage::damageFilter)
      .Add("minimumCollisionForce", &VT_Damage::minimumCollisionForce)
      .Add("carBody", &VT_Damage::carBody)
      .Add("brakeLights", &VT_Damage::brakeLights);
}

float VT_Damage::DamageOf(const platform::Collision& collision) const {
  const platform::Vector3 n = collision.contactCount() > 0 ? collision.GetContact(0).normal : platform::Vector3::zero();
  const float across = 1 - std::fabs(platform::Vector3::Dot(transform().up(), n));
  return std::min((collision.relativeVelocity * across).length(), 20.0f);
}

void VT_Damage::Collision(const platform::Collision& collision) {
  if (!useDamage || collision.object == nullptr) return;
  if ((damageFilter & (1 << collision.object->layer())) == 0) return;
  // No level (the garage, free scenes): nothing to report.
  if (auto* level = core::flow::Find<vehicle::ICarLevelReports>()) level->DecreaseCarDuration(DamageOf(collision));
}

}  // namespace vehicle
