// The level runner's core in-process: route files, a level played through the game flow, and
// the deliberately bad routes losing the way their levels' descriptions expect.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <utility>
#include <nlohmann/json.hpp>

#include "core/data/CatalogueAssets.h"
#include "platform/app/Application.h"
#include "platform/content/Content.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/io/Files.h"
#include "platform/log/Log.h"
#include "tests/support/EngineFixture.h"
#include "level/controller/LevelController.h"
#include "tools/level-runner/LevelRunner.h"

namespace {

struct QuietLog : ::testing::Environment {
  void SetUp() override { platform::Log::SetStderrLevel(platform::LogLevel::Off); }
};
[[maybe_unused]] ::testing::Environment* const quiet = ::testing::AddGlobalTestEnvironment(new QuietLog);

using tools::level_runner::LoadRoute;
using tools::level_runner::Route;
using tools::level_runner::RunLevel;
using tools::level_runner::RunOptions;
using tools::level_runner::RunResult;

std::string Write(const testing_support::TempDir& dir, const std::string& name, const std::string& text) {
  const std::string path = dir.path() + "/" + name;
  std::ofstream(path) << text;
  return path;
}

TEST(LevelRunnerRoutes, BadRouteFilesNameTheFileAndTheEntry) {
  testing_support::TempDir dir;
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"not json", "not JSON"},
      {"[]", "a non-empty list"},
      {R"([{"x": 0, "z": 0, "speed": 5}, {"x": 1, "speed": 5}])", "waypoint 1: \"z\" must be a finite number"},
      {R"([{"x": 0, "z": 0, "speed": 5, "action": "fly"}])", "waypoint 0: unknown action \"fly\""},
      {R"([{"x": 0, "z": 0, "speed": 5, "turbo": true}])", "waypoint 0: unknown key \"turbo\""},
      {R"([{"x": 0, "z": 0, "speed": 900}])", "waypoint 0: \"speed\" must lie within"},
      {R"([3])", "waypoint 0: expected an object"},
  };
  for (const Case& c : cases) {
    const std::string path = Write(dir, "route.json", c.text);
    Route route;
    std::string error;
    EXPECT_FALSE(LoadRoute(path, route, error)) << c.text;
    EXPECT_NE(error.find(path), std::string::npos) << error;
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
  Route route;
  std::string error;
  EXPECT_FALSE(LoadRoute(dir.path() + "/missing.json", route, error));
  EXPECT_NE(error.find("missing.json: no such route file"), std::string::npos);
  const std::string good = Write(dir, "good.json", R"([{"x": 1, "z": 2, "speed": -3, "action": "horn"}])");
  ASSERT_TRUE(LoadRoute(good, route, error)) << error;
  ASSERT_EQ(route.points.size(), 1u);
  EXPECT_EQ(route.points[0].speed, -3);
  EXPECT_EQ(route.points[0].action, "horn");
}

TEST(LevelRunnerRoutes, ResultsPrintAsOneJsonLine) {
  RunResult r;
  r.mode = "ACADEMY";
  r.level = 3;
  r.result = "complete";
  r.failType = "NONE";
  r.stars = 3;
  r.score = 100;
  r.seconds = 12.345;
  EXPECT_EQ(tools::level_runner::ToJson(r),
            R"({"mode":"ACADEMY","level":3,"result":"complete","failType":"NONE","stars":3,"score":100,)"
            R"("errors":0,"crashes":0,"seconds":12.35})");
}

TEST(LevelRunner, AMissingLevelOrRouteIsAUsageError) {
  RunOptions options;
  options.mode = core::LEVEL_MODE::ACADEMY;
  options.level = 99;
  RunResult result;
  std::string error;
  EXPECT_EQ(RunLevel(options, result, error), 2);
  EXPECT_NE(error.find("no level 99"), std::string::npos) << error;
  options.level = 1;
  options.route = "/no/such/route.json";
  EXPECT_EQ(RunLevel(options, result, error), 2);
  EXPECT_NE(error.find("/no/such/route.json"), std::string::npos) << error;
}

// An academy level opened through the game flow in a fresh engine, with its route.
class AcademyLevel : public ::testing::Test {
 protected:
  void Open(int level) {
    platform::Application::SetPersistentDataPath(data.path());
    std::string error;
    ASSERT_TRUE(LoadRoute(tools::level_runner::LevelRoutePath(core::LEVEL_MODE::ACADEMY, level), route, error))
        << error;
    ASSERT_TRUE(session.Open(core::LEVEL_MODE::ACADEMY, level, error)) << error;
  }
  void TearDown() override { engine.Quit(); }
  platform::Engine engine;
  testing_support::TempDir data;
  Route route;
  tools::level_runner::LevelSession session;
};

