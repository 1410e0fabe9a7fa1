#pragma once
// A native-ad panel: a screen that shows a loaded native ad's parts in the game's own widgets, in
// one of two roles. The native banner (Native_Banner) is active only while the game controller
// wants the banner shown; the native interstitial panel (Native_Inter) follows every interstitial
// of the waiting path, spins until its ad arrives, and lets the player close it only after a
// count-down; the close then hands the game its continuation (OnInterSuccess).
#include <functional>
#include <string>

#include "core/ui/PopupBase.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/Selectables.h"
#include "services/ads/AdsEnums.h"

namespace services {

class PrimoNativeUI : public core::PopupBase {
 public:
  ENGINE_TYPE(PrimoNativeUI)
  platform::Handle<platform::ui::Image> adIcon;
  platform::Handle<platform::ui::Image> adChoices;
  platform::Handle<platform::SceneObject> adLabel;
  platform::Handle<platform::ui::Text> adHeadline;
  platform::Handle<platform::SceneObject> adCTA;
  platform::Handle<platform::ui::Text> adCallToAction;
  platform::Handle<platform::ui::Text> adAdvertiser;
  platform::Handle<platform::ui::Image> adImage;
  platform::Handle<platform::ui::Text> adBody;
  platform::Handle<platform::ui::Image> adRating;
  platform::Handle<platform::ui::Text> adPrice;
  platform::Handle<platform::ui::Text> adStore;
  platform::Handle<platform::ui::Text> adMessage;
  NativeUIName nativeName = NativeUIName::Default;
  int totalCountDown = 5;
  platform::Handle<platform::SceneObject> adLoading;
  platform::Handle<platform::ui::Button> btnClose;
  platform::Handle<platform::ui::Text> txtClose;
  std::string adImageDefault;
  bool isDebug = false;
  std::function<void()> OnInterSuccess;
  bool loadingNativeInter = false;
  float rotateSpeed = 100;
  int timeDelayClose = 2;

  static void Describe(platform::content::Fields<PrimoNativeUI>& f);

  void OnNativeClose();
  void OnClickBanner();
  void OnNativeLoaded();
  // The close button takes taps (the count-down and the delay are over).
  bool closeEnabled() const { return closeEnabled_; }

  void OnEnable() override;
  void OnDisable() override;
  void OnUpdate() override;

 private:
  platform::Routine CloseRoutine();
  platform::Event<>::Token loadedToken_ = 0;
  platform::Event<>::Token clickToken_ = 0;
  bool subscribed_ = false;
  bool closeEnabled_ = false;
  bool closing_ = false;
};

}  // namespace services
