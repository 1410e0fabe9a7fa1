#include "tests/services/ServicesFixture.h"

#include "platform/content/Content.h"
#include "platform/core/Time.h"
#include "platform/services/RemoteConfigSdk.h"
#include "services/remote/PulseManager.h"

namespace services_test {

using engine::ads::AdOutcome;

ServicesTest::ServicesTest() {
  engine::ads::AdsScript::Reset();
  engine::consent::ConsentSdk::SetMode(engine::consent::ConsentMode::Granted);
  engine::remote::RemoteConfigSdk::SetSource("");
  Velto::PulseManager::AnalyticStatus = Velto::PulseStatus::Initialized;
  Velto::PulseManager::RemoteStatus = Velto::PulseStatus::Initialing;
  Velto::TrackHelper::started = false;
  engine::Time::setTimeScale(1);
}

ServicesTest::~ServicesTest() {
  engine::ads::AdsScript::Reset();
  engine::consent::ConsentSdk::SetMode(engine::consent::ConsentMode::Required);
  Velto::PulseManager::AnalyticStatus = Velto::PulseStatus::Initialing;
  Velto::PulseManager::RemoteStatus = Velto::PulseStatus::Initialing;
  Velto::TrackHelper::started = false;
  engine::Time::setTimeScale(1);
}

GameController& ServicesTest::MakeGameController() {
  auto* gc = engine::SceneObject::Create("GameController")->Attach<GameController>();
  gc->set_enabled(false);  // no start-up routine: the test drives the services itself
  gc->_player = std::make_shared<PlayerModel>();
  gc->_player->remoteConfig = gc->remoteConfig;
  return *gc;
}

Velto::AdsController& ServicesTest::MakeServices() {
  engine::Instantiate(*engine::ResourceStore::Load<engine::Template>("services/Services"));
  engine::Engine::Current().Frame();  // first frames of the components
  return *Velto::AdsController::Instance;
}

GameController& ServicesTest::Game() {
  if (game_ == nullptr) {
    GameController* gc = &MakeGameController();
    game_ = &gc->owner();
    gc->_player->chooseLang = true;
    gc->_player->chooseAge = true;
    gc->_player->firstStart = false;
  }
  return *game_->FindComponent<GameController>();
}

Velto::AdsController& ServicesTest::Ads() {
  Game();
  if (services_ == nullptr) services_ = &MakeServices().owner();
  return *Velto::AdsController::Instance;
}

void ServicesTest::StartAds() {
  Ads().InitPrimoAds();
  Run(1.0f);
}

std::vector<std::string> ServicesTest::Calls(const std::string& what) {
  std::vector<std::string> units;
  for (const auto& c : engine::ads::AdsSdk::Calls()) {
    if (c.what == what) units.push_back(c.unit);
  }
  return units;
}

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
