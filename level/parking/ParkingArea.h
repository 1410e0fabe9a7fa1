#pragma once
// What a parking bay and a finish spot share: the marked rectangle tested at the car's four
// wheels, the heading window, the park-here marker, the notice cool-downs and the car's
// contacts. A heading fits when its circular distance from the area's own yaw (reversed for
// the car: it parks facing against the area's forward axis) is within the tolerance.
#include <memory>
#include <string>

#include "core/profile/PlayerModel.h"
#include "level/parking/CarContact.h"
#include "platform/content/Fields.h"
#include "platform/physics/Collider.h"
#include "vehicle/sim/VT_CarController.h"

namespace level {

class LevelController;

class ParkingArea : public platform::Component {
 public:
  int order = 1;  // authored ordinal; not read
  bool checkAngle = true;
  bool checkPark = true;
  platform::Handle<platform::SceneObject> BGPark;  // not read
  platform::Handle<platform::Transform> ParkHere;
  platform::Handle<platform::Transform> Point_01;
  platform::Handle<platform::Transform> Point_02;
  platform::Handle<platform::Transform> CenterPoint;
  float notiCoolDown = 0;
  float angleCoolDown = 0;
  float angleCheck = 30;
  bool autoPark = false;  // not read
  std::string playerTag = "Player";
  platform::Handle<platform::Collider> colliderBound;
  std::shared_ptr<core::PlayerModel> _player;
  platform::Handle<vehicle::VT_CarController> carController;
  float offsetZ = 0;
  bool onBound = false;
  bool onAngle = false;
  bool showInstruction = true;  // not read
  bool isParking = false;
  float targetAngle = 0;
  float sizeX = 2;
  float sizeZ = 2;

  // The circular distance in degrees between two headings (0..180).
  static float HeadingGap(float a, float b);

  void ActivePoint(bool active);
  bool CheckBound(const vehicle::VT_CarController& car) const;
  bool CheckWheelBound(const platform::Transform& wheel) const;
  bool CheckAngle(const platform::Transform& target, bool reserve);

  void OnStart() override;
  void OnUpdate() override;

 protected:
  template <typename T>
  static void DescribeArea(platform::content::Fields<T>& f);
  // The level controller while this area is the finish point it waits for and the run is
  // being played; else nullptr.
  LevelController* CurrentLevel() const;
  // The car's contact, once per physics step; nullptr otherwise. Sets `carController`,
  // `onBound` and `onAngle`.
  vehicle::VT_CarController* TestCar(const platform::Collider& other);
  level::CarContact contact_;
};

template <typename T>
void ParkingArea::DescribeArea(platform::content::Fields<T>& f) {
  using A = ParkingArea;
  f.Add("order", &A::order)
      .Add("checkAngle", &A::checkAngle)
      .Add("checkPark", &A::checkPark)
      .Add("BGPark", &A::BGPark)
      .Add("ParkHere", &A::ParkHere)
      .Add("Point_01", &A::Point_01)
      .Add("Point_02", &A::Point_02)
      .Add("CenterPoint", &A::CenterPoint)
      .Add("angleCheck", &A::angleCheck)
      .Add("autoPark", &A::autoPark)
      .Add("playerTag", &A::playerTag)
      .Add("offsetZ", &A::offsetZ)
      .Add("showInstruction", &A::showInstruction)
      .Add("sizeX", &A::sizeX)
      .Add("sizeZ", &A::sizeZ);
}

}  // namespace level
