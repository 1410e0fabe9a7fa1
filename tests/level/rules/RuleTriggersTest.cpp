// Blinker zones, the level border, the school-bus stop, switches and the brake hint.
#include <gtest/gtest.h>

#include "level/rules/RuleTriggers.h"
#include "level/traffic/BotTriggers.h"
#include "level/traffic/StreetLevel.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "tests/level/LevelFixture.h"

namespace level_test {
namespace {

constexpr const char* kBefore = "You must turn on blinker before turning";
constexpr const char* kKeep = "You must keep blinker until you turned completely";

class RuleTriggersTest : public LevelTest {
 protected:
  RuleTriggersTest() { AddLevel(core::LEVEL_MODE::CITY, 1, "tests/levels/NoPreview"); }
  level::LevelController& Run() {
    level::LevelController& level = Play(core::LEVEL_MODE::CITY, 1);
    car = level.carController.get();
    body = car->owner().FindInChildren<platform::BoxCollider>();
    return level;
  }
  template <class T>
  T* Make(const char* name = "Trigger") {
    return platform::SceneObject::Create(name)->Attach<T>();
  }
  void Step() { engine().RunFrames(1); }
  vehicle::VT_CarController* car = nullptr;
  platform::BoxCollider* body = nullptr;
};

TEST_F(RuleTriggersTest, BlinkerTable) {
  // Blinker states per stay step, whether the car reaches the turn gates (how many), and the outcome.
  struct Case {
    std::vector<bool> blinker;
    int gates;
    const char* alert;
  } cases[] = {
      {{true, true, true}, 1, nullptr},       // on all the way
      {{true, false}, 1, kKeep},              // switched off inside the zone
      {{false, false}, 1, kBefore},           // never on before the turn
      {{false}, 2, kBefore},                  // two gates: still judged once
      {{false, false}, 0, nullptr},           // left the zone without turning: followed
  };
  level::LevelController& level = Run();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.alert != nullptr ? c.alert : "none");
    auto* zone = Make<level::BlinkerChecker>("Zone");
    const int errors = level.errorCount;
    const int alerts = c.alert != nullptr ? Notices(c.alert) : 0;
    zone->OnTriggerBegin(*body);
    for (bool on : c.blinker) {
      level.isOnLeftBlinker = on;
      zone->OnTriggerOngoing(*body);
      Step();
    }
    for (int g = 0; g < c.gates; ++g) {
      auto* gate = Make<level::BlinkerTurnCheck>("Gate");
      gate->checker = zone;
      gate->OnTriggerBegin(*body);
    }
    zone->OnTriggerEnd(*body);
    EXPECT_EQ(level.errorCount - errors, c.alert != nullptr ? 1 : 0);
    if (c.alert != nullptr) {
      EXPECT_EQ(Notices(c.alert) - alerts, 1);
    }
    EXPECT_FALSE(zone->owner().ownActive());
    level.isOnLeftBlinker = false;
  }
}

TEST_F(RuleTriggersTest, BorderTimeline) {
  level::LevelController& level = Run();
  auto* box = Make<level::LevelBorderBox>("Area");
  // Out and back within 1 s: nothing.
  box->OnTriggerBegin(*body);
  box->OnTriggerEnd(*body);
  EXPECT_TRUE(level.isOutsideArea);
  engine().RunFor(0.9f);
  box->OnTriggerBegin(*body);
  box->OnTriggerOngoing(*body);
  engine().RunFor(0.3f);
  EXPECT_FALSE(level.startResetTimer);
  EXPECT_FALSE(level.isOutsideArea);
  // Out for longer: the wrong-way countdown starts; a second exit starts no second check.
  box->OnTriggerEnd(*body);
  box->OnTriggerBegin(*body);
  box->OnTriggerEnd(*body);
  engine().RunFor(1.1f);
  EXPECT_TRUE(level.startResetTimer);
  EXPECT_FALSE(level.isFail);
  // Coming back stops it.
  box->OnTriggerBegin(*body);
  box->OnTriggerOngoing(*body);
  EXPECT_FALSE(level.startResetTimer);
  box->OnTriggerEnd(*body);
  engine().RunFor(0.1f);

  // A losing area fails the run.
  level.isOutsideArea = false;
  auto* losing = Make<level::LevelBorderBox>("Losing");
  losing->isLosingBorder = true;
  losing->OnTriggerBegin(*body);
  losing->OnTriggerEnd(*body);
  engine().RunFor(1.1f);
  EXPECT_TRUE(level.isFail);
  engine().RunFor(5.1f);
  EXPECT_EQ(hud->failLevel, 1);
  EXPECT_EQ(Notices("You must follow the instructor"), 1);
}

TEST_F(RuleTriggersTest, TwoBorderCrossingsLeaveTheFlagAsItWas) {
  level::LevelController& level = Run();
  auto* border = Make<level::LevelBorder>();
  for (int i = 0; i < 2; ++i) {
    border->OnTriggerBegin(*body);
    border->OnTriggerEnd(*body);
  }
  EXPECT_FALSE(level.isOutsideArea);
  // A car whose body and cabin both leave counts once.
  auto* cabin = car->owner().FindAllInChildren<platform::BoxCollider>()[1];
  border->OnTriggerBegin(*body);
  border->OnTriggerBegin(*cabin);
  border->OnTriggerEnd(*body);
  border->OnTriggerEnd(*cabin);
  EXPECT_TRUE(level.isOutsideArea);
}

