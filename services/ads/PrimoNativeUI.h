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

namespace Velto {

class PrimoNativeUI : public PopupBase {
 public:
  ENGINE_TYPE(PrimoNativeUI)
  engine::Handle<engine::ui::Image> adIcon;
  engine::Handle<engine::ui::Image> adChoices;
  engine::Handle<engine::SceneObject> adLabel;
  engine::Handle<engine::ui::Text> adHeadline;
  engine::Handle<engine::SceneObject> adCTA;
  engine::Handle<engine::ui::Text> adCallToAction;
  engine::Handle<engine::ui::Text> adAdvertiser;
  engine::Handle<engine::ui::Image> adImage;
  engine::Handle<engine::ui::Text> adBody;
  engine::Handle<engine::ui::Image> adRating;
  engine::Handle<engine::ui::Text> adPrice;
  engine::Handle<engine::ui::Text> adStore;
  engine::Handle<engine::ui::Text> adMessage;
  NativeUIName nativeName = NativeUIName::Default;
  int totalCountDown = 5;
  engine::Handle<engine::SceneObject> adLoading;
  engine::Handle<engine::ui::Button> btnClose;
  engine::Handle<engine::ui::Text> txtClose;
  std::string adImageDefault;
  bool isDebug = false;
  std::function<void()> OnInterSuccess;
  bool loadingNativeInter = false;
  float rotateSpeed = 100;
  int timeDelayClose = 2;

  static void Describe(engine::content::Fields<PrimoNativeUI>& f);

  void OnNativeClose();
  void OnClickBanner();
  void OnNativeLoaded();
  // The close button takes taps (the count-down and the delay are over).
  bool closeEnabled() const { return closeEnabled_; }

  void OnEnable() override;
  void OnDisable() override;
  void OnUpdate() override;

 private:
  engine::Routine CloseRoutine();
  engine::Event<>::Token loadedToken_ = 0;
  engine::Event<>::Token clickToken_ = 0;
  bool subscribed_ = false;
  bool closeEnabled_ = false;
  bool closing_ = false;
};

}  // namespace Velto
