#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::Component;
using engine::SceneObject;

std::vector<std::string>* journal = nullptr;

// Writes every hook it receives to the journal as "<label>.<hook>".
class Recorder : public Component {
 public:
  explicit Recorder(std::string label = "r") : label_(std::move(label)) {}
  void OnCreate() override { Note("create"); }
  void OnEnable() override { Note("enable"); }
  void OnStart() override { Note("start"); }
  void OnUpdate() override {
    Note("update");
    if (onUpdate) onUpdate();
  }
  void OnPostUpdate() override { Note("late"); }
  void OnPhysicsStep() override { Note("fixed"); }
  void OnDisable() override { Note("disable"); }
  void OnDestroy() override { Note("destroy"); }
  void OnApplicationQuit() override { Note("quit"); }
  std::function<void()> onUpdate;

 private:
  void Note(const char* hook) {
    if (journal != nullptr) journal->push_back(label_ + "." + hook);
  }
  std::string label_;
};

class LifecycleTest : public testing_support::EngineTest {
 protected:
  LifecycleTest() {
    journal = &events;
    engine::SceneManager::RegisterScene("Test", [](engine::Scene&) {});
    engine::SceneManager::LoadScene("Test");
    engine::Time::setFrameLength(0.02f);
    engine::Time::setPhysicsDeltaTime(0.02f);
  }
  ~LifecycleTest() override { journal = nullptr; }
  std::vector<std::string> events;
};

using Steps = std::vector<std::string>;

struct LifecycleCase {
  const char* name;
  std::function<void(engine::Engine&)> script;
  Steps expected;
};

class LifecycleOrder : public LifecycleTest, public testing::WithParamInterface<LifecycleCase> {};

