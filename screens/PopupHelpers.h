#pragma once
// Small helpers of the home and level popups: showing a screen the manager holds, switching an
// optional object, the shared sounds, a save of the live profile and the rectangle ad and native
// banner rule of the popups over the garage.
#include <string>
#include <string_view>

#include "core/ui/PopupBase.h"
#include "core/ui/UIManager.h"
#include "platform/core/SceneObject.h"

namespace screens {

namespace popups {

core::PopupBase* ManagerScreen(platform::Handle<core::PopupBase> core::UIManager::*field);
// Shows the screen animated, when the manager holds it.
void ShowScreen(platform::Handle<core::PopupBase> core::UIManager::*field);

inline void SetActive(const platform::Handle<platform::SceneObject>& object, bool active) {
  if (platform::SceneObject* o = object.get()) o->SetActive(active);
}
template <typename T>
void SetActive(const platform::Handle<T>& component, bool active) {
  if (T* c = component.get()) c->owner().SetActive(active);
}
template <typename T>
bool IsShown(const platform::Handle<T>& component) {
  T* c = component.get();
  return c != nullptr && c->owner().effectiveActive();
}

void ClickSound();
void CarUnlockSound();
// The showroom's unlock sparkle, when the garage scene is loaded.
void PlayUnlockParticle();
// Saves the live profile when there is one.
void Save(core::PlayerModel* player);
std::string CoinText(int value);

// The rectangle ad `mrec` on screen (requested first when missing), when the ad facade exists.
void ShowMrec(std::string_view mrec);
void HideMrec(std::string_view mrec);
// The native-banner rule of the home popups: with the ads started and the remote switch on, the
// game controller's native banner is `show`.
void NativeBannerRule(bool show);

// A one-shot latch: the first Take() after Open() answers true, the next ones false.
class Latch {
 public:
  bool Take() {
    if (taken_) return false;
    taken_ = true;
    return true;
  }
  void Open() { taken_ = false; }
  bool taken() const { return taken_; }

 private:
  bool taken_ = false;
};

}  // namespace popups

}  // namespace screens
