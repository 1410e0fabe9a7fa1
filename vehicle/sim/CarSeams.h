#pragma once
// What the car reports to level play and asks of the game; the level controller and the
// game controller install themselves here when they exist. Absent: the calls do nothing.
#include "platform/core/SceneObject.h"

namespace VT::Parking {

class VT_CarController;

class ICarLevelReports {
 public:
  virtual ~ICarLevelReports() = default;
  virtual void CrashCarLoseScore(VT_CarController& car) = 0;
  virtual void CrashCar(VT_CarController& car) = 0;
  virtual void LoseByCrash() = 0;
  virtual void CrashTarget() = 0;
  virtual void DecreaseCarDuration(float damage) = 0;
  // The open world is loaded / an open-world mission runs / the current game mode.
  virtual bool loadOpenWorld() const { return false; }
  virtual bool openWorldMisson() const { return false; }
  virtual int currentMode() const { return -1; }
  virtual void CarHit() {}
  virtual void Vibrate(int /*milliseconds*/) {}
};

struct CarSeams {
  static ICarLevelReports* level;
};

}  // namespace VT::Parking