TEST_F(AcademyLevel, IsWonThroughTheGameFlowInProcess) {
  ASSERT_NO_FATAL_FAILURE(Open(1));
  const RunResult result = session.Drive(route, 120);
  EXPECT_EQ(result.result, "complete");
  EXPECT_EQ(result.stars, 3);
  ASSERT_NE(session.level(), nullptr);
  EXPECT_TRUE(session.level()->isComplete);
}

// Driven with the arrow keys through the academy's last level (turns both ways), the car is
// steered and driven only by keys held in whole frames: the steering axis never moves faster
// than the keys push it, and the level is still won.
TEST_F(AcademyLevel, IsWonWithTheArrowKeys) {
  ASSERT_NO_FATAL_FAILURE(Open(10));
  tools::level_runner::Driver driver(route, tools::level_runner::InputKind::Keys);
  float fastest = 0;  // the steering axis's largest change in one frame
  int upFrames = 0, leftFrames = 0, rightFrames = 0, turns = 0;
  bool wasRight = false;
  float before = platform::Input::AxisValue("Horizontal");
  const double start = platform::Time::timeAsDouble();
  while (platform::Time::timeAsDouble() - start < 240 && session.level() && !session.level()->isComplete) {
    if (session.level()->isStart) driver.Step(*session.level());
    const bool right = platform::Input::KeyHeld(platform::KeyCode::RightArrow);
    upFrames += platform::Input::KeyHeld(platform::KeyCode::UpArrow) ? 1 : 0;
    leftFrames += platform::Input::KeyHeld(platform::KeyCode::LeftArrow) ? 1 : 0;
    rightFrames += right ? 1 : 0;
    turns += right != wasRight ? 1 : 0;
    wasRight = right;
    engine.Frame();
    const float now = platform::Input::AxisValue("Horizontal");
    fastest = std::max(fastest, std::fabs(now - before));
    before = now;
  }
  ASSERT_NE(session.level(), nullptr);
  EXPECT_TRUE(session.level()->isComplete);
  EXPECT_EQ(session.level()->currentStars, 3);
  EXPECT_GT(upFrames, 0);
  EXPECT_GT(leftFrames + rightFrames, 0);
  EXPECT_GT(turns, 2);  // pressed and released, not held throughout
  // Released, the axis returns at 5 per second: a twelfth of full lock in a 60th of a second.
  EXPECT_LE(fastest, 5 * platform::Time::frameLength() + 1e-4f);
}

// What analytics.jsonl in `folder` holds: one event per line, in the order sent.
std::vector<nlohmann::json> SentEvents(const std::string& folder) {
  std::vector<nlohmann::json> events;
  std::ifstream in(folder + "/analytics.jsonl");
  for (std::string line; std::getline(in, line);) events.push_back(nlohmann::json::parse(line));
  return events;
}

TEST(LevelRunner, AnAcademyRunSendsItsStartAndWinEventsToTheDataFolder) {
  testing_support::TempDir data;
  RunOptions options;
  options.mode = core::LEVEL_MODE::ACADEMY;
  options.level = 3;
  options.dataDir = data.path() + "/run";
  RunResult result;
  std::string error;
  ASSERT_EQ(RunLevel(options, result, error), 0) << error;
  EXPECT_TRUE(platform::files::Exists(options.dataDir + "/" + platform::Application::Identifier() + ".gd"));

  std::vector<std::string> levelEvents;
  nlohmann::json start, win;
  for (const nlohmann::json& event : SentEvents(options.dataDir)) {
    const std::string name = event["name"];
    if (name.starts_with("Level_")) levelEvents.push_back(name);
    if (name == "Level_all_start") start = event["params"];
    if (name == "Level_all_win") win = event["params"];
  }
  EXPECT_EQ(levelEvents, (std::vector<std::string>{"Level_all_start", "Level_03_start", "Level_all_win", "Level_03_win",
                                                   "Level_03_03"}));
  EXPECT_EQ(start, (nlohmann::json{{"mode_id", "1"}, {"level_id", "3"}, {"car_id", "1"}}));
  EXPECT_EQ(win["mode_id"], "1");
  EXPECT_EQ(win["level_id"], "3");
  EXPECT_EQ(win["car_id"], "1");
  EXPECT_EQ(win["star"], "3");
  ASSERT_TRUE(win["time_play"].is_number());
  EXPECT_GT(win["time_play"].get<double>(), 0);
}

