#include <gtest/gtest.h>

#include <httplib.h>

#include <atomic>
#include <thread>

#include "platform/core/Time.h"
#include "platform/services/AdsSdk.h"
#include "platform/services/MainThreadDispatcher.h"
#include "platform/services/RemoteConfigSdk.h"
#include "tests/support/EngineFixture.h"

namespace {

using platform::ads::AdOutcome;
using platform::ads::AdsScript;
using platform::ads::AdsSdk;
using platform::remote::FetchStatus;
using platform::remote::RemoteConfigSdk;

class ServiceStandInsTest : public testing_support::EngineTest {
 protected:
  ~ServiceStandInsTest() override {
    AdsScript::Reset();
    RemoteConfigSdk::SetSource("");
  }
};

TEST_F(ServiceStandInsTest, TheAdScriptIsReadEntryByEntryAndRejectsWhatItCannotMean) {
  std::string error;
  ASSERT_TRUE(AdsScript::Parse(R"([{"unit": "a", "result": "no-fill", "code": 3},
                                   {"unit": "a", "latency": 2, "close": "early", "paid": 0},
                                   {"result": "failure"}])",
                               error))
      << error;
  const AdOutcome first = AdsScript::Next("a");
  EXPECT_EQ(first.load, AdOutcome::Load::NoFill);
  EXPECT_EQ(first.message, "No fill.");
  const AdOutcome second = AdsScript::Next("a");
  EXPECT_EQ(second.close, AdOutcome::Close::Early);
  EXPECT_EQ(second.latency, 2);
  EXPECT_EQ(AdsScript::Next("b").load, AdOutcome::Load::Failure);  // the "any unit" entry
  EXPECT_EQ(AdsScript::Next("a").load, AdOutcome::Load::Fill);     // then the default
  for (const char* bad : {R"({"unit": "a"})", R"([{"result": "maybe"}])", R"([{"latency": -1}])", R"([{"colour": 1}])",
                          R"([{"latency": "soon"}])", "[{"}) {
    error.clear();
    EXPECT_FALSE(AdsScript::Parse(bad, error)) << bad;
    EXPECT_FALSE(error.empty());
  }
}

TEST_F(ServiceStandInsTest, ASeedDrawsTheSameOutcomesEveryRun) {
  AdsScript::UseSeed(42);
  std::vector<int> first;
  for (int i = 0; i < 20; ++i) first.push_back(static_cast<int>(AdsScript::Next("x").load));
  AdsScript::UseSeed(42);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(static_cast<int>(AdsScript::Next("x").load), first[static_cast<size_t>(i)]);
}

TEST_F(ServiceStandInsTest, AShownAdClosesItselfHeadlessButWaitsForThePlayerInAWindow) {
  for (bool window : {false, true}) {
    AdsSdk::SetPlayerCloses(window);
    std::shared_ptr<platform::ads::FullScreenAd> ad;
    AdsSdk::LoadFullScreen(platform::ads::AdFormat::Rewarded, "r", [&](auto loaded, const auto*) { ad = loaded; });
    engine().RunFor(0.5f);
    ASSERT_TRUE(ad);
    int closed = 0;
    int rewards = 0;
    ad->OnClosed = [&] { ++closed; };
    ad->Show([&] { ++rewards; });
    engine().RunFor(4);
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(closed, window ? 0 : 1);
    if (window) {
      ASSERT_EQ(AdsSdk::Showing(), ad.get());
      AdsSdk::Showing()->Close();
      EXPECT_EQ(closed, 1);
    }
    EXPECT_EQ(AdsSdk::Showing(), nullptr);
  }
}

TEST_F(ServiceStandInsTest, TheDispatcherRunsWorkerPostsOnTheMainLoopInOrder) {
  platform::MainThreadDispatcher::Attach();
  std::vector<int> order;
  std::thread worker([&] {
    for (int i = 0; i < 3; ++i) platform::MainThreadDispatcher::Post([&order, i] { order.push_back(i); });
  });
  worker.join();
  EXPECT_TRUE(order.empty());
  engine().Frame();
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
}

// A local server for the HTTP source.
class RemoteHttpTest : public ServiceStandInsTest {
 protected:
  RemoteHttpTest() {
    server_.Get("/config", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(R"({"InterFromLevel": 5})", "application/json");
    });
    server_.Get("/moved", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("http://elsewhere.invalid/config"); });
    server_.Get("/huge", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("{\"k\": \"" + std::string(100000, 'x') + "\"}", "application/json");
    });
    server_.Get("/cut", [](const httplib::Request&, httplib::Response& res) { res.set_content(R"({"InterFromLevel": 5)", "application/json"); });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
  }
  ~RemoteHttpTest() override {
    server_.stop();
    thread_.join();
  }
  // Fetches from `path` and answers the fetch status (the completion comes on a worker thread).
  FetchStatus Fetch(const std::string& path) {
    RemoteConfigSdk::SetSource("http://127.0.0.1:" + std::to_string(port_) + path);
    std::atomic<bool> done{false};
    RemoteConfigSdk::SetLatency(0);
    RemoteConfigSdk::FetchAsync(0, [&] { done = true; });
    engine().Frame();                  // due: released
    RemoteConfigSdk::JoinWorkers();    // the worker has fetched and completed
    engine().Frame();
    EXPECT_TRUE(done);
    return RemoteConfigSdk::LastFetch().status;
  }
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
};

TEST_F(RemoteHttpTest, AnAnswerIsTakenARedirectAnOversizedOrCutAnswerIsNot) {
  EXPECT_EQ(Fetch("/config"), FetchStatus::Success);
  bool activated = false;
  RemoteConfigSdk::ActivateAsync([&] { activated = true; });
  for (int i = 0; i < 5; ++i) engine().Frame();
  EXPECT_TRUE(activated);
  EXPECT_EQ(RemoteConfigSdk::GetLong("InterFromLevel"), 5);
  for (const char* path : {"/moved", "/huge", "/cut", "/missing"}) {
    EXPECT_EQ(Fetch(path), FetchStatus::Failure) << path;
  }
  engine().Frame();
  EXPECT_TRUE(log().Contains("the server answered 302"));
  EXPECT_TRUE(log().Contains("larger than 64 KiB"));
  EXPECT_TRUE(log().Contains("not complete JSON"));
}

}  // namespace
