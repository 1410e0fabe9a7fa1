// Native slots: the waterfall load and the filling of a panel with the loaded ad's parts.
#include <cmath>

#include "core/flow/GameController.h"
#include "services/ads/AdHelpers.h"
#include "services/ads/AdsController.h"
#include "services/ads/PrimoNativeUI.h"
#include "services/analytics/PulseLogger.h"

namespace services {
namespace {

using platform::ads::AdsSdk;

void Message(PrimoNativeUI* panel, const std::string& text) {
  if (panel != nullptr && panel->adMessage) panel->adMessage->text = text;
}

void Hide(PrimoNativeUI* panel) {
  if (panel != nullptr) panel->owner().SetActive(false);
}

// The icon's shown size: scaled down to 140 high when larger, never up; nothing without a size.
std::pair<int, int> IconSize(int width, int height, int limit) {
  if (width <= 0 || height <= 0) return {0, 0};
  if (width <= limit && height <= limit) return {width, height};
  const int w = static_cast<int>(std::floor(static_cast<double>(width) / height * limit));
  return w > width ? std::pair{width, height} : std::pair{w, limit};
}

void Fill(AdsController& ads, PrimoNative& slot, PrimoNativeUI* panel) {
  const std::shared_ptr<platform::ads::NativeAd> ad = slot.nativeAd;
  if (panel == nullptr || !ad) return;
  platform::Handle<AdsController> self = &ads;
  ad->OnPaid = [self](const platform::ads::AdValue& v) {
    if (self) self->OnAdPaid(v);
  };
  auto reg = [&](const char* kind) {
    const bool took = ad->RegisterAsset(kind);
    ads.Debug(std::string("Register ") + kind + (took ? "" : " (not taken)"));
  };
  if (panel->adIcon) {
    if (ad->iconWidth > 0 && ad->iconHeight > 0) {
      const auto [w, h] = IconSize(ad->iconWidth, ad->iconHeight, slot.iconSizeW);
      panel->adIcon->sprite = "native_icon_" + std::to_string(w) + "x" + std::to_string(h);
      panel->adIcon->preserveAspect = true;
      reg("icon");
    } else {
      panel->adIcon->sprite = slot.adIconSprite;
    }
  }
  if (panel->adImage) {
    if (!ad->imageSizes.empty()) {
      panel->adImage->sprite = "native_image";
      reg("image");
    } else if (!panel->adImageDefault.empty()) {
      panel->adImage->sprite = panel->adImageDefault;
    }
  }
  if (panel->adChoices && ad->hasAdChoices) {
    panel->adChoices->preserveAspect = true;
    reg("adchoices");
  }
  if (panel->adHeadline && !ad->headline.empty()) {
    panel->adHeadline->text = ad->headline;
    // The headline takes taps on its own rectangle only: a tap beside the ad is not a click.
    panel->adHeadline->raycastTarget = true;
    reg("headline");
  }
  if (panel->adLabel) reg("advertiser");
  if (panel->adAdvertiser && !ad->advertiser.empty()) panel->adAdvertiser->text = ad->advertiser;
  if (!ad->callToAction.empty()) {
    if (panel->adCallToAction) panel->adCallToAction->text = ad->callToAction;
    if (panel->adCTA) reg("calltoaction");
  }
  if (panel->adBody && !ad->body.empty()) {
    panel->adBody->text = ad->body;
    reg("body");
  }
  if (panel->adRating && ad->starRating > 0) panel->adRating->set_fillAmount(static_cast<float>(ad->starRating / 5.0));
  if (panel->adPrice && !ad->price.empty()) {
    panel->adPrice->text = ad->price;
    reg("price");
  }
  if (panel->adStore && !ad->store.empty()) {
    panel->adStore->text = ad->store;
    reg("store");
  }
  panel->owner().SetActive(true);
  // A banner panel shows only while the game wants the banner (also when it was not listening).
  if (panel->nativeName == NativeUIName::Native_Banner) {
    const core::GameController* gc = core::GameController::Instance.get();
    panel->owner().SetActive(gc == nullptr || gc->_nativebannerShowing);
  }
}

void LoadNativeAd(AdsController& ads, NativeName name, platform::Handle<PrimoNativeUI> panel, bool reset,
                  std::shared_ptr<std::vector<std::function<void()>>> onLoaded) {
  PrimoNative* slot = ads.FindNative(name);
  if (slot == nullptr) return;
  if (ads.Refused()) {
    Hide(panel.get());
    return;
  }
  slot->isLoading = true;
  if (reset) slot->nativeRetry = 0;
  const uint64_t generation = ++slot->generation;
  if (slot->nativeRetry < 0 || slot->nativeRetry >= static_cast<int>(slot->native_android.size())) {
    slot->isLoading = false;  // nothing (more) to try
    return;
  }
  const std::string id = slot->native_android[static_cast<size_t>(slot->nativeRetry)];
  const std::string n(slot->Native_name());
  ads.Debug("Native ad " + n + " call: " + id);
  Message(panel.get(), "Native call " + n + " id: " + id);
  PulseLogger::NativeCall(id);
  slot->loader = AdsSdk::CreateNativeLoader(TrimmedId(id));
  platform::Handle<AdsController> self = &ads;
  slot->loader->OnLoaded = [self, name, panel, generation, id, onLoaded](std::shared_ptr<platform::ads::NativeAd> ad) {
    AdsSdk::RunOnMainLoop([self, name, panel, generation, id, onLoaded, ad] {
      AdsController* f = self.get();
      PrimoNative* s = f != nullptr ? f->FindNative(name) : nullptr;
      if (s == nullptr || s->generation != generation) return;
      const std::string n(s->Native_name());
      f->Debug("Native ads " + n + " loaded: " + id);
      Message(panel.get(), "Native ads " + n + " loaded");
      PulseLogger::NativeReady(id);
      s->nativeAd = ad;
      PrimoNativeUI* target = panel.get();
      if (name == NativeName::Native_Banner) {
        core::GameController* gc = core::GameController::Instance.get();
        platform::SceneObject* place = gc != nullptr ? gc->GetNativeBannerType() : nullptr;
        target = place != nullptr ? place->FindComponent<PrimoNativeUI>() : target;
      }
      Fill(*f, *s, target);
      for (const auto& call : *onLoaded) {
        if (call) call();
      }
      s->isLoading = false;
    });
  };
  slot->loader->OnFailed = [self, name, panel, generation, id, onLoaded](const std::string& error) {
    AdsSdk::RunOnMainLoop([self, name, panel, generation, id, onLoaded, error] {
      AdsController* f = self.get();
      PrimoNative* s = f != nullptr ? f->FindNative(name) : nullptr;
      if (s == nullptr || s->generation != generation) return;
      const std::string n(s->Native_name());
      f->Debug("Native ads " + n + " HandleAdFailedToLoad: " + error);
      Message(panel.get(), "Native ads " + n + " load failed: " + error);
      PulseLogger::NativeCallFail(id);
      if (s->nativeRetry < static_cast<int>(s->native_android.size()) - 1) {
        s->nativeRetry += 1;
        LoadNativeAd(*f, name, panel, false, onLoaded);
      } else {
        s->isLoading = false;
      }
    });
  };
  slot->loader->OnClicked = [self, name] {
    AdsSdk::RunOnMainLoop([self, name] {
      AdsController* f = self.get();
      PrimoNative* s = f != nullptr ? f->FindNative(name) : nullptr;
      if (s == nullptr) return;
      f->Debug("Native ads " + std::string(s->Native_name()) + " clicked!!");
      if (name == NativeName::Native_Banner) s->firstClickNative = true;
      f->OnNativeClick.Invoke();
    });
  };
  slot->loader->OnImpression = [self, name, panel, id] {
    AdsSdk::RunOnMainLoop([self, name, panel, id] {
      AdsController* f = self.get();
      PrimoNative* s = f != nullptr ? f->FindNative(name) : nullptr;
      if (s == nullptr) return;
      f->Debug("Native ads " + std::string(s->Native_name()) + " impression!!");
      Message(panel.get(), "Native ads " + std::string(s->Native_name()) + " impression!");
      PulseLogger::NativeImpression(id);
    });
  };
  slot->loader->Load();
}

}  // namespace

void AdsController::RequestNative(NativeName name, PrimoNativeUI* panel) {
  PrimoNative* slot = FindNative(name);
  if (slot == nullptr) return;
  if (name == NativeName::Native_Default && !UsePrimoBanner()) {
    Hide(panel);
    return;
  }
  if (slot->isLoading) return;
  // Every panel listening when the ad arrives hears it (also one enabled after the request).
  auto listeners = std::make_shared<std::vector<std::function<void()>>>();
  listeners->push_back([self = platform::Handle<AdsController>(this)] {
    if (self) self->OnNativeLoaded.Invoke();
  });
  LoadNativeAd(*this, name, platform::Handle<PrimoNativeUI>(panel), true, listeners);
}

}  // namespace services
