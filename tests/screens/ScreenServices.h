#pragma once
// The services as the screens meet them: the real ad facade on the platform's ad stand-in, and the
// analytics events the screens sent.
#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/services/AnalyticsSdk.h"
#include "services/ads/AdsController.h"
#include "services/remote/PulseManager.h"

namespace screens_test {

// The scene's ad facade on the platform's ad stand-in, with consent granted and the analytics gate
// open while this lives; how each load and view goes is the stand-in's script
// (platform::ads::AdsScript).
class StartedAds {
 public:
  StartedAds();
  ~StartedAds();
  StartedAds(const StartedAds&) = delete;
  StartedAds& operator=(const StartedAds&) = delete;

  // The facade, added from the services template when the scene has none.
  services::AdsController& Facade();
  // Starts the ads service the late way (the formats preloaded) and lets the preloads settle.
  services::AdsController& Start();
  // Runs the clock until a full-screen ad is on screen (a view still loading comes first) and then
  // until it has closed, as its script lets it (a rewarded one pays at the end of its show time);
  // false when none came or it did not close within `seconds`.
  static bool Watch(float seconds = 10);
  // The rewarded views asked for so far, by kind ("SPIN", "CLAIM_CAR"), and the interstitials
  // that have been on screen and closed, by placement ("Start_Level"), as analytics reported them.
  static std::vector<std::string> RewardedKinds();
  static std::vector<std::string> InterstitialPlacements();
  // The units of the stand-in's calls of one kind ("show", "banner.show", "banner.hide", "load").
  static std::vector<std::string> Calls(const std::string& what);
  // The medium rectangles on screen, by unit.
  static std::vector<std::string> RectanglesOnScreen();

 private:
  services::PulseStatus analyticsBefore_;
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
