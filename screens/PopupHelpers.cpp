/*
 * Passes small popup requests on to the screen manager, sounds, showroom, ads and game controller.
 * The controllers are looked up at the time of the call, and a missing one turns the request into
 * nothing, so popups also work in scenes without them.
 */
#include "screens/PopupHelpers.h"

#include "core/audio/AudioController.h"
#include "core/flow/GameController.h"
#include "core/flow/Services.h"
#include "core/profile/Utility.h"
#include "core/ui/Sounds.h"
#include "platform/util/Format.h"
#include "screens/ScreenSeams.h"
#include "vehicle/garage/GarageController.h"

namespace screens {

namespace popups {

// The member pointer chooses which of the manager's screens is meant; null when there is no
// manager or the handle is empty.
core::PopupBase* ManagerScreen(platform::Handle<core::PopupBase> core::UIManager::*field) {
  core::UIManager* manager = core::UIManager::Instance.get();
  return manager != nullptr ? (manager->*field).get() : nullptr;
}

void ShowScreen(platform::Handle<core::PopupBase> core::UIManager::*field) {
  if (core::PopupBase* screen = ManagerScreen(field)) screen->Show(true);
}

void ClickSound() { core::ui_sounds::Click(); }

void CarUnlockSound() {
  if (core::AudioController* audio = core::AudioController::Instance.get()) audio->CarUnlock();
}

void PlayUnlockParticle() {
  if (auto* showroom = vehicle::GarageController::Instance.get()) {
    if (platform::ParticleSystem* particle = showroom->unlockParticle.get()) particle->Play();
  }
}

void Save(core::PlayerModel* player) {
  if (player != nullptr) core::Utility::SaveGameData(*player);
}

// German grouping uses dots: 1234567 becomes "1.234.567".
std::string CoinText(int value) { return platform::FormatNumber(value, "N0", platform::Culture::German); }

void ShowMrec(std::string_view mrec) {
  if (services::AdsController* ads = screens::Ads()) ads->ShowMrec(mrec, true);
}

void HideMrec(std::string_view mrec) {
  if (services::AdsController* ads = screens::Ads()) ads->HideMrec(mrec);
}

void NativeBannerRule(bool show) {
  services::AdsController* ads = screens::Ads();
  core::GameController* game = core::GameController::Instance.get();
  if (ads == nullptr || game == nullptr || !ads->gameLoaded()) return;
  // When the rule does not apply, the banner stays as it was, even if show is false.
  if (game->remoteConfig == nullptr || !game->remoteConfig->DecreaseNativeBanner) return;
  game->set_ShowNativeBanner(show);
}

}  // namespace popups

}  // namespace screens
