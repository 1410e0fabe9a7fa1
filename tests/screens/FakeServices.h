#pragma once
// Recording stand-ins for the ad facade, the interstitial waiting screen and analytics, as the
// level screens reach them; each registers itself under its roles while it lives.
#include <functional>
#include <string>
#include <vector>

#include "core/flow/Services.h"
#include "core/ui/ScreenRoles.h"
#include "platform/core/SceneObject.h"
#include "screens/ScreenSeams.h"

namespace screens_test {

class FakeAds : public platform::Component,
                public services::ScreenAdsRole,
                public core::flow::AdsRole,
                public core::flow::InterScreenRole {
 public:
  std::vector<std::string> calls;
  bool mrecView = false;
  int settled = 0;
  bool openAdAwaited = false;
  bool openAdReady = false;
  bool garage = false;
  bool interShown = true;  // ShowInter runs its continuation at once
  std::vector<std::function<void()>> heldInters;
  bool adsOff = false;

  void OnCreate() override {
    core::flow::Seam<services::ScreenAdsRole>::Register(*this, *this);
    core::flow::Seam<core::flow::AdsRole>::Register(*this, *this);
    core::flow::Seam<core::flow::InterScreenRole>::Register(*this, *this);
  }
  void OnDestroy() override {
    core::flow::Seam<services::ScreenAdsRole>::Unregister(*this);
    core::flow::Seam<core::flow::AdsRole>::Unregister(*this);
    core::flow::Seam<core::flow::InterScreenRole>::Unregister(*this);
  }
  bool Called(const std::string& call) const {
    for (const auto& c : calls) {
      if (c == call) return true;
    }
    return false;
  }

  void ShowMrec(std::string_view mrec, bool) override { calls.push_back("ShowMrec " + std::string(mrec)); }
  void HideMrec(std::string_view mrec) override { calls.push_back("HideMrec " + std::string(mrec)); }
  bool CheckMrec(std::string_view) const override { return mrecView; }
  int adCount() const override { return settled; }
  bool loadOpenAd() const override { return openAdAwaited; }
  void set_loadOpenAd(bool awaited) override { openAdAwaited = awaited; }
  bool OpenAdsReady() const override { return openAdReady; }
  void ShowPrimoOpenAds() override { calls.push_back("ShowPrimoOpenAds"); }
  void ShowInterSplash(std::function<void()> then) override {
    calls.push_back("ShowInterSplash");
    if (then) then();
  }
  bool AdsOff() const override { return adsOff; }
  void HideAllMrec() override { calls.push_back("HideAllMrec"); }
  void set_hideApp(bool) override {}
  float TimeLoadInter() const override { return 6; }

  void InitSplashInter() override {}
  void InitPrimoAds() override {}
  void LoadMrec(std::string_view mrec) override { calls.push_back("LoadMrec " + std::string(mrec)); }
  void HideMrec() override { calls.push_back("HideMrec"); }
  bool gameLoaded() const override { return true; }
  void set_gameLoaded(bool) override {}
  bool inGarage() const override { return garage; }
  bool useSmallBanner() const override { return true; }
  void ShowSmallBanner() override {}
  float TimeLoadNative() const override { return 30; }
  void RequestNative(std::string_view, platform::SceneObject&) override {}

  void ShowInter(std::string_view placement, bool allowed, std::function<void()> then) override {
    calls.push_back("ShowInter " + std::string(placement) + (allowed ? " allowed" : " gated"));
    if (interShown) {
      if (then) then();
    } else {
      heldInters.push_back(std::move(then));
    }
  }
};

class FakeAnalytics : public platform::Component,
                      public screens::ScreenAnalyticsRole,
                      public core::flow::AnalyticsRole {
 public:
  std::vector<std::string> events;
  void OnCreate() override {
    core::flow::Seam<screens::ScreenAnalyticsRole>::Register(*this, *this);
    core::flow::Seam<core::flow::AnalyticsRole>::Register(*this, *this);
  }
  void OnDestroy() override {
    core::flow::Seam<screens::ScreenAnalyticsRole>::Unregister(*this);
    core::flow::Seam<core::flow::AnalyticsRole>::Unregister(*this);
  }
  bool Sent(const std::string& event) const {
    for (const auto& e : events) {
      if (e == event) return true;
    }
    return false;
  }
  static std::string Args(std::initializer_list<int> values) {
    std::string out;
    for (int v : values) out += " " + std::to_string(v);
    return out;
  }
  void InitPulse(std::function<void()>) override {}
  void ClickButton(std::string_view name, int level) override {
    events.push_back("ClickButton " + std::string(name) + Args({level}));
  }
  void LevelSuccess(int mode, int level, int car, int stars, int seconds) override {
    events.push_back("LevelSuccess" + Args({mode, level, car, stars, seconds}));
  }
  void ScreenWinShow(int mode, int level, int car) override { events.push_back("ScreenWinShow" + Args({mode, level, car})); }
  void ScreenWinNext(int mode, int level, int car) override { events.push_back("ScreenWinNext" + Args({mode, level, car})); }
  void ScreenFail(int mode, int level, int car) override { events.push_back("ScreenFail" + Args({mode, level, car})); }
  void ScreenFailReplay(int mode, int level, int car) override {
    events.push_back("ScreenFailReplay" + Args({mode, level, car}));
  }
  void LevelRestart(int mode, int level, int car) override { events.push_back("LevelRestart" + Args({mode, level, car})); }
  void LevelRevive(int mode, int level, int car, std::string_view cause) override {
    events.push_back("LevelRevive" + Args({mode, level, car}) + " " + std::string(cause));
  }
  void EarnVirtualCurrency(int amount, std::string_view name) override {
    events.push_back("EarnVirtualCurrency" + Args({amount}) + " " + std::string(name));
  }
};

}  // namespace screens_test
