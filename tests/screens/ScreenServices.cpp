#include "tests/screens/ScreenServices.h"

#include "platform/content/Content.h"
#include "platform/core/Engine.h"
#include "platform/services/ConsentSdk.h"
#include "tests/support/AdCalls.h"

namespace screens_test {

namespace {

constexpr const char* kRewardShown = "Ad_reward_show_Active";
constexpr const char* kInterClosed = "Ad_inters_show_Success";

}  // namespace

// The old analytics status is saved in the initialiser, before the body overwrites it. Script
// outcomes belong after construction, because the script is reset here.
StartedAds::StartedAds() : analyticsBefore_(services::PulseManager::AnalyticStatus) {
  platform::ads::AdsScript::Reset();
  platform::consent::ConsentSdk::SetMode(platform::consent::ConsentMode::Granted);
  services::PulseManager::AnalyticStatus = services::PulseStatus::Initialized;  // the ad events are sent
}

StartedAds::~StartedAds() {
  platform::ads::AdsScript::Reset();
  platform::consent::ConsentSdk::Reset();
  services::PulseManager::AnalyticStatus = analyticsBefore_;
}

// An existing facade is reused; otherwise one frame runs after the template is instantiated,
// before Instance is dereferenced.
services::AdsController& StartedAds::Facade() {
  if (!services::AdsController::Instance) {
    platform::Instantiate(*platform::ResourceStore::Load<platform::Template>("services/Services"));
    platform::Engine::Current().Frame();
  }
  return *services::AdsController::Instance;
}

services::AdsController& StartedAds::Start() {
  services::AdsController& ads = Facade();
  ads.InitPrimoAds();
  platform::Engine::Current().RunFor(1);
  return ads;
}

// The limit applies to each wait separately: with 10, an ad may take up to 10 s to appear and
// another 10 s to close.
bool StartedAds::Watch(float seconds) {
  platform::Engine& engine = platform::Engine::Current();
  if (!engine.RunUntil([] { return platform::ads::AdsSdk::Showing() != nullptr; }, seconds)) return false;
  const bool closed = engine.RunUntil([] { return platform::ads::AdsSdk::Showing() == nullptr; }, seconds);
  engine.Frame();  // the facade hears the close on the next main-loop update
  return closed;
}

std::vector<std::string> StartedAds::RewardedKinds() { return testing_support::EventPlacements(kRewardShown); }
std::vector<std::string> StartedAds::InterstitialPlacements() { return testing_support::EventPlacements(kInterClosed); }

std::vector<std::string> StartedAds::Calls(const std::string& what) { return testing_support::AdCalls(what); }

// Visible banners of other sizes are skipped, and a unit appears once per visible view.
std::vector<std::string> StartedAds::RectanglesOnScreen() {
  std::vector<std::string> units;
  for (const auto& view : platform::ads::AdsSdk::VisibleBanners()) {
    if (view->size() == platform::ads::BannerSize::MediumRectangle) units.push_back(view->unit());
  }
  return units;
}

}  // namespace screens_test
