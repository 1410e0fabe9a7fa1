#pragma once
// Answers every in-game interstitial request ("Start_Level", "Level_Complete", "Level_Fail", the
// interstitial buttons, ...). When the default interstitial slot preloads, the facade takes the
// request. Otherwise an interstitial is loaded on demand behind the ad waiting screen, shown over
// the native interstitial panel, and the caller's continuation runs when the player closes that
// panel. Every request's continuation runs exactly once; refusals run it at once.
#include <functional>
#include <string>

#include "core/flow/Services.h"
#include "platform/content/Fields.h"
#include "platform/core/Event.h"
#include "services/ads/PrimoNativeUI.h"

namespace services {

class LoadingInter : public platform::Component, public core::flow::InterScreenRole {
 public:
  ENGINE_TYPE(LoadingInter)
  static platform::Handle<LoadingInter> Instance;
  std::string CurrentPlacement;
  std::function<void()> OnInterSuccess;
  bool showInter = false;
  platform::Handle<PrimoNativeUI> nativeInter;

  static void Describe(platform::content::Fields<LoadingInter>& f) { f.Add("nativeInter", &LoadingInter::nativeInter); }

  void ShowInter(std::string_view placement, bool isShow, std::function<void()> OnSuccess) override;
  void ShowInterDelay();
  void ShowNativeInter();
  // A wait-path request is under way (from the request to the panel's close).
  bool pending() const { return pending_; }

  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;

 private:
  platform::Routine RequestNativeRoutine();
  bool pending_ = false;
  platform::Event<>::Token loadedToken_ = 0;
  platform::Event<>::Token failedToken_ = 0;
  bool subscribed_ = false;
};

}  // namespace services
