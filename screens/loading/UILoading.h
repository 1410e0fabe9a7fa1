#pragma once
// The start-up loading screen: loads the first content scene, fills its bar while the opening
// ads settle, shows the opening interstitial and hands over to the game controller. Later in the
// run it is the overlay behind which an app-open ad is awaited.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/ui/PopupBase.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/Selectables.h"

namespace screens {

class UILoading : public core::PopupBase {
 public:
  ENGINE_TYPE(UILoading)
  bool timerLoad = true;
  platform::Handle<platform::ui::Slider> imgFill;
  std::vector<std::string> lstTip;
  platform::Handle<platform::ui::Text> txtTip;
  std::string startScene;
  float targetLoad = 0;
  float maxTimeLoad = 30;
  float speedLoad = 50;
  int currentTip = 0;
  bool loaded = false;
  float currentTime = 0;
  float currentTimeLoad = 0;

  static void Describe(platform::content::Fields<UILoading>& f);

  // The remote wait for an app-open ad, 5 s without a game controller.
  float TimeLoadOpenAds() const;
  // Ends the app-open wait: the overlay goes.
  void CancelLoadAd();

  void OnEnable() override;
  void OnDisable() override;
  void OnStart() override;
  void OnUpdate() override;
  void ShowCompleted() override;

 private:
  platform::Routine StartUp();
  void BeginLoad();
  void HandOver();
  void EndOverlay();
  std::shared_ptr<std::optional<bool>> report_;  // the first scene's load result, once reported
};

}  // namespace screens
