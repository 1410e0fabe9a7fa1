/*
 * Drives small scenes through the engine's frames and compares the hooks their components received
 * with an expected list. Recorders write into a journal that the fixture points at its own vector,
 * so a wrong order shows up as a differing entry. Attaching to an active object runs the creation
 * and enable hooks at once, while start waits for a frame; the expected lists rest on that.
 * Further tests cover deferred destruction, searching, world poses and inverses kept between
 * reads, the physics step and the lists by which per-frame hooks are dispatched.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "tests/support/EngineFixture.h"

namespace {

using platform::Component;
using platform::SceneObject;

// Set and cleared by the fixture. Recorders are created deep inside the scripts, and a shared
// pointer to the list saves passing it to them.
std::vector<std::string>* journal = nullptr;

// Writes every hook it receives to the journal as "<label>.<hook>".
class Recorder : public Component {
 public:
  explicit Recorder(std::string label = "r") : label_(std::move(label)) {}
  void OnCreate() override { Note("create"); }
  void OnEnable() override { Note("enable"); }
  void OnStart() override { Note("start"); }
  // Notes the call before running the action, so whatever the action sets off, even an exception,
  // comes after "update" in the journal.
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

// No per-frame hooks of its own.
class Idle : public Component {};

class LifecycleTest : public testing_support::EngineTest {
 protected:
  // The frame and the physics step have the same length, so a frame holds exactly one physics
  // step. The expected lists count on this: a different ratio would change the number of "fixed"
  // entries.
  LifecycleTest() {
    journal = &events;
    platform::SceneManager::RegisterScene("Test", [](platform::Scene&) {});
    platform::SceneManager::LoadScene("Test");
    platform::Time::setFrameLength(0.02f);
    platform::Time::setPhysicsDeltaTime(0.02f);
  }
  // Cleared before the events vector and the base fixture go, because hooks may still run while
  // the engine is torn down.
  ~LifecycleTest() override { journal = nullptr; }
  std::vector<std::string> events;
};

using Steps = std::vector<std::string>;

// A script and the complete journal it must leave. A script that clears the journal on the way
// does so to drop the entries of its setup; one that adds "--" marks the point between two phases.
struct LifecycleCase {
  const char* name;
  std::function<void(platform::Engine&)> script;
  Steps expected;
};

// Joins the fixture with the case parameter, so each script starts with a new engine, an empty
// scene and an empty journal.
class LifecycleOrder : public LifecycleTest, public testing::WithParamInterface<LifecycleCase> {};

TEST_P(LifecycleOrder, HooksRunInEngineOrder) {
  GetParam().script(engine());
  EXPECT_EQ(events, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LifecycleOrder,
    testing::Values(LifecycleCase{"ActiveObject",
                                  [](platform::Engine& e) {
                                    auto* o = SceneObject::Create("a");
                                    o->Attach<Recorder>();
                                    // Creation and enable were noted by Attach; the frame adds
                                    // start, then the physics step, the update and the late pass,
                                    // in that order.
                                    e.Frame();
                                  },
                                  {"r.create", "r.enable", "r.start", "r.fixed", "r.update", "r.late"}},
                    LifecycleCase{"InactiveThenActivated",
                                  [](platform::Engine& e) {
                                    auto* o = SceneObject::Create("a");
                                    // Nothing is noted before the marker: on an inactive object
                                    // even OnCreate is held back, and the frame passes the
                                    // component by.
                                    o->SetActive(false);
                                    o->Attach<Recorder>();
                                    e.Frame();
                                    journal->push_back("--");
                                    // Creation and enable follow at once. There is no start in the
                                    // list because no frame comes after.
                                    o->SetActive(true);
                                  },
                                  {"--", "r.create", "r.enable"}},
                    LifecycleCase{"ParentDeactivationReachesChild",
                                  [](platform::Engine& e) {
                                    auto* parent = SceneObject::Create("p");
                                    auto* child = SceneObject::Create("c", parent);
                                    child->Attach<Recorder>("c");
                                    e.Frame();
                                    journal->clear();
                                    // The child's own active flag is not touched. It is disabled
                                    // and enabled through its parent, and the frame between adds
                                    // nothing.
                                    parent->SetActive(false);
                                    e.Frame();
                                    parent->SetActive(true);
                                  },
                                  {"c.disable", "c.enable"}},
                    LifecycleCase{
                        "DestroyDuringUpdateIsDeferred",
                        [](platform::Engine& e) {
                          auto* o = SceneObject::Create("a");
                          auto* r = o->Attach<Recorder>();
                          auto* other = SceneObject::Create("b")->Attach<Recorder>("b");
                          (void)other;
                          e.Frame();
                          journal->clear();
                          // The object asks for its end in the middle of the update pass but still
                          // gets its late hook. Disable and destroy come at the end of the frame,
                          // after the late hooks of both objects.
                          r->onUpdate = [o] { platform::Destroy(o); };
                          e.Frame();
                        },
                        {"r.fixed", "b.fixed", "r.update", "b.update", "r.late", "b.late", "r.disable", "r.destroy"}},
                    LifecycleCase{"DisabledComponentOnActiveObject",
                                  [](platform::Engine& e) {
                                    auto* o = SceneObject::Create("a");
                                    // The raw pointer is needed after ownership has moved on; the
                                    // object takes the component over two lines below.
                                    auto* r = std::make_unique<Recorder>().release();
                                    // Has to come before attaching, or the enable hook would run
                                    // at once. A disabled component on an active object is created
                                    // all the same, but it is not enabled or started.
                                    r->set_enabled(false);
                                    o->AttachComponent(std::unique_ptr<Component>(r));
                                    e.Frame();
                                    journal->push_back("--");
                                    r->set_enabled(true);
                                    // The start was not lost in the first frame: it comes in the
                                    // first frame in which the component is enabled.
                                    e.Frame();
                                  },
                                  {"r.create", "--", "r.enable", "r.start", "r.fixed", "r.update", "r.late"}},
                    // What a hook wakes or puts to sleep further down the list counts in the same
                    // pass; what it wakes before itself, from the next pass.
                    LifecycleCase{"EnabledByAnEarlierHookInTheSamePass",
                                  [](platform::Engine& e) {
                                    auto* a = SceneObject::Create("a")->Attach<Recorder>("a");
                                    auto* b = SceneObject::Create("b")->Attach<Recorder>("b");
                                    e.Frame();
                                    // Disabled while a frame passes, so b may have been dropped
                                    // from the lists. Waking it must bring it back at its old
                                    // place, behind a.
                                    b->set_enabled(false);
                                    SceneObject::Create("idle")->Attach<Idle>();  // the lists are looked at again
                                    e.Frame();
                                    journal->clear();
                                    a->onUpdate = [b] { b->set_enabled(true); };
                                    // The physics pass was over when a woke b, so b has no "fixed"
                                    // here, but it still gets this frame's update and late hooks.
                                    e.Frame();
                                  },
                                  {"a.fixed", "a.update", "b.enable", "b.update", "a.late", "b.late"}},
                    LifecycleCase{"ActivatedByAnEarlierHookInTheSamePass",
                                  [](platform::Engine& e) {
                                    auto* a = SceneObject::Create("a")->Attach<Recorder>("a");
                                    auto* b = SceneObject::Create("b");
                                    b->Attach<Recorder>("b");
                                    e.Frame();
                                    // The same as the case before, except that b sleeps through
                                    // its object and not through its own enabled flag.
                                    b->SetActive(false);
                                    e.Frame();
                                    journal->clear();
                                    a->onUpdate = [b] { b->SetActive(true); };
                                    e.Frame();
                                  },
                                  {"a.fixed", "a.update", "b.enable", "b.update", "a.late", "b.late"}},
                    LifecycleCase{"EnabledByALaterHookFromTheNextPass",
                                  [](platform::Engine& e) {
                                    auto* a = SceneObject::Create("a")->Attach<Recorder>("a");
                                    auto* b = SceneObject::Create("b")->Attach<Recorder>("b");
                                    e.Frame();
                                    a->set_enabled(false);
                                    e.Frame();
                                    journal->clear();
                                    // Here the order is reversed: a stands before b in the list,
                                    // so the update pass has already gone by when b wakes it.
                                    // Therefore a has no update in this frame, but the late pass
                                    // that follows includes it, in its usual place.
                                    b->onUpdate = [a] { a->set_enabled(true); };
                                    e.Frame();
                                  },
                                  {"b.fixed", "b.update", "a.enable", "a.late", "b.late"}},
                    LifecycleCase{"DisabledByAnEarlierHookInTheSamePass",
                                  [](platform::Engine& e) {
                                    auto* a = SceneObject::Create("a")->Attach<Recorder>("a");
                                    auto* b = SceneObject::Create("b")->Attach<Recorder>("b");
                                    e.Frame();
                                    journal->clear();
                                    // b stands further down the list and is disabled before its
                                    // turn, so it gets neither the update nor the late hook of
                                    // this frame.
                                    a->onUpdate = [b] { b->set_enabled(false); };
                                    e.Frame();
                                    // Taken off first, or a would disable b again in the next
                                    // frame.
                                    a->onUpdate = nullptr;
                                    // The enable hook runs here, between the two frames. No second
                                    // start follows in the list: a component starts once, however
                                    // often it is enabled.
                                    b->set_enabled(true);
                                    e.Frame();
                                  },
                                  {"a.fixed", "b.fixed", "a.update", "b.disable", "a.late", "b.enable", "a.fixed",
                                   "b.fixed", "a.update", "b.update", "a.late", "b.late"}},
                    LifecycleCase{"CreatedByAHookFromItsStartOn",
                                  [](platform::Engine& e) {
                                    auto* a = SceneObject::Create("a")->Attach<Recorder>("a");
                                    e.Frame();
                                    journal->clear();
                                    // The flag lives inside the mutable lambda and keeps its value
                                    // between calls, so only the first update creates an object.
                                    a->onUpdate = [created = false]() mutable {
                                      if (created) return;
                                      created = true;
                                      // Creation and enable run inside a's update, but c gets no
                                      // late hook in this frame, because it has not started. It
                                      // starts at the beginning of the next frame and then takes
                                      // part in each pass, after a.
                                      SceneObject::Create("c")->Attach<Recorder>("c");
                                    };
                                    e.Frame();
                                    e.Frame();
                                  },
                                  {"a.fixed", "a.update", "c.create", "c.enable", "a.late", "c.start", "a.fixed",
                                   "c.fixed", "a.update", "c.update", "a.late", "c.late"}}),
    [](const testing::TestParamInfo<LifecycleCase>& info) { return std::string(info.param.name); });

TEST_F(LifecycleTest, ExceptionInHookIsLoggedAndLoopGoesOn) {
  auto* o = SceneObject::Create("a");
  auto* r = o->Attach<Recorder>();
  r->onUpdate = [] { throw std::runtime_error("boom"); };
  // Attached after the throwing component and so updated after it: b.update can be in the journal
  // only if the pass went on.
  SceneObject::Create("b")->Attach<Recorder>("b");
  engine().Frame();
  EXPECT_TRUE(log().Contains(platform::LogLevel::Exception, "boom"));
  EXPECT_NE(std::find(events.begin(), events.end(), "b.update"), events.end());
}

TEST_F(LifecycleTest, HandlesReadNoneAfterDestroy) {
  auto* o = SceneObject::Create("a");
  platform::Handle<SceneObject> object = o;
  // Handles to the object and to its component are both taken, since destroying the object must
  // empty the two of them.
  platform::Handle<Recorder> component = o->Attach<Recorder>();
  platform::Destroy(o);
  EXPECT_TRUE(object);  // still alive until the end of the frame
  engine().Frame();
  EXPECT_FALSE(object);
  EXPECT_FALSE(component);
  EXPECT_EQ(component.get(), nullptr);
}

TEST_F(LifecycleTest, DestroyComponentKeepsObject) {
  auto* o = SceneObject::Create("a");
  platform::Handle<Recorder> r = o->Attach<Recorder>();
  engine().Frame();
  // Destroy is given the component and not its owner, so only the component goes; the object is
  // still asked for its components below.
  platform::Destroy(r.get());
  engine().Frame();
  EXPECT_FALSE(r);
  EXPECT_EQ(o->FindComponent<Recorder>(), nullptr);
}

TEST_F(LifecycleTest, QuitHooksThenDestroy) {
  SceneObject::Create("a")->Attach<Recorder>();
  engine().Frame();
  events.clear();
  engine().Quit();
  // The quit hook comes while the component is still enabled, and only then is it disabled and
  // destroyed.
  EXPECT_EQ(events, (Steps{"r.quit", "r.disable", "r.destroy"}));
}

TEST_F(LifecycleTest, PauseAndResumeReachActiveComponentsOnly) {
  struct Pausable : Component {
    std::vector<bool> calls;
    void OnApplicationPause(bool paused) override { calls.push_back(paused); }
  };
  auto* active = SceneObject::Create("a")->Attach<Pausable>();
  auto* sleeping = SceneObject::Create("b")->Attach<Pausable>();
  // Deactivated before the pause, so neither the pause nor the resume may reach it.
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
  // A plain name finds an object at any depth, and a name with a slash is followed as a path from
  // the root.
  EXPECT_EQ(SceneObject::Find("Child"), child);
  EXPECT_EQ(SceneObject::Find("Root/Child"), child);
  EXPECT_EQ(SceneObject::FindWithTag("Player"), child);
  // Searches by type return the component, not its object, so the result is compared with the
  // child's own Recorder.
  EXPECT_EQ(SceneObject::FindFirst<Recorder>(), child->FindComponent<Recorder>());
  EXPECT_EQ(root->FindInChildren<Recorder>(), child->FindComponent<Recorder>());
  EXPECT_EQ(root->transform().Find("Child"), &child->transform());
  // Inactive objects are hidden from searches by name and by type, unless the type search is told
  // to include them by passing true.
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
  // Moving B to the front pushes A from index 0 to index 1.
  b->SetSiblingIndex(0);
  EXPECT_EQ(root->GetChild(0), b);
  EXPECT_EQ(a->GetSiblingIndex(), 1);
  // An index past the last child gives null, so callers can test the result instead of the count.
  EXPECT_EQ(root->GetChild(5), nullptr);
}

TEST_F(LifecycleTest, ReparentingKeepsWorldPose) {
  auto* parent = SceneObject::Create("P");
  parent->transform().set_position({10, 0, 0});
  parent->transform().set_rotation(platform::Quaternion::Euler(0, 90, 0));
  auto* child = SceneObject::Create("C");
  child->transform().set_position({1, 2, 3});
  // Without a second argument the child keeps its place in the world and its local pose is worked
  // out anew. The offset from the parent is (1, 2, 3) - (10, 0, 0) = (-9, 2, 3), and turning it
  // back by 90 degrees gives the local (-3, 2, -9) that is checked below.
  child->SetParent(parent);
  EXPECT_TRUE(child->transform().position() == platform::Vector3(1, 2, 3));
  // Euler(0, 90, 0) turns forward (+Z) to right (+X).
  const platform::Vector3 local = child->transform().localPosition();
  EXPECT_NEAR(local.x, -3, 1e-4);
  EXPECT_NEAR(local.z, -9, 1e-4);
  EXPECT_TRUE(parent->transform().TransformDirection({0, 0, 1}) == platform::Vector3(1, 0, 0));
}

// World poses are kept between reads: every move of an ancestor (place, turn, scale, a new
// parent) must reach the whole subtree, and the inverse must stay the inverse.
TEST_F(LifecycleTest, WorldPoseFollowsEveryAncestorChange) {
  auto* root = SceneObject::Create("Root");
  auto* mid = SceneObject::Create("Mid", root);
  auto* leaf = SceneObject::Create("Leaf", mid);
  // The leaf stands one unit ahead of the middle object, so a turn or a scale further up shows in
  // its world position.
  leaf->transform().set_localPosition({0, 0, 1});
  auto near = [](platform::Vector3 a, platform::Vector3 b) {
    return std::abs(a.x - b.x) < 1e-4f && std::abs(a.y - b.y) < 1e-4f && std::abs(a.z - b.z) < 1e-4f;
  };
  EXPECT_TRUE(near(leaf->transform().position(), {0, 0, 1}));  // read once: now kept
  root->transform().set_position({5, 0, 0});
  EXPECT_TRUE(near(leaf->transform().position(), {5, 0, 1}));
  // The turn swings the leaf's offset from +Z to +X: 5 + 1 = 6 on x and 0 on z.
  mid->transform().set_localRotation(platform::Quaternion::Euler(0, 90, 0));
  EXPECT_TRUE(near(leaf->transform().position(), {6, 0, 0}));
  // The scale doubles the offset but not the root's own position: 5 + 2 * 1 = 7.
  root->transform().set_localScale({2, 2, 2});
  EXPECT_TRUE(near(leaf->transform().position(), {7, 0, 0}));
  EXPECT_TRUE(near(leaf->transform().InverseTransformPoint({7, 0, 0}), {0, 0, 0}));
  EXPECT_TRUE(near(leaf->transform().InverseTransformPoint(leaf->transform().TransformPoint({1, 2, 3})),
                   {1, 2, 3}));
  auto* other = SceneObject::Create("Other");
  other->transform().set_position({0, 10, 0});
  // The root's doubled scale no longer counts, while the middle's turn stays: (0, 10, 0) plus the
  // offset (1, 0, 0).
  mid->SetParent(other, false);  // keeps its local pose under the new parent
  EXPECT_TRUE(near(leaf->transform().position(), {1, 10, 0}));
  other->transform().set_position({0, 20, 0});
  EXPECT_TRUE(near(leaf->transform().position(), {1, 20, 0}));
  EXPECT_TRUE(near(root->transform().position(), {5, 0, 0}));  // the old parent is untouched
}

// The world-to-local inverse is kept apart from the world pose and worked out when first read:
// once both are kept, every change must reach the inverse too, whichever of the two is read
// first after it, and on every level of the hierarchy.
TEST_F(LifecycleTest, InverseFollowsEveryChangeOnceKept) {
  auto* root = SceneObject::Create("Root");
  auto* mid = SceneObject::Create("Mid", root);
  auto* leaf = SceneObject::Create("Leaf", mid);
  auto* other = SceneObject::Create("Other");
  other->transform().set_position({0, 10, 0});
  leaf->transform().set_localPosition({0, 0, 1});
  auto near = [](platform::Vector3 a, platform::Vector3 b) {
    return std::abs(a.x - b.x) < 1e-4f && std::abs(a.y - b.y) < 1e-4f && std::abs(a.z - b.z) < 1e-4f;
  };
  // The changes run in this order and build on one another: the new parent can be moved to any
  // effect only after the middle object has been put under it.
  const struct {
    const char* change;
    std::function<void()> apply;
  } changes[] = {
      {"move the root", [&] { root->transform().set_position({5, 0, 0}); }},
      {"turn the middle", [&] { mid->transform().set_localRotation(platform::Quaternion::Euler(0, 90, 0)); }},
      {"scale the root", [&] { root->transform().set_localScale({2, 2, 2}); }},
      {"move the leaf", [&] { leaf->transform().set_localPosition({1, 0, 1}); }},
      {"give the middle another parent", [&] { mid->SetParent(other, false); }},
      {"move the new parent", [&] { other->transform().set_position({0, 20, 0}); }},
  };
  // Three different values, so that a swapped or wrongly signed axis cannot cancel out.
  const platform::Vector3 local{1, 2, 3};
  for (const bool worldFirst : {true, false}) {
    for (const auto& c : changes) {
      SCOPED_TRACE(std::string(c.change) + (worldFirst ? ", world pose read first" : ", inverse read first"));
      // Both kept, on the leaf and on its ancestors (set_position reads the parent's inverse).
      const platform::Vector3 world = leaf->transform().TransformPoint(local);
      EXPECT_TRUE(near(leaf->transform().InverseTransformPoint(world), local));
      EXPECT_TRUE(near(mid->transform().InverseTransformPoint(mid->transform().TransformPoint(local)), local));
      c.apply();
      if (worldFirst) {
        // Reading this point brings the world pose up to date. An inverse left over from before
        // the change would then not lead back to the local point.
        const platform::Vector3 moved = leaf->transform().TransformPoint(local);
        EXPECT_TRUE(near(leaf->transform().InverseTransformPoint(moved), local));
        EXPECT_TRUE(near(leaf->transform().InverseTransformVector(leaf->transform().TransformVector(local)), local));
      } else {
        // Here the inverse is read before the forward pose. Sending its result forward must give
        // the same world point, which fails if either of the two is out of date.
        const platform::Vector3 back = leaf->transform().InverseTransformPoint(world);
        EXPECT_TRUE(near(leaf->transform().TransformPoint(back), world));
      }
    }
  }
  // The inverse of a pose that is never kept (under a rectangle) follows the rectangle's size.
  auto* canvas = SceneObject::Create("Canvas", nullptr, true);
  canvas->rectTransform()->set_sizeOffset({100, 100});
  auto* corner = SceneObject::Create("Corner", canvas, true);
  // Both anchors at (1, 1) tie the rectangle to the far corner of the canvas, so its place depends
  // on the canvas size.
  corner->rectTransform()->set_anchorMin({1, 1});
  corner->rectTransform()->set_anchorMax({1, 1});
  const platform::Vector3 spot = corner->transform().position();
  EXPECT_TRUE(near(corner->transform().InverseTransformPoint(spot), {0, 0, 0}));
  // The width grows by 200, half of it on either side, so the corner moves 100 to the right. The
  // old spot, seen from the corner, is then at -100 on x.
  canvas->rectTransform()->set_sizeOffset({300, 100});
  EXPECT_TRUE(near(corner->transform().InverseTransformPoint(spot), {-100, 0, 0}));
}

// Sets scale and turn with no read between them, so both changes are waiting when the matrices are
// next worked out. It is a function of its own so that child and twin get exactly the same calls.
void ScaleThenTurn(platform::Transform& t, const platform::Vector3& scale, const platform::Vector3& angles) {
  t.set_localScale(scale);
  t.set_localAngles(angles);
}

// A transform keeps its local matrices while its own turn and scale stay. After any run of
// changes, a transform read all along must give, to the bit, what a twin that was given the
// same changes and read only once gives.
TEST_F(LifecycleTest, KeptLocalMatricesFollowTheTransformsOwnTurnAndScale) {
  auto* parent = SceneObject::Create("Parent");
  // A moved and turned parent, so the results compared below also pass through a pose that is not
  // the identity.
  parent->transform().SetPositionAndRotation({3, 1, -2}, platform::Quaternion::Euler(10, 40, 5));
  using Change = std::function<void(platform::Transform&)>;
  // The steps add up. Flattening sets one scale to 0, for which no true inverse exists; kept and
  // new results must still agree. Turning the parent ignores its argument, and replaying it for
  // the twin changes nothing, as child and twin share that parent.
  const struct {
    const char* change;
    Change apply;
  } changes[] = {
      {"turn it", [](platform::Transform& t) { t.set_localAngles({0, 30, 20}); }},
      {"scale it", [](platform::Transform& t) { t.set_localScale({2, 0.5f, 3}); }},
      {"move it", [](platform::Transform& t) { t.set_localPosition({1, -1, 4}); }},
      {"flatten it", [](platform::Transform& t) { t.set_localScale({1, 0, 2}); }},
      {"turn the parent", [&](platform::Transform&) { parent->transform().set_localAngles({0, 90, 0}); }},
      {"turn it about an axis", [](platform::Transform& t) { t.Rotate({1, 2, 0}, 25); }},
      {"scale then turn it", [](platform::Transform& t) { ScaleThenTurn(t, {0.25f, 4, 1}, {5, 6, 7}); }},
  };
  auto* child = SceneObject::Create("Child", parent);
  std::vector<Change> applied;
  const platform::Vector3 p{0.7f, -1.3f, 2.1f};
  // Compares exactly, without a tolerance: a kept matrix must be the result of the same
  // arithmetic, not merely close to it. A NaN would fail as well, since it does not equal itself.
  auto same = [](platform::Vector3 a, platform::Vector3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; };
  for (const auto& c : changes) {
    SCOPED_TRACE(c.change);
    // Both ways read before the change, so both matrices are kept.
    child->transform().TransformPoint(p);
    child->transform().InverseTransformPoint(p);
    c.apply(child->transform());
    // The history grows by one change per round, and the order matters, because Rotate adds to the
    // turn already there.
    applied.push_back(c.apply);
    // A new twin in each round goes through the whole history from the default pose and is read
    // once at the end. It cannot hold matrices from an earlier round, which is what makes it the
    // yardstick for the child.
    auto* twin = SceneObject::Create("Twin", parent);
    for (const Change& earlier : applied) earlier(twin->transform());
    const platform::Transform& kept = child->transform();
    const platform::Transform& fresh = twin->transform();
    EXPECT_TRUE(same(kept.InverseTransformPoint(p), fresh.InverseTransformPoint(p)));
    EXPECT_TRUE(same(kept.InverseTransformVector(p), fresh.InverseTransformVector(p)));
    EXPECT_TRUE(same(kept.TransformPoint(p), fresh.TransformPoint(p)));
    EXPECT_TRUE(same(kept.TransformVector(p), fresh.TransformVector(p)));
  }
}

// User-interface rects place themselves from their parent's size, so their world pose follows a
// parent resized without being moved.
TEST_F(LifecycleTest, RectWorldPoseFollowsTheParentsSize) {
  auto* canvas = SceneObject::Create("Canvas", nullptr, true);
  // The corner object is anchored to the canvas, not moved by itself, so the change of size below
  // is the sole cause of its new position.
  canvas->rectTransform()->set_sizeOffset({100, 100});
  auto* child = SceneObject::Create("Corner", canvas, true);
  child->rectTransform()->set_anchorMin({1, 1});
  child->rectTransform()->set_anchorMax({1, 1});
  const float before = child->transform().position().x;
  canvas->rectTransform()->set_sizeOffset({300, 100});
  // A width growing from 100 to 300 adds 100 on each side of the centre, and the far corner goes
  // along.
  EXPECT_NEAR(child->transform().position().x - before, 100, 1e-3);
}

// The static-instance pattern of the game's managers: the first one wins, a later duplicate
// destroys itself, and its destruction never clears the live instance.
class Manager : public Component {
 public:
  // A handle and not a plain pointer, so it reads none once the manager is destroyed. That is why
  // the class needs no OnDestroy to clear it, and why a duplicate has nothing it could clear by
  // mistake.
  static platform::Handle<Manager> Instance;
  void OnCreate() override {
    // A live instance other than this one wins. Since Destroy is deferred, the hook has to return
    // here, or the duplicate would go on to overwrite the instance it lost to.
    if (Instance && Instance.get() != this) {
      platform::Destroy(&owner());
      return;
    }
    Instance = this;
  }
};
platform::Handle<Manager> Manager::Instance;

TEST_F(LifecycleTest, DestroyedDuplicateNeverClearsTheLiveInstance) {
  auto* first = SceneObject::Create("first")->Attach<Manager>();
  // Without this the scene load further down would destroy the first manager and empty the handle.
  platform::KeepAcrossScenes(&first->owner());
  platform::Handle<SceneObject> duplicate = SceneObject::Create("second");
  duplicate->Attach<Manager>();
  // The duplicate asked for its end when it was attached; the end of this frame carries it out.
  engine().Frame();
  EXPECT_FALSE(duplicate);
  EXPECT_EQ(Manager::Instance.get(), first);
  platform::SceneManager::LoadScene("Test");  // kept across a scene load
  EXPECT_EQ(Manager::Instance.get(), first);
  platform::Destroy(&first->owner());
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
    // The base notes the creation first, so the journal still shows it before the object is marked
    // for destruction.
    Recorder::OnCreate();
    platform::Destroy(&owner());
  }
};

TEST_F(LifecycleTest, AComponentDestroyedBeforeItsFirstFrameNeverStarts) {
  // The actions look the objects up by name when they run, because each round creates them anew
  // and a stored pointer would belong to an earlier round.
  const struct {
    const char* name;
    std::function<void()> destroy;
  } cases[] = {
      {"its object", [] { platform::Destroy(SceneObject::Find("a")); }},
      {"its parent", [] { platform::Destroy(SceneObject::Find("parent")); }},
      {"itself", [] { platform::Destroy(SceneObject::Find("a")->FindComponent<Recorder>()); }},
  };
  for (const auto& c : cases) {
    events.clear();
    SceneObject* parent = SceneObject::Create("parent");
    SceneObject::Create("a", parent)->Attach<Recorder>();
    // Falls between attaching and the first frame: the component is already created and enabled
    // but has not started. What is marked for destruction at this point must be passed over by the
    // frame's starts.
    c.destroy();
    engine().Frame();
    EXPECT_EQ(events, (Steps{"r.create", "r.enable", "r.disable", "r.destroy"})) << c.name;
    // Clears away what the round left, so the next search by name finds the new objects. After the
    // case that destroys the parent there is none left, and Find gives null.
    platform::DestroyNow(SceneObject::Find("parent"));
  }
  events.clear();
  SceneObject::Create("dup")->Attach<DestroysItselfAtCreation>();
  // Several frames, so that a start that came late, or a second destruction, would show up as
  // well.
  engine().RunFrames(3);
  // The enable hook still follows the creation, because the destruction asked for in between waits
  // for the end of the frame.
  EXPECT_EQ(events, (Steps{"dup.create", "dup.enable", "dup.disable", "dup.destroy"}));
}

}  // namespace

namespace {

TEST_F(LifecycleTest, ThePhysicsStepIsRangeCheckedAndOneFrameRunsABoundedNumberOfSteps) {
  // Too small, zero, negative, too large, NaN and infinite. NaN deserves its place because
  // comparisons with it are false, so a check that only asks whether a value is below or above a
  // bound would let it pass.
  for (const float bad : {1e-9f, 0.0f, -0.02f, 1e30f, std::numeric_limits<float>::quiet_NaN(),
                          std::numeric_limits<float>::infinity()}) {
    platform::Time::setPhysicsDeltaTime(bad);
    // A refused value leaves the step as it was, here the 0.02 set by the fixture; it is not moved
    // to the nearest bound.
    EXPECT_EQ(platform::Time::physicsDeltaTime(), 0.02f) << bad;
  }
  EXPECT_TRUE(log().Contains(platform::LogLevel::Error, "the physics step must be from 0.001 to 0.1 seconds"));
  // The lower bound itself is accepted.
  platform::Time::setPhysicsDeltaTime(0.001f);
  EXPECT_EQ(platform::Time::physicsDeltaTime(), 0.001f);

  // A step set around the check (straight into the clock) cannot hang a frame.
  platform::Time::state().physicsDeltaTime = 1e-9f;
  // Half a second at a step of 1e-9 would call for 500 million steps in one frame.
  platform::Time::setFrameLength(0.5f);
  const int64_t before = platform::Time::state().physicsStepCount;
  engine().Frame();
  engine().Frame();
  // At most 400 steps for each of the two frames. The check after it makes sure that some steps
  // still run, so the bound does not simply switch physics off.
  EXPECT_LE(platform::Time::state().physicsStepCount - before, 2 * 400);
  EXPECT_GT(platform::Time::state().physicsStepCount - before, 0);
}

}  // namespace

namespace {

// Counts its updates.
class Counter : public Component {
 public:
  void OnUpdate() override { ++updates; }
  int updates = 0;
};

TEST_F(LifecycleTest, HooklessComponentsLeavingTheListsLeaveTheOthersCalledOnceInOrder) {
  SceneObject::Create("a")->Attach<Recorder>("a");
  // Twenty components without hooks stand between a and b, so the lists must close a gap in the
  // middle without skipping b or calling it twice.
  for (int i = 0; i < 20; ++i) SceneObject::Create("idle")->Attach<Idle>();
  SceneObject::Create("b")->Attach<Recorder>("b");
  engine().Frame();  // the idle ones leave every list, and the lists close up at the frame's end
  events.clear();
  engine().Frame();
  EXPECT_EQ(events, (Steps{"a.fixed", "b.fixed", "a.update", "b.update", "a.late", "b.late"}));
}

TEST_F(LifecycleTest, DestroyingManyObjectsInAnyOrderKeepsEveryOtherOneUpdatedOnceAndInOrder) {
  SceneObject* root = SceneObject::Create("Root");
  std::vector<SceneObject*> children;
  // Enough objects to make the engine's lists shrink by a large part at once, while the sibling
  // order can still be checked by index.
  for (int i = 0; i < 3000; ++i) {
    SceneObject* child = SceneObject::Create("c" + std::to_string(i), root);
    child->Attach<Counter>();
    children.push_back(child);
  }
  engine().Frame();
  // Every third at the end of the frame, every fifth (not third) at once, from the back.
  for (int i = 2999; i >= 0; --i) {
    // Multiples of 15 go this way too, so no object is destroyed by both calls. That makes 1000
    // deferred and 400 immediate destructions, which leaves 1600 children.
    if (i % 3 == 0) {
      platform::Destroy(children[static_cast<size_t>(i)]);
    } else if (i % 5 == 0) {
      platform::DestroyNow(children[static_cast<size_t>(i)]);
    }
  }
  engine().Frame();
  engine().Frame();
  int kept = 0;
  for (int i = 0; i < 3000; ++i) {
    // These objects are gone and their pointers must not be followed; the index is tested before
    // the pointer is used.
    if (i % 3 == 0 || i % 5 == 0) continue;
    ASSERT_EQ(root->GetChild(kept), children[static_cast<size_t>(i)]) << "sibling order is kept";
    // One update from the frame before the destruction and one from each of the two frames after
    // it. A lower count means the component was skipped, a higher one that it was called twice.
    EXPECT_EQ(children[static_cast<size_t>(i)]->FindComponent<Counter>()->updates, 3) << i;
    ++kept;
  }
  EXPECT_EQ(root->childCount(), kept);
  // Components added after the compaction are dispatched too.
  auto* late = SceneObject::Create("late")->Attach<Counter>();
  engine().Frame();
  // A component attached between frames starts and updates within the next frame.
  EXPECT_EQ(late->updates, 1);
  // late is not a child of the root, so removing the remaining 1600 children in one frame must not
  // cost it its update.
  platform::Destroy(root);
  engine().Frame();
  EXPECT_EQ(late->updates, 2);
}

}  // namespace

namespace {

// Separate from the fixture's journal, and set and cleared by the one test that uses it.
std::vector<std::string>* hookJournal = nullptr;

// Writes "<label>.<hook>" for the per-frame hooks it has; the base has none of them.
class Quiet : public Component {};
// Has the physics and late hooks but no update hook, so an update entry from a Stepper would mean
// it was called through a list it does not belong to.
class Stepper : public Quiet {
 public:
  explicit Stepper(std::string label) : label_(std::move(label)) {}
  void OnPhysicsStep() override { Note("step"); }
  void OnPostUpdate() override { Note("post"); }
  bool throws = false;

 protected:
  // Writes before it throws, so the journal shows that the hook was called even when it fails.
  void Note(const char* hook) {
    if (hookJournal != nullptr) hookJournal->push_back(label_ + "." + hook);
    if (throws) throw std::runtime_error("boom");
  }
  std::string label_;
};
// Adds the update hook to the two it inherits, so the dispatch has to take inherited hooks into
// account as well as those declared in the class itself.
class Updater : public Stepper {
 public:
  using Stepper::Stepper;
  void OnUpdate() override { Note("update"); }
};

// Components whose types leave a hook empty drop out of its dispatch, and those that have it go
// on in creation order: through a disabled first frame, an exception, and the list compacting
// after most of the hookless ones are destroyed.
TEST_F(LifecycleTest, PerFrameHooksReachOnlyTheirOwnersInCreationOrder) {
  platform::Time::setPhysicsDeltaTime(1.0f / 60.0f);
  std::vector<std::string> journal;
  hookJournal = &journal;
  std::vector<SceneObject*> quiet;
  // The quiet objects are created first but get their components after a, which puts fifty
  // hookless components between a and b in creation order.
  for (int i = 0; i < 50; ++i) quiet.push_back(SceneObject::Create("q"));
  auto* a = SceneObject::Create("a")->Attach<Updater>("a");
  for (SceneObject* q : quiet) q->Attach<Quiet>();
  auto* b = SceneObject::Create("b")->Attach<Stepper>("b");
  auto* c = SceneObject::Create("c")->Attach<Updater>("c");
  // Disabled after attaching but before the first frame, so c has not started and must stay out of
  // the first journal without losing its place.
  c->set_enabled(false);
  // From now on each hook of b throws after its note. In the first journal b.post must still
  // follow b.step, and a.update must still come between them.
  b->throws = true;
  engine().Frame();
  EXPECT_EQ(journal, (std::vector<std::string>{"a.step", "b.step", "a.update", "a.post", "b.post"}));
  // Destroyed at once, between frames, so most entries vanish before the next frame walks the
  // lists.
  for (SceneObject* q : quiet) platform::DestroyNow(q);
  c->set_enabled(true);
  engine().Frame();  // c starts here: its first hooks come after the frame's starts
  journal.clear();
  engine().Frame();
  // c joined in late but stands last, in creation order, and b appears in the physics and late
  // passes only, having no update hook.
  EXPECT_EQ(journal, (std::vector<std::string>{"a.step", "b.step", "c.step", "a.update", "c.update", "a.post",
                                               "b.post", "c.post"}));
  auto* d = SceneObject::Create("d")->Attach<Updater>("d");
  // a goes at once, after d has been added, so the list gains an entry at its end and loses its
  // first before the next frame.
  platform::DestroyNow(&a->owner());
  journal.clear();
  engine().Frame();
  engine().Frame();
  // d starts in the first of the two frames and is updated in both.
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "d.update"), 2);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "a.update"), 0);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "b.step"), 2) << "a hook that throws is called again";
  (void)d;
  // The journal is a local vector, while the components live on until the engine is torn down, so
  // the pointer must be cleared before the test returns.
  hookJournal = nullptr;
}

}  // namespace
