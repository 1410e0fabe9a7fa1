#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/scenes/SceneHelper.h"
#include "platform/core/Scene.h"
#include "tests/support/EngineFixture.h"

namespace {

using platform::SceneManager;
using platform::SceneObject;

class SceneHelperTest : public testing_support::EngineTest {
 protected:
  SceneHelperTest() {
    SceneManager::RegisterScene("Base",
                                [](platform::Scene&) { SceneObject::Create("Loader")->Attach<core::SceneHelper>(); });
    for (const char* name : {"A", "B", "C"}) {
      SceneManager::RegisterScene(name, [name](platform::Scene&) { SceneObject::Create(std::string(name) + "Root"); });
    }
    SceneManager::LoadScene("Base");
    log().Clear();
  }

  // Asks for `scene` and records what the callback reports.
  void Request(const std::string& scene) {
    core::SceneHelper::LoadScene(scene,
                                 [this, scene](bool ok) { results.push_back(scene + (ok ? " ok" : " failed")); });
  }
  void RunUntilAnswered(size_t count, float maxSeconds = 10) {
    engine().RunUntil([&] { return results.size() >= count; }, maxSeconds);
  }
  std::vector<std::string> LoadedScenes() const {
    std::vector<std::string> names;
    for (int i = 0; i < SceneManager::sceneCount(); ++i) names.push_back(SceneManager::GetSceneAt(i)->name());
    return names;
  }

  std::vector<std::string> results;
};

TEST_F(SceneHelperTest, WithOnlyTheBaseSceneTheNewSceneIsLoadedAndActive) {
  Request("A");
  RunUntilAnswered(1);
  EXPECT_EQ(results, (std::vector<std::string>{"A ok"}));
  EXPECT_EQ(LoadedScenes(), (std::vector<std::string>{"Base", "A"}));
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "A");
  EXPECT_TRUE(log().Contains("OnSceneLoaded: A"));
  EXPECT_FALSE(log().Contains("OnSceneUnloaded: "));
}

TEST_F(SceneHelperTest, ReplacesTheContentSceneAndKeepsTheBase) {
  Request("A");
  RunUntilAnswered(1);
  platform::Handle<SceneObject> oldRoot = SceneObject::Find("ARoot");
  Request("B");
  RunUntilAnswered(2);
  EXPECT_EQ(results, (std::vector<std::string>{"A ok", "B ok"}));
  EXPECT_EQ(LoadedScenes(), (std::vector<std::string>{"Base", "B"}));
  EXPECT_FALSE(oldRoot);
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "B");
  EXPECT_LT(log().IndexOf("OnSceneUnloaded: A"), log().IndexOf("OnSceneLoaded: B"));
  EXPECT_TRUE(core::SceneHelper::instance);
}

TEST_F(SceneHelperTest, WaitsBeforeStartingAndAfterEachStep) {
  Request("A");
  engine().RunFor(0.2f);
  EXPECT_EQ(SceneManager::sceneCount(), 1);  // the first 0.25 s pass before anything starts
  engine().RunFor(0.2f);
  EXPECT_EQ(SceneManager::sceneCount(), 2);
  EXPECT_TRUE(results.empty());  // loaded, but the callback follows the settle waits
  RunUntilAnswered(1);
  EXPECT_EQ(results, (std::vector<std::string>{"A ok"}));
}

TEST_F(SceneHelperTest, SlowActivationIsRetriedEveryFrameForThreeSeconds) {
  struct Case {
    int frames;  // at 60 frames a second, 180 frames make the 3 s window
    const char* expected;
  };
  for (const Case& c : {Case{1, "A ok"}, Case{120, "A ok"}, Case{170, "A ok"}, Case{200, "A failed"}}) {
    SCOPED_TRACE(c.frames);
    SceneManager::ClearInjections();
    SceneManager::InjectSlowActivation("A", c.frames);
    results.clear();
    Request("A");
    RunUntilAnswered(1);
    ASSERT_EQ(results, (std::vector<std::string>{c.expected}));
    const bool active = SceneManager::GetActiveScene()->name() == "A";
    EXPECT_EQ(active, std::string(c.expected) == "A ok");
    // Back to the base scene alone for the next case.
    if (SceneManager::sceneCount() > 1) {
      auto op = SceneManager::BeginUnload(SceneManager::GetSceneAt(1));
      engine().RunUntil([&] { return op->isDone(); }, 1);
    }
  }
}