TEST_P(LifecycleOrder, HooksRunInEngineOrder) {
  GetParam().script(engine());
  EXPECT_EQ(events, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LifecycleOrder,
    testing::Values(LifecycleCase{"ActiveObject",
                                  [](engine::Engine& e) {
                                    auto* o = SceneObject::Create("a");
                                    o->Attach<Recorder>();
                                    e.Frame();
                                  },
                                  {"r.create", "r.enable", "r.start", "r.fixed", "r.update", "r.late"}},
                    LifecycleCase{"InactiveThenActivated",
                                  [](engine::Engine& e) {
                                    auto* o = SceneObject::Create("a");
                                    o->SetActive(false);
                                    o->Attach<Recorder>();
                                    e.Frame();
                                    journal->push_back("--");
                                    o->SetActive(true);
                                  },
                                  {"--", "r.create", "r.enable"}},
                    LifecycleCase{"ParentDeactivationReachesChild",
                                  [](engine::Engine& e) {
                                    auto* parent = SceneObject::Create("p");
                                    auto* child = SceneObject::Create("c", parent);
                                    child->Attach<Recorder>("c");
                                    e.Frame();
                                    journal->clear();
                                    parent->SetActive(false);
                                    e.Frame();
                                    parent->SetActive(true);
                                  },
                                  {"c.disable", "c.enable"}},
                    LifecycleCase{
                        "DestroyDuringUpdateIsDeferred",
                        [](engine::Engine& e) {
                          auto* o = SceneObject::Create("a");
                          auto* r = o->Attach<Recorder>();
                          auto* other = SceneObject::Create("b")->Attach<Recorder>("b");
                          (void)other;
                          e.Frame();
                          journal->clear();
                          r->onUpdate = [o] { engine::Destroy(o); };
                          e.Frame();
                        },
                        {"r.fixed", "b.fixed", "r.update", "b.update", "r.late", "b.late", "r.disable", "r.destroy"}},
                    LifecycleCase{"DisabledComponentOnActiveObject",
                                  [](engine::Engine& e) {
                                    auto* o = SceneObject::Create("a");
                                    auto* r = std::make_unique<Recorder>().release();
                                    r->set_enabled(false);
                                    o->AttachComponent(std::unique_ptr<Component>(r));
                                    e.Frame();
                                    journal->push_back("--");
                                    r->set_enabled(true);
                                    e.Frame();
                                  },
                                  {"r.create", "--", "r.enable", "r.start", "r.fixed", "r.update", "r.late"}}),
    [](const testing::TestParamInfo<LifecycleCase>& info) { return std::string(info.param.name); });

TEST_F(LifecycleTest, ExceptionInHookIsLoggedAndLoopGoesOn) {
  auto* o = SceneObject::Create("a");
  auto* r = o->Attach<Recorder>();
  r->onUpdate = [] { throw std::runtime_error("boom"); };
  SceneObject::Create("b")->Attach<Recorder>("b");
  engine().Frame();
  EXPECT_TRUE(log().Contains(engine::LogLevel::Exception, "boom"));
  EXPECT_NE(std::find(events.begin(), events.end(), "b.update"), events.end());
}

TEST_F(LifecycleTest, HandlesReadNoneAfterDestroy) {
  auto* o = SceneObject::Create("a");
  engine::Handle<SceneObject> object = o;
  engine::Handle<Recorder> component = o->Attach<Recorder>();
  engine::Destroy(o);
  EXPECT_TRUE(object);  // still alive until the end of the frame
  engine().Frame();
  EXPECT_FALSE(object);
  EXPECT_FALSE(component);
  EXPECT_EQ(component.get(), nullptr);
}

TEST_F(LifecycleTest, DestroyComponentKeepsObject) {
  auto* o = SceneObject::Create("a");
  engine::Handle<Recorder> r = o->Attach<Recorder>();
  engine().Frame();
  engine::Destroy(r.get());
  engine().Frame();
  EXPECT_FALSE(r);
  EXPECT_EQ(o->FindComponent<Recorder>(), nullptr);
}

TEST_F(LifecycleTest, QuitHooksThenDestroy) {
  SceneObject::Create("a")->Attach<Recorder>();
  engine().Frame();
  events.clear();
  engine().Quit();
  EXPECT_EQ(events, (Steps{"r.quit", "r.disable", "r.destroy"}));
}

TEST_F(LifecycleTest, PauseAndResumeReachActiveComponentsOnly) {
  struct Pausable : Component {
    std::vector<bool> calls;
    void OnApplicationPause(bool paused) override { calls.push_back(paused); }
  };
  auto* active = SceneObject::Create("a")->Attach<Pausable>();
  auto* sleeping = SceneObject::Create("b")->Attach<Pausable>();
  sleeping->owner().SetActive(false);
  engine().SetApplicationPaused(true);
  engine().SetApplicationPaused(false);
  EXPECT_EQ(active->calls, (std::vector<bool>{true, false}));
  EXPECT_TRUE(sleeping->calls.empty());
}

TEST_F(LifecycleTest, FindByNameTagAndType) {
  auto* root = SceneObject::Create("Root");
  auto* child = SceneObject::Create("Child", root);
  child->set_tag("Player");
  child->Attach<Recorder>();
  EXPECT_EQ(SceneObject::Find("Child"), child);
  EXPECT_EQ(SceneObject::Find("Root/Child"), child);
  EXPECT_EQ(SceneObject::FindWithTag("Player"), child);
  EXPECT_EQ(SceneObject::FindFirst<Recorder>(), child->FindComponent<Recorder>());
  EXPECT_EQ(root->FindInChildren<Recorder>(), child->FindComponent<Recorder>());
  EXPECT_EQ(root->transform().Find("Child"), &child->transform());
  child->SetActive(false);
  EXPECT_EQ(SceneObject::Find("Child"), nullptr);
  EXPECT_EQ(SceneObject::FindFirst<Recorder>(), nullptr);
  EXPECT_NE(SceneObject::FindFirst<Recorder>(true), nullptr);
}

TEST_F(LifecycleTest, ChildOrderAndSiblingIndex) {
  auto* root = SceneObject::Create("Root");
  auto* a = SceneObject::Create("A", root);
  auto* b = SceneObject::Create("B", root);
  EXPECT_EQ(root->GetChild(0), a);
  b->SetSiblingIndex(0);
  EXPECT_EQ(root->GetChild(0), b);
  EXPECT_EQ(a->GetSiblingIndex(), 1);
  EXPECT_EQ(root->GetChild(5), nullptr);
}

TEST_F(LifecycleTest, ReparentingKeepsWorldPose) {
  auto* parent = SceneObject::Create("P");
  parent->transform().set_position({10, 0, 0});
  parent->transform().set_rotation(engine::Quaternion::Euler(0, 90, 0));
  auto* child = SceneObject::Create("C");
  child->transform().set_position({1, 2, 3});
  child->SetParent(parent);
  EXPECT_TRUE(child->transform().position() == engine::Vector3(1, 2, 3));
  // Euler(0, 90, 0) turns forward (+Z) to right (+X).
  const engine::Vector3 local = child->transform().localPosition();
  EXPECT_NEAR(local.x, -3, 1e-4);
  EXPECT_NEAR(local.z, -9, 1e-4);
  EXPECT_TRUE(parent->transform().TransformDirection({0, 0, 1}) == engine::Vector3(1, 0, 0));
}

// The static-instance pattern of the game's managers: the first one wins, a later duplicate
// destroys itself, and its destruction never clears the live instance.
class Manager : public Component {
 public:
  static engine::Handle<Manager> Instance;
  void OnCreate() override {
    if (Instance && Instance.get() != this) {
      engine::Destroy(&owner());
      return;
    }
    Instance = this;
  }
};
engine::Handle<Manager> Manager::Instance;

TEST_F(LifecycleTest, DestroyedDuplicateNeverClearsTheLiveInstance) {
  auto* first = SceneObject::Create("first")->Attach<Manager>();
  engine::KeepAcrossScenes(&first->owner());
  engine::Handle<SceneObject> duplicate = SceneObject::Create("second");
  duplicate->Attach<Manager>();
  engine().Frame();
  EXPECT_FALSE(duplicate);
  EXPECT_EQ(Manager::Instance.get(), first);
  engine::SceneManager::LoadScene("Test");  // kept across a scene load
  EXPECT_EQ(Manager::Instance.get(), first);
  engine::Destroy(&first->owner());
  engine().Frame();
  EXPECT_FALSE(Manager::Instance);  // the handle reads none once its object is gone
}

}  // namespace

