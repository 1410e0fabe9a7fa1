#pragma once
// The root component of a level template: where the car starts, the finish points in the order
// the player must reach them (the last is the level's goal) and the camera's preview stops.
#include <string>
#include <vector>

#include "platform/content/Fields.h"
#include "platform/core/SceneObject.h"

// One stop of the camera preview.
namespace level {

struct PreviewPoint {
  platform::Handle<platform::Transform> point;
  bool isRotationPreview = false;  // not read

  static void Describe(platform::content::Fields<PreviewPoint>& f) {
    f.Add("point", &PreviewPoint::point).Add("isRotationPreview", &PreviewPoint::isRotationPreview);
  }
};

class Level : public platform::Component {
 public:
  ENGINE_TYPE(Level)
  platform::Handle<platform::Transform> StartPoint;
  std::vector<platform::Handle<platform::Transform>> FinishPoints;
  bool ReserveStart = false;  // not read
  std::vector<PreviewPoint> PreviewPoints;
  std::string iconPlayer;      // the car's map icon in the plaza and two examinations
  std::string iconCheckPoint;  // map icon of every finish point but the last
  std::string iconParking;     // map icon of the last finish point

  static void Describe(platform::content::Fields<Level>& f);

  // Gives the finish points' map items their icons.
  void OnCreate() override;
};

}  // namespace level
