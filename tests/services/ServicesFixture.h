#pragma once
// A fresh engine with the services of the base scene (its services template) beside a game
// controller that holds a fresh profile and does not run its start-up, the stand-in services
// reset, consent granted and analytics ready unless a test says otherwise.
#include <string>
#include <vector>

#include "core/flow/GameController.h"
#include "platform/services/AdsSdk.h"
#include "platform/services/AnalyticsSdk.h"
#include "platform/services/ConsentSdk.h"
#include "services/ads/AdsController.h"
#include "tests/support/EngineFixture.h"

namespace services_test {

class ServicesTest : public testing_support::EngineTest {
 protected:
  ServicesTest();
  ~ServicesTest() override;

  // The game controller (start-up not run) with a returning player's profile.
  core::GameController& Game();
  core::RemoteConfig& Remote() { return *Game().remoteConfig; }
  // A game controller that does not run its start-up, with a fresh profile, and the services
  // template, in the current engine (for tests that make engines of their own).
  static core::GameController& MakeGameController();
  static services::AdsController& MakeServices();
  // The services template, instantiated once.
  services::AdsController& Ads();
  // Starts the ads service the late way (preloads only) and lets the preloads settle.
  void StartAds();
  void Run(float seconds) { engine().RunFor(seconds); }
  static std::vector<std::string> Events() { return platform::analytics::AnalyticsSdk::EventNames(); }
  // Ad calls of one kind ("load", "show", "banner.load", "native.load") in order, as their units.
  static std::vector<std::string> Calls(const std::string& what);
  static platform::ads::AdOutcome Fill(float latency = 0.1f);
  static platform::ads::AdOutcome NoFill(float latency = 0.1f);

 private:
  platform::SceneObject* game_ = nullptr;
  platform::SceneObject* services_ = nullptr;
};

}  // namespace services_test
