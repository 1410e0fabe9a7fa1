#pragma once
// The consent gate: gathers the player's consent for personalised advertising through the consent
// service before any ad is requested. It updates the consent information, shows the consent form
// when the service requires it, and runs its continuation, at most once per run of the gate, only
// when the service says that ads may be requested. Every step is reported as an analytics event.
// The service's completions are handed to the main loop before they touch any state.
#include <functional>
#include <string>
#include <vector>

#include "core/flow/Services.h"
#include "platform/content/Fields.h"
#include "platform/services/ConsentSdk.h"
#include "platform/ui/Selectables.h"

namespace services {

class CMP : public platform::Component, public core::flow::ConsentRole {
 public:
  ENGINE_TYPE(CMP)
  std::string logPrefix = "CMP ";
  bool HasUnknownError = false;
  platform::consent::DebugGeography debugGeography = platform::consent::DebugGeography::Disabled;
  std::vector<std::string> testDeviceIds;
  platform::Handle<platform::ui::Button> buttonReset;
  static platform::Handle<CMP> Instance;
  bool isChecking = false;

  static void Describe(platform::content::Fields<CMP>& f);

  // The gate's routine; `onCanRequestAd` runs to its end once when ads may be requested.
  platform::Routine DOGatherConsent(std::function<platform::Routine()> onCanRequestAd);
  // The start-up's form: starts the gate on this object with a plain continuation.
  void DOGatherConsent(std::function<void()> then) override;
  void ResetConsentInformation();
  void ShowPrivacyOptionsForm(platform::ui::Button* privacyButton, std::function<void(const std::string&)> onComplete);
  bool CanRequestAds() const;
  // A gate run has ended and the service did not allow ads (no ad can come until it runs again).
  bool endedWithoutAds() const { return endedWithoutAds_; }

  void OnCreate() override;
  void OnDestroy() override;

 private:
  std::string Status() const;
  void OnUpdated(const std::string& error);
  void OnFormDismissed(const std::string& error);
  void RunContinuation();

  std::function<platform::Routine()> OnCanRequestAd;
  bool continuationStarted_ = false;  // the continuation of this gate run has been started
  bool endedWithoutAds_ = false;
  platform::ui::SceneEvent<>::Token resetToken_ = 0;
};

}  // namespace services
