/*
 * Drives loads and unloads through engine frames and checks which scenes and objects remain, which
 * events were raised and what was logged. The fixture registers three scenes, each building one
 * root object named after it, and starts every test from a loaded Base with an empty event list.
 * LoadScene has its result in place on return, while BeginLoad and BeginUnload hand back an
 * operation that needs frames to finish, or null when refused at once. Operations queue up, so
 * some tests turn on the state when an operation's turn comes, not when it was asked for.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "tests/support/EngineFixture.h"

namespace {

using platform::LoadSceneMode;
using platform::SceneManager;
using platform::SceneObject;

class SceneTest : public testing_support::EngineTest {
 protected:
  SceneTest() {
    for (const char* name : {"Base", "A", "B"}) {
      // The builder runs long after this loop, so it copies the pointer; the string literal it
      // points to lives as long as the program.
      SceneManager::RegisterScene(name, [name](platform::Scene&) { SceneObject::Create(std::string(name) + "Root"); });
    }
    SceneManager::sceneLoaded().Add(
        [this](platform::Scene& s, LoadSceneMode) { events.push_back("loaded " + s.name()); });
    SceneManager::sceneUnloaded().Add([this](platform::Scene& s) { events.push_back("unloaded " + s.name()); });
    SceneManager::LoadScene("Base");
    // Loading Base raised an event of its own; dropping it lets the tests compare the whole list
    // with what they caused themselves.
    events.clear();
  }
  std::vector<std::string> events;
};

TEST_F(SceneTest, AdditiveLoadReportsProgressAndHoldsAtNinetyPercent) {
  SceneManager::SetOperationFrames(3);
  auto op = SceneManager::BeginLoad("A", LoadSceneMode::Additive);
  ASSERT_TRUE(op);
  op->activateWhenReady = false;
  // Ten frames are more than the three the operation takes, so only the withheld activation can be
  // what stops it at 0.9.
  engine().RunFrames(10);
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  EXPECT_FALSE(op->isDone());
  EXPECT_EQ(SceneManager::sceneCount(), 1);
  op->activateWhenReady = true;
  engine().Frame();
  EXPECT_TRUE(op->isDone());
  ASSERT_EQ(SceneManager::sceneCount(), 2);
  EXPECT_EQ(SceneManager::GetSceneAt(1)->name(), "A");
  EXPECT_NE(SceneObject::Find("ARoot"), nullptr);
  EXPECT_EQ(events, (std::vector<std::string>{"loaded A"}));
  // An additive load adds its scene behind the others and does not make it the active one.
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Base");
}

TEST_F(SceneTest, UnloadDestroysTheScenesObjects) {
  SceneManager::LoadScene("A", LoadSceneMode::Additive);
  // The handle turns false once its object is destroyed, where a raw pointer would dangle and
  // could not be tested.
  platform::Handle<SceneObject> root = SceneObject::Find("ARoot");
  auto op = SceneManager::BeginUnload(SceneManager::GetSceneAt(1));
  ASSERT_TRUE(op);
  engine().RunUntil([&] { return op->isDone(); }, 1);
  EXPECT_FALSE(root);
  EXPECT_EQ(SceneManager::sceneCount(), 1);
  EXPECT_EQ(events.back(), "unloaded A");
}

TEST_F(SceneTest, SingleLoadReplacesEverythingButKeptObjects) {
  auto* kept = SceneObject::Create("Kept");
  platform::KeepAcrossScenes(kept);
  platform::Handle<SceneObject> baseRoot = SceneObject::Find("BaseRoot");
  SceneManager::LoadScene("A", LoadSceneMode::Single);
  EXPECT_FALSE(baseRoot);
  EXPECT_EQ(SceneObject::Find("Kept"), kept);
  EXPECT_EQ(SceneManager::sceneCount(), 1);
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "A");
}

TEST_F(SceneTest, InjectedFailures) {
  // A is registered and is refused only because of the injected failure; Missing is refused
  // because no builder was registered under that name.
  SceneManager::InjectLoadStartFailure("A");
  EXPECT_EQ(SceneManager::BeginLoad("A", LoadSceneMode::Additive), nullptr);
  EXPECT_EQ(SceneManager::BeginLoad("Missing", LoadSceneMode::Additive), nullptr);
  EXPECT_EQ(SceneManager::BeginUnload(SceneManager::GetSceneAt(0)), nullptr);  // the only scene

  // This failure lets the load itself go through: B is in the list and can be found by name, but
  // making it active throws.
  SceneManager::InjectActivationFailure("B");
  SceneManager::LoadScene("B", LoadSceneMode::Additive);
  EXPECT_THROW(SceneManager::SetActiveScene(SceneManager::GetSceneByName("B")), std::runtime_error);

  // Base and B are both loaded here, so the refusal comes from the injection and not from the rule
  // about the only scene.
  SceneManager::InjectUnloadStartFailure("B");
  EXPECT_EQ(SceneManager::BeginUnload("B"), nullptr);
}

TEST_F(SceneTest, SlowActivationReportsLoadedLater) {
  SceneManager::InjectSlowActivation("A", 5);
  auto op = SceneManager::BeginLoad("A", LoadSceneMode::Additive);
  // The operation is done before the scene counts as loaded. For the five injected frames the
  // scene is listed but cannot be made active.
  engine().RunUntil([&] { return op->isDone(); }, 1);
  platform::Scene* scene = SceneManager::GetSceneAt(1);
  ASSERT_NE(scene, nullptr);
  EXPECT_FALSE(scene->isLoaded());
  EXPECT_THROW(SceneManager::SetActiveScene(scene), std::runtime_error);
  engine().RunFrames(5);
  EXPECT_TRUE(scene->isLoaded());
  SceneManager::SetActiveScene(scene);
  EXPECT_EQ(SceneManager::GetActiveScene(), scene);
}

TEST_F(SceneTest, UnloadQueuedBehindASingleLoadLeavesTheNewSceneAlone) {
  // The second scene makes the unload of Base acceptable when it is requested, since the only
  // scene would be refused at once.
  SceneManager::LoadScene("A", LoadSceneMode::Additive);
  auto load = SceneManager::BeginLoad("B", LoadSceneMode::Single);
  auto unload = SceneManager::BeginUnload(SceneManager::GetSceneByName("Base"));
  ASSERT_TRUE(load && unload);
  // By the time the unload's turn comes, the single load has already replaced Base. The operation
  // must still finish, and must not fall on B, which now stands in Base's place at position 0.
  engine().RunUntil([&] { return unload->isDone(); }, 1);
  EXPECT_TRUE(load->isDone());
  ASSERT_EQ(SceneManager::sceneCount(), 1);
  EXPECT_EQ(SceneManager::GetSceneAt(0)->name(), "B");
  EXPECT_NE(SceneObject::Find("BRoot"), nullptr);
  EXPECT_EQ(std::count(events.begin(), events.end(), "unloaded B"), 0);
}

TEST_F(SceneTest, QueuedUnloadsNeverUnloadTheLastScene) {
  SceneManager::LoadScene("A", LoadSceneMode::Additive);
  // Both requests are accepted because two scenes are loaded when they are made. After the first
  // has run, A is the last scene, so the second is turned down when its turn comes: it still ends
  // as done, and the refusal is found in the log.
  auto first = SceneManager::BeginUnload("Base");
  auto second = SceneManager::BeginUnload("A");
  ASSERT_TRUE(first && second);
  engine().RunUntil([&] { return second->isDone(); }, 1);
  ASSERT_EQ(SceneManager::sceneCount(), 1);
  // Base was the active scene, so its unload passes that role on to the scene that is left.
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "A");
  EXPECT_NE(SceneObject::Find("ARoot"), nullptr);
  EXPECT_TRUE(log().Contains(platform::LogLevel::Error, "Unloading the scene 'A' is not possible"));
}

TEST_F(SceneTest, AdditiveSceneWhoseBuilderThrowsLeavesTheActiveSceneAlone) {
  SceneManager::RegisterScene("Broken", [](platform::Scene&) { throw std::runtime_error("broken builder"); });
  SceneManager::LoadScene("Broken", LoadSceneMode::Additive);
  EXPECT_TRUE(log().Contains(platform::LogLevel::Exception, "broken builder"));
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Base");
}

TEST_F(SceneTest, ThrowingSceneListenerIsLoggedAndTheFrameGoesOn) {
  SceneManager::sceneLoaded().Add([](platform::Scene&, LoadSceneMode) { throw std::runtime_error("loaded listener"); });
  SceneManager::sceneUnloaded().Add([](platform::Scene&) { throw std::runtime_error("unloaded listener"); });
  auto load = SceneManager::BeginLoad("A", LoadSceneMode::Additive);
  // Added after the load is requested but before a frame runs, so the listener is in place when
  // the operation completes.
  load->completed.Add([](platform::SceneOperation&) { throw std::runtime_error("completed listener"); });
  EXPECT_NO_THROW(engine().RunUntil([&] { return load->isDone(); }, 1));
  auto unload = SceneManager::BeginUnload("A");
  EXPECT_NO_THROW(engine().RunUntil([&] { return unload->isDone(); }, 1));
  EXPECT_TRUE(unload->isDone());
  for (const char* text : {"loaded listener", "completed listener", "unloaded listener"}) {
    EXPECT_TRUE(log().Contains(platform::LogLevel::Exception, text)) << text;
  }
}

TEST_F(SceneTest, OperationsRunInOrder) {
  auto unloadless = SceneManager::BeginLoad("A", LoadSceneMode::Additive);
  auto second = SceneManager::BeginLoad("B", LoadSceneMode::Additive);
  engine().RunUntil([&] { return second->isDone(); }, 1);
  // The test waits for the second operation only; the first being done as well, and A standing
  // before B in the list, shows the order they ran in.
  EXPECT_TRUE(unloadless->isDone());
  ASSERT_EQ(SceneManager::sceneCount(), 3);
  EXPECT_EQ(SceneManager::GetSceneAt(1)->name(), "A");
  EXPECT_EQ(SceneManager::GetSceneAt(2)->name(), "B");
}

}  // namespace