TEST_F(RuleTriggersTest, SchoolBusHoldsTheCarForItsStopTime) {
  Run();
  auto* bus = platform::SceneObject::Create("Bus")->Attach<level::RovaSmartAICar>();
  bus->set_enabled(false);
  auto* stop = Make<level::SchoolBusTrigger>("BusStop");
  stop->carControllers = {bus, nullptr};
  car->FindComponent<platform::Rigidbody>()->set_velocity({0, 0, -12});  // away from the goal
  stop->OnTriggerBegin(*body);
  EXPECT_FALSE(car->canControl);
  EXPECT_NEAR(car->FindComponent<platform::Rigidbody>()->velocity().length(), 7, 1e-3);
  EXPECT_TRUE(bus->enabled());
  engine().RunFor(9.9f);
  EXPECT_EQ(Notices("You can keep moving"), 0);
  engine().RunFor(0.2f);
  EXPECT_TRUE(car->canControl);
  EXPECT_EQ(Notices("You can keep moving"), 1);
  EXPECT_FALSE(stop->enabled());
}

TEST_F(RuleTriggersTest, SchoolBusLeavesTheEngineOffOnceTheRunHasEnded) {
  level::LevelController& level = Run();
  auto* stop = Make<level::SchoolBusTrigger>("BusStop");
  stop->OnTriggerBegin(*body);
  level.LoseExam();
  engine().RunFor(10.5f);
  EXPECT_FALSE(car->canControl);
}

TEST_F(RuleTriggersTest, SwitchesAndTheBrakeHint) {
  Run();
  platform::SceneObject* a = platform::SceneObject::Create("A");
  a->SetActive(false);
  auto* enabler = Make<level::Enabler>();
  enabler->enableObject = {a, nullptr};
  enabler->OnTriggerBegin(*body);
  EXPECT_TRUE(a->ownActive());
  auto* disabler = Make<level::Disabler>();
  disabler->disableObjects = {a};
  disabler->OnTriggerBegin(*body);
  EXPECT_FALSE(a->ownActive());

  auto* hint = Make<level::BrakeTutTrigger>();
  player->firstBrake = false;
  hint->OnTriggerBegin(*body);
  EXPECT_TRUE(player->firstBrake);
}

}  // namespace
}  // namespace level_test

namespace level_test {
namespace {

class FakeStreetHud : public platform::Component, public level::street::StreetHudRole {
 public:
  std::vector<std::string> calls;
  void OnCreate() override { core::flow::Register<level::street::StreetHudRole>(*this, *this); }
  void ShowNotificationSpec(const std::string& text, const platform::Color&, bool) override { calls.push_back(text); }
  void RecommendBlinker(bool left) override { calls.push_back(left ? "hint left" : "hint right"); }
  void ShowViewTutorial() override { calls.push_back("view on"); }
  void HideViewTutorial() override { calls.push_back("view off"); }
  void UpdateCoin(int amount) override { calls.push_back("coins " + std::to_string(amount)); }
};

TEST_F(RuleTriggersTest, BlinkerAndViewHintsAndTheBotTriggers) {
  level::LevelController& level = Run();
  auto* street = platform::SceneObject::Create("StreetHud")->Attach<FakeStreetHud>();
  auto* left = Make<level::TurnOnBlinkerTrigger>();
  left->OnTriggerBegin(*body);
  left->OnTriggerEnd(*body);
  level.isOnLeftBlinker = true;
  left->OnTriggerBegin(*body);  // already on: no hint
  left->OnTriggerEnd(*body);
  auto* right = Make<level::TurnOnBlinkerTrigger>();
  right->isLeft = false;
  right->OnTriggerBegin(*body);
  auto* view = Make<level::CamViewTut>();
  view->active = true;
  view->OnTriggerBegin(*body);
  auto* hide = Make<level::CamViewTut>();
  hide->OnTriggerBegin(*body);
  EXPECT_EQ(street->calls, (std::vector<std::string>{"hint left", "hint right", "view on", "view off"}));

  // A bot trigger wakes its AI car once, on the player's car only.
  auto* ai = platform::SceneObject::Create("Bot")->Attach<level::RovaSmartAICar>();
  ai->set_enabled(false);
  auto* wake = Make<level::BotTrigger>("Wake");
  wake->carController = ai;
  auto* box = platform::SceneObject::Create("Box")->Attach<platform::BoxCollider>();
  wake->OnTriggerBegin(*box);
  EXPECT_FALSE(ai->enabled());
  wake->OnTriggerBegin(*body);
  EXPECT_TRUE(ai->enabled());
  EXPECT_FALSE(wake->owner().ownActive());

  // The do-not-pass gates switch the AI car's own gate object, found through its body.
  platform::SceneObject* gate = platform::SceneObject::Create("DoNotPass", &ai->owner());
  gate->SetActive(false);
  ai->DoNotPass = gate;
  ai->owner().Attach<platform::Rigidbody>()->set_isKinematic(true);
  auto* aiBody = ai->owner().Attach<platform::BoxCollider>();
  Make<level::DoNotPassEnter>()->OnTriggerBegin(*aiBody);
  EXPECT_TRUE(gate->ownActive());
  Make<level::DoNotPassExit>()->OnTriggerBegin(*aiBody);
  EXPECT_FALSE(gate->ownActive());
}

}  // namespace
}  // namespace level_test
