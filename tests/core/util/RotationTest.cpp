#include <gtest/gtest.h>

#include "core/util/UtilComponents.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "tests/support/EngineFixture.h"

namespace {

using platform::SceneObject;

// The showcase turntable at 0.1 s frames: speedRotation 10 and scaleSpeedIdle 10 turn a swipe off at
// 100 degrees per second (10 per frame), and the idle spin settles toward 10 degrees per second.
class RotationTest : public testing_support::EngineTest {
 protected:
  RotationTest() {
    platform::SceneManager::RegisterScene("Test", [](platform::Scene&) {});
    platform::SceneManager::LoadScene("Test");
    platform::Time::setFrameLength(0.1f);
    engine().Frame();
    car = SceneObject::Create("Car");
    turntable = SceneObject::Create("Turntable")->Attach<core::Rotation>();
    turntable->Car = car;
    engine().Frame();
    yaw = Yaw();
  }
  // Degrees turned about the up axis since the last call (positive: clockwise seen from above).
  float Turned() {
    const float now = Yaw();
    float d = now - yaw;
    yaw = now;
    while (d > 180) d -= 360;
    while (d < -180) d += 360;
    return d;
  }
  float Yaw() const { return car->transform().angles().y; }
  SceneObject* car;
  core::Rotation* turntable;
  float yaw = 0;
};

TEST_F(RotationTest, StartSetsTheSwipeSpeedFromTheSettings) {
  EXPECT_FLOAT_EQ(turntable->tempDelta, 100);
  EXPECT_FLOAT_EQ(turntable->currentScaleSpeed, 1);
  EXPECT_FLOAT_EQ(turntable->targetRotation, 0);
}

TEST_F(RotationTest, ASwipeIsTurnedOffAtTheSwipeSpeedThenTheCarSpinsSlowlyTheSameWay) {
  // A 250 pixel swipe to the right: 25 degrees to turn, 10 per frame; the car turns by -10 degrees
  // times the direction, which is -1 while there is rotation left, so it turns positively.
  platform::Input::Press({100, 100});
  platform::Input::Move({350, 100}, 0, 2);
  engine().RunFrames(2);
  EXPECT_NEAR(turntable->targetRotation, 15, 1e-4f);  // the swipe frame already turned 10
  EXPECT_EQ(turntable->rotateDir, -1);
  EXPECT_NEAR(Turned(), -1 + 10, 1e-3f);  // the press frame's idle step, before any swipe, and the first 10
  struct Step {
    float turned;
    float left;
    float scaleSpeed;
  };
  // Once no more than one step is left, the idle spin takes over: 10 times faster than at rest,
  // easing back by 60 % a frame; what was left of the swipe stays as it is.
  const Step steps[] = {{10, 5, 10}, {4.6f, 5, 4.6f}, {2.44f, 5, 2.44f}};
  for (const Step& s : steps) {
    engine().Frame();
    EXPECT_NEAR(Turned(), s.turned, 1e-3f);
    EXPECT_NEAR(turntable->targetRotation, s.left, 1e-3f);
    EXPECT_NEAR(turntable->currentScaleSpeed, s.scaleSpeed, 1e-3f);
  }
  engine().RunFrames(40);
  EXPECT_NEAR(turntable->currentScaleSpeed, 1, 1e-3f);
  Turned();
  engine().RunFrames(10);
  EXPECT_NEAR(Turned(), 10, 1e-2f);  // 10 degrees per second, still the swipe's way
}

TEST_F(RotationTest, ASwipeToTheLeftTurnsTheOtherWayAndADraggedTurntableIgnoresTouches) {
  platform::Input::Press({400, 100});
  platform::Input::Move({200, 100}, 0, 2);
  engine().RunFrames(2);
  EXPECT_FLOAT_EQ(turntable->targetRotation, -10);
  EXPECT_EQ(turntable->rotateDir, 1);
  Turned();
  engine().RunFrames(5);
  EXPECT_LT(Turned(), 0);

  turntable->isDrag = true;
  const float left = turntable->targetRotation;
  platform::Input::Move({600, 100}, 0, 1);
  engine().RunFrames(3);
  EXPECT_FLOAT_EQ(turntable->targetRotation, left);
  EXPECT_FLOAT_EQ(Turned(), 0);
}

}  // namespace
