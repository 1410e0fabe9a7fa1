/*
 * Runs the pause menu, whose exits hide the popup first and do their real work in the callback
 * given to Hide. Home, resume and restart share one latch, opened in OnEnable, so taking one of
 * them blocks the other two until the menu is enabled again. A restart first passes through an
 * interstitial, then picks its route from the game controller's run flags.
 */
#include "screens/popups/UIPause.h"

#include "core/data/DataManager.h"
#include "core/flow/GameController.h"
#include "level/controller/LevelController.h"
#include "platform/tween/Tweens.h"
#include "screens/ScreenSeams.h"
#include "screens/garage/UIGarage.h"
#include "screens/hud/UIIngame.h"
#include "services/analytics/PulseLogger.h"
#include "screens/loading/UILoadingLevel.h"
#include "screens/results/ResultCommon.h"

namespace screens {

ENGINE_REGISTER(UIPause)
ENGINE_METHOD(UIPause, OnHome)
ENGINE_METHOD(UIPause, OnResume)
ENGINE_METHOD(UIPause, OnRestart)
ENGINE_METHOD(UIPause, OnSettings)

namespace {

// Both flags are set inside the show callback and ahead of LoadLevelOpenWorld, because the card's
// show resets what it waits for. The handle covers a card that goes away before the callback runs.
void ReplayMission() {
  if (level::LevelController* modes = screens::LevelModes()) modes->LoadOpenWorldMission();
  core::PopupBase* card = popups::ManagerScreen(&core::UIManager::LoadingLevel);
  if (card == nullptr) return;
  platform::Handle<core::PopupBase> held(card);
  card->Show(true, [held] {
    if (auto* loading = dynamic_cast<UILoadingLevel*>(held.get())) {
      loading->newScene = false;
      loading->missionOpenWorld = true;
      loading->LoadLevelOpenWorld();
    }
  });
}

int CurrentLevel(const core::PopupBase& popup) { return popup._player != nullptr ? popup._player->currentLevel : 0; }

}  // namespace

void UIPause::OnEnable() {
  core::PopupBase::OnEnable();
  leave_.Open();
}

void UIPause::ShowCompleted() {
  if (platform::RectTransform* panel = Content.get()) {
    // The start is relative and the end is fixed: a panel standing at 428 jumps to -272 and slides
    // back to 428. HideStart slides it out to that same -272.
    panel->set_anchoredPosition({panel->anchoredPosition().x - 700, panel->anchoredPosition().y});
    platform::Tweens::AnchorPosX(*panel, 428, 0.25f).SetEase(platform::Ease::Linear);
  }
}

void UIPause::HideStart() {
  if (platform::RectTransform* panel = Content.get()) {
    platform::Tweens::AnchorPosX(*panel, -272, 0.25f).SetEase(platform::Ease::Linear);
  }
}

// The order of the tests decides when several flags are set. An open world without a mission wins
// over both challenge flags, and a run flagged as taxi and open-world challenge replays the taxi
// job. Mission is reached only with openWorldMisson set and neither challenge flag.
UIPause::Restart UIPause::RestartRoute() {
  core::GameController* game = core::GameController::Instance.get();
  if (game == nullptr) return Restart::NormalLevel;
  if (game->loadOpenWorld && !game->openWorldMisson) return Restart::OpenWorld;
  if (game->taxiChallenge) return Restart::TaxiReplay;
  if (game->openWorldChallenge) return Restart::Challenge;
  if (!game->openWorldMisson) return Restart::NormalLevel;
  return Restart::Mission;
}

void UIPause::OnHome() {
  if (!leave_.Take()) return;
  services::PulseLogger::ClickButton("Pause_Home", CurrentLevel(*this));
  core::GameController* game = core::GameController::Instance.get();
  // A taxi run leaves counters and an arrow on the HUD and state in the level controller, so these
  // are cleared before the menu hides. Other runs skip this.
  if (game != nullptr && game->taxiChallenge) {
    core::UIManager* manager = core::UIManager::Instance.get();
    if (auto* hud = manager != nullptr ? dynamic_cast<UIIngame*>(manager->Ingame.get()) : nullptr) {
      for (auto* item : {&hud->openWorldCounter, &hud->taxiCounter, &hud->arrow}) popups::SetActive(*item, false);
    }
    game->openWorldChallenge = false;
    game->taxiChallenge = false;
    if (level::LevelController* modes = screens::LevelModes()) modes->ResetVariableTaxiMode();
  }
  Hide(true, [] {
    results::ClearSpamDisplayed();
    core::GameController* g = core::GameController::Instance.get();
    if (g == nullptr) return;
    // BackGarage runs while loadOpenWorld still holds the run's value; the flag drops only
    // afterwards.
    g->BackGarage();
    g->loadOpenWorld = false;
  });
}

void UIPause::OnResume() {
  if (!leave_.Take()) return;
  Hide(true, [] {
    if (core::UIManager* manager = core::UIManager::Instance.get()) manager->ResumeGame();
    if (level::LevelController* level = level::LevelController::Instance.get()) level->PauseCar(false);
  });
}

void UIPause::OnRestart() {
  // Taken before the interstitial is requested, so further presses while it is pending do nothing.
  if (!leave_.Take()) return;
  popups::ClickSound();
  core::DataManager* data = core::DataManager::Instance.get();
  platform::Handle<UIPause> self(this);
  screens::ShowInter("Pause_replay", data != nullptr && data->IsShowInterStart(), [self] {
    UIPause* pause = self.get();
    if (pause == nullptr) return;
    services::PulseLogger::ClickButton("Pause_replay", CurrentLevel(*pause));
    pause->Hide(true, [] {
      core::GameController* game = core::GameController::Instance.get();
      // The flags are read here, when the hide callback runs, not when the button was pressed.
      switch (RestartRoute()) {
        case Restart::OpenWorld:
          if (game != nullptr) game->StartOpenWorld();
          break;
        case Restart::TaxiReplay:
          if (level::LevelController* modes = screens::LevelModes()) modes->TaxiModeReplay();
          break;
        case Restart::Challenge:
          if (game != nullptr) game->StartLevel(false);
          break;
        case Restart::NormalLevel:
          if (game != nullptr) game->StartLevel(true);
          break;
        case Restart::Mission:
          ReplayMission();
          break;
      }
    });
  });
}

// Leaves the latch alone, so home, resume and restart still work after a visit to the settings.
void UIPause::OnSettings() {
  popups::ClickSound();
  if (core::UIManager* manager = core::UIManager::Instance.get()) manager->ShowSetting();
}

}  // namespace screens
