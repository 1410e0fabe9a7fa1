#pragma once
// The car's damage sensor: turns a hit into durability loss reported to the level.
#include <vector>

#include "platform/content/Fields.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/render/Renderers.h"

namespace vehicle {

class VT_Damage : public platform::Component {
 public:
  ENGINE_TYPE(VT_Damage)
  bool useDamage = true;
  float damageMultiplier = 1;
  std::vector<platform::Handle<platform::MeshFilter>> deformableMeshFilters;
  int damageFilter = -1;
  float minimumCollisionForce = 5;
  platform::Handle<platform::SceneObject> carBody;
  platform::Handle<platform::MeshFilter> brakeLights;

  // The damage a hit costs: the impact across the car's up axis, at most 20.
  float DamageOf(const platform::Collision& collision) const;
  void Collision(const platform::Collision& collision);

  static void Describe(platform::content::Fields<VT_Damage>& f);
};

}  // namespace vehicle
