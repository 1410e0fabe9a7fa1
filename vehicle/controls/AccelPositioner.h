#pragma once
// Places the two pedals for the chosen control type: apart at both screen edges for tilt control,
// side by side on the right otherwise.
#include <memory>

#include "core/profile/PlayerModel.h"
#include "platform/content/Fields.h"
#include "platform/core/SceneObject.h"

namespace VT::Parking {

class AccelPositioner : public engine::Component {
 public:
  ENGINE_TYPE(AccelPositioner)
  engine::Handle<engine::Transform> Gas, Brake;
  engine::Vector3 gasTilt{725, 250, 0}, brakeTilt{-745, 250, 0};
  engine::Vector3 gasTouch{825, 250, 0}, brakeTouch{480, 250, 0};

  static void Describe(engine::content::Fields<AccelPositioner>& f);

  void OnEnable() override;
  void RePosition();

 private:
  std::shared_ptr<PlayerModel> _player;
};

}  // namespace VT::Parking
