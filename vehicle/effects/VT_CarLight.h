#pragma once
// The car's visible state: its light objects (reverse, head and flare, brake, turn lights),
// the exhaust smokes, the reverse camera, the direction arrow, and the two blinker sequences
// that level play runs on its own object.
#include <memory>
#include <vector>

#include "platform/content/Fields.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneObject.h"

namespace vehicle {

class VT_CarController;
class VT_CarLight;

// One side's blinker: toggles its turn light and switches the other side's off every half
// period. Made once per side; running it again after a stop goes on where it stopped. The
// routine keeps the sequence alive and ends when the car's light component is gone.
class BlinkerSequence : public std::enable_shared_from_this<BlinkerSequence> {
 public:
  BlinkerSequence(VT_CarLight& light, bool left);
  // The routine to start on the host's object.
  platform::Routine Run() { return Sequence(shared_from_this()); }
  bool ended() const { return ended_; }

 private:
  static platform::Routine Sequence(std::shared_ptr<BlinkerSequence> self);
  platform::Handle<VT_CarLight> light_;
  bool left_;
  bool begun_ = false;
  bool ended_ = false;
  float waitLeft_ = 0;  // seconds of the current half period still to wait
};

class VT_CarLight : public platform::Component {
 public:
  ENGINE_TYPE(VT_CarLight)
  platform::Handle<VT_CarController> car;
  platform::Handle<platform::SceneObject> ReverseLight, HeadLight, FlareLight, BrakeLight, TurnLeftLight,
      TurnRightLight;
  std::vector<platform::Handle<platform::SceneObject>> smokes;
  platform::Handle<platform::SceneObject> arrowDirect;
  platform::Handle<platform::SceneObject> ReverseCam;
  float _timeStep = 0.5f;
  std::shared_ptr<BlinkerSequence> rightBlinkerSequence, leftBlinkerSequence;

  void OnStart() override;

  void TurnHead(bool on);
  void TurnBrake(bool on);
  void TurnLeft(bool on);
  void TurnRight(bool on);
  void TurnWarn(bool on);
  void TurnReverse(bool on);
  void TurnAllLight(bool on);
  void TurnSignal(bool on);
  void ShowDirect(bool on);
  void ActiveSmokes(bool on);

  static void Describe(platform::content::Fields<VT_CarLight>& f);
};

}  // namespace vehicle
