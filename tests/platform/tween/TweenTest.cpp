#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/tween/Tweens.h"
#include "tests/support/EngineFixture.h"

namespace {

using platform::Ease;
using platform::LoopType;
using platform::SceneObject;
using platform::Tweens;
using platform::Vector2;
using platform::Vector3;

class TweenTest : public testing_support::EngineTest {
 protected:
  TweenTest() {
    platform::SceneManager::RegisterScene("Test", [](platform::Scene&) {});
    platform::SceneManager::LoadScene("Test");
    platform::Time::setFrameLength(0.1f);
    engine().Frame();
    object = SceneObject::Create("host", nullptr, true);
  }
  platform::RectTransform& rect() { return *object->rectTransform(); }
  void RunFrames(int frames) { engine().RunFrames(frames); }
  SceneObject* object;
  std::vector<std::string> steps;
};

TEST(EaseTest, EveryEaseRunsFromZeroToOne) {
  for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::InOutBounce); ++e) {
    const auto ease = static_cast<Ease>(e);
    EXPECT_NEAR(platform::EaseValue(ease, 0), 0, 1e-4) << e;
    EXPECT_NEAR(platform::EaseValue(ease, 1), 1, 1e-4) << e;
  }
}

TEST(EaseTest, NamedCurvesAtTheirMidpoints) {
  struct Case {
    Ease ease;
    float t;
    float expected;
  };
  const Case cases[] = {
      {Ease::Linear, 0.3f, 0.3f},      {Ease::OutQuad, 0.5f, 0.75f},       {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},  {Ease::InOutSine, 0.5f, 0.5f},      {Ease::InOutSine, 0.25f, 0.1464466f},
      {Ease::Unset, 0.5f, 0.75f},      {Ease::OutBounce, 1.0f / 2.75f, 1}, {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::OutExpo, 0.5f, 0.96875f}, {Ease::InCirc, 0.5f, 0.1339746f},   {Ease::InOutQuint, 0.5f, 0.5f},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(platform::EaseValue(c.ease, c.t), c.expected, 1e-5) << static_cast<int>(c.ease);
}

TEST(EaseTest, BackOvershootsByItsAmountAndElasticOscillates) {
  // OutBack peaks above 1; a larger overshoot peaks higher.
  float peakDefault = 0;
  float peakLarge = 0;
  for (float t = 0; t <= 1; t += 0.01f) {
    peakDefault = std::max(peakDefault, platform::EaseValue(Ease::OutBack, t));
    peakLarge = std::max(peakLarge, platform::EaseValue(Ease::OutBack, t, 3.0f));
  }
  EXPECT_GT(peakDefault, 1.05f);
  EXPECT_GT(peakLarge, peakDefault);
  EXPECT_LT(platform::EaseValue(Ease::InBack, 0.2f), 0);
  EXPECT_GT(platform::EaseValue(Ease::OutElastic, 0.1f), 1);
}

TEST_F(TweenTest, MovesOnTheScaledClockWithTheDefaultEase) {
  Tweens::AnchorPos(rect(), {100, 0}, 1.0f);
  RunFrames(5);
  EXPECT_NEAR(rect().anchoredPosition().x, 75, 1e-3);  // OutQuad at half time
  RunFrames(5);
  EXPECT_FLOAT_EQ(rect().anchoredPosition().x, 100);
  EXPECT_FALSE(Tweens::IsTweening(rect()));
}

TEST_F(TweenTest, TimeScaleZeroStopsScaledTweensOnly) {
  platform::Time::setTimeScale(0);
  Tweens::LocalMoveX(object->transform(), 10, 0.5f).SetEase(Ease::Linear);
  Tweens::Scale(object->transform(), 2.0f, 0.5f).SetEase(Ease::Linear).SetRealClock(true);
  RunFrames(5);
  EXPECT_FLOAT_EQ(object->transform().localPosition().x, 0);
  EXPECT_FLOAT_EQ(object->transform().localScale().x, 2);
  platform::Time::setTimeScale(1);
}

TEST_F(TweenTest, ChangingTheLibraryDefaultsAffectsNewTweens) {
  Tweens::Settings().defaultEase = Ease::Linear;
  Tweens::Settings().defaultUnscaled = true;
  auto& tween = Tweens::LocalMoveY(object->transform(), 10, 1);
  EXPECT_EQ(tween.ease(), Ease::Linear);
  EXPECT_TRUE(tween.unscaled());
  Tweens::Settings().defaultOvershoot = 3;
  EXPECT_FLOAT_EQ(Tweens::LocalMoveY(object->transform(), 10, 1).SetEase(Ease::OutBack).overshoot(), 3);
}

TEST_F(TweenTest, CallbacksRunAfterTheDelayInOrder) {
  Tweens::AnchorPos(rect(), {0, 100}, 0.2f)
      .SetDelay(0.3f)
      .OnStart([&] { steps.push_back("start"); })
      .OnUpdate([&] { steps.push_back("update"); })
      .OnComplete([&] { steps.push_back("complete"); });
  RunFrames(2);
  EXPECT_TRUE(steps.empty());
  RunFrames(1);
  EXPECT_EQ(steps, (std::vector<std::string>{"start", "update"}));
  RunFrames(2);
  EXPECT_EQ(steps, (std::vector<std::string>{"start", "update", "update", "update", "complete"}));
}

TEST_F(TweenTest, CompletingDuringTheDelayRunsStartFirst) {
  Tweens::AnchorPos(rect(), {0, 100}, 0.2f).SetDelay(5).OnStart([&] { steps.push_back("start"); }).OnComplete([&] {
    steps.push_back("complete");
  });
  EXPECT_EQ(Tweens::Complete(rect()), 1);
  EXPECT_EQ(steps, (std::vector<std::string>{"start", "complete"}));
  EXPECT_FLOAT_EQ(rect().anchoredPosition().y, 100);
  EXPECT_EQ(Tweens::Complete(rect()), 0);
}

TEST_F(TweenTest, KillWithoutCompletingLeavesTheValue) {
  platform::TweenHandle handle = Tweens::LocalMoveX(object->transform(), 10, 1).SetEase(Ease::Linear).OnComplete([&] {
    steps.push_back("complete");
  });
  RunFrames(5);
  EXPECT_TRUE(handle.IsActive());
  handle.Kill();
  RunFrames(10);
  EXPECT_NEAR(object->transform().localPosition().x, 5, 1e-4);
  EXPECT_TRUE(steps.empty());
  EXPECT_FALSE(handle.IsActive());
}

TEST_F(TweenTest, KillAndCompleteById) {
  float a = 0;
  float b = 0;
  Tweens::To<float>([&] { return a; }, [&](float v) { a = v; }, 1, 1).SetId("fade");
  Tweens::To<float>([&] { return b; }, [&](float v) { b = v; }, 1, 1).SetId("other");
  EXPECT_TRUE(Tweens::IsTweening("fade"));
  EXPECT_EQ(Tweens::Kill("fade", true), 1);
  EXPECT_FLOAT_EQ(a, 1);
  EXPECT_FLOAT_EQ(b, 0);
  EXPECT_EQ(Tweens::Kill("other"), 1);
  RunFrames(20);
  EXPECT_FLOAT_EQ(b, 0);
}

TEST_F(TweenTest, KeepsRunningOnADeactivatedObject) {
  Tweens::LocalMoveX(object->transform(), 10, 0.5f);
  object->SetActive(false);
  RunFrames(5);
  EXPECT_FLOAT_EQ(object->transform().localPosition().x, 10);
}

TEST_F(TweenTest, ADestroyedTargetEndsItsTweensSilently) {
  Tweens::LocalMoveX(object->transform(), 10, 1).OnComplete([&] { steps.push_back("complete"); });
  auto& seq = Tweens::CreateSequence();
  seq.Append(Tweens::Scale(object->transform(), 2.0f, 0.2f)).AppendCallback([&] { steps.push_back("seq"); });
  RunFrames(1);
  platform::Destroy(object);
  RunFrames(20);
  EXPECT_TRUE(steps == std::vector<std::string>{"seq"});
  EXPECT_EQ(Tweens::System().Count(), 0);
}

TEST_F(TweenTest, LoopsRestartYoyoAndIncrement) {
  struct Case {
    LoopType type;
    int frames;
    float expected;
  };
  const Case cases[] = {
      {LoopType::Restart, 15, 5}, {LoopType::Restart, 20, 10},     {LoopType::Yoyo, 15, 5},
      {LoopType::Yoyo, 20, 0},    {LoopType::Incremental, 15, 15}, {LoopType::Incremental, 20, 20},
      {LoopType::Yoyo, 13, 7},
  };
  for (const Case& c : cases) {
    float value = 0;
    Tweens::To<float>([&] { return value; }, [&](float v) { value = v; }, 10, 1)
        .SetEase(Ease::Linear)
        .SetLoops(2, c.type);
    RunFrames(c.frames);
    EXPECT_NEAR(value, c.expected, 1e-3) << static_cast<int>(c.type) << " after " << c.frames;
    Tweens::KillAll();
  }
}

TEST_F(TweenTest, EndlessLoopsRunUntilKilledAndCompleteAtTheirLoopEnd) {
  float value = 0;
  auto& tween = Tweens::To<float>([&] { return value; }, [&](float v) { value = v; }, 10, 1)
                    .SetEase(Ease::Linear)
                    .SetLoops(-1, LoopType::Incremental);
  RunFrames(35);
  EXPECT_NEAR(value, 35, 1e-3);
  tween.Complete();
  EXPECT_NEAR(value, 40, 1e-3);
}

TEST_F(TweenTest, SnappingRelativeAndIntValues) {
  Tweens::LocalMove(object->transform(), {10, 3, 0}, 1).SetRelative().SetSnapping().SetEase(Ease::Linear);
  object->transform().set_localPosition({1, 1, 1});
  RunFrames(3);
  EXPECT_EQ(object->transform().localPosition(), (Vector3{4, 2, 1}));
  int count = 5;
  Tweens::To<int>([&] { return count; }, [&](int v) { count = v; }, 9, 0.4f).SetEase(Ease::Linear);
  RunFrames(1);
  EXPECT_EQ(count, 6);
  RunFrames(3);
  EXPECT_EQ(count, 9);
}

TEST_F(TweenTest, RotationAndLookAt) {
  Tweens::Rotate(object->transform(), {0, 90, 0}, 0.5f);
  RunFrames(5);
  EXPECT_NEAR(object->transform().angles().y, 90, 1e-2);
  object->transform().set_position({0, 0, 0});
  Tweens::LookAt(object->transform(), {0, 0, 10}, 0.5f);
  RunFrames(5);
  const Vector3 forward = object->transform().forward();
  EXPECT_NEAR(forward.z, 1, 1e-4);
}

TEST_F(TweenTest, SizeAndAxisMovesKeepTheOtherAxes) {
  rect().set_anchoredPosition({5, 7});
  Tweens::AnchorPosY(rect(), 20, 0.1f);
  Tweens::Size(rect(), {300, 40}, 0.1f);
  RunFrames(1);
  EXPECT_EQ(rect().anchoredPosition(), (Vector2{5, 20}));
  EXPECT_EQ(rect().sizeOffset(), (Vector2{300, 40}));
}

TEST_F(TweenTest, DelayedCallFollowsItsClock) {
  Tweens::DelayedCall(0.5f, [&] { steps.push_back("scaled"); });
  Tweens::DelayedCall(0.5f, [&] { steps.push_back("unscaled"); }).SetRealClock(true);
  platform::Time::setTimeScale(0.5f);
  RunFrames(5);
  EXPECT_EQ(steps, (std::vector<std::string>{"unscaled"}));
  RunFrames(5);
  EXPECT_EQ(steps, (std::vector<std::string>{"unscaled", "scaled"}));
  platform::Time::setTimeScale(1);
}

TEST_F(TweenTest, SequencePlaysAppendJoinInsertAndCallbacksInTimeOrder) {
  float a = 0;
  float b = 0;
  auto& seq = Tweens::CreateSequence();
  seq.Append(
      Tweens::To<float>([&] { return a; }, [&](float v) { a = v; }, 1, 0.2f).OnComplete([&] { steps.push_back("a"); }));
  seq.Join(
      Tweens::To<float>([&] { return b; }, [&](float v) { b = v; }, 1, 0.4f).OnComplete([&] { steps.push_back("b"); }));
  seq.AppendInterval(0.1f);
  seq.AppendCallback([&] { steps.push_back("callback"); });
  seq.InsertCallback(0.1f, [&] { steps.push_back("inserted"); });
  seq.OnComplete([&] { steps.push_back("sequence"); });
  RunFrames(4);
  EXPECT_EQ(steps, (std::vector<std::string>{"inserted", "a", "b"}));
  RunFrames(1);
  EXPECT_EQ(steps, (std::vector<std::string>{"inserted", "a", "b", "callback", "sequence"}));
}

TEST_F(TweenTest, SequenceKeepsTweensAppendedAfterItStarted) {
  auto& seq = Tweens::CreateSequence();
  seq.Append(Tweens::DelayedCall(0.2f, [&] { steps.push_back("first"); }));
  seq.OnComplete([&] { steps.push_back("done"); });
  RunFrames(1);
  seq.Append(Tweens::DelayedCall(0.2f, [&] { steps.push_back("second"); }));
  RunFrames(1);
  EXPECT_EQ(steps, (std::vector<std::string>{"first"}));
  RunFrames(2);
  EXPECT_EQ(steps, (std::vector<std::string>{"first", "second", "done"}));
}

TEST_F(TweenTest, EmptySequenceCompletesAtItsFirstUpdate) {
  Tweens::CreateSequence().OnComplete([&] { steps.push_back("done"); });
  EXPECT_TRUE(steps.empty());
  RunFrames(1);
  EXPECT_EQ(steps, (std::vector<std::string>{"done"}));
}

TEST_F(TweenTest, KillingASequenceWithCompleteJumpsEveryChildToItsEnd) {
  auto& seq = Tweens::CreateSequence();
  seq.Append(Tweens::AnchorPosY(rect(), -250, 0.3f).SetSnapping());
  seq.Append(Tweens::LocalMoveX(object->transform(), 3, 3));
  seq.AppendCallback([&] { steps.push_back("end"); });
  RunFrames(1);
  seq.Kill(true);
  EXPECT_FLOAT_EQ(rect().anchoredPosition().y, -250);
  EXPECT_FLOAT_EQ(object->transform().localPosition().x, 3);
  EXPECT_EQ(steps, (std::vector<std::string>{"end"}));
}

TEST_F(TweenTest, CompleteAllIsSafeWhenCallbacksStartOrCompleteTweens) {
  float value = 0;
  int completions = 0;
  Tweens::LocalMoveX(object->transform(), 1, 1).OnComplete([&] {
    ++completions;
    // A completion that starts a new tween and asks for another complete-all.
    Tweens::To<float>([&] { return value; }, [&](float v) { value = v; }, 5, 1);
    Tweens::CompleteAll();
  });
  Tweens::Scale(object->transform(), 2.0f, 1).OnComplete([&] { ++completions; });
  Tweens::CompleteAll();
  EXPECT_EQ(completions, 2);
  EXPECT_FLOAT_EQ(object->transform().localScale().x, 2);
  // The tween started during the first pass was completed by the nested pass.
  EXPECT_FLOAT_EQ(value, 5);
  EXPECT_EQ(Tweens::System().Count(), 0);
}

// A completion in the frame's pass that starts many tweens (the list grows under the pass) ends
// its own tween in order; the new ones move from the next frame on.
TEST_F(TweenTest, TweensStartedByACompletionInTheFramesPassWaitForTheNextFrame) {
  std::vector<float> values(200, 0);
  Tweens::LocalMoveX(object->transform(), 1, 0.1f)
      .OnComplete([&] {
        steps.push_back("complete");
        for (float& v : values) {
          Tweens::To<float>([&v] { return v; }, [&v](float x) { v = x; }, 1, 0.2f).SetEase(Ease::Linear);
        }
      })
      .OnUpdate([&] { steps.push_back("update"); });
  RunFrames(1);
  EXPECT_EQ(steps, (std::vector<std::string>{"update", "complete"}));
  EXPECT_FLOAT_EQ(object->transform().localPosition().x, 1);
  EXPECT_FLOAT_EQ(values.front(), 0);
  EXPECT_EQ(Tweens::System().Count(), 200);
  RunFrames(1);
  EXPECT_NEAR(values.front(), 0.5f, 1e-4);
  EXPECT_NEAR(values.back(), 0.5f, 1e-4);
}

TEST_F(TweenTest, KillByTargetReachesOnlyThatTarget) {
  SceneObject* other = SceneObject::Create("other");
  Tweens::LocalMoveX(object->transform(), 10, 1);
  Tweens::LocalMoveX(other->transform(), 10, 1);
  EXPECT_EQ(Tweens::Kill(object->transform()), 1);
  RunFrames(10);
  EXPECT_FLOAT_EQ(object->transform().localPosition().x, 0);
  EXPECT_FLOAT_EQ(other->transform().localPosition().x, 10);
}

TEST_F(TweenTest, ACallbackThrowingIsLoggedAndTheTweenEnds) {
  Tweens::DelayedCall(0.1f, [] { throw std::runtime_error("boom"); });
  RunFrames(2);
  EXPECT_TRUE(log().Contains(platform::LogLevel::Exception, "boom"));
  EXPECT_EQ(Tweens::System().Count(), 0);
}

// A frame that crosses the end of a loop still finishes that loop: its callbacks fire and its
// tweens reach their ends before the next loop starts.
TEST_F(TweenTest, ALoopingSequenceFinishesEachLoopWhenAFrameCrossesItsEnd) {
  float value = 0;
  auto& seq = Tweens::CreateSequence();
  auto& move = Tweens::To<float>([&] { return value; }, [&](float v) { value = v; }, 1.0f, 0.25f);
  move.SetEase(platform::Ease::Linear).OnComplete([&] { steps.push_back("moved"); });
  seq.Append(move).AppendCallback([&] { steps.push_back("end"); }).SetLoops(2);
  RunFrames(2);  // 0.2 s: inside the first loop
  EXPECT_TRUE(steps.empty());
  RunFrames(1);  // 0.3 s: past the first loop's end
  EXPECT_EQ(steps, (std::vector<std::string>{"moved", "end"}));
  RunFrames(3);
  EXPECT_EQ(steps, (std::vector<std::string>{"moved", "end", "moved", "end"}));
  EXPECT_FLOAT_EQ(value, 1.0f);
}

// Completing a sequence whose callback appends more still ends the sequence, with the new part.
TEST_F(TweenTest, CompletingASequenceThatGrowsInACallbackEndsIt) {
  float value = 0;
  auto& seq = Tweens::CreateSequence();
  seq.AppendInterval(1).AppendCallback(
      [&] { seq.Append(Tweens::To<float>([&] { return value; }, [&](float v) { value = v; }, 5.0f, 1.0f)); });
  bool done = false;
  seq.OnComplete([&] { done = true; });
  seq.Complete();
  EXPECT_TRUE(done);
  EXPECT_FLOAT_EQ(value, 5.0f);
  EXPECT_FALSE(seq.IsActive());
}

}  // namespace
