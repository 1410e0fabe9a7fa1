#include "tests/services/ServicesFixture.h"

#include "platform/content/Content.h"
#include "platform/core/Time.h"
#include "platform/services/RemoteConfigSdk.h"
#include "services/remote/PulseManager.h"
#include "tests/support/AdCalls.h"

namespace services_test {

using platform::ads::AdOutcome;

ServicesTest::ServicesTest() {
  platform::ads::AdsScript::Reset();
  platform::consent::ConsentSdk::SetMode(platform::consent::ConsentMode::Granted);
  platform::remote::RemoteConfigSdk::SetSource("");
  services::PulseManager::AnalyticStatus = services::PulseStatus::Initialized;
  services::PulseManager::RemoteStatus = services::PulseStatus::Initialing;
  services::TrackHelper::started = false;
  platform::Time::setTimeScale(1);
}

ServicesTest::~ServicesTest() {
  platform::ads::AdsScript::Reset();
  platform::consent::ConsentSdk::SetMode(platform::consent::ConsentMode::Required);
  services::PulseManager::AnalyticStatus = services::PulseStatus::Initialing;
  services::PulseManager::RemoteStatus = services::PulseStatus::Initialing;
  services::TrackHelper::started = false;
  platform::Time::setTimeScale(1);
}

core::GameController& ServicesTest::MakeGameController() {
  auto* gc = platform::SceneObject::Create("GameController")->Attach<core::GameController>();
  gc->set_enabled(false);  // no start-up routine: the test drives the services itself
  gc->_player = std::make_shared<core::PlayerModel>();
  gc->_player->remoteConfig = gc->remoteConfig;
  return *gc;
}

services::AdsController& ServicesTest::MakeServices() {
  platform::Instantiate(*platform::ResourceStore::Load<platform::Template>("services/Services"));
  platform::Engine::Current().Frame();  // first frames of the components
  return *services::AdsController::Instance;
}

core::GameController& ServicesTest::Game() {
  if (game_ == nullptr) {
    core::GameController* gc = &MakeGameController();
    game_ = &gc->owner();
    gc->_player->chooseLang = true;
    gc->_player->chooseAge = true;
    gc->_player->firstStart = false;
  }
  return *game_->FindComponent<core::GameController>();
}

services::AdsController& ServicesTest::Ads() {
  Game();
  if (services_ == nullptr) services_ = &MakeServices().owner();
  return *services::AdsController::Instance;
}

void ServicesTest::StartAds() {
  Ads().InitPrimoAds();
  Run(1.0f);
}

std::vector<std::string> ServicesTest::Calls(const std::string& what) { return testing_support::AdCalls(what); }

AdOutcome ServicesTest::Fill(float latency) {
  AdOutcome o;
  o.latency = latency;
  return o;
}

AdOutcome ServicesTest::NoFill(float latency) {
  AdOutcome o;
  o.load = AdOutcome::Load::NoFill;
  o.message = "No fill.";
  o.latency = latency;
  return o;
}

}  // namespace services_test
