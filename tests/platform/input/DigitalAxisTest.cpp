#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "tests/support/EngineFixture.h"

namespace {

using platform::Input;
using platform::KeyCode;

// The keys' axes of the project's settings: "Horizontal" rises at 1.2 and falls at 5 per second,
// "Vertical" at 5 and 10, so a key reads as a stick pushed over time.
class DigitalAxisTest : public testing_support::EngineTest {
 protected:
  DigitalAxisTest() { platform::Time::setFrameLength(0.01f); }  // frames of 10 ms
  float Horizontal() const { return Input::AxisValue("Horizontal"); }
};

TEST_F(DigitalAxisTest, AHeldKeyRampsTheAxisAndAReleasedOneRecentresIt) {
  Input::SetKey(KeyCode::RightArrow, true);
  engine().RunFrames(10);
  EXPECT_NEAR(Horizontal(), 0.12f, 0.013f);  // a tap steers a little
  engine().RunFrames(30);
  EXPECT_NEAR(Horizontal(), 0.48f, 0.013f);
  engine().RunFrames(50);
  EXPECT_FLOAT_EQ(Horizontal(), 1);  // full lock after 1/1.2 s, and no further
  Input::SetKey(KeyCode::RightArrow, false);
  engine().RunFrames(10);
  EXPECT_NEAR(Horizontal(), 0.5f, 0.051f);
  engine().RunFrames(11);
  EXPECT_FLOAT_EQ(Horizontal(), 0);  // back in the centre within 0.3 s
  engine().RunFrames(50);
  EXPECT_FLOAT_EQ(Horizontal(), 0);
}

TEST_F(DigitalAxisTest, TheOtherKeySwingsBackFastThenRampsOutAndBothKeysCancel) {
  Input::SetKey(KeyCode::D, true);
  engine().RunFrames(100);
  Input::SetKey(KeyCode::D, false);
  Input::SetKey(KeyCode::A, true);
  engine().RunFrames(20);  // 1 -> 0 at the fall rate
  EXPECT_NEAR(Horizontal(), 0, 0.051f);
  engine().RunFrames(50);  // then outward at the rise rate
  EXPECT_NEAR(Horizontal(), -0.6f, 0.061f);
  Input::SetKey(KeyCode::D, true);  // both held: the centre
  engine().RunFrames(20);
  EXPECT_FLOAT_EQ(Horizontal(), 0);
}

TEST_F(DigitalAxisTest, ASetPartAddsToTheKeysAndTheSumStaysWithinOne) {
  Input::SetAxis("Horizontal", 0.7f);  // a stick
  engine().RunFrames(1);
  EXPECT_FLOAT_EQ(Horizontal(), 0.7f);
  Input::SetKey(KeyCode::D, true);
  engine().RunFrames(100);
  EXPECT_FLOAT_EQ(Horizontal(), 1);
  Input::SetAxis("Horizontal", -1);
  EXPECT_FLOAT_EQ(Horizontal(), 0);
  EXPECT_FLOAT_EQ(Input::AxisValue("Mouse X"), 0);  // an axis with no keys is only what is set
}

TEST_F(DigitalAxisTest, ThePedalsRampFasterThanTheWheel) {
  Input::SetKey(KeyCode::UpArrow, true);
  engine().RunFrames(10);
  EXPECT_NEAR(Input::AxisValue("Vertical"), 0.5f, 0.051f);
  engine().RunFrames(11);
  EXPECT_FLOAT_EQ(Input::AxisValue("Vertical"), 1);
}

}  // namespace
