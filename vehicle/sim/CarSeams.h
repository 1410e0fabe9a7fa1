#pragma once
// What the car reports to level play and asks of the street (AI cars, pedestrians): roles of the
// one registry (core/flow/Roles.h); while one is unanswered the calls do nothing.
#include "core/flow/Services.h"
#include "platform/core/Handle.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Rigidbody.h"

namespace vehicle {

class VT_CarController;

class ICarLevelReports {
 public:
  virtual ~ICarLevelReports() = default;
  // Timed routines the level starts on the car's object.
  virtual void CrashCarLoseScore(VT_CarController& car) = 0;
  virtual void CrashCar(VT_CarController& car) = 0;
  virtual void LoseByCrash() = 0;
  virtual void CrashTarget() = 0;
  virtual void DecreaseCarDuration(float damage) = 0;
};

// An AI car as the player's car sees it.
class ICarAI {
 public:
  virtual ~ICarAI() = default;
  // Its role: 0 none, 1 police, 2 target.
  virtual int TYPE() const = 0;
  virtual float brakeTorque() const = 0;
  virtual void StopImediately(float brake) = 0;
  virtual void set_canDrive(bool canDrive) = 0;
};

class ICarStreet {
 public:
  virtual ~ICarStreet() = default;
  // The AI car on that body, or nullptr.
  virtual ICarAI* AICarOf(platform::Rigidbody& body) = 0;
  // Tells the pedestrian on `object`, when it carries one, that the car ran into its trap.
  virtual void OnCarBlock(platform::SceneObject& object) = 0;
};

// Level play and the street answer ICarLevelReports and ICarStreet through the role registry.
struct CarSeams {
  // The garage showroom while one exists (the car loop stays silent in the garage).
  static platform::Handle<platform::Component> garageShowroom;
};

}  // namespace vehicle
