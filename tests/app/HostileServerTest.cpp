// The game itself against a remote-configuration server that answers badly: whatever the server
// does, the game starts, ends within 2 s of its run (or of SIGTERM), keeps its values and says
// why in one line.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/EngineFixture.h"
#include "tests/support/LocalHttpServer.h"

namespace {

using Answer = testing_support::LocalHttpServer::Answer;
using Clock = std::chrono::steady_clock;

constexpr double kQuitSlack = 2.0;  // seconds the game may take beyond its run

struct Game {
  pid_t pid = -1;
  Clock::time_point started;
  std::string errFile;
};

Game Start(const std::string& dataDir, const std::vector<std::string>& extra) {
  Game game;
  game.errFile = dataDir + "/stderr.txt";
  std::vector<std::string> args{GAME_BINARY, "--headless", "--data-dir", dataDir, "--consent", "denied",
                                "--log-level", "warning"};
  args.insert(args.end(), extra.begin(), extra.end());
  game.started = Clock::now();
  game.pid = fork();
  if (game.pid == 0) {
    const int err = open(game.errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(err, 2);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  return game;
}

// The exit code, or -1 when the game was still running after `limit` seconds (it is then killed).
int Wait(const Game& game, double limit, double& seconds) {
  int status = 0;
  for (;;) {
    const pid_t done = waitpid(game.pid, &status, WNOHANG);
    seconds = std::chrono::duration<double>(Clock::now() - game.started).count();
    if (done == game.pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    if (seconds > limit) {
      kill(game.pid, SIGKILL);
      waitpid(game.pid, &status, 0);
      return -1;
    }
    usleep(2000);
  }
}

std::string Read(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

int Lines(const std::string& text, const std::string& part) {
  int n = 0;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) n += line.find(part) != std::string::npos ? 1 : 0;
  return n;
}

// The saved profile's remote-configuration record.
nlohmann::json SavedRemote(const std::string& dataDir) {
  const std::string out = dataDir + "/profile.json";
  const std::string command = std::string(PROFILE_TOOL) + " dump '" + dataDir + "/com.velto.parking.driving.gd' > '" +
                              out + "' 2>/dev/null";
  if (std::system(command.c_str()) != 0) return {};
  const nlohmann::json profile = nlohmann::json::parse(Read(out), nullptr, false);
  return profile.is_object() && profile.contains("remoteConfig") ? profile["remoteConfig"] : nlohmann::json();
}

struct Outcome {
  int exit = 0;
  double seconds = 0;
  std::string err;
  nlohmann::json remote;
};

// Headless, game time runs far ahead of the wall clock: a long run (a few tenths of a second of wall time)
// leaves a loaded machine time to deliver a prompt answer.
Outcome Play(testing_support::LocalHttpServer& server, const Answer& answer, double gameSeconds = 1000) {
  testing_support::TempDir data;
  server.Set("/config", answer);
  const Game game = Start(data.path(), {"--seconds", std::to_string(gameSeconds), "--remote-config",
                                        server.Url("/config")});
  Outcome run;
  run.exit = Wait(game, 30, run.seconds);
  run.err = Read(game.errFile);
  run.remote = SavedRemote(data.path());
  return run;
}

TEST(HostileRemoteServer, TheGameStartsQuitsInTimeKeepsItsValuesAndSaysWhy) {
  testing_support::LocalHttpServer server;
  const Outcome good = Play(server, {.body = R"({"InterFromLevel": 7})"});
  ASSERT_EQ(good.exit, 0) << good.err;
  ASSERT_EQ(Lines(good.err, "[Remote]") + Lines(good.err, "[Pulse Remote]"), 0) << good.err;
  const std::string config = R"({"InterFromLevel": 7, "TimeLoadInter": 5})";
  struct Case {
    const char* name;
    Answer answer;
    const char* why;  // the one line that says why
  } cases[] = {
      {"garbage", {.body = "\x01\x02<html>not json"}, "[Remote] Fetch failed, the stored values stay: "},
      {"huge", {.body = std::string(200 * 1024, ' ') + "{}"}, "the answer is larger than 64 KiB"},
      {"drip", {.body = config, .drip = true}, "the game quit before the answer came"},
      {"stall", {.stall = true}, "the game quit before the answer came"},
      {"redirect", {.status = 302, .location = "http://127.0.0.1:9/elsewhere"}, "the server answered 302"},
      {"wrong types", {.body = R"({"InterFromLevel": {"x": 1}})"}, "[Pulse Remote] InterFromLevel = "},
      {"out of range", {.body = R"({"InterFromLevel": 1e30})"}, "is outside 0 to 1000"},
      {"NaN as text", {.body = R"({"InterFromLevel": "NaN"})"}, "is not a number"},
      {"infinity as text", {.body = R"({"InterFromLevel": "Infinity"})"}, "is not a number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome run = Play(server, c.answer);
    EXPECT_EQ(run.exit, 0) << run.err;
    EXPECT_LT(run.seconds, good.seconds + kQuitSlack);
    // The values reach the file only with a later save; the file the run saved is sound.
    EXPECT_EQ(run.remote.value("InterFromLevel", 0), 3);
    EXPECT_EQ(run.remote.value("TimeLoadInter", 0.0), 6.0);
    EXPECT_EQ(Lines(run.err, c.why), 1) << run.err;
    EXPECT_EQ(Lines(run.err, " stay"), 1) << "one line of why: " << run.err;
  }
}

TEST(HostileRemoteServer, SigtermEndsTheGameThroughItsQuitHooksWhileTheFetchHangs) {
  testing_support::LocalHttpServer server;
  for (const Answer& answer : {Answer{.stall = true}, Answer{.body = std::string(1000, ' '), .drip = true}}) {
    testing_support::TempDir data;
    server.Set("/config", answer);
    const int hits = server.Hits("/config");
    const Game game = Start(data.path(), {"--seconds", "1000000", "--remote-config", server.Url("/config")});
    const auto asked = Clock::now();
    while (server.Hits("/config") == hits && Clock::now() - asked < std::chrono::seconds(10)) usleep(2000);
    ASSERT_GT(server.Hits("/config"), hits) << Read(game.errFile);
    const auto signalled = Clock::now();
    kill(game.pid, SIGTERM);
    double seconds = 0;
    const int exit = Wait(game, 30, seconds);
    const double afterSignal = std::chrono::duration<double>(Clock::now() - signalled).count();
    EXPECT_EQ(exit, 0) << Read(game.errFile);
    EXPECT_LT(afterSignal, kQuitSlack);
    EXPECT_TRUE(std::ifstream(data.path() + "/com.velto.parking.driving.gd").good()) << "the quit hooks saved";
    // The folder is free again at once.
    const Game next = Start(data.path(), {"--seconds", "1"});
    EXPECT_EQ(Wait(next, 30, seconds), 0) << Read(next.errFile);
  }
}

}  // namespace
