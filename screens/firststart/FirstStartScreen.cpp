/*
 * Runs the first-start screen: its countdown times, its rectangle ad and its closing. The ad
 * appears once the opening animation is done and goes when hiding starts. Close hides the screen
 * and hands the game's start to Hide as the callback.
 */
#include "screens/firststart/FirstStartScreen.h"

#include <algorithm>
#include <cmath>

#include "core/audio/AudioController.h"
#include "core/flow/GameController.h"
#include "screens/ScreenSeams.h"

namespace screens {

namespace {

constexpr std::string_view kMrecOpen = "Mrec_Open";
// Without a game controller (a screen opened on its own).
constexpr float kAutoCloseAlone = 15;
constexpr float kDoneDelayAlone = 5;

}  // namespace

float FirstStartScreen::AutoCloseTime() const {
  const core::GameController* game = core::GameController::Instance.get();
  return game != nullptr && game->remoteConfig ? game->remoteConfig->TimeAutoCloseAge : kAutoCloseAlone;
}

float FirstStartScreen::DoneDelay() const {
  const core::GameController* game = core::GameController::Instance.get();
  return game != nullptr && game->remoteConfig ? game->remoteConfig->TimeShowCloseAge : kDoneDelayAlone;
}

int FirstStartScreen::SecondsLeft(float elapsed) const {
  // Whole seconds, rounded down and never below 0: 15 seconds with 3.2 elapsed leaves 11.
  return std::max(0, static_cast<int>(std::floor(AutoCloseTime() - elapsed)));
}

void FirstStartScreen::OnEnable() {
  core::PopupBase::OnEnable();
  // Arms Close again for each time the screen is enabled.
  closing_ = false;
}

void FirstStartScreen::ShowCompleted() {
  core::PopupBase::ShowCompleted();
  if (services::AdsController* ads = Ads()) ads->ShowMrec(kMrecOpen, true);
}

void FirstStartScreen::HideStart() {
  core::PopupBase::HideStart();
  if (services::AdsController* ads = Ads()) ads->HideMrec(kMrecOpen);
}

void FirstStartScreen::Close() {
  // A second call during the hiding would otherwise start the game twice.
  if (closing_) return;
  closing_ = true;
  Hide(true, [] {
    if (core::GameController* game = core::GameController::Instance.get()) game->InitGame();
  });
}

void FirstStartScreen::PlayClick() const {
  if (core::AudioController* audio = core::AudioController::Instance.get()) audio->Click();
}

void FirstStartScreen::StartDoneDelay(platform::SceneObject* done) {
  platform::Handle<platform::SceneObject> button = done;
  const float delay = DoneDelay();
  // Button and delay are parameters, not captures: the coroutine keeps its own copies of
  // parameters, while captures would die with the temporary lambda. The handle is checked again
  // after the wait, as the button may be gone.
  StartRoutine([](platform::Handle<platform::SceneObject> button, float delay) -> platform::Routine {
    co_await platform::WaitGameSeconds(delay);
    if (platform::SceneObject* b = button.get()) b->SetActive(true);
  }(button, delay));
}

}  // namespace screens
