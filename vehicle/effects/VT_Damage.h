#pragma once
// The car's damage sensor: turns a hit into durability loss reported to the level.
#include <vector>

#include "platform/content/Fields.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/render/Renderers.h"

namespace Velto {

class VT_Damage : public engine::Component {
 public:
  ENGINE_TYPE(VT_Damage)
  bool useDamage = true;
  float damageMultiplier = 1;
  std::vector<engine::Handle<engine::MeshFilter>> deformableMeshFilters;
  int damageFilter = -1;
  float minimumCollisionForce = 5;
  engine::Handle<engine::SceneObject> carBody;
  engine::Handle<engine::MeshFilter> brakeLights;

  // The damage a hit costs: the impact across the car's up axis, at most 20.
  float DamageOf(const engine::Collision& collision) const;
  void Collision(const engine::Collision& collision);

  static void Describe(engine::content::Fields<VT_Damage>& f);
};

}  // namespace Velto