namespace {

// Destroys its own object from its creation hook, as a duplicate manager does.
class DestroysItselfAtCreation : public Recorder {
 public:
  DestroysItselfAtCreation() : Recorder("dup") {}
  void OnCreate() override {
    Recorder::OnCreate();
    engine::Destroy(&owner());
  }
};

TEST_F(LifecycleTest, AComponentDestroyedBeforeItsFirstFrameNeverStarts) {
  const struct {
    const char* name;
    std::function<void()> destroy;
  } cases[] = {
      {"its object", [] { engine::Destroy(SceneObject::Find("a")); }},
      {"its parent", [] { engine::Destroy(SceneObject::Find("parent")); }},
      {"itself", [] { engine::Destroy(SceneObject::Find("a")->FindComponent<Recorder>()); }},
  };
  for (const auto& c : cases) {
    events.clear();
    SceneObject* parent = SceneObject::Create("parent");
    SceneObject::Create("a", parent)->Attach<Recorder>();
    c.destroy();
    engine().Frame();
    EXPECT_EQ(events, (Steps{"r.create", "r.enable", "r.disable", "r.destroy"})) << c.name;
    engine::DestroyNow(SceneObject::Find("parent"));
  }
  events.clear();
  SceneObject::Create("dup")->Attach<DestroysItselfAtCreation>();
  engine().RunFrames(3);
  EXPECT_EQ(events, (Steps{"dup.create", "dup.enable", "dup.disable", "dup.destroy"}));
}

}  // namespace
