// Lifecycle edge cases: hooks that change the state the main loop is walking through.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "tests/support/EngineFixture.h"

namespace {

using platform::Component;
using platform::SceneObject;

// Points at the events of the running test. It is null between tests, and hooks that run then are
// not noted.
std::vector<std::string>* journal = nullptr;

// Notes its hooks as "<label>.<hook>" and runs an optional action in each.
class Probe : public Component {
 public:
  explicit Probe(std::string label) : label_(std::move(label)) {}
  std::function<void(Probe&)> onCreate, onEnable, onDisable, onDestroy;
  void OnCreate() override { Hook("create", onCreate); }
  void OnEnable() override { Hook("enable", onEnable); }
  void OnDisable() override { Hook("disable", onDisable); }
  void OnDestroy() override { Hook("destroy", onDestroy); }

 private:
  // The note comes before the action, so hooks set off by the action appear after the one that
  // caused them. The action comes last because it may destroy this probe, after which no member
  // may be touched.
  void Hook(const char* name, const std::function<void(Probe&)>& action) {
    if (journal != nullptr) journal->push_back(label_ + "." + name);
    if (action) action(*this);
  }
  std::string label_;
};

class LifecycleEdgeTest : public testing_support::EngineTest {
 protected:
  LifecycleEdgeTest() {
    journal = &events;
    platform::SceneManager::RegisterScene("Test", [](platform::Scene&) {});
    platform::SceneManager::LoadScene("Test");
  }
  // Runs before the events vector and the base fixture are torn down, so a hook that fires during
  // the teardown cannot write to a vector that is gone.
  ~LifecycleEdgeTest() override { journal = nullptr; }
  std::vector<std::string> events;
};

TEST_F(LifecycleEdgeTest, ReactivatingInsideOnDisableLeavesEveryComponentEnabled) {
  auto* o = SceneObject::Create("o");
  auto* a = o->Attach<Probe>("a");
  o->Attach<Probe>("b");
  auto* child = SceneObject::Create("c", o)->Attach<Probe>("c");
  bool bounce = true;
  // The object is switched on again while the walk that switches it off is still at its first
  // component. That walk has to notice the change and stop, or b and the child would end up
  // disabled under an active object.
  a->onDisable = [&bounce](Probe& self) {
    if (bounce) self.owner().SetActive(true);
  };
  events.clear();
  o->SetActive(false);
  EXPECT_TRUE(o->effectiveActive());
  EXPECT_TRUE(child->isActiveAndEnabled());
  // Only the component that bounced saw a disable (and its enable); the rest never left.
  EXPECT_EQ(events, (std::vector<std::string>{"a.disable", "a.enable"}));

  bounce = false;
  events.clear();
  // Without the bounce the same call goes all the way: the object's own components in order, then
  // the child's.
  o->SetActive(false);
  EXPECT_EQ(events, (std::vector<std::string>{"a.disable", "b.disable", "c.disable"}));
}

TEST_F(LifecycleEdgeTest, ComponentDestroyingItselfWhileItsObjectActivatesSkipsNoSibling) {
  auto* o = SceneObject::Create("o");
  // Inactive while the components are attached, so their creation hooks wait for the activation
  // below.
  o->SetActive(false);
  auto* a = o->Attach<Probe>("a");
  // When a leaves the list, b moves from index 1 to index 0; a walk that simply went on to index 1
  // would miss it.
  a->onCreate = [](Probe& self) { platform::DestroyNow(&self); };
  o->Attach<Probe>("b");
  o->SetActive(true);
  // Destroyed before it was enabled, a gets neither an enable nor a disable.
  EXPECT_EQ(events, (std::vector<std::string>{"a.create", "a.destroy", "b.create", "b.enable"}));
  EXPECT_EQ(o->components().size(), 1u);
  engine().Frame();
}

TEST_F(LifecycleEdgeTest, ComponentDestroyingItselfInOnDisableStillGetsItsSiblingsDisabled) {
  auto* o = SceneObject::Create("o");
  auto* a = o->Attach<Probe>("a");
  a->onDisable = [](Probe& self) { platform::DestroyNow(&self); };
  o->Attach<Probe>("b");
  events.clear();
  o->SetActive(false);
  // Only one a.disable: the destruction inside the hook does not run the disable hook again.
  EXPECT_EQ(events, (std::vector<std::string>{"a.disable", "a.destroy", "b.disable"}));
  engine().Frame();
}

TEST_F(LifecycleEdgeTest, ComponentDestroyingItselfInOnDisableWhileItsObjectIsDestroyed) {
  auto* o = SceneObject::Create("o");
  auto* a = o->Attach<Probe>("a");
  a->onDisable = [](Probe& self) { platform::DestroyNow(&self); };
  // A handle rather than a pointer, since b is gone when it is checked after the frame.
  platform::Handle<Probe> b = o->Attach<Probe>("b");
  events.clear();
  platform::Destroy(o);
  engine().Frame();
  EXPECT_EQ(events, (std::vector<std::string>{"a.disable", "a.destroy", "b.disable", "b.destroy"}));
  EXPECT_FALSE(b);
}

TEST_F(LifecycleEdgeTest, ComponentAddedToAnActiveObjectMayDestroyItselfInOnCreate) {
  auto* o = SceneObject::Create("o");
  // Built by hand because the hook must be in place before attaching: on an active object,
  // attaching already runs OnCreate.
  auto probe = std::make_unique<Probe>("a");
  probe->onCreate = [](Probe& self) { platform::DestroyNow(&self); };
  o->AttachComponent(std::move(probe));
  EXPECT_EQ(events, (std::vector<std::string>{"a.create", "a.destroy"}));
  EXPECT_TRUE(o->components().empty());
  engine().Frame();
}

TEST_F(LifecycleEdgeTest, DisableHookDestroyingItsComponentWhileItIsDestroyedAtOnce) {
  auto* o = SceneObject::Create("o");
  auto* a = o->Attach<Probe>("a");
  a->onDisable = [](Probe& self) { platform::DestroyNow(&self); };
  events.clear();
  // The outer destruction calls OnDisable, which asks for the same destruction again. Both hooks
  // must still run once each.
  platform::DestroyNow(a);
  EXPECT_EQ(events, (std::vector<std::string>{"a.disable", "a.destroy"}));
  EXPECT_TRUE(o->components().empty());
  engine().Frame();
}

// A child that moves itself out of its parent from a hook must not make the walk over the
// parent's children skip its next sibling.
TEST_F(LifecycleEdgeTest, ChildLeavingItsParentFromAHookSkipsNoSibling) {
  auto* parent = SceneObject::Create("p");
  // The children get their probes under an inactive parent, so the activation below creates and
  // enables them in one walk, during which c1 leaves.
  parent->SetActive(false);
  auto* first = SceneObject::Create("c1", parent)->Attach<Probe>("c1");
  first->onEnable = [](Probe& self) { self.owner().SetParent(nullptr); };
  SceneObject::Create("c2", parent)->Attach<Probe>("c2");
  SceneObject::Create("c3", parent)->Attach<Probe>("c3");
  parent->SetActive(true);
  EXPECT_EQ(events,
            (std::vector<std::string>{"c1.create", "c1.enable", "c2.create", "c2.enable", "c3.create", "c3.enable"}));
  ASSERT_EQ(parent->childCount(), 2);
  EXPECT_TRUE(parent->GetChild(0)->effectiveActive());

  events.clear();
  // c1 now stands outside the parent, which is why it is missing from the events below.
  first->onEnable = nullptr;
  auto* second = parent->GetChild(0)->FindComponent<Probe>();
  // Leaving in OnDestroy is too late to escape: c2 is destroyed all the same, and c3 after it.
  second->onDestroy = [](Probe& self) { self.owner().SetParent(nullptr); };
  platform::Handle<Probe> third = parent->GetChild(1)->FindComponent<Probe>();
  platform::Destroy(parent);
  engine().Frame();
  EXPECT_EQ(events, (std::vector<std::string>{"c2.disable", "c2.destroy", "c3.disable", "c3.destroy"}));
  EXPECT_FALSE(third);
  engine().Frame();
}

TEST_F(LifecycleEdgeTest, RootMovedByAHookWhileItsSceneUnloadsSkipsNoOtherRoot) {
  auto* r1 = SceneObject::Create("r1")->Attach<Probe>("r1");
  platform::Handle<Probe> r2 = SceneObject::Create("r2")->Attach<Probe>("r2");
  auto* r3 = SceneObject::Create("r3");
  // Moving r1 under r3 takes it out of the list of roots while the unload walks that list. r3 has
  // no probe and adds no events.
  r1->onDestroy = [r3](Probe& self) { self.owner().SetParent(r3); };
  events.clear();
  platform::SceneManager::RegisterScene("Next", [](platform::Scene&) {});
  platform::SceneManager::LoadScene("Next");
  // No frame has run yet: the old scene is unloaded within LoadScene itself.
  EXPECT_EQ(events, (std::vector<std::string>{"r1.disable", "r1.destroy", "r2.disable", "r2.destroy"}));
  EXPECT_FALSE(r2);
  engine().Frame();
}

}  // namespace