TEST(LevelRunner, TheNextLevelInTheSameSceneIsSetUpInPlace) {
  platform::Engine engine;
  testing_support::TempDir data;
  platform::Application::SetPersistentDataPath(data.path());
  tools::level_runner::LevelSession session;
  std::string error;
  for (int level : {1, 4}) {
    Route route;
    ASSERT_TRUE(LoadRoute(tools::level_runner::LevelRoutePath(core::LEVEL_MODE::ACADEMY, level), route, error))
        << error;
    ASSERT_TRUE(session.Open(core::LEVEL_MODE::ACADEMY, level, error)) << error;
    EXPECT_EQ(session.level()->LevelObject->name(), "Academy_0" + std::to_string(level) + "(Clone)");
    const RunResult result = session.Drive(route, 120);
    EXPECT_EQ(result.result, "complete") << tools::level_runner::ToJson(result);
    EXPECT_EQ(result.stars, 3) << level;
  }
  engine.Quit();
}

// A car driven off its level meets the level's border and then the lot's wall: the wrong-way
// countdown starts, the wall stops the car, and the car is put back at the start.
TEST(LevelRunner, DrivingOffALevelEndsAtItsBorderAndTheLotsWall) {
  for (const auto& [mode, number] : {std::pair{core::LEVEL_MODE::ACADEMY, 1}, std::pair{core::LEVEL_MODE::PLAZA, 6}}) {
    SCOPED_TRACE(static_cast<int>(mode) * 100 + number);
    platform::Engine engine;
    testing_support::TempDir data;
    platform::Application::SetPersistentDataPath(data.path());
    tools::level_runner::LevelSession session;
    std::string error;
    ASSERT_TRUE(session.Open(mode, number, error)) << error;
    Route route;
    // Back out of the level behind the start, then west across the lot.
    route.points = {{0, 0, 0, "engine"}, {0, 0, 0, "seatbelt"}, {0, -8, -6, ""}, {-60, -8, 25, ""}};
    tools::level_runner::Driver driver(route);
    level::LevelController& level = *session.level();
    float westmost = 0;
    bool countdown = false, backAtStart = false;
    for (int frame = 0; frame < 60 * 60 && !backAtStart && !level.isFail && !level.isComplete; ++frame) {
      engine.Frame();
      if (!level.isStart || level.carController == nullptr) continue;
      const platform::Vector3 at = level.carController->transform().position();
      westmost = std::min(westmost, at.x);
      countdown = countdown || level.startResetTimer;
      backAtStart = countdown && !level.startResetTimer && std::fabs(at.x) < 1 && std::fabs(at.z) < 1;
      if (!countdown || level.startResetTimer) driver.Step(level);
    }
    EXPECT_TRUE(countdown) << "the border started the wrong-way countdown";
    EXPECT_GT(westmost, -30.0f) << "the lot's wall stopped the car";
    EXPECT_LT(westmost, -20.0f) << "the car left the level's area";
    EXPECT_TRUE(backAtStart) << "the car was put back at its start";
    engine.Quit();
  }
}

TEST(LevelRunner, BadRoutesLoseAsTheirLevelsExpect) {
  const std::string folder = platform::ResourceStore::ContentRoot() + "/routes/bad";
  std::ifstream in(folder + "/expected.json");
  ASSERT_TRUE(in) << folder;
  const nlohmann::json expected = nlohmann::json::parse(in);
  ASSERT_FALSE(expected.empty());
  for (const auto& [name, expect] : expected.items()) {
    // The level's mode and number from the catalogue entry that names its template.
    RunOptions options;
    options.route = folder + "/" + name + ".json";
    options.maxSeconds = 120;
    bool found = false;
    {
      platform::Engine engine;
      const core::LevelData* levels = platform::ResourceStore::Load<core::LevelData>("data/Levels");
      ASSERT_NE(levels, nullptr);
      for (const core::LevelMode& group : levels->listMode) {
        for (const core::LevelModel& model : group.listLevels) {
          if (model.levelSource.name == "levels/" + expect["level"].get<std::string>()) {
            options.mode = group.mode;
            options.level = model.levelId;
            found = true;
          }
        }
      }
    }
    ASSERT_TRUE(found) << name;
    RunResult result;
    std::string error;
    const int code = RunLevel(options, result, error);
    ASSERT_NE(code, 2) << name << ": " << error;
    const std::string line = tools::level_runner::ToJson(result);
    if (expect.contains("result")) {
      EXPECT_EQ(result.result, expect["result"].get<std::string>()) << name << " " << line;
    }
    if (expect.contains("failType")) {
      EXPECT_EQ(result.failType, expect["failType"].get<std::string>()) << name << " " << line;
    }
    if (expect.contains("stars")) {
      EXPECT_EQ(result.stars, expect["stars"].get<int>()) << name << " " << line;
    }
    if (expect.contains("score")) {
      EXPECT_EQ(result.score, expect["score"].get<int>()) << name << " " << line;
    }
    if (expect.contains("crashes")) {
      EXPECT_EQ(result.crashes, expect["crashes"].get<int>()) << name << " " << line;
    }
    if (expect.contains("score_below")) {
      EXPECT_LT(result.score, expect["score_below"].get<int>()) << name << " " << line;
    }
  }
}

}  // namespace
