#include <gtest/gtest.h>

#include "platform/io/Files.h"
#include "services/analytics/PulseLogger.h"
#include "services/remote/PulseManager.h"
#include "tests/services/ServicesFixture.h"

namespace {

using platform::analytics::AnalyticsSdk;
using services::PulseLogger;

class PulseLoggerTest : public services_test::ServicesTest {
 protected:
  // name(param=value,...) of every analytics event since the last call.
  std::vector<std::string> Sent() {
    std::vector<std::string> out;
    const auto& events = AnalyticsSdk::Events();
    for (size_t i = seen_; i < events.size(); ++i) {
      if (events[i].sink != "analytics") continue;
      std::string line = events[i].name + "(";
      for (size_t p = 0; p < events[i].params.size(); ++p) {
        const auto& param = events[i].params[p];
        line += (p > 0 ? "," : "") + param.name + "=";
        std::visit(
            [&](const auto& v) {
              using V = std::decay_t<decltype(v)>;
              if constexpr (std::is_same_v<V, std::string>) {
                line += v;
              } else if constexpr (std::is_same_v<V, double>) {
                line += PulseLogger::NumberText(v) + "d";
              } else {
                line += std::to_string(v) + "i";
              }
            },
            param.value);
      }
      out.push_back(line + ")");
    }
    seen_ = events.size();
    return out;
  }
  size_t seen_ = 0;
};

TEST_F(PulseLoggerTest, SendersTable) {
  Game();
  struct Case {
    std::function<void()> send;
    std::vector<std::string> events;
  };
  const std::vector<Case> cases = {
      {[] { PulseLogger::LevelSuccess(1, 3, 5, 2, 12.5); },
       {"Level_all_win(mode_id=1,level_id=3,car_id=5,star=2,time_play=12.5d)", "level_up(level=3,character=5)",
        "Level_03_win(car_id=5,time_play=12.5d)", "Level_03_02(car_id=5,time_play=12.5d)"}},
      {[] { PulseLogger::LevelSuccess(1, 11, 5, 3, 1.0); },
       {"Level_all_win(mode_id=1,level_id=11,car_id=5,star=3,time_play=1d)", "Level_11_03(car_id=5,time_play=1d)"}},
      {[] { PulseLogger::LevelStart(2, 10, 1); }, {"Level_all_start(mode_id=2,level_id=10,car_id=1)", "Level_10_start()"}},
      {[] { PulseLogger::LevelFail(2, 11, 1, "crash"); }, {"Level_all_fail(mode_id=2,level_id=11,car_id=1,fail_type=crash)"}},
      {[] { PulseLogger::LevelRevive(1, 7, 2, "crash"); },
       {"Level_all_revive(mode_id=1,level_id=7,car_id=2,fail_type=crash)", "Level_007_revive_crash()"}},
      {[] { PulseLogger::DayRetention(3, 4); }, {"D3Retention(level_id=4)"}},
      {[] { PulseLogger::BuyCar(1, 4, 12, "Coins"); }, {"Buy_Car_12(mode_id=1,type_buy=Coins,level_id=4)"}},
      {[] { PulseLogger::ClickButton("Level_Complete", 3); }, {"ClickButton(name=Level_Complete,level_id=3)"}},
      {[] { PulseLogger::RegularEvent("On_wait_over_time", 2.5f); }, {"On_wait_over_time(time_wait=2.5)"}},
      {[] { PulseLogger::InterShowFail("Inter_Default", "Level_Fail", 4, 1, 2); },
       {"Ad_inters_show_Failed(TypeAds=Inter_Default,Placement=Level_Fail,level_id=4,mode_id=1,Error=2)"}},
      {[] { PulseLogger::EarnVirtualCurrency(300, "Ingame"); },
       {"earn_virtual_currency(value=300i,virtual_currency_name=Ingame)"}},
      {[] { PulseLogger::OpenadsFail(3); }, {"Ad_open_call_fail(Error=3)"}},
  };
  for (const Case& c : cases) {
    c.send();
    EXPECT_EQ(Sent(), c.events);
  }
}

TEST_F(PulseLoggerTest, NothingIsSentBeforeAnalyticsIsReadyAndErrorsAreSwallowed) {
  services::PulseManager::AnalyticStatus = services::PulseStatus::Initialing;
  PulseLogger::ClickButton("Select_Level", 1);
  EXPECT_TRUE(Sent().empty());
  services::PulseManager::AnalyticStatus = services::PulseStatus::Initialized;
  AnalyticsSdk::SetThrowOnLog(true);
  EXPECT_NO_THROW(PulseLogger::ClickButton("Select_Level", 1));
  EXPECT_TRUE(log().Contains(platform::LogLevel::Exception, "refused"));
}

TEST_F(PulseLoggerTest, RevenueIsReportedInDoublePrecisionToEverySwitchedOnPlace) {
  Ads();
  services::PulseManager::Instance->PushPrimoRev = true;
  services::PulseManager::Instance->PushPrimoAndroid = true;
  services::PulseManager::Instance->PushPrimoCustom = true;
  Sent();
  PulseLogger::OnImpressAds(2500, "USD");
  EXPECT_EQ(Sent(), (std::vector<std::string>{"ad_impression(currency=USD,value=0.0025d)",
                                              "ad_impression_ios(currency=USD,value=0.0025d)"}));
  std::vector<std::string> attribution;
  for (const auto& e : AnalyticsSdk::Events()) {
    if (e.sink == "attribution") attribution.push_back(e.name);
  }
  EXPECT_EQ(attribution, (std::vector<std::string>{"ad_revenue", "ad_imperssion_custom"}));
  EXPECT_EQ(std::get<std::string>(AnalyticsSdk::Events()[1].params[0].value), "0.0025");
}

TEST_F(PulseLoggerTest, TheServiceDropsWhatItWouldRefuseWithAWarning) {
  Game();
  PulseLogger::RegularEvent("Exception_Traffic Light (2)", 1);  // a space is no name
  EXPECT_TRUE(Sent().empty());
  EXPECT_TRUE(log().Contains(platform::LogLevel::Warning, "Event 'Exception_Traffic Light (2)' dropped"));
  PulseLogger::ScreenHomeClick(std::string(150, 'x'));
  const auto sent = Sent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0], "Screen_home_click(name=" + std::string(100, 'x') + ")");
}

TEST_F(PulseLoggerTest, EveryEventIsAlsoALineOfTheDataFolder) {
  Game();
  PulseLogger::ClickButton("Fail_Home", 2);
  const auto text = platform::files::ReadAll(dataDir() + "/analytics.jsonl");
  ASSERT_TRUE(text.has_value());
  EXPECT_NE(text->find(R"("name":"ClickButton")"), std::string::npos);
  EXPECT_NE(text->find(R"("level_id":"2")"), std::string::npos);
}

}  // namespace
