#pragma once
// A marked parking bay: the car parks when its four wheels stand inside the rectangle with the
// right heading. The bay reports the park to the level controller (or, as a honk-confirm bay,
// only records it until the horn confirms), shows its colours as the car enters and leaves, and
// gives a wrong heading one rule break. It acts only while it is the level's current finish
// point and the run is being played.
#include <string>
#include <vector>

#include "level/parking/ParkingArea.h"
#include "platform/math/Color.h"
#include "platform/render/Renderers.h"

namespace level {

class StopPoint : public ParkingArea {
 public:
  ENGINE_TYPE(StopPoint)
  bool parkHonk = false;
  platform::Handle<platform::MeshRenderer> parkMesh;
  std::string noti;
  platform::Color enterColor{0.8666667f, 0.48235294f, 0.07058824f, 1};
  platform::Color correctColor{0.29803923f, 0.78431374f, 0.078431375f, 1};  // not read
  std::vector<platform::Color> originalMats;
  bool anglePunish = false;

  static void Describe(platform::content::Fields<StopPoint>& f);

  bool IsParking() const { return isParking; }
  void Parked();
  void ChangeColorEnter();
  void ChangeColorOrigin();
  void ChangeColorPark();

  void OnStart() override;
  void OnTriggerBegin(platform::Collider& other) override;
  void OnTriggerOngoing(platform::Collider& other) override;
  void OnTriggerEnd(platform::Collider& other) override;

 private:
  void Paint(const platform::Color& first, const platform::Color& second);
};

}  // namespace level
