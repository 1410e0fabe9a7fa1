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

class ParkCheck : public engine::Component {
 public:
  ENGINE_TYPE(ParkCheck)
  engine::Handle<engine::Transform> miniMapItemHolder;
  bool isParking = false;
  std::string tagCar = "Player";

  static void Describe(engine::content::Fields<ParkCheck>& f);
  void Parked();
  void OnUpdate() override;
  void OnTriggerBegin(engine::Collider& other) override;
  void OnTriggerOngoing(engine::Collider& other) override;
};

// Slows the car entering a parallel park to 3 m/s and takes control away for a second.
class ParalelCheckPoint : public engine::Component {
 public:
  ENGINE_TYPE(ParalelCheckPoint)
  engine::Handle<VT::Parking::VT_CarController> playerCar;

  static void Describe(engine::content::Fields<ParalelCheckPoint>&) {}
  engine::Routine EnableCar();
  void OnTriggerBegin(engine::Collider& other) override;
};

// A marker of the older parking scheme; it carries no parking logic.
class MainParker : public engine::Component {
 public:
  ENGINE_TYPE(MainParker)
  int checkpoints = 0, checks = 0, cargoChecks = 0;
  bool noVelo = false;
  int myParkingNumber = 0;
  bool CheckDirection = false, checkDirection2 = false, checkDirection3 = false;
  int minAngle = 0, maxAngle = 0;
  engine::Handle<engine::SceneObject> cameraBtn;
  bool _checkpoint = false, isEndSpot = false, showReversePointer = false;
  engine::Handle<engine::SceneObject> tickMark, reversePoint;
  int notificationTimer = 5;
  engine::Handle<engine::SceneObject> refrence_for_compass, myCheckPoint;
  bool hadBlinkAnimation = false, changedCam = false;
  std::vector<engine::Handle<engine::SceneObject>> ParkObj;
  bool reverseDirection = false;
  engine::Handle<engine::Transform> target;
  std::string notificationText;

  static void Describe(engine::content::Fields<MainParker>& f);
  void SingleColliderPark();
  void OnCreate() override;
  void OnUpdate() override;
};

class MainCheckpoint : public engine::Component {
 public:
  ENGINE_TYPE(MainCheckpoint)
  std::vector<engine::Handle<MainParker>> allParkings;
  static void Describe(engine::content::Fields<MainCheckpoint>& f) {
    f.Add("allParkings", &MainCheckpoint::allParkings);
  }
};

// Points across the screen towards the first active object tagged "FinishPoint".
class Arrow2D : public engine::Component {
 public:
  ENGINE_TYPE(Arrow2D)
  static void Describe(engine::content::Fields<Arrow2D>&) {}
  // The arrow's turn about the screen axis, in degrees, for a target at viewport point (x, y)
  // with depth z.
  static float ArrowAngle(float x, float y, float z);
  void OnUpdate() override;
};

// A label that faces the camera and hides its first child while a car stands in it.
class TowardsCam : public engine::Component {
 public:
  ENGINE_TYPE(TowardsCam)
  engine::Handle<engine::Transform> Target;  // not read
  engine::Handle<engine::BoxCollider> parkHereTextCollider;

  static void Describe(engine::content::Fields<TowardsCam>& f) { f.Add("Target", &TowardsCam::Target); }
  void OnCreate() override;
  void OnUpdate() override;
  void OnTriggerBegin(engine::Collider& other) override;
  void OnTriggerEnd(engine::Collider& other) override;

 private:
  level::CarContact cars_;
};
