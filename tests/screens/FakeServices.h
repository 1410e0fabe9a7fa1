#pragma once
// A recording stand-in for the ad facade and the interstitial waiting screen, as the level
// screens reach them (it registers itself under their roles while it lives), and the analytics
// events the screens sent.
#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "core/flow/Services.h"
#include "core/ui/ScreenRoles.h"
#include "platform/core/SceneObject.h"
#include "platform/services/AnalyticsSdk.h"
#include "screens/ScreenSeams.h"
#include "services/remote/PulseManager.h"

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
    core::flow::Register<services::ScreenAdsRole>(*this, *this);
    core::flow::Register<core::flow::AdsRole>(*this, *this);
    core::flow::Register<core::flow::InterScreenRole>(*this, *this);
  }
  void OnDestroy() override {
    core::flow::Unregister<services::ScreenAdsRole>(*this);
    core::flow::Unregister<core::flow::AdsRole>(*this);
    core::flow::Unregister<core::flow::InterScreenRole>(*this);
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

// The analytics events the game has sent, as the analytics stand-in recorded them: each as its
// name and its parameters' values in order ("Screen_win_show 1 1 1"). The send gate is open while
// it lives, as once analytics has started.
class SentAnalytics : public platform::Component {
 public:
  void OnCreate() override {
    before_ = services::PulseManager::AnalyticStatus;
    services::PulseManager::AnalyticStatus = services::PulseStatus::Initialized;
  }
  void OnDestroy() override { services::PulseManager::AnalyticStatus = before_; }
  static std::vector<std::string> Events() {
    std::vector<std::string> out;
    for (const platform::analytics::RecordedEvent& e : platform::analytics::AnalyticsSdk::Events()) {
      if (e.sink != "analytics") continue;
      std::string line = e.name;
      for (const platform::analytics::Parameter& p : e.params) line += " " + Text(p.value);
      out.push_back(line);
    }
    return out;
  }
  static bool Sent(const std::string& event) {
    const std::vector<std::string> events = Events();
    return std::find(events.begin(), events.end(), event) != events.end();
  }
  static int Count(const std::string& event) {
    const std::vector<std::string> events = Events();
    return static_cast<int>(std::count(events.begin(), events.end(), event));
  }

 private:
  static std::string Text(const std::variant<std::string, int64_t, double>& value) {
    if (const auto* text = std::get_if<std::string>(&value)) return *text;
    if (const auto* whole = std::get_if<int64_t>(&value)) return std::to_string(*whole);
    std::ostringstream out;
    out << std::get<double>(value);
    return out.str();
  }
  services::PulseStatus before_ = services::PulseStatus::Initialing;
};

}  // namespace screens_test
