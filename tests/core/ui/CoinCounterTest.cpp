/*
 * Checks the coin counter: its number format, its animated count and the coin burst that can
 * precede it. The fixture wires a score label, an icon, an audio controller and a player profile
 * by hand, and runs at 0.05 s a frame. Tests start the counter's routines, step a number of
 * frames, then compare the value, the label, the icon's scale and the recorded sounds. The profile
 * is shared with the game controller, so changing its gold in a test changes the balance the
 * counter reads.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/audio/AudioController.h"
#include "core/flow/GameController.h"
#include "core/ui/ScoreText.h"
#include "core/ui/TotalGold.h"
#include "platform/content/Content.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/tween/Tweens.h"
#include "tests/support/EngineFixture.h"

namespace {

// Takes the place of the particle burst and only stores what it was asked to fly. It keeps bare
// pointers, so the transforms must still exist when a test compares them.
class RecordingFlight : public CoinFlight {
 public:
  void Emit(engine::Transform* start, engine::Transform* end, bool lookAtTarget) override {
    flights.push_back({start, end, lookAtTarget});
  }
  struct Flight {
    engine::Transform* start;
    engine::Transform* end;
    bool lookAt;
  };
  std::vector<Flight> flights;
};

class CoinCounterTest : public testing_support::EngineTest {
 protected:
  CoinCounterTest() {
    engine::SceneManager::RegisterScene("Test", [](engine::Scene&) {});
    engine::SceneManager::LoadScene("Test");
    engine::Time::setFrameLength(0.05f);
    engine().Frame();
    engine::SceneObject* flow = engine::SceneObject::Create("GameController");
    // Switched off before the component goes on; Instance and _player are then assigned by hand,
    // so the tests depend on no start-up work of the controller.
    flow->SetActive(false);
    GameController::Instance = flow->Attach<GameController>();
    GameController::Instance->_player = profile;
    audio = engine::SceneObject::Create("AudioController")->Attach<AudioController>();
    audio->coinSound = engine::ResourceStore::Load<engine::AudioClip>("audio/coinSound");
    audio->counterTick = engine::ResourceStore::Load<engine::AudioClip>("audio/counterTick");
    object = engine::SceneObject::Create("Coins", nullptr, true);
    icon = engine::SceneObject::Create("Icon", object, true);
    label = object->Attach<engine::ui::Text>();
    score = object->Attach<ScoreText>();
    score->txtValue = label;
    score->Icon = &icon->transform();
  }
  // Counts over everything recorded since the engine started, so the results are running totals
  // for the test, not plays since the last call.
  int Plays(const std::string& clip) {
    int n = 0;
    for (const auto& p : engine().System<engine::AudioSystem>().recorder()->plays()) n += p.clip == clip ? 1 : 0;
    return n;
  }
  std::shared_ptr<PlayerModel> profile = std::make_shared<PlayerModel>();
  AudioController* audio;
  engine::SceneObject* object;
  engine::SceneObject* icon;
  engine::ui::Text* label;
  ScoreText* score;
};

TEST_F(CoinCounterTest, LabelsUseDotThousandsAndTotalGoldAddsAPlus) {
  TotalGold* total = object->Attach<TotalGold>();
  // The total needs a text of its own, because the fixture's label on the same object belongs to
  // the score and both are written in each round.
  total->txtValue = object->Attach<engine::ui::Text>();
  struct Case {
    int value;
    const char* score;
    const char* total;
  };
  // The plus goes in front of the formatted number whatever its sign, which is why -12500 becomes
  // +-12.500 and zero becomes +0.
  const Case cases[] = {{0, "0", "+0"},
                        {999, "999", "+999"},
                        {12500, "12.500", "+12.500"},
                        {1234567, "1.234.567", "+1.234.567"},
                        {-12500, "-12.500", "+-12.500"}};
  for (const Case& c : cases) {
    score->set_Value(c.value);
    total->set_Value(c.value);
    EXPECT_EQ(label->text, c.score);
    EXPECT_EQ(total->txtValue->text, c.total);
  }
}

TEST_F(CoinCounterTest, CountUpPopsTheIconTicksAndEndsAfterItsWait) {
  score->set_Value(700);
  const engine::RoutineId id = score->StartRoutine(score->StartAnim(1000, true));
  // Read before any frame has run: starting the routine already resets the value and plays the
  // coin sound.
  EXPECT_EQ(score->Value(), 0);  // ResetValue: from 0 even though 700 was shown
  EXPECT_EQ(Plays("audio/coinSound"), 1);
  engine().RunFrames(3);  // 0.15 s: the icon has popped
  EXPECT_NEAR(icon->transform().localScale().x, 1.5f, 1e-4);
  EXPECT_EQ(score->Value(), 0);
  // Ten frames of 0.05 s cover the whole count, which starts only after the pop; that is why the
  // value was still 0 after the first three frames.
  engine().RunFrames(10);  // the 0.5 s count
  EXPECT_EQ(score->Value(), 1000);
  EXPECT_EQ(label->text, "1.000");
  EXPECT_GE(Plays("audio/counterTick"), 5);
  // Reaching 1000 does not end the routine. It still waits while the icon shrinks back over three
  // frames, and one more frame lets it finish.
  EXPECT_TRUE(score->IsRoutineRunning(id));
  engine().RunFrames(3);
  EXPECT_NEAR(icon->transform().localScale().x, 1, 1e-4);
  engine().Frame();
  EXPECT_FALSE(score->IsRoutineRunning(id));
}

TEST_F(CoinCounterTest, WithoutResetTheCountStartsFromTheShownValueAndWithoutIconThereAreNoTicks) {
  score->ResetValue = false;
  score->Icon = nullptr;
  score->set_Value(400);
  score->StartRoutine(score->StartAnim(800, true));
  // With no icon there is no pop to wait for, so the very first frame already moves the value
  // above 400.
  engine().Frame();
  EXPECT_GT(score->Value(), 400);
  engine().RunFrames(10);
  EXPECT_EQ(score->Value(), 800);
  EXPECT_EQ(Plays("audio/counterTick"), 0);
  EXPECT_FLOAT_EQ(icon->transform().localScale().x, 1);
}

TEST_F(CoinCounterTest, DisablingFinishesItsOwnCountButNoOtherTween) {
  engine::SceneObject* other = engine::SceneObject::Create("Other");
  // A control tween of one second. About 0.1 s of it has run when the counter is disabled, so x
  // would reach 10 early only if the disable completed tweens that are not the counter's.
  engine::Tweens::LocalMoveX(other->transform(), 10, 1);
  score->StartRoutine(score->StartAnim(2500, false));
  engine().RunFrames(2);
  // Two frames are 0.1 s, still inside the icon's pop. Disabling must therefore jump to 2500
  // before the count has visibly begun, and also put the icon back to 1.
  object->SetActive(false);
  EXPECT_EQ(score->Value(), 2500);
  EXPECT_EQ(label->text, "2.500");
  EXPECT_FLOAT_EQ(icon->transform().localScale().x, 1);
  EXPECT_FALSE(engine::Tweens::IsTweening(*score));
  EXPECT_TRUE(engine::Tweens::IsTweening(other->transform()));
  EXPECT_LT(other->transform().localPosition().x, 10);
}

TEST_F(CoinCounterTest, AnIconThatGoesAwayMidCountNeitherStopsTheCountNorIsWrittenAgain) {
  // An icon beside the label, not under it, can go while the counter stays.
  struct Case {
    const char* what;
    int framesBeforeDestroy;
  };
  // One frame is 0.05 s, inside the 0.15 s pop; five frames are 0.25 s, after the pop and inside
  // the count. Each phase writes the icon in its own way, so both are cut short.
  const Case cases[] = {{"during the pop", 1}, {"during the count", 5}};
  for (const Case& c : cases) {
    // This local icon hides the fixture's member of the same name, which stays alive under the
    // label.
    engine::SceneObject* icon = engine::SceneObject::Create("Icon", nullptr, true);
    score->Icon = &icon->transform();
    score->set_Value(0);
    score->StartRoutine(score->StartAnim(900, false));
    engine().RunFrames(c.framesBeforeDestroy);
    engine::Destroy(icon);
    engine().RunFrames(20);
    EXPECT_EQ(score->Value(), 900) << c.what;
    EXPECT_FALSE(engine::Tweens::IsTweening(*score)) << c.what;
  }
}

TEST_F(CoinCounterTest, AddCurrencyFliesCoinsThenCountsToTheBalanceAtThatMoment) {
  auto* flight = object->Attach<RecordingFlight>();
  engine::SceneObject* start = engine::SceneObject::Create("Start");
  engine::SceneObject* end = engine::SceneObject::Create("End");
  score->currencyParticle = flight;
  score->startDefault = &start->transform();
  score->hardFXPos = end;
  profile->currentGold = 100;
  // The 50 is the amount being added, not the number shown at the end: the count goes to
  // currentGold as read after the wait, here 150.
  score->StartRoutine(score->AddCurrency(50));
  engine().RunFrames(4);
  ASSERT_EQ(flight->flights.size(), 1u);
  EXPECT_EQ(flight->flights[0].start, &start->transform());
  EXPECT_EQ(flight->flights[0].end, &end->transform());
  EXPECT_TRUE(flight->flights[0].lookAt);
  profile->currentGold = 150;  // changed during the wait
  // Frame 34, or 1.7 s. One coin sound shows that the count has started, and the 20 frames after
  // it leave a full second for it to end.
  engine().RunFrames(30);
  EXPECT_EQ(Plays("audio/coinSound"), 1);
  engine().RunFrames(20);
  EXPECT_EQ(score->Value(), 150);
}

TEST_F(CoinCounterTest, AddCurrencyOfNothingShowsNoBurstButStillCounts) {
  auto* flight = object->Attach<RecordingFlight>();
  score->currencyParticle = flight;
  profile->currentGold = 12500;
  score->StartRoutine(score->AddCurrency(0));
  engine().RunFrames(33);  // 1.65 s
  EXPECT_EQ(Plays("audio/coinSound"), 0);
  // Frame 35 is 1.75 s. With silence at 1.65 s this pins the start of the count between the two,
  // so an amount of zero skips the burst but not the wait.
  engine().RunFrames(2);
  EXPECT_EQ(Plays("audio/coinSound"), 1);
  engine().RunFrames(20);
  EXPECT_TRUE(flight->flights.empty());
  EXPECT_EQ(label->text, "12.500");
}

}  // namespace
