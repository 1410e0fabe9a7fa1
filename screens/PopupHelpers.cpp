#include "screens/PopupHelpers.h"

#include "core/audio/AudioController.h"
#include "core/flow/GameController.h"
#include "core/flow/Services.h"
#include "core/profile/Utility.h"
#include "core/ui/Sounds.h"
#include "platform/util/Format.h"
#include "screens/ScreenSeams.h"
#include "vehicle/garage/GarageController.h"

namespace popups {

PopupBase* ManagerScreen(engine::Handle<PopupBase> UIManager::*field) {
  UIManager* manager = UIManager::Instance.get();
  return manager != nullptr ? (manager->*field).get() : nullptr;
}

void ShowScreen(engine::Handle<PopupBase> UIManager::*field) {
  if (PopupBase* screen = ManagerScreen(field)) screen->Show(true);
}

void ClickSound() { ui_sounds::Click(); }

void CarUnlockSound() {
  if (AudioController* audio = AudioController::Instance.get()) audio->CarUnlock();
}

void PlayUnlockParticle() {
  if (auto* showroom = VT::Parking::GarageController::Instance.get()) {
    if (engine::ParticleSystem* particle = showroom->unlockParticle.get()) particle->Play();
  }
}

void Save(PlayerModel* player) {
  if (player != nullptr) Utility::SaveGameData(*player);
}

std::string CoinText(int value) { return engine::FormatNumber(value, "N0", engine::Culture::German); }

void ShowMrec(std::string_view mrec) {
  if (Velto::ScreenAdsRole* ads = screens::Ads()) ads->ShowMrec(mrec, true);
}

void HideMrec(std::string_view mrec) {
  if (Velto::ScreenAdsRole* ads = screens::Ads()) ads->HideMrec(mrec);
}

void NativeBannerRule(bool show) {
  flow::AdsRole* ads = flow::Seam<flow::AdsRole>::Get();
  GameController* game = GameController::Instance.get();
  if (ads == nullptr || game == nullptr || !ads->gameLoaded()) return;
  if (game->remoteConfig == nullptr || !game->remoteConfig->DecreaseNativeBanner) return;
  game->set_ShowNativeBanner(show);
}

}  // namespace popups
