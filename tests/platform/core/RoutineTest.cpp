/*
 * Drives coroutine routines, named delayed calls and physics steps by advancing the engine frame
 * by frame. The fixture loads a scene, sets a frame length of 0.1 s and attaches a host component;
 * routines started on it report through vectors, flags or counters they hold by reference.
 * Expected values therefore follow from the number of frames run plus whatever StartRoutine
 * executes at once. The event test at the end needs no engine.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Event.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "tests/support/EngineFixture.h"

namespace {

using platform::Routine;
using platform::SceneObject;

class Host : public platform::Component {};

class RoutineTest : public testing_support::EngineTest {
 protected:
  // The frame length turns frame counts into times: RunFrames(3) means 0.3 s at time scale 1, so
  // changing it shifts the expected values below.
  RoutineTest() {
    platform::SceneManager::RegisterScene("Test", [](platform::Scene&) {});
    platform::SceneManager::LoadScene("Test");
    platform::Time::setFrameLength(0.1f);
    object = SceneObject::Create("host");
    host = object->Attach<Host>();
  }
  SceneObject* object;
  Host* host;
  // Routines keep a reference to this across suspensions, so it must stay alive as long as one may
  // still resume.
  std::vector<std::string> steps;
};

Routine Timed(std::vector<std::string>& steps) {
  steps.push_back("begin");
  co_await platform::WaitGameSeconds(0.25f);
  steps.push_back("after-wait");
  co_await platform::NextFrame();
  steps.push_back("next-frame");
}

TEST_F(RoutineTest, RunsSynchronouslyToFirstWaitThenOnTheClock) {
  host->StartRoutine(Timed(steps));
  EXPECT_EQ(steps, (std::vector<std::string>{"begin"}));
  engine().RunFrames(2);  // 0.2 s
  EXPECT_EQ(steps.size(), 1u);
  engine().Frame();  // 0.3 s
  EXPECT_EQ(steps.back(), "after-wait");
  // NextFrame was awaited during the third frame, so it resumes in the fourth and not within the
  // same one.
  engine().Frame();
  EXPECT_EQ(steps.back(), "next-frame");
}

TEST_F(RoutineTest, ScaledWaitHoldsAtTimeScaleZeroRealtimeDoesNot) {
  bool scaled = false, realtime = false;
  // The flag is a parameter, not a capture: the closure is a temporary that dies after this
  // statement, while the coroutine frame keeps its parameters until it ends.
  host->StartRoutine([](bool& done) -> Routine {
    co_await platform::WaitGameSeconds(0.1f);
    done = true;
  }(scaled));
  host->StartRoutine([](bool& done) -> Routine {
    co_await platform::WaitRealSeconds(0.1f);
    done = true;
  }(realtime));
  platform::Time::setTimeScale(0);
  // Five frames are 0.5 s of real time but add nothing to scaled time.
  engine().RunFrames(5);
  EXPECT_FALSE(scaled);
  EXPECT_TRUE(realtime);
  platform::Time::setTimeScale(1);
}

Routine Inner(std::vector<std::string>& steps) {
  steps.push_back("inner");
  co_await platform::NextFrame();
  steps.push_back("inner-done");
}

Routine Outer(std::vector<std::string>& steps) {
  co_await Inner(steps);
  steps.push_back("outer");
}

// Inner's first part already runs inside StartRoutine. One frame then finishes Inner and carries
// on into Outer without a further frame's delay.
TEST_F(RoutineTest, NestedRoutineRunsToItsEnd) {
  host->StartRoutine(Outer(steps));
  EXPECT_EQ(steps, (std::vector<std::string>{"inner"}));
  engine().Frame();
  EXPECT_EQ(steps, (std::vector<std::string>{"inner", "inner-done", "outer"}));
}

// Never returns by itself. The count is 1 from StartRoutine plus 1 for each frame in which the
// routine is resumed.
Routine Forever(int& ticks) {
  for (;;) {
    ++ticks;
    co_await platform::NextFrame();
  }
}

TEST_F(RoutineTest, LifetimeFollowsTheHostObject) {
  int ticks = 0;
  host->StartRoutine(Forever(ticks));
  engine().Frame();
  EXPECT_EQ(ticks, 2);
  host->set_enabled(false);  // a disabled component keeps its routines
  engine().Frame();
  EXPECT_EQ(ticks, 3);
  object->SetActive(false);  // deactivation ends them
  object->SetActive(true);
  engine().RunFrames(3);
  EXPECT_EQ(ticks, 3);
}

TEST_F(RoutineTest, StopOneAndAllAndDestroy) {
  int a = 0, b = 0;
  const auto id = host->StartRoutine(Forever(a));
  host->StartRoutine(Forever(b));
  host->StopRoutine(id);
  engine().Frame();
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);
  host->StopAllRoutines();
  engine().Frame();
  EXPECT_EQ(b, 2);
  // This start raises b from 2 to 3 at once, and the frame in which the object is destroyed makes
  // it 4.
  host->StartRoutine(Forever(b));
  platform::Destroy(object);  // the routine still runs in this frame, then never again
  engine().RunFrames(3);
  EXPECT_EQ(b, 4);
}

TEST_F(RoutineTest, StartOnInactiveObjectIsRefused) {
  object->SetActive(false);
  int ticks = 0;
  // Id 0 means refused. Forever(ticks) is called before the refusal, so the zero count also shows
  // that creating a Routine runs none of its body.
  EXPECT_EQ(host->StartRoutine(Forever(ticks)), 0);
  EXPECT_EQ(ticks, 0);
  EXPECT_TRUE(log().Contains(platform::LogLevel::Error, "inactive"));
}

TEST_F(RoutineTest, EndOfFrameAndConditionWaits) {
  bool flag = false;
  host->StartRoutine([](std::vector<std::string>& s, bool& f) -> Routine {
    co_await platform::EndOfFrame();
    s.push_back("end-of-frame");
    co_await platform::WaitUntilTrue([&f] { return f; });
    s.push_back("condition");
  }(steps, flag));
  // EndOfFrame resumes within this same frame; the condition wait then holds until a frame finds
  // the flag true.
  engine().Frame();
  EXPECT_EQ(steps, (std::vector<std::string>{"end-of-frame"}));
  engine().RunFrames(3);
  EXPECT_EQ(steps.size(), 1u);
  flag = true;
  engine().Frame();
  EXPECT_EQ(steps.back(), "condition");
}

TEST_F(RoutineTest, ExceptionEndsOnlyThatRoutine) {
  int ticks = 0;
  host->StartRoutine([]() -> Routine {
    co_await platform::NextFrame();
    throw std::runtime_error("routine failed");
  }());
  host->StartRoutine(Forever(ticks));
  // The throw comes in the first of these frames, yet the other routine on the same host reaches 1
  // + 3 = 4.
  engine().RunFrames(3);
  EXPECT_TRUE(log().Contains(platform::LogLevel::Exception, "routine failed"));
  EXPECT_EQ(ticks, 4);
}

TEST_F(RoutineTest, NamedDelayedCalls) {
  int calls = 0;
  host->CallLater("ShowPopup", 0.25f, [&] { ++calls; });
  EXPECT_TRUE(host->IsCallPending("ShowPopup"));
  engine().RunFrames(3);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(host->IsCallPending("ShowPopup"));
  host->CallLater("ShowPopup", 0.1f, [&] { ++calls; });
  host->CallLater("Other", 0.1f, [&] { calls += 10; });
  host->CancelCall("ShowPopup");
  engine().RunFrames(2);
  // Only "Other" fires, 1 + 10 = 11, so cancelling by name leaves other names pending.
  EXPECT_EQ(calls, 11);
  host->CallRepeating("Tick", 0, 0.2f, [&] { ++calls; });
  engine().RunFrames(4);
  // Without a name, the repeating call is cancelled too. Two ticks in 0.4 s give the lower bound
  // of 13.
  host->CancelCall();
  const int after = calls;
  engine().RunFrames(4);
  EXPECT_EQ(calls, after);
  EXPECT_GE(after, 13);
}

TEST_F(RoutineTest, FixedStepsFollowScaledTime) {
  struct Stepper : platform::Component {
    int steps = 0;
    void OnPhysicsStep() override { ++steps; }
  };
  auto* stepper = object->Attach<Stepper>();
  platform::Time::setPhysicsDeltaTime(0.02f);
  engine().Frame();  // 0.1 s of scaled time: 5 steps
  EXPECT_EQ(stepper->steps, 5);
  platform::Time::setTimeScale(0.5f);
  engine().RunFrames(2);  // 0.1 s
  EXPECT_EQ(stepper->steps, 10);
  platform::Time::setTimeScale(0);
  engine().RunFrames(10);
  EXPECT_EQ(stepper->steps, 10);
  platform::Time::setTimeScale(1);
  platform::Time::setPhysicsDeltaTime(0.05f);  // changed at run time
  // One frame of 0.1 s now holds two steps of 0.05 s, 10 + 2 = 12.
  engine().Frame();
  EXPECT_EQ(stepper->steps, 12);
}

TEST(EventTest, SnapshotInvocationAndRemoval) {
  platform::Event<int> event;
  std::vector<int> seen;
  // Declared before the first handler, which captures it by reference and reads the token only
  // when invoked, after the second Add has set it.
  platform::Event<int>::Token second = 0;
  event.Add([&](int v) {
    seen.push_back(v);
    event.Remove(second);  // takes effect from the next invocation
  });
  second = event.Add([&](int v) { seen.push_back(v * 10); });
  event.Invoke(1);
  // The first handler removes the same token again here, which must leave the event working.
  event.Invoke(2);
  EXPECT_EQ(seen, (std::vector<int>{1, 10, 2}));
}

}  // namespace
