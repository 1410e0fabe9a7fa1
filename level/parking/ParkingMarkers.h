#pragma once
// The smaller pieces of a parking level: a finish trigger that reports on touch, the entry gate
// of a parallel park, the markers of the older parking scheme, the on-screen arrow towards the
// finish spot and a label that faces the camera.
#include <string>
#include <vector>

#include "level/parking/CarContact.h"
#include "platform/content/Fields.h"
#include "platform/physics/Collider.h"
#include "vehicle/sim/VT_CarController.h"

namespace level {

class ParkCheck : public platform::Component {
 public:
  ENGINE_TYPE(ParkCheck)
  platform::Handle<platform::Transform> miniMapItemHolder;
  bool isParking = false;
  std::string tagCar = "Player";

  static void Describe(platform::content::Fields<ParkCheck>& f);
  void Parked();
  void OnUpdate() override;
  void OnTriggerBegin(platform::Collider& other) override;
  void OnTriggerOngoing(platform::Collider& other) override;
};

// Slows the car entering a parallel park to 3 m/s and takes control away for a second.
class ParalelCheckPoint : public platform::Component {
 public:
  ENGINE_TYPE(ParalelCheckPoint)
  platform::Handle<vehicle::VT_CarController> playerCar;

  static void Describe(platform::content::Fields<ParalelCheckPoint>&) {}
  platform::Routine EnableCar();
  void OnTriggerBegin(platform::Collider& other) override;
};

// A marker of the older parking scheme; it carries no parking logic.
class MainParker : public platform::Component {
 public:
  ENGINE_TYPE(MainParker)
  int checkpoints = 0, checks = 0, cargoChecks = 0;
  bool noVelo = false;
  int myParkingNumber = 0;
  bool CheckDirection = false, checkDirection2 = false, checkDirection3 = false;
  int minAngle = 0, maxAngle = 0;
  platform::Handle<platform::SceneObject> cameraBtn;
  bool _checkpoint = false, isEndSpot = false, showReversePointer = false;
  platform::Handle<platform::SceneObject> tickMark, reversePoint;
  int notificationTimer = 5;
  platform::Handle<platform::SceneObject> refrence_for_compass, myCheckPoint;
  bool hadBlinkAnimation = false, changedCam = false;
  std::vector<platform::Handle<platform::SceneObject>> ParkObj;
  bool reverseDirection = false;
  platform::Handle<platform::Transform> target;
  std::string notificationText;

  static void Describe(platform::content::Fields<MainParker>& f);
  void SingleColliderPark();
  void OnCreate() override;
  void OnUpdate() override;
};

class MainCheckpoint : public platform::Component {
 public:
  ENGINE_TYPE(MainCheckpoint)
  std::vector<platform::Handle<MainParker>> allParkings;
  static void Describe(platform::content::Fields<MainCheckpoint>& f) {
    f.Add("allParkings", &MainCheckpoint::allParkings);
  }
};

// Points across the screen towards the first active object tagged "FinishPoint".
class Arrow2D : public platform::Component {
 public:
  ENGINE_TYPE(Arrow2D)
  static void Describe(platform::content::Fields<Arrow2D>&) {}
  // The arrow's turn about the screen axis, in degrees, for a target at viewport point (x, y)
  // with depth z.
  static float ArrowAngle(float x, float y, float z);
  void OnUpdate() override;
};

// A label that faces the camera and hides its first child while a car stands in it.
class TowardsCam : public platform::Component {
 public:
  ENGINE_TYPE(TowardsCam)
  platform::Handle<platform::Transform> Target;  // not read
  platform::Handle<platform::BoxCollider> parkHereTextCollider;

  static void Describe(platform::content::Fields<TowardsCam>& f) { f.Add("Target", &TowardsCam::Target); }
  void OnCreate() override;
  void OnUpdate() override;
  void OnTriggerBegin(platform::Collider& other) override;
  void OnTriggerEnd(platform::Collider& other) override;

 private:
  level::CarContact cars_;
};

}  // namespace level
