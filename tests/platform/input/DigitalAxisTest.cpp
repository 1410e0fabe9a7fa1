#include <gtest/gtest.h>

#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "tests/support/EngineFixture.h"

namespace {

using platform::Input;
using platform::KeyCode;

// The keys' axes of the project's settings: "Horizontal" reaches full deflection after 1 s held
// (the square of the time held) and returns at 5 per second; "Vertical" after 0.25 s, returning at
// 10 per second. So a key reads as a stick a thumb pushes over time.
class DigitalAxisTest : public testing_support::EngineTest {
 protected:
  DigitalAxisTest() { platform::Time::setFrameLength(0.01f); }  // frames of 10 ms
  float Horizontal() const { return Input::AxisValue("Horizontal"); }
};

TEST_F(DigitalAxisTest, AHeldKeyPushesTheAxisOutFasterTheLongerItIsHeldAndAReleasedOneRecentresIt) {
  Input::SetKey(KeyCode::RightArrow, true);
  engine().RunFrames(10);
  EXPECT_NEAR(Horizontal(), 0.01f, 0.002f);  // a tap steers a little
  engine().RunFrames(40);
  EXPECT_NEAR(Horizontal(), 0.25f, 0.002f);
  engine().RunFrames(50);
  EXPECT_NEAR(Horizontal(), 1, 1e-5f);  // full lock after a second, and no further
  engine().RunFrames(20);
  EXPECT_NEAR(Horizontal(), 1, 1e-5f);
  Input::SetKey(KeyCode::RightArrow, false);
  engine().RunFrames(10);
  EXPECT_NEAR(Horizontal(), 0.5f, 0.001f);
  engine().RunFrames(10);
  EXPECT_NEAR(Horizontal(), 0, 1e-5f);  // back in the centre within 0.3 s
  engine().RunFrames(50);
  EXPECT_NEAR(Horizontal(), 0, 1e-5f);
}

TEST_F(DigitalAxisTest, PressedAgainMidReturnTheAxisGoesOnFromWhereItIs) {
  Input::SetKey(KeyCode::D, true);
  engine().RunFrames(100);
  Input::SetKey(KeyCode::D, false);
  engine().RunFrames(15);  // 1 -> 0.25
  EXPECT_NEAR(Horizontal(), 0.25f, 0.001f);
  Input::SetKey(KeyCode::D, true);
  engine().RunFrames(1);  // on from 0.25 as if held half a second: 0.51² = 0.26
  EXPECT_NEAR(Horizontal(), 0.2601f, 0.001f);
  engine().RunFrames(49);
  EXPECT_NEAR(Horizontal(), 1, 1e-5f);
}

TEST_F(DigitalAxisTest, TheOtherKeySwingsBackFastThenOutAndBothKeysHoldTheCentre) {
  Input::SetKey(KeyCode::D, true);
  engine().RunFrames(100);
  Input::SetKey(KeyCode::D, false);
  Input::SetKey(KeyCode::A, true);
  engine().RunFrames(20);  // 1 -> 0 at the return rate
  EXPECT_NEAR(Horizontal(), 0, 1e-5f);
  engine().RunFrames(50);  // then out the other way
  EXPECT_NEAR(Horizontal(), -0.25f, 0.011f);
  Input::SetKey(KeyCode::D, true);  // both held: the centre
  engine().RunFrames(20);
  EXPECT_NEAR(Horizontal(), 0, 1e-5f);
}

TEST_F(DigitalAxisTest, ASetPartAddsToTheKeysAndTheSumStaysWithinOne) {
  Input::SetAxis("Horizontal", 0.7f);  // a stick
  engine().RunFrames(1);
  EXPECT_FLOAT_EQ(Horizontal(), 0.7f);
  Input::SetKey(KeyCode::D, true);
  engine().RunFrames(100);
  EXPECT_NEAR(Horizontal(), 1, 1e-5f);
  Input::SetAxis("Horizontal", -1);
  EXPECT_NEAR(Horizontal(), 0, 1e-5f);
  EXPECT_FLOAT_EQ(Input::AxisValue("Mouse X"), 0);  // an axis with no keys is only what is set
}

TEST_F(DigitalAxisTest, ThePedalsRampFasterThanTheWheel) {
  Input::SetKey(KeyCode::UpArrow, true);
  engine().RunFrames(10);
  EXPECT_NEAR(Input::AxisValue("Vertical"), 0.16f, 0.002f);
  engine().RunFrames(15);
  EXPECT_NEAR(Input::AxisValue("Vertical"), 1, 1e-5f);
}

}  // namespace
