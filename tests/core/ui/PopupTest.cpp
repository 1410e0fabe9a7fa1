/*
 * Exercises popup screens by showing and hiding them, running engine frames and comparing what
 * happened with an expected sequence. The fixture builds a root of 1000 by 500 holding one popup
 * of 200 by 100, whose hooks, events and callbacks write into one shared log, so their relative
 * order can be compared as a list. Tests clear that log between phases and advance the engine past
 * the delay and the tween before checking the end state; checks made before a frame runs cover
 * what Show or Hide does at once. The last two tests load the base scene instead and use its own
 * manager, screens and audio recorder.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ui/ButtonClick.h"
#include "core/ui/ButtonScaleHover.h"
#include "core/ui/UIManager.h"
#include "platform/app/Application.h"
#include "platform/audio/Audio.h"
#include "platform/content/Content.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/ui/Selectables.h"
#include "tests/support/EngineFixture.h"

namespace {

using platform::SceneObject;

// Points at the running test's log_ from SetUp until TearDown. Hooks and captureless lambdas write
// through it without a null check, so no popup callback may run outside that span.
std::vector<std::string>* journal = nullptr;

// Overrides the virtual hooks to log their names without the "on" prefix, which tells them apart
// from the events of the same phase. There is no hook entry for a completed hide, only the
// onHideCompleted event.
class JournalPopup : public core::PopupBase {
 public:
  void ShowStart() override { journal->push_back("ShowStart"); }
  void ShowCompleted() override { journal->push_back("ShowCompleted"); }
  void HideStart() override { journal->push_back("HideStart"); }
};

class PopupTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    journal = &log_;
    platform::Application::SetScreenSize(1000, 500);
    root_ = SceneObject::Create("Root", nullptr, true);
    root_->rectTransform()->set_sizeOffset({1000, 500});
    core::UIManager::RootRectTransform = root_->rectTransform();
    auto* object = SceneObject::Create("Popup", root_, true);
    object->rectTransform()->set_sizeOffset({200, 100});
    // Switched off before the popup is attached, so the popup is not created until its first Show.
    // HideOfANeverCreatedScreenDoesNothing depends on this state.
    object->SetActive(false);
    popup_ = object->Attach<JournalPopup>();
    popup_->onShowStart.AddListener([] { journal->push_back("onShowStart"); });
    popup_->onShowCompleted.AddListener([] { journal->push_back("onShowCompleted"); });
    popup_->onHideCompleted.AddListener([] { journal->push_back("onHideCompleted"); });
  }
  void TearDown() override { journal = nullptr; }
  // The base scene's screen manager, measured against its own root.
  core::UIManager* LoadBaseScene() {
    // The fixture's root is dropped before the load, and one frame runs before Instance is read,
    // so that the scene's manager has started. The result is borrowed from Instance; callers check
    // it for null.
    core::UIManager::RootRectTransform.reset();
    platform::SceneManager::LoadScene("1_MainScene");
    engine().Frame();
    return core::UIManager::Instance.get();
  }
  // The returned callback keeps the bare pointer, not a copy of the text, so pass string literals
  // or text that outlives the popup's use of it.
  static core::PopupBase::Callback Note(const char* what) {
    return [what] { journal->push_back(what); };
  }
  std::vector<std::string> log_;
  SceneObject* root_ = nullptr;
  JournalPopup* popup_ = nullptr;
};

TEST_F(PopupTest, ShowAndHideRunTheirCallbacksInOrderAfterTheDelayEvenAtTimeScaleZero) {
  platform::Time::setTimeScale(0);
  popup_->timeDelayIn = 0.1f;
  // The three callbacks are for the start, the completion and the next hide. The third is stored
  // and stays out of the log until Hide runs.
  popup_->Show(true, Note("start"), Note("completed"), Note("hideAction"));
  EXPECT_TRUE(log_.empty());  // the start callbacks wait for the delay
  // The popup is placed at its starting point at once, before the delay ends: half the root's
  // height plus half its own, 250 + 50 = 300 below the centre, just out of view.
  EXPECT_FLOAT_EQ(popup_->rectTransform->anchoredPosition().y, -(250 + 50));
  engine().RunFor(0.5f);
  // Within each phase the caller's callback comes first, then the event, then the virtual hook.
  // Arriving here at time scale 0 shows that both the delay and the tween run on real time.
  EXPECT_EQ(log_, (std::vector<std::string>{"start", "onShowStart", "ShowStart", "completed", "onShowCompleted",
                                            "ShowCompleted"}));
  EXPECT_TRUE(popup_->rectTransform->anchoredPosition() == platform::Vector2(0, 0));
  log_.clear();
  popup_->Hide(true, [this] {
    journal->push_back("caller");
    EXPECT_TRUE(popup_->owner().ownActive());  // deactivation comes last
  });
  engine().RunFor(0.5f);
  EXPECT_EQ(log_, (std::vector<std::string>{"HideStart", "hideAction", "onHideCompleted", "caller"}));
  EXPECT_FALSE(popup_->owner().ownActive());
  // Showing adds the popup to the static list, and it must appear there exactly once after a full
  // show and hide.
  EXPECT_EQ(std::count_if(core::UIManager::PopupList.begin(), core::UIManager::PopupList.end(),
                          [this](const auto& h) { return h.get() == popup_; }),
            1);
}

TEST_F(PopupTest, ShowDuringHideFinishesTheHideOnceAndEndsVisible) {
  popup_->Show(true, {}, {}, Note("hideAction"));
  engine().RunFor(0.5f);
  log_.clear();
  popup_->Hide(true, Note("caller"));
  // A single frame leaves the hide started but unfinished, which is the state the next Show has to
  // resolve.
  engine().Frame();
  EXPECT_FALSE(popup_->AllowsInteraction());  // buttons are inert while hiding
  popup_->Show(true);
  // Checked before another frame runs: Show itself completes the pending hide, callbacks included.
  // The new show's own start entries are not in the log yet.
  EXPECT_EQ(log_, (std::vector<std::string>{"HideStart", "hideAction", "onHideCompleted", "caller"}));
  engine().RunFor(0.5f);
  EXPECT_TRUE(popup_->owner().ownActive());
  EXPECT_TRUE(popup_->AllowsInteraction());
  EXPECT_EQ(std::count(log_.begin(), log_.end(), "caller"), 1);
}

TEST_F(PopupTest, AHideWhoseTweenIsKilledLeavesNoDeadButtonsAtTheNextShowOrEnable) {
  // The hover widget on the screen's own object kills every tween of that transform when it is
  // switched off, the hide's slide included, so the hide never completes.
  popup_->owner().Attach<core::ButtonScaleHover>();
  const std::function<void()> comeBack[] = {[this] { popup_->Show(true); },
                                            [this] { popup_->owner().SetActive(true); }};
  // The second round begins with the popup visible from the first, so Show is also called on a
  // screen that is already up. Both ways back must clear the hiding state, or the buttons would
  // stay inert.
  for (const auto& back : comeBack) {
    popup_->Show(true);
    engine().RunFor(0.5f);
    popup_->Hide(true);
    engine().Frame();
    popup_->owner().SetActive(false);  // mid-hide
    engine().RunFor(0.5f);
    back();
    engine().RunFor(0.5f);
    EXPECT_TRUE(popup_->owner().ownActive());
    EXPECT_FALSE(popup_->hiding());
    EXPECT_TRUE(popup_->AllowsInteraction());
  }
}

TEST_F(PopupTest, HideOfANeverCreatedScreenDoesNothing) {
  bool ran = false;
  popup_->Hide(true, [&] { ran = true; });
  engine().RunFor(0.5f);
  // Even the caller's callback is skipped here. A screen that was created and then switched off
  // behaves differently: its hide runs the callbacks.
  EXPECT_FALSE(ran);
}

TEST_F(PopupTest, OffScreenPositionsForEveryDirection) {
  auto* rect = popup_->owner().rectTransform();
  // An uneven pivot makes the offsets depend on it: 100 * 0.25 = 25 vertically and 200 * 0.5 = 100
  // horizontally, added to the root's half sizes 250 and 500. The root's shifted position, (7, 9),
  // shows up only for ParentPosition.
  rect->set_pivot({0.5f, 0.25f});
  root_->rectTransform()->set_anchoredPosition({7, 9});
  struct Case {
    core::MoveDirection direction;
    platform::Vector2 expected;
  };
  const Case cases[] = {{core::MoveDirection::ParentPosition, {7, 9}},
                        {core::MoveDirection::TopScreenEdge, {0, 250 + 25}},
                        {core::MoveDirection::BottomScreenEdge, {0, -(250 + 25)}},
                        {core::MoveDirection::RightScreenEdge, {500 + 100, 0}},
                        {core::MoveDirection::LeftScreenEdge, {-(500 + 100), 0}},
                        {static_cast<core::MoveDirection>(9), {0, 0}}};
  for (const Case& c : cases) {
    EXPECT_TRUE(core::UIManager::GetPosBy(rect, c.direction) == c.expected) << static_cast<int>(c.direction);
  }
  EXPECT_TRUE(log().Contains(platform::LogLevel::Warning, "[UIManager] This should not happen!"));
  // With no root to measure against, the position falls back to zero and an error naming the
  // object is logged. The unknown direction 9 above also gives zero, but with a warning.
  core::UIManager::RootRectTransform.reset();
  EXPECT_TRUE(core::UIManager::GetPosBy(rect, core::MoveDirection::TopScreenEdge) == platform::Vector2(0, 0));
  EXPECT_TRUE(log().Contains(platform::LogLevel::Error, "[UIManager] GetPosition: Popup"));
}

TEST_F(PopupTest, HidingAnInactiveScreenStillRunsEveryCallbackOnce) {
  popup_->Show(true, {}, {}, Note("hideAction"));
  engine().RunFor(0.5f);
  popup_->owner().SetActive(false);
  log_.clear();
  popup_->Hide(true, Note("caller"));
  engine().RunFor(0.5f);
  EXPECT_EQ(log_, (std::vector<std::string>{"HideStart", "hideAction", "onHideCompleted", "caller"}));
  EXPECT_FALSE(popup_->owner().ownActive());
  log_.clear();
  popup_->Show(true);
  engine().RunFor(0.5f);
  popup_->Hide(true);
  engine().RunFor(0.5f);
  EXPECT_EQ(std::count(log_.begin(), log_.end(), "hideAction"), 0);  // run once, then cleared
}

TEST_F(PopupTest, AShowWithoutAHideActionClearsTheStoredOne) {
  popup_->Show(true, {}, {}, Note("hideAction"));
  engine().RunFor(0.5f);
  // Showing a visible screen again replaces the stored hide action with the empty one passed by
  // default, so the later hide logs just its hook and event.
  popup_->Show(true);
  engine().RunFor(0.5f);
  log_.clear();
  popup_->Hide(true);
  engine().RunFor(0.5f);
  EXPECT_EQ(log_, (std::vector<std::string>{"HideStart", "onHideCompleted"}));
}

TEST_F(PopupTest, TheButtonsOfAHidingScreenDoNothingUntilItShowsAgain) {
  popup_->Show(true);
  engine().RunFor(0.5f);
  // The button sits under the popup's object, and its clicks are dropped while that popup is
  // hiding. The press straight after the second Show counts without waiting for a frame.
  auto* button = SceneObject::Create("Pay", &popup_->owner(), true)->Attach<platform::ui::Button>();
  int presses = 0;
  button->onClick.AddListener([&] { ++presses; });
  button->Click();
  popup_->Hide(true);
  button->Click();  // a second press while the screen slides out
  EXPECT_EQ(presses, 1);
  engine().RunFor(0.5f);
  popup_->Show(true);
  button->Click();
  EXPECT_EQ(presses, 2);
}

TEST_F(PopupTest, AFadingScreenFadesInPlaceAndItsFirstFadeStartsFromTheGroupsAlpha) {
  popup_->animationIn = core::PopupAnim::FadeIn;
  // The parent is at (0, 0), so start and end positions coincide and alpha is the only thing left
  // to animate.
  popup_->positionStart = core::MoveDirection::ParentPosition;
  popup_->Show(true);  // the group is added during the activation: not zeroed before it
  ASSERT_TRUE(popup_->canvasGroup);
  EXPECT_FLOAT_EQ(popup_->canvasGroup->alpha, 1);
  engine().RunFor(0.5f);
  popup_->Hide(true);
  engine().RunFor(0.1f);
  EXPECT_TRUE(popup_->rectTransform->anchoredPosition() == platform::Vector2(0, 0));  // no slide
  engine().RunFor(0.4f);
  EXPECT_FLOAT_EQ(popup_->canvasGroup->alpha, 0);
  popup_->Show(true);
  // From the second show on the group already exists, so its alpha is 0 immediately and the fade
  // can be caught between 0 and 1 after 0.1 s.
  EXPECT_FLOAT_EQ(popup_->canvasGroup->alpha, 0);
  engine().RunFor(0.1f);
  const float midway = popup_->canvasGroup->alpha;
  EXPECT_GT(midway, 0);
  EXPECT_LT(midway, 1);
  engine().RunFor(0.4f);
  EXPECT_FLOAT_EQ(popup_->canvasGroup->alpha, 1);
}

TEST_F(PopupTest, AToastShownAtTimeScaleZeroStaysUpUntilTimeRunsAgain) {
  SceneObject* object = SceneObject::Create("Toast", root_, true);
  object->SetActive(false);
  auto* toast = object->Attach<core::UIToast>();
  platform::Time::setTimeScale(0);
  toast->Toast("paused", 1);
  // Three real seconds exceed the toast's duration of 1, yet it stays: its wait counts game time,
  // while its slide does not. Once time runs, 1.5 s covers the wait and the slide out.
  engine().RunFor(3);
  EXPECT_TRUE(object->ownActive());
  EXPECT_TRUE(toast->rectTransform->anchoredPosition() == platform::Vector2(0, 0));  // shown on real time
  platform::Time::setTimeScale(1);
  engine().RunFor(1.5f);
  EXPECT_FALSE(object->ownActive());
}

TEST_F(PopupTest, BaseSceneRegistersTheScreensAndHandlePopupFindsThemByName) {
  core::UIManager* manager = LoadBaseScene();
  ASSERT_NE(manager, nullptr);
  ASSERT_EQ(core::UIManager::PopupList.size(), 23u);
  EXPECT_EQ(core::UIManager::PopupList[0]->owner().name(), "Age");
  EXPECT_EQ(core::UIManager::PopupList[20]->owner().name(), "Toast");
  EXPECT_TRUE(manager->Loading->owner().ownActive());
  EXPECT_FALSE(manager->Garage->owner().ownActive());
  EXPECT_EQ(core::UIManager::GetUI<core::UIToast>(), manager->Toast.get());

  // The second argument turns the click sound on, as the sound test below shows. The switch of
  // screens is visible without running a frame.
  manager->HandlePopup(core::popup::Garage, false, true, true);
  EXPECT_FALSE(manager->Loading->owner().ownActive());
  EXPECT_TRUE(manager->Garage->owner().ownActive());
  manager->HandlePopup(core::popup::None, false, true, true);  // no screen of that name
  EXPECT_TRUE(manager->Garage->owner().ownActive());
  EXPECT_EQ(core::UIManager::PopupList.size(), 23u);  // shown, but listed at creation already

  manager->Toast->Toast("You don't have enough coins to buy!", 3);
  engine().RunFor(1);
  manager->Toast->Toast("second", 2);
  // This is 2.5 s after the first toast and 1.5 s into the second one's 2 s. One more second
  // covers the remaining wait and the slide out.
  engine().RunFor(1.5f);
  EXPECT_TRUE(manager->Toast->owner().ownActive());  // the wait restarted
  EXPECT_EQ(manager->Toast->message->text, "second");
  engine().RunFor(1);
  EXPECT_FALSE(manager->Toast->owner().ownActive());
}

TEST_F(PopupTest, ClickSoundsOfTheSettingsButtonsHandlePopupAndClickButtons) {
  core::UIManager* manager = LoadBaseScene();
  ASSERT_NE(manager, nullptr);
  // Counts every click played since the engine started, not since the last call, so the expected
  // numbers below build up from 0 to 4.
  auto clicks = [this] {
    const auto plays = engine().System<platform::AudioSystem>().recorder()->plays();
    return std::count_if(plays.begin(), plays.end(),
                         [](const platform::AudioEvent& e) { return e.clip == "audio/click"; });
  };
  manager->HandlePopup(core::popup::Garage, false, true, true);
  EXPECT_EQ(clicks(), 0);
  manager->HandlePopup(core::popup::Shop, true, true, true);
  EXPECT_EQ(clicks(), 1);
  EXPECT_FALSE(manager->Garage->owner().ownActive());

  manager->Shop->OnSetting();  // every screen goes, the settings screen slides in
  EXPECT_EQ(clicks(), 2);
  EXPECT_FALSE(manager->Shop->owner().ownActive());
  EXPECT_TRUE(manager->Settings->owner().ownActive());
  manager->Garage->Show(true);
  manager->Garage->OnSettingWithoutHide();  // over the current screen
  EXPECT_EQ(clicks(), 3);
  EXPECT_TRUE(manager->Garage->owner().ownActive());

  SceneObject* object = SceneObject::Create("Button", &manager->Garage->owner(), true);
  auto* button = object->Attach<platform::ui::Button>();
  object->Attach<core::ButtonClick>();
  // Gives the new components frames to start and lets the garage's show finish before the click.
  engine().RunFor(0.5f);
  button->Click();
  EXPECT_EQ(clicks(), 4);
}

}  // namespace
