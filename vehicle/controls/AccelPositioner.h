#pragma once
// Places the two pedals for the chosen control type: apart at both screen edges for tilt control,
// side by side on the right otherwise.
#include <memory>

#include "core/profile/PlayerModel.h"
#include "platform/content/Fields.h"
#include "platform/core/SceneObject.h"

namespace vehicle {

class AccelPositioner : public platform::Component {
 public:
  ENGINE_TYPE(AccelPositioner)
  platform::Handle<platform::Transform> Gas, Brake;
  platform::Vector3 gasTilt{725, 250, 0}, brakeTilt{-745, 250, 0};
  platform::Vector3 gasTouch{825, 250, 0}, brakeTouch{480, 250, 0};

  static void Describe(platform::content::Fields<AccelPositioner>& f);

  void OnEnable() override;
  void RePosition();

 private:
  std::shared_ptr<core::PlayerModel> _player;
};

}  // namespace vehicle
