/*
 * Checks the number labels of core::ScoreText and core::TotalGold, the count-up with its icon pop
 * and ticks, and the coin burst that precedes a count to the player's balance. The fixture wires a
 * counter to a label, an icon, a player model and an audio controller. Frames last 0.05 s, so each
 * frame count below stands for a time: 10 frames are 0.5 s. Sounds are counted from the audio
 * recorder, and bursts from a subclass that only notes its calls.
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

// Keeps the arguments of each call and draws nothing, so a test can tell whether a burst was asked
// for and between which transforms. The pointers are not owned and serve only for comparison.
class RecordingFlight : public core::CoinFlight {
 public:
  void Emit(platform::Transform* start, platform::Transform* end, bool lookAtTarget) override {
    flights.push_back({start, end, lookAtTarget});
  }
  struct Flight {
    platform::Transform* start;
    platform::Transform* end;
    bool lookAt;
  };
  std::vector<Flight> flights;
};

class CoinCounterTest : public testing_support::EngineTest {
 protected:
  CoinCounterTest() {
    platform::SceneManager::RegisterScene("Test", [](platform::Scene&) {});
    platform::SceneManager::LoadScene("Test");
    platform::Time::setFrameLength(0.05f);
    engine().Frame();
    platform::SceneObject* flow = platform::SceneObject::Create("GameController");
    // Inactive before the controller is attached; the tests need it only as the holder of the
    // player model, and set the instance themselves.
    flow->SetActive(false);
    core::GameController::Instance = flow->Attach<core::GameController>();
    // The model is shared with the fixture, so a test that writes currentGold changes the balance
    // the counter reads.
    core::GameController::Instance->_player = profile;
    audio = platform::SceneObject::Create("AudioController")->Attach<core::AudioController>();
    audio->coinSound = platform::ResourceStore::Load<platform::AudioClip>("audio/coinSound");
    audio->counterTick = platform::ResourceStore::Load<platform::AudioClip>("audio/counterTick");
    object = platform::SceneObject::Create("Coins", nullptr, true);
    // The icon is a child of the counter object, so it is switched off or destroyed together with
    // it.
    icon = platform::SceneObject::Create("Icon", object, true);
    label = object->Attach<platform::ui::Text>();
    score = object->Attach<core::ScoreText>();
    score->txtValue = label;
    score->Icon = &icon->transform();
  }
  int Plays(const std::string& clip) {
    int n = 0;
    for (const auto& p : engine().System<platform::AudioSystem>().recorder()->plays()) n += p.clip == clip ? 1 : 0;
    return n;
  }
  std::shared_ptr<core::PlayerModel> profile = std::make_shared<core::PlayerModel>();
  core::AudioController* audio;
  platform::SceneObject* object;
  platform::SceneObject* icon;
  platform::ui::Text* label;
  core::ScoreText* score;
};

TEST_F(CoinCounterTest, LabelsUseDotThousandsAndTotalGoldAddsAPlus) {
  core::TotalGold* total = object->Attach<core::TotalGold>();
  // A second text component keeps this output apart from the score's label, so both can be checked
  // for the same value.
  total->txtValue = object->Attach<platform::ui::Text>();
  struct Case {
    int value;
    const char* score;
    const char* total;
  };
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
  // The routine runs up to its first wait inside this call, which is why the reset value and the
  // coin sound can be checked before a frame passes.
  const platform::RoutineId id = score->StartRoutine(score->StartAnim(1000, true));
  EXPECT_EQ(score->Value(), 0);  // ResetValue: from 0 even though 700 was shown
  EXPECT_EQ(Plays("audio/coinSound"), 1);
  engine().RunFrames(3);  // 0.15 s: the icon has popped
  EXPECT_NEAR(icon->transform().localScale().x, 1.5f, 1e-4);
  EXPECT_EQ(score->Value(), 0);
  engine().RunFrames(10);  // the 0.5 s count
  EXPECT_EQ(score->Value(), 1000);
  EXPECT_EQ(label->text, "1.000");
  // A lower bound only, since the exact number of ticks depends on how the count falls on the
  // frames.
  EXPECT_GE(Plays("audio/counterTick"), 5);
  EXPECT_TRUE(score->IsRoutineRunning(id));
  // After the count the icon still has to shrink back. That is 16 frames so far, and the routine
  // ends on the 17th, at 0.85 s.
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
  // With no icon there is no pop to wait for, so the value already moves in the first frame.
  engine().Frame();
  EXPECT_GT(score->Value(), 400);
  engine().RunFrames(10);
  EXPECT_EQ(score->Value(), 800);
  EXPECT_EQ(Plays("audio/counterTick"), 0);
  EXPECT_FLOAT_EQ(icon->transform().localScale().x, 1);
}

TEST_F(CoinCounterTest, DisablingFinishesItsOwnCountButNoOtherTween) {
  platform::SceneObject* other = platform::SceneObject::Create("Other");
  // An unrelated tween as a control: stopping every tween would end it, and completing every tween
  // would put it at 10.
  platform::Tweens::LocalMoveX(other->transform(), 10, 1);
  score->StartRoutine(score->StartAnim(2500, false));
  engine().RunFrames(2);
  // Only 0.1 s in, the icon is still popping and the count has not begun, yet disabling must jump
  // to the final value and restore the icon's scale.
  object->SetActive(false);
  EXPECT_EQ(score->Value(), 2500);
  EXPECT_EQ(label->text, "2.500");
  EXPECT_FLOAT_EQ(icon->transform().localScale().x, 1);
  EXPECT_FALSE(platform::Tweens::IsTweening(*score));
  EXPECT_TRUE(platform::Tweens::IsTweening(other->transform()));
  EXPECT_LT(other->transform().localPosition().x, 10);
}

TEST_F(CoinCounterTest, AnIconThatGoesAwayMidCountNeitherStopsTheCountNorIsWrittenAgain) {
  // An icon beside the label, not under it, can go while the counter stays.
  struct Case {
    const char* what;
    int framesBeforeDestroy;
  };
  // The pop lasts 0.15 s, so 1 frame (0.05 s) falls inside it and 5 frames (0.25 s) fall inside
  // the count.
  const Case cases[] = {{"during the pop", 1}, {"during the count", 5}};
  for (const Case& c : cases) {
    platform::SceneObject* icon = platform::SceneObject::Create("Icon", nullptr, true);
    score->Icon = &icon->transform();
    score->set_Value(0);
    score->StartRoutine(score->StartAnim(900, false));
    engine().RunFrames(c.framesBeforeDestroy);
    platform::Destroy(icon);
    // A full second, more than the rest of the routine needs, so a count that stalled would show.
    engine().RunFrames(20);
    EXPECT_EQ(score->Value(), 900) << c.what;
    EXPECT_FALSE(platform::Tweens::IsTweening(*score)) << c.what;
  }
}

TEST_F(CoinCounterTest, AddCurrencyFliesCoinsThenCountsToTheBalanceAtThatMoment) {
  auto* flight = object->Attach<RecordingFlight>();
  platform::SceneObject* start = platform::SceneObject::Create("Start");
  platform::SceneObject* end = platform::SceneObject::Create("End");
  score->currencyParticle = flight;
  score->startDefault = &start->transform();
  score->hardFXPos = end;
  profile->currentGold = 100;
  score->StartRoutine(score->AddCurrency(50));
  engine().RunFrames(4);
  ASSERT_EQ(flight->flights.size(), 1u);
  EXPECT_EQ(flight->flights[0].start, &start->transform());
  EXPECT_EQ(flight->flights[0].end, &end->transform());
  EXPECT_TRUE(flight->flights[0].lookAt);
  profile->currentGold = 150;  // changed during the wait
  // The count must end at the balance found after the wait; one read at the start would end at
  // 100.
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
  // Together with the next step this brackets the wait before the count: no coin sound at 1.65 s,
  // one at 1.75 s. The wait is kept even though there is no burst.
  engine().RunFrames(33);  // 1.65 s
  EXPECT_EQ(Plays("audio/coinSound"), 0);
  engine().RunFrames(2);
  EXPECT_EQ(Plays("audio/coinSound"), 1);
  engine().RunFrames(20);
  EXPECT_TRUE(flight->flights.empty());
  EXPECT_EQ(label->text, "12.500");
}

}  // namespace
