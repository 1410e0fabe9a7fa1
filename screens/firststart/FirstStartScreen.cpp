#include "screens/firststart/FirstStartScreen.h"

#include <algorithm>
#include <cmath>

#include "core/audio/AudioController.h"
#include "core/flow/GameController.h"
#include "screens/ScreenSeams.h"

namespace {

constexpr std::string_view kMrecOpen = "Mrec_Open";
// Without a game controller (a screen opened on its own).
constexpr float kAutoCloseAlone = 15;
constexpr float kDoneDelayAlone = 5;

}  // namespace

float FirstStartScreen::AutoCloseTime() const {
  const GameController* game = GameController::Instance.get();
  return game != nullptr && game->remoteConfig ? game->remoteConfig->TimeAutoCloseAge : kAutoCloseAlone;
}

float FirstStartScreen::DoneDelay() const {
  const GameController* game = GameController::Instance.get();
  return game != nullptr && game->remoteConfig ? game->remoteConfig->TimeShowCloseAge : kDoneDelayAlone;
}

int FirstStartScreen::SecondsLeft(float elapsed) const {
  return std::max(0, static_cast<int>(std::floor(AutoCloseTime() - elapsed)));
}

void FirstStartScreen::OnEnable() {
  PopupBase::OnEnable();
  closing_ = false;
}

void FirstStartScreen::ShowCompleted() {
  PopupBase::ShowCompleted();
  if (Velto::ScreenAdsRole* ads = screens::Ads()) ads->ShowMrec(kMrecOpen, true);
}

void FirstStartScreen::HideStart() {
  PopupBase::HideStart();
  if (Velto::ScreenAdsRole* ads = screens::Ads()) ads->HideMrec(kMrecOpen);
}

void FirstStartScreen::Close() {
  if (closing_) return;
  closing_ = true;
  Hide(true, [] {
    if (GameController* game = GameController::Instance.get()) game->InitGame();
  });
}

void FirstStartScreen::PlayClick() const {
  if (AudioController* audio = AudioController::Instance.get()) audio->Click();
}

void FirstStartScreen::StartDoneDelay(engine::SceneObject* done) {
  engine::Handle<engine::SceneObject> button = done;
  const float delay = DoneDelay();
  StartRoutine([](engine::Handle<engine::SceneObject> button, float delay) -> engine::Routine {
    co_await engine::WaitGameSeconds(delay);
    if (engine::SceneObject* b = button.get()) b->SetActive(true);
  }(button, delay));
}
