#pragma once
// A gameplay scene for level-play tests: a game controller with a fresh profile (its start-up
// off), the real catalogue of cars and customisations with a level list of test templates, a
// screen manager, a main camera with its preview behaviour, a recording HUD, analytics and
// minimap, and the level controller itself, created when the test asks for it.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/data/CatalogueAssets.h"
#include "core/data/DataManager.h"
#include "core/flow/GameController.h"
#include "core/ui/UIManager.h"
#include "level/controller/LevelController.h"
#include "level/controller/LevelSeams.h"
#include "tests/support/EngineFixture.h"

namespace level_test {

class FakeHud : public platform::Component,
                public level::LevelHudRole,
                public core::flow::LevelAnalyticsRole,
                public level::MinimapRole,
                public level::ModeHudRole {
 public:
  std::vector<std::string> calls;
  std::vector<int> stars;
  std::vector<int> scores;
  std::vector<std::string> countdowns;
  int failLevel = 0;
  int completeLevel = 0;
  int duration = -1;
  bool counting1 = false;
  bool counting2 = false;
  std::vector<std::string> analytics;
  std::map<std::string, std::string> icons;
  std::string routeDestination;
  // The open world's, the taxi's and the police chase's side of the HUD, one line a call.
  std::vector<std::string> modes;
  std::string lastTaxiTime, lastMeter, lastTime;

  void OnCreate() override {
    core::flow::Register<level::LevelHudRole>(*this, *this);
    core::flow::Register<core::flow::LevelAnalyticsRole>(*this, *this);
    core::flow::Register<level::MinimapRole>(*this, *this);
    core::flow::Register<level::ModeHudRole>(*this, *this);
  }
  void StartLevel() override { calls.push_back("StartLevel"); }
  void UpdateScore(int score) override { scores.push_back(score); }
  void ResetBlinker() override { calls.push_back("ResetBlinker"); }
  void LoseStar(int s) override { stars.push_back(s); }
  void FailLevel() override { ++failLevel; }
  void CompleteLevel() override { ++completeLevel; }
  void ShowNotiEngine() override { calls.push_back("ShowNotiEngine"); }
  void UpdatePoliceCrash(int) override {}
  void UpdateDuration(int d) override { duration = d; }
  void UpdateTime(float) override {}
  void ShowNotifCountdown(const std::string& text, int seconds, const platform::Color&, bool) override {
    countdowns.push_back(text + " " + std::to_string(seconds));
    counting1 = true;
  }
  void HideNotification() override {
    calls.push_back("HideNotification");
    counting1 = false;
  }
  void HideNotification2() override { calls.push_back("HideNotification2"); }
  bool isCounting1() const override { return counting1; }
  bool isCounting2() const override { return counting2; }
  void ClearCounting() override { calls.push_back("ClearCounting"); }
  void RecommendBlinkerLeftOff() override {}
  void RecommendBlinkerRightOff() override {}
  void HideZoomButton() override { calls.push_back("HideZoomButton"); }

  void LevelStart(int mode, int level, int car) override {
    analytics.push_back("start " + std::to_string(mode) + " " + std::to_string(level) + " " + std::to_string(car));
  }
  void LevelFail(int, int, int, std::string_view failType) override {
    analytics.push_back("fail " + std::string(failType));
  }
  void LevelFailCrashed(int, int, int) override { analytics.push_back("crashed"); }

  void ShowCarCamera(platform::SceneObject&, float) override {}
  void SetRouteStart(platform::Transform&) override {}
  void SetRouteDestination(platform::Transform& destination) override { routeDestination = destination.owner().name(); }
  void SetItemIcon(platform::SceneObject& object, const std::string& sprite) override { icons[object.name()] = sprite; }

  void StartLevelPolice(level::MISSON_POLICE_TYPE type, int total) override {
    modes.push_back("police " + std::to_string(static_cast<int>(type)) + " " + std::to_string(total));
  }
  void UpdateTargetCounter(int current, int total) override {
    modes.push_back("targets " + std::to_string(current) + "/" + std::to_string(total));
  }
  void UpdateDistance(float bot, float player) override {
    distance = {bot, player};
  }
  void ShowPoliceChaseTut(bool show, const std::string& text) override {
    modes.push_back(show ? "tutorial " + text : "tutorial off");
  }
  void ShowModeCounter(bool openWorld, bool taxi) override {
    modes.push_back(std::string("counter") + (openWorld ? " city" : "") + (taxi ? " taxi" : ""));
  }
  void OpenWorldMeter(const std::string& text) override { lastMeter = text; }
  void OpenWorldTime(const std::string& text) override { lastTime = text; }
  void TaxiTime(const std::string& text) override { lastTaxiTime = text; }
  void ShowZoomButton() override { modes.push_back("zoom"); }
  void HideLevelCounters() override { modes.push_back("level counters off"); }
  void SetUpArrowMarker(platform::Transform*, platform::Transform* target, platform::Camera*) override {
    modes.push_back("arrow " + (target != nullptr ? target->owner().name() : std::string("none")));
  }
  void HideArrowMarker() override { modes.push_back("arrow off"); }
  void SetUpTimeReward(float seconds) override { modes.push_back("time +" + std::to_string(static_cast<int>(seconds))); }
  void SetUpSpeedReward(int coins, int speed, bool reached) override {
    modes.push_back("speed " + std::to_string(speed) + (reached ? " paid " : " shown ") + std::to_string(coins));
  }
  std::pair<float, float> distance{-1, -1};
  bool Saw(const std::string& line) const {
    for (const auto& m : modes) {
      if (m == line) return true;
    }
    return false;
  }
};

class LevelTest : public testing_support::EngineTest {
 protected:
  LevelTest();

  // Adds a level of `mode` made from the template `source`.
  void AddLevel(core::LEVEL_MODE mode, int levelId, const std::string& source);
  // Sets the profile's mode and level and creates the gameplay scene's controller (which
  // prepares the level at once).
  level::LevelController& Open(core::LEVEL_MODE mode, int levelId = 1);
  // Runs the preview to its end.
  void Preview(level::LevelController& level);
  // Opens a level and plays it (preview done) with the engine started.
  level::LevelController& Play(core::LEVEL_MODE mode, int levelId = 1);
  void Run(float seconds) { engine().RunFor(seconds); }
  int Notices(const std::string& text) const;
  // Puts the player's car inside `place` (a trigger) or far from every trigger, and lets the
  // physics see it.
  void DriveInto(const platform::SceneObject& place);
  void DriveAway();

  core::GameController* game = nullptr;
  core::DataManager* data = nullptr;
  core::UIManager* ui = nullptr;
  FakeHud* hud = nullptr;
  platform::SceneObject* camera = nullptr;
  std::shared_ptr<core::PlayerModel> player;
  std::unique_ptr<core::LevelData> levels = std::make_unique<core::LevelData>();
};

}  // namespace level_test