TEST_F(SceneHelperTest, FailuresAreReportedFalse) {
  struct Case {
    const char* name;
    void (*inject)();
    bool logsException;
  };
  const Case cases[] = {
      {"load cannot start", [] { SceneManager::InjectLoadStartFailure("B"); }, false},
      {"unload cannot start", [] { SceneManager::InjectUnloadStartFailure("A"); }, false},
      {"activation throws", [] { SceneManager::InjectActivationFailure("B"); }, true},
      {"unknown scene", [] {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneManager::ClearInjections();
    Request("A");
    RunUntilAnswered(1);
    ASSERT_EQ(results, (std::vector<std::string>{"A ok"}));
    c.inject();
    results.clear();
    log().Clear();
    const std::string target = std::string(c.name) == "unknown scene" ? "Nowhere" : "B";
    Request(target);
    RunUntilAnswered(1);
    EXPECT_EQ(results, (std::vector<std::string>{target + " failed"}));
    EXPECT_EQ(log().Contains(platform::LogLevel::Exception, "SetActiveScene failed"), c.logsException);
    // Reset to the base scene alone.
    results.clear();
    SceneManager::ClearInjections();
    while (SceneManager::sceneCount() > 1) {
      auto op = SceneManager::BeginUnload(SceneManager::GetSceneAt(1));
      engine().RunUntil([&] { return op->isDone(); }, 1);
    }
  }
}

TEST_F(SceneHelperTest, TwoLoadsRequestedBackToBackRunOneAfterTheOther) {
  Request("A");
  Request("B");
  Request("C");
  EXPECT_EQ(core::SceneHelper::instance->queuedLoads(), 2);
  RunUntilAnswered(3);
  EXPECT_EQ(results, (std::vector<std::string>{"A ok", "B ok", "C ok"}));
  EXPECT_EQ(LoadedScenes(), (std::vector<std::string>{"Base", "C"}));
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "C");
}

TEST_F(SceneHelperTest, ACallbackMayAskForTheNextLoad) {
  core::SceneHelper::LoadScene("A", [this](bool) { Request("B"); });
  RunUntilAnswered(1);
  EXPECT_EQ(results, (std::vector<std::string>{"B ok"}));
  EXPECT_EQ(LoadedScenes(), (std::vector<std::string>{"Base", "B"}));
}

TEST_F(SceneHelperTest, WithoutALiveLoaderNothingHappens) {
  platform::Destroy(&core::SceneHelper::instance->owner());
  engine().Frame();
  ASSERT_FALSE(core::SceneHelper::instance);
  Request("A");
  engine().RunFor(5);
  EXPECT_TRUE(results.empty());
  EXPECT_EQ(SceneManager::sceneCount(), 1);
}

TEST_F(SceneHelperTest, ADuplicateDestroysItselfAndTheLoaderSurvivesSceneLoads) {
  core::SceneHelper* first = core::SceneHelper::instance.get();
  platform::Handle<SceneObject> duplicate = SceneObject::Create("Second");
  duplicate->Attach<core::SceneHelper>();
  engine().Frame();
  EXPECT_FALSE(duplicate);
  EXPECT_EQ(core::SceneHelper::instance.get(), first);
  SceneManager::LoadScene("A");  // single mode: the base scene goes, the loader stays
  EXPECT_EQ(core::SceneHelper::instance.get(), first);
  Request("B");
  RunUntilAnswered(1);
  EXPECT_EQ(results, (std::vector<std::string>{"B ok"}));
  EXPECT_EQ(LoadedScenes(), (std::vector<std::string>{"A", "B"}));
  // The duplicate never listened to the scene notifications.
  EXPECT_EQ(log().Count("OnSceneLoaded: B"), 1);
}

}  // namespace
