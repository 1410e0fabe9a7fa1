#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "platform/core/Time.h"
#include "tests/platform/physics/PhysicsTestRig.h"
#include "tests/support/EngineFixture.h"

namespace {

using platform::BoxCollider;
using platform::Collider;
using platform::Collision;
using platform::PhysicsWorld;
using platform::Rigidbody;
using platform::SceneObject;
using platform::SphereCollider;
using platform::Vector3;

// Records the contact hooks it receives.
class ContactLog : public platform::Component {
 public:
  std::vector<std::string> events;
  Collision last;
  void OnTriggerBegin(Collider& o) override { events.push_back("trigger enter " + o.name()); }
  void OnTriggerOngoing(Collider& o) override { stays += o.alive() ? 1 : 0; }
  void OnTriggerEnd(Collider& o) override { events.push_back("trigger exit " + o.name()); }
  void OnCollisionBegin(const Collision& c) override {
    events.push_back("collision enter " + c.object->name());
    last = c;
  }
  void OnCollisionOngoing(const Collision&) override { ++stays; }
  void OnCollisionEnd(const Collision& c) override { events.push_back("collision exit " + c.object->name()); }
  int stays = 0;
};

SceneObject* MakeBall(const std::string& name, const Vector3& at, float radius = 0.5f) {
  auto* ball = SceneObject::Create(name);
  ball->transform().set_position(at);
  ball->Attach<SphereCollider>()->radius = radius;
  ball->FindComponent<SphereCollider>()->Refresh();
  ball->Attach<Rigidbody>();
  return ball;
}

class PhysicsWorldTest : public testing_support::EngineTest {
 protected:
  PhysicsWorld& world() { return PhysicsWorld::Current(); }
};

TEST_F(PhysicsWorldTest, ABallFallsLandsAndReportsItsContactToBothSides) {
  SceneObject* ground = physics_test::MakeGround();
  auto* groundLog = ground->Attach<ContactLog>();
  SceneObject* ball = MakeBall("Ball", {0, 3, 0});
  auto* ballLog = ball->Attach<ContactLog>();
  engine().RunFor(3);
  EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.05f);
  ASSERT_EQ(ballLog->events, std::vector<std::string>{"collision enter Ground"});
  EXPECT_EQ(groundLog->events, std::vector<std::string>{"collision enter Ball"});
  EXPECT_GT(ballLog->stays, 10);
  // Seen from the ball the normal points up, away from the ground; the impact speed of a
  // 2.5 m fall is about 7 m/s.
  ASSERT_GT(ballLog->last.contactCount(), 0);
  EXPECT_NEAR(ballLog->last.GetContact(0).normal.y, 1, 1e-3);
  EXPECT_NEAR(ballLog->last.relativeVelocity.length(), 7.0f, 0.4f);
  EXPECT_EQ(ballLog->last.collider, ground->FindComponent<Collider>());

  ball->FindComponent<Rigidbody>()->Teleport({0, 5, 0}, platform::Quaternion::identity());
  engine().RunFrames(3);
  EXPECT_EQ(ballLog->events.back(), "collision exit Ground");
  EXPECT_EQ(groundLog->events.back(), "collision exit Ball");
}

// A crate resting on the ground: every step of its stay reports that step's points and push
// alone, none carried over from the steps before.
TEST_F(PhysicsWorldTest, AContactThatGoesOnReportsOnlyTheStepsOwnPointsAndPush) {
  struct Stays : platform::Component {
    std::vector<int> points;
    std::vector<float> pushes;
    void OnCollisionOngoing(const Collision& c) override {
      points.push_back(c.contactCount());
      pushes.push_back(c.impulse.length());
    }
  };
  physics_test::MakeGround();
  auto* crate = SceneObject::Create("Crate");
  crate->transform().set_position({0, 0.6f, 0});
  crate->Attach<BoxCollider>();
  crate->Attach<Rigidbody>();
  auto* stays = crate->Attach<Stays>();
  engine().RunFor(3);
  ASSERT_GT(stays->points.size(), 50u);
  // At rest the ground holds the crate's weight over one step: 1 kg at 9.81 m/s2 for 0.02 s.
  const float weightPerStep = 9.81f * platform::Time::physicsDeltaTime();
  for (size_t i = stays->points.size() - 20; i < stays->points.size(); ++i) {
    EXPECT_GE(stays->points[i], 1);
    EXPECT_LE(stays->points[i], 4);
    EXPECT_NEAR(stays->pushes[i], weightPerStep, 0.25f * weightPerStep);
  }
}

TEST_F(PhysicsWorldTest, TriggersReportEnterStayExitAndDoNotPush) {
  auto* zone = SceneObject::Create("Zone");
  zone->transform().set_position({0, 0, 0});
  auto* box = zone->Attach<BoxCollider>();
  box->size = {2, 2, 2};
  box->set_isTrigger(true);
  auto* zoneLog = zone->Attach<ContactLog>();
  SceneObject* ball = MakeBall("Ball", {0, 3, 0}, 0.25f);
  auto* ballLog = ball->Attach<ContactLog>();
  engine().RunFor(2);
  EXPECT_LT(ball->transform().position().y, -5);  // fell through
  EXPECT_EQ(zoneLog->events, (std::vector<std::string>{"trigger enter Ball", "trigger exit Ball"}));
  EXPECT_EQ(ballLog->events, (std::vector<std::string>{"trigger enter Zone", "trigger exit Zone"}));
  EXPECT_GT(zoneLog->stays, 0);
}

// Components that have one trigger hook each, beside one that has them all, on a zone two balls
// fall through one after the other: each hears its own hook every time, though the others'
// hooks it has not are left uncalled.
TEST_F(PhysicsWorldTest, AComponentWithOneContactHookHearsItWhateverHooksItLacks) {
  struct Enters : platform::Component {
    int count = 0;
    void OnTriggerBegin(Collider&) override { ++count; }
  };
  struct Stays : platform::Component {
    int count = 0;
    void OnTriggerOngoing(Collider&) override { ++count; }
  };
  struct Exits : platform::Component {
    int count = 0;
    void OnTriggerEnd(Collider&) override { ++count; }
  };
  auto* zone = SceneObject::Create("Zone");
  auto* box = zone->Attach<BoxCollider>();
  box->size = {2, 2, 2};
  box->set_isTrigger(true);
  auto* enters = zone->Attach<Enters>();
  auto* stays = zone->Attach<Stays>();
  auto* exits = zone->Attach<Exits>();
  auto* all = zone->Attach<ContactLog>();
  MakeBall("First", {0, 3, 0}, 0.25f);
  engine().RunFor(2);
  MakeBall("Second", {0, 3, 0}, 0.25f);
  engine().RunFor(2);
  ASSERT_EQ(all->events, (std::vector<std::string>{"trigger enter First", "trigger exit First", "trigger enter Second",
                                                   "trigger exit Second"}));
  EXPECT_EQ(enters->count, 2);
  EXPECT_EQ(exits->count, 2);
  EXPECT_GT(stays->count, 0);
  EXPECT_EQ(stays->count, all->stays);
}

// A static collider moved by its parent, or given another parent, is met where it now stands.
TEST_F(PhysicsWorldTest, AStaticColliderMovedWithItsParentIsHitWhereItNowIs) {
  auto* stand = SceneObject::Create("Stand");
  auto* other = SceneObject::Create("Other");
  other->transform().set_position({0, 0, 20});
  auto* crate = SceneObject::Create("Crate", stand);
  auto* box = crate->Attach<BoxCollider>();
  engine().RunFrames(2);
  platform::RayHit hit;
  auto hitAt = [&](float x, float z) { return world().Raycast({x, 10, z}, Vector3::down(), &hit) && hit.collider == box; };
  ASSERT_TRUE(hitAt(0, 0));
  stand->transform().set_position({5, 0, 0});
  engine().RunFrames(1);
  EXPECT_TRUE(hitAt(5, 0));
  EXPECT_FALSE(hitAt(0, 0));
  crate->SetParent(other, false);
  engine().RunFrames(1);
  EXPECT_TRUE(hitAt(0, 20));
  EXPECT_FALSE(hitAt(5, 0));
  other->transform().set_position({0, 0, 30});
  engine().RunFrames(1);
  EXPECT_TRUE(hitAt(0, 30));
}

// A body passing through a trigger and grazing the side of another at speed: each contact begins
// and ends within the steps the shapes meet and part in, though the broadphase's boxes of a
// moving body reach ahead of it.
TEST_F(PhysicsWorldTest, ContactsOfAFastBodyBeginAndEndAtTheStepsItsShapeMeetsAndLeaves) {
  // Where the ball's centre was (x) at each enter and exit it heard.
  struct Track : platform::Component {
    std::vector<std::pair<std::string, float>> heard;
    void Note(const std::string& what) { heard.emplace_back(what, transform().position().x); }
    void OnTriggerBegin(Collider& o) override { Note("enter " + o.name()); }
    void OnTriggerEnd(Collider& o) override { Note("exit " + o.name()); }
    void OnCollisionBegin(const Collision& c) override { Note("enter " + c.object->name()); }
    void OnCollisionEnd(const Collision& c) override { Note("exit " + c.object->name()); }
  };
  auto* zone = SceneObject::Create("Zone");
  zone->Attach<BoxCollider>()->size = {2, 2, 2};
  zone->FindComponent<BoxCollider>()->set_isTrigger(true);
  // A strip whose side the ball's path grazes, 4 m on.
  auto* strip = SceneObject::Create("Strip");
  strip->transform().set_position({5, 0, 0.99f});
  strip->Attach<BoxCollider>()->size = {2, 1, 1};
  strip->FindComponent<BoxCollider>()->set_isTrigger(true);
  SceneObject* ball = MakeBall("Ball", {-3, 0, 0});
  auto* body = ball->FindComponent<Rigidbody>();
  body->set_useGravity(false);
  body->set_velocity({6, 0, 0});
  auto* track = ball->Attach<Track>();
  engine().RunFor(2);
  // The ball's edge is at x +- 0.5 and reaches 1 cm into the strip while its centre is within
  // 0.1 m of the strip's ends (x 4 and 6). A step moves it 0.12 m, and the contacts found in a
  // step are heard after it has moved: within two steps of the meeting.
  const std::pair<const char*, float> meets[] = {{"enter Zone", -1.5f}, {"exit Zone", 1.5f},
                                                 {"enter Strip", 3.9f}, {"exit Strip", 6.1f}};
  ASSERT_EQ(track->heard.size(), std::size(meets));
  for (size_t i = 0; i < std::size(meets); ++i) {
    EXPECT_EQ(track->heard[i].first, meets[i].first);
    EXPECT_GT(track->heard[i].second, meets[i].second - 0.01f) << meets[i].first;
    EXPECT_LT(track->heard[i].second, meets[i].second + 0.25f) << meets[i].first;
  }
}

// A body of three boxes in a row sliding through a trigger box: each box's object hears its own
// enter and exit when that box meets and leaves the zone, though the body's other boxes are still
// in it or not yet, and a box on a layer the zone's ignores hears nothing.
TEST_F(PhysicsWorldTest, EachBoxOfABodyHearsATriggerWhenItselfMeetsAndLeavesIt) {
  struct Track : platform::Component {
    std::vector<std::pair<std::string, float>> heard;
    void Note(const std::string& what) {
      heard.emplace_back(what, transform().parent() != nullptr ? transform().parent()->position().x : 0.0f);
    }
    void OnTriggerBegin(Collider& o) override { Note("enter " + o.name()); }
    void OnTriggerEnd(Collider& o) override { Note("exit " + o.name()); }
  };
  auto* zone = SceneObject::Create("Zone");
  zone->set_layer(10);
  zone->Attach<BoxCollider>()->size = {2, 2, 2};
  zone->FindComponent<BoxCollider>()->set_isTrigger(true);
  world().IgnoreLayerCollision(9, 10);
  auto* train = SceneObject::Create("Train");
  train->transform().set_position({-5, 0, 0});
  auto box = [&](const char* name, float x, int layer) {
    auto* part = SceneObject::Create(name, train);
    part->set_layer(layer);
    part->transform().set_localPosition({x, 0, 0});
    part->Attach<BoxCollider>();
    return part->Attach<Track>();
  };
  Track* front = box("Front", 1.5f, 0);
  Track* mast = box("Mast", 0, 9);
  Track* back = box("Back", -1.5f, 0);
  auto* body = train->Attach<Rigidbody>();
  body->set_useGravity(false);
  body->set_velocity({4, 0, 0});
  engine().RunFor(2.5f);
  // Where the body was when each box met (its near face at the zone's far side, x -1) and left
  // the zone (its far face past x 1); heard within two steps of 8 cm.
  const struct {
    Track* track;
    std::vector<std::pair<std::string, float>> meets;
  } boxes[] = {{front, {{"enter Zone", -3}, {"exit Zone", 0}}}, {back, {{"enter Zone", 0}, {"exit Zone", 3}}}, {mast, {}}};
  for (const auto& b : boxes) {
    SCOPED_TRACE(b.track->name());
    ASSERT_EQ(b.track->heard.size(), b.meets.size());
    for (size_t i = 0; i < b.meets.size(); ++i) {
      EXPECT_EQ(b.track->heard[i].first, b.meets[i].first);
      EXPECT_GT(b.track->heard[i].second, b.meets[i].second - 0.01f) << b.meets[i].first;
      EXPECT_LT(b.track->heard[i].second, b.meets[i].second + 0.25f) << b.meets[i].first;
    }
  }
}

// A still box on a body and a static unit box at the origin, one of them a trigger: the trigger
// reports the pair exactly when the boxes overlap, also where only their edges' crossing tells
// them apart.
struct TriggerBoxCase {
  const char* what;
  Vector3 staticTurn;  // degrees
  Vector3 bodyAt;
  Vector3 bodyTurn;
  bool touch;
  friend void PrintTo(const TriggerBoxCase& c, std::ostream* os) { *os << c.what; }
};

class TriggerBoxTest : public PhysicsWorldTest, public testing::WithParamInterface<std::tuple<TriggerBoxCase, bool>> {};

TEST_P(TriggerBoxTest, TheTriggerHearsTheOtherBoxExactlyWhenTheyOverlap) {
  const auto& [c, triggerOnBody] = GetParam();
  // The whole pair turned askew, so that the boxes' bounds overlap whatever separates them.
  const platform::Quaternion askew = platform::Quaternion::Euler(30, 20, 10);
  auto* fixed = SceneObject::Create("Fixed");
  fixed->transform().set_rotation(askew * platform::Quaternion::Euler(c.staticTurn));
  fixed->Attach<BoxCollider>()->set_isTrigger(!triggerOnBody);
  auto* log = fixed->Attach<ContactLog>();
  auto* moving = SceneObject::Create("Moving");
  moving->transform().set_position(askew * c.bodyAt);
  moving->transform().set_rotation(askew * platform::Quaternion::Euler(c.bodyTurn));
  moving->Attach<BoxCollider>()->set_isTrigger(triggerOnBody);
  moving->Attach<Rigidbody>()->set_useGravity(false);
  engine().RunFrames(3);
  EXPECT_EQ(log->events, c.touch ? std::vector<std::string>{"trigger enter Moving"} : std::vector<std::string>{});
}

// Two unit cubes, one turned 45 degrees about z and the other about x, stacked so that the top
// edge of the lower crosses the bottom edge of the upper: their faces overlap along every face
// axis at these heights, and 2 cos 45 = 1.414 apart the edges meet.
INSTANTIATE_TEST_SUITE_P(
    Cases, TriggerBoxTest,
    testing::Combine(
        testing::Values(TriggerBoxCase{"FacesOverlap", {}, {0, 0.99f, 0}, {}, true},
                        TriggerBoxCase{"FacesApart", {}, {0, 1.01f, 0}, {}, false},
                        TriggerBoxCase{"TurnedCornerIn", {}, {1.2f, 0, 0.1f}, {0, 45, 0}, true},
                        TriggerBoxCase{"TurnedCornerOut", {}, {1.22f, 0, 0.1f}, {0, 45, 0}, false},
                        TriggerBoxCase{"CrossedEdgesMeet", {0, 0, 45}, {0, 1.40f, 0}, {45, 0, 0}, true},
                        TriggerBoxCase{"CrossedEdgesApart", {0, 0, 45}, {0, 1.45f, 0}, {45, 0, 0}, false}),
        testing::Bool()),
    [](const testing::TestParamInfo<std::tuple<TriggerBoxCase, bool>>& info) {
      return std::string(std::get<0>(info.param).what) + (std::get<1>(info.param) ? "TriggerOnBody" : "StaticTrigger");
    });

TEST_F(PhysicsWorldTest, ContactsReachTheBodysObjectAndOnlyEnabledComponents) {
  physics_test::MakeGround();
  auto* car = SceneObject::Create("Body");
  car->transform().set_position({0, 2, 0});
  auto* carLog = car->Attach<ContactLog>();
  auto* muted = car->Attach<ContactLog>();
  muted->set_enabled(false);
  auto* rb = car->Attach<Rigidbody>();
  auto* part = SceneObject::Create("Part", car);
  part->transform().set_localPosition({0, -1, 0});
  part->Attach<BoxCollider>();
  auto* partLog = part->Attach<ContactLog>();
  engine().RunFor(2);
  EXPECT_EQ(part->FindComponent<Collider>()->attachedRigidbody(), rb);
  EXPECT_EQ(carLog->events, std::vector<std::string>{"collision enter Ground"});
  EXPECT_EQ(partLog->events, std::vector<std::string>{"collision enter Ground"});
  EXPECT_TRUE(muted->events.empty());
  // The child box rests on the ground, so the body's object is 1 m higher.
  EXPECT_NEAR(car->transform().position().y, 1.5f, 0.05f);
}

TEST_F(PhysicsWorldTest, IgnoredLayersNeitherTouchNorReport) {
  SceneObject* ground = physics_test::MakeGround();
  ground->set_layer(11);
  SceneObject* ball = MakeBall("Ball", {0, 2, 0});
  ball->set_layer(8);
  auto* log = ball->Attach<ContactLog>();
  world().IgnoreLayerCollision(8, 11);
  EXPECT_TRUE(world().GetIgnoreLayerCollision(11, 8));
  engine().RunFor(1.5f);
  EXPECT_LT(ball->transform().position().y, -2);
  EXPECT_TRUE(log->events.empty());
}

TEST_F(PhysicsWorldTest, RaysFindNearestAndAllHitsWithMaskTriggersAndDistance) {
  auto makeBox = [](const std::string& name, float z, int layer, bool trigger) {
    auto* o = SceneObject::Create(name);
    o->set_layer(layer);
    o->transform().set_position({0, 0, z});
    auto* box = o->Attach<BoxCollider>();
    if (trigger) box->set_isTrigger(true);
    return o;
  };
  makeBox("Trigger", 3, 0, true);
  makeBox("Near", 5, 0, false);
  makeBox("Far", 10, 13, false);
  platform::RayHit hit;
  ASSERT_TRUE(world().Raycast({0, 0, 0}, {0, 0, 2}, &hit));
  EXPECT_EQ(hit.collider->name(), "Trigger");
  EXPECT_NEAR(hit.distance, 2.5f, 1e-3);
  EXPECT_NEAR(hit.normal.z, -1, 1e-4);
  platform::QueryFilter solid;
  solid.includeTriggers = false;
  ASSERT_TRUE(world().Raycast({0, 0, 0}, {0, 0, 1}, &hit, 100, solid));
  EXPECT_EQ(hit.collider->name(), "Near");
  EXPECT_NEAR(hit.point.z, 4.5f, 1e-3);
  EXPECT_FALSE(world().Raycast({0, 0, 0}, {0, 0, 1}, &hit, 4.4f, solid));
  platform::QueryFilter farOnly;
  farOnly.layerMask = 1 << 13;
  ASSERT_TRUE(world().Linecast({0, 0, 0}, {0, 0, 20}, &hit, farOnly));
  EXPECT_EQ(hit.collider->name(), "Far");
  const auto all = world().RaycastAll({0, 0, 0}, {0, 0, 1}, 100);
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].collider->name(), "Trigger");
  EXPECT_EQ(all[1].collider->name(), "Near");
  EXPECT_EQ(all[2].collider->name(), "Far");
  const auto touching = world().OverlapSphere({0, 0, 4}, 1.2f);
  ASSERT_EQ(touching.size(), 2u);
  EXPECT_EQ(world().OverlapSphere({0, 0, 4}, 1.2f, solid).size(), 1u);
  EXPECT_TRUE(world().OverlapBox({0, 5, 0}, {1, 1, 1}).empty());
  // A bundle of rays answers each as the single ray would, misses and zero lengths included.
  const PhysicsWorld::Ray rays[] = {{{0, 0, 0}, {0, 0, 1}, 100},  {{0, 0, 0}, {0, 0, 1}, 4.4f},
                                    {{0, 3, 0}, {0, 0, 1}, 100},  {{0, 0, 6}, {0, 0, -1}, 2},
                                    {{0, 0, 0}, {0, 0, 1}, 0},    {{0, 0, 0}, {0, 0, 0}, 10}};
  platform::RayHit hits[6];
  bool found[6];
  EXPECT_EQ(world().RaycastEach(rays, 6, hits, found, solid), 2);
  for (int i = 0; i < 6; ++i) {
    platform::RayHit one;
    const bool single = world().Raycast(rays[i].origin, rays[i].direction, &one, rays[i].maxDistance, solid);
    ASSERT_EQ(found[i], single) << i;
    if (!single) continue;
    EXPECT_EQ(hits[i].collider, one.collider) << i;
    EXPECT_FLOAT_EQ(hits[i].distance, one.distance) << i;
    EXPECT_EQ(hits[i].normal, one.normal) << i;
  }
  EXPECT_EQ(hits[3].collider->name(), "Near");  // met from behind
}

// Bundles of short rays (a wheel's fans) over a yard of every kind of shape: each ray's answer
// is the single ray's, bit for bit, whatever the filter, and the bounds worked out from the
// planes there never promise a hit further than the one cast.
TEST_F(PhysicsWorldTest, RayBundlesAnswerEachRayAsTheSingleRayOverEveryKindOfShape) {
  auto place = [](const std::string& name, const Vector3& at, const Vector3& euler = {}) {
    auto* o = SceneObject::Create(name);
    o->transform().set_position(at);
    o->transform().set_rotation(platform::Quaternion::Euler(euler));
    return o;
  };
  // A bumpy triangle ground, 8 m square.
  auto* ground = place("Ground", {0, 0, 0})->Attach<platform::MeshCollider>();
  for (int i = 0; i <= 8; ++i) {
    for (int j = 0; j <= 8; ++j) {
      const float x = static_cast<float>(i) - 4, z = static_cast<float>(j) - 4;
      ground->vertices.push_back({x, 0.1f * std::sin(1.7f * x) * std::cos(1.3f * z), z});
    }
  }
  for (int i = 0; i < 8; ++i) {
    for (int j = 0; j < 8; ++j) {
      const int a = i * 9 + j, b = a + 9;
      for (int v : {a, a + 1, b, b, a + 1, b + 1}) ground->triangles.push_back(v);
    }
  }
  ground->Refresh();
  auto* slab = place("Slab", {1.2f, 0.15f, 0.4f}, {8, 30, -5})->Attach<BoxCollider>();
  slab->size = {1, 0.4f, 2};
  slab->Refresh();
  auto* kerb = place("Kerb", {-1.5f, 0.1f, -2}, {0, -12, 0})->Attach<BoxCollider>();
  kerb->size = {3, 0.2f, 0.3f};
  kerb->Refresh();
  place("Rock", {-2, 0.3f, 1.5f})->Attach<SphereCollider>()->radius = 0.45f;
  place("Log", {2.5f, 0.25f, -2.2f}, {0, 40, 0})->Attach<platform::CapsuleCollider>()->direction = 0;
  auto* hull = place("Hull", {0.1f, 0, -2.8f})->Attach<platform::MeshCollider>();
  hull->vertices = {{-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0, 0, 0.6f}, {0, 0.7f, 0}};
  hull->convex = true;
  hull->Refresh();
  auto* zone = place("Zone", {-0.5f, 0.6f, 2.6f})->Attach<BoxCollider>();
  zone->size = {1.5f, 1, 1.2f};
  zone->set_isTrigger(true);
  zone->Refresh();
  SceneObject* masked = place("Masked", {2.6f, 0.2f, 2.4f}, {0, 0, 15});
  masked->set_layer(9);
  masked->Attach<BoxCollider>()->size = {0.8f, 0.4f, 0.8f};
  masked->FindComponent<BoxCollider>()->Refresh();
  // A body of three parts, one of them turned.
  SceneObject* cart = place("Cart", {-2.4f, 0.5f, -0.6f}, {0, 20, 0});
  auto* bed = cart->Attach<BoxCollider>();
  bed->size = {1.2f, 0.2f, 1.8f};
  bed->Refresh();
  auto* post = place("Post", {}, {0, 0, 30});
  post->SetParent(cart, false);
  post->transform().set_localPosition({0.3f, 0.35f, 0.5f});
  post->Attach<BoxCollider>()->size = {0.2f, 0.5f, 0.2f};
  post->FindComponent<BoxCollider>()->Refresh();
  auto* knob = place("Knob", {});
  knob->SetParent(cart, false);
  knob->transform().set_localPosition({-0.3f, 0.3f, -0.5f});
  knob->Attach<SphereCollider>()->radius = 0.2f;
  knob->FindComponent<SphereCollider>()->Refresh();
  auto* cartBody = cart->Attach<Rigidbody>();
  cartBody->set_useGravity(false);
  engine().RunFrames(1);

  platform::QueryFilter solid;
  solid.includeTriggers = false;
  platform::QueryFilter notCart;
  notCart.ignoreBody = cartBody;
  platform::QueryFilter noLayer9;
  noLayer9.layerMask = ~(1 << 9);
  const platform::QueryFilter filters[] = {{}, solid, notCart, noLayer9};
  constexpr float kFan[] = {0, 0.4f, -0.4f, 0.7f, -0.7f, 0.92f, -0.92f};
  std::vector<std::string> seen;
  int hitCount = 0;
  int bounded = 0;
  int tightFans = 0;
  // A cache kept along the sweep, as a rolling wheel keeps one: the same answers as without.
  PhysicsWorld::GatherCache cache;
  for (const platform::QueryFilter& filter : filters) {
    for (float x = -3.9f; x < 4; x += 0.23f) {
      for (float z = -3.9f; z < 4; z += 0.31f) {
        // Tilted a little, and every third fan sideways, so rays also cross faces edge-on.
        const Vector3 down = Vector3(0.05f * std::sin(x * z), -1, 0.04f * std::cos(x)).normalized();
        const Vector3 along = static_cast<int>((x + z) * 10) % 3 == 0 ? Vector3(1, 0, 0) : Vector3(0, 0, 1);
        PhysicsWorld::Ray rays[7];
        for (int i = 0; i < 7; ++i) {
          const float h = 0.35f * std::sqrt(1 - kFan[i] * kFan[i]);
          rays[i] = {Vector3(x, 1.2f + h, z) + along * (0.35f * kFan[i]), down, 1.2f + 2 * h};
        }
        platform::RayHit hits[7];
        bool found[7];
        hitCount += world().RaycastEach(rays, 7, hits, found, filter);
        {
          platform::RayHit kept[7];
          bool keptFound[7];
          float keptNearest[7], nearestNow[7];
          std::fill(keptNearest, keptNearest + 7, 1e30f);
          const PhysicsWorld::RayBundle bundle = world().GatherRays(rays, 7, filter, &cache);
          bundle.Cast(0, 7, kept, keptFound);
          const bool keptBounded = bundle.Bound(0, 7, keptNearest);
          ASSERT_EQ(world().NearestBounds(rays, 7, nearestNow, filter), keptBounded) << x << " " << z;
          for (int i = 0; i < 7; ++i) {
            ASSERT_EQ(keptFound[i], found[i]) << x << " " << z << " ray " << i;
            if (keptBounded) {
              EXPECT_EQ(keptNearest[i], nearestNow[i]) << x << " " << z << " ray " << i;
            }
            if (!found[i]) continue;
            EXPECT_EQ(kept[i].collider, hits[i].collider) << x << " " << z << " ray " << i;
            EXPECT_EQ(kept[i].point, hits[i].point) << x << " " << z << " ray " << i;
            EXPECT_EQ(kept[i].normal, hits[i].normal) << x << " " << z << " ray " << i;
          }
        }
        // The bounds a wheel leaves its fan uncast by never lie beyond a ray's hit, and where
        // none is found the ray meets nothing.
        float nearest[7];
        if (world().NearestBounds(rays, 7, nearest, filter)) {
          ++bounded;
          bool tight = true;
          for (int i = 0; i < 7; ++i) {
            if (!found[i]) {
              tight = tight && nearest[i] >= 1e29f;
              continue;
            }
            ASSERT_LE(nearest[i], hits[i].distance) << x << " " << z << " ray " << i;
            tight = tight && hits[i].distance - nearest[i] < 0.005f;
          }
          if (tight) ++tightFans;
        }
        for (int i = 0; i < 7; ++i) {
          platform::RayHit one;
          const bool single = world().Raycast(rays[i].origin, rays[i].direction, &one, rays[i].maxDistance, filter);
          ASSERT_EQ(found[i], single) << x << " " << z << " ray " << i;
          if (!single) continue;
          ASSERT_EQ(hits[i].collider, one.collider) << x << " " << z << " ray " << i;
          EXPECT_EQ(hits[i].point, one.point) << x << " " << z << " ray " << i;
          EXPECT_EQ(hits[i].normal, one.normal) << x << " " << z << " ray " << i;
          EXPECT_EQ(hits[i].distance, one.distance) << x << " " << z << " ray " << i;
          const std::string name = one.collider->name();
          if (std::find(seen.begin(), seen.end(), name) == seen.end()) seen.push_back(name);
        }
      }
    }
  }
  // Every shape was met by some ray.
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(seen, (std::vector<std::string>{"Cart", "Ground", "Hull", "Kerb", "Knob", "Log", "Masked", "Post",
                                             "Rock", "Slab", "Zone"}));
  EXPECT_GT(hitCount, 1000);
  // Over the bare ground and the boxes the bounds are known, and mostly within a few millimetres.
  EXPECT_GT(bounded, 400);
  EXPECT_GT(tightFans, bounded / 3);
}

// A caster's cache of triangles follows the ground: a mesh rebuilt with new vertices, moved,
// or taken away is what the next bundle through the cache meets, cast or bounded.
TEST_F(PhysicsWorldTest, ABundleThroughACacheMeetsTheGroundAsItIsNow) {
  auto* object = SceneObject::Create("Ground");
  auto* ground = object->Attach<platform::MeshCollider>();
  auto setHeight = [&](float y) {
    ground->vertices = {{-5, y, -5}, {5, y, -5}, {-5, y, 5}, {5, y, 5}};
    ground->triangles = {0, 2, 1, 1, 2, 3};
    ground->Refresh();
  };
  setHeight(0);
  engine().RunFrames(1);
  PhysicsWorld::GatherCache cache;
  auto heightUnder = [&](float x) {
    const PhysicsWorld::Ray rays[2] = {{{x, 1, 0}, {0, -1, 0}, 3}, {{x + 0.2f, 1, 0}, {0, -1, 0}, 3}};
    platform::RayHit hits[2];
    bool found[2] = {};
    const PhysicsWorld::RayBundle bundle = world().GatherRays(rays, 2, {}, &cache);
    bundle.Cast(0, 2, hits, found);
    EXPECT_EQ(found[0], found[1]);
    // The planes the bounds take from the cache lie where the ground is now.
    float nearest[2] = {1e30f, 1e30f};
    EXPECT_TRUE(bundle.Bound(0, 2, nearest));
    for (int i = 0; i < 2; ++i) {
      if (found[i]) EXPECT_NEAR(nearest[i], hits[i].distance, 2e-3f) << x << " ray " << i;
      else EXPECT_GE(nearest[i], 1e29f) << x << " ray " << i;
    }
    return found[0] ? hits[0].point.y : -100.0f;
  };
  EXPECT_NEAR(heightUnder(0), 0, 1e-5f);
  EXPECT_NEAR(heightUnder(0.1f), 0, 1e-5f);  // from the cache
  setHeight(0.3f);
  EXPECT_NEAR(heightUnder(0.1f), 0.3f, 1e-5f);
  object->transform().set_position({0, -0.5f, 0});
  engine().RunFrames(1);
  EXPECT_NEAR(heightUnder(0.1f), -0.2f, 1e-5f);
  ground->set_enabled(false);
  EXPECT_EQ(heightUnder(0.1f), -100.0f);
}

// A caster's kept static shapes follow the world: boxes placed in the rays' way, moved off, taken
// out, put on another layer or moved among so many others that the world's log of moves runs
// over, a body standing still, and a caster that travels on. Each cast through the cache answers
// as a cast without one, and meets what is there now.
TEST_F(PhysicsWorldTest, ABundleThroughACacheMeetsTheStaticCollidersWhereTheyAreNow) {
  physics_test::MakeGround();
  auto makeBox = [](const std::string& name, const Vector3& at) {
    auto* o = SceneObject::Create(name);
    o->transform().set_position(at);
    o->Attach<BoxCollider>()->size = {1, 2, 1};
    o->FindComponent<BoxCollider>()->Refresh();
    return o;
  };
  const Vector3 away(0, 1, 150);
  SceneObject* block = makeBox("Block", away);
  std::vector<SceneObject*> crowd;
  for (int i = 0; i < 300; ++i) crowd.push_back(makeBox("Crowd", {-90 + 0.5f * static_cast<float>(i), 1, -150}));
  SceneObject* cart = SceneObject::Create("Cart");
  cart->transform().set_position(away + Vector3(10, 0, 0));
  cart->Attach<BoxCollider>()->size = {1, 1, 1};
  cart->FindComponent<BoxCollider>()->Refresh();
  cart->Attach<Rigidbody>()->set_isKinematic(true);
  makeBox("Far", {80, 1, 0});
  engine().RunFrames(3);

  platform::QueryFilter solid;
  solid.includeTriggers = false;
  solid.layerMask = ~(1 << 9);
  PhysicsWorld::GatherCache cache;
  float startX = 0;
  // The name of what the caster's first ray meets (a fan of three along +x at 1 m up, 12 m
  // long), checked against the same rays cast without the cache.
  auto meets = [&]() -> std::string {
    PhysicsWorld::Ray rays[3];
    for (int i = 0; i < 3; ++i) rays[i] = {{startX, 1.0f + 0.1f * static_cast<float>(i), 0}, {1, 0, 0}, 12};
    platform::RayHit kept[3], fresh[3];
    bool keptFound[3], freshFound[3];
    world().RaycastEach(rays, 3, kept, keptFound, solid, &cache);
    world().RaycastEach(rays, 3, fresh, freshFound, solid);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(keptFound[i], freshFound[i]) << "ray " << i;
      if (keptFound[i] && freshFound[i]) {
        EXPECT_EQ(kept[i].collider, fresh[i].collider) << "ray " << i;
        EXPECT_EQ(kept[i].point, fresh[i].point) << "ray " << i;
      }
    }
    return keptFound[0] ? kept[0].collider->name() : "nothing";
  };
  // Placed, and a few physics steps run.
  auto moveTo = [&](SceneObject* o, const Vector3& at) {
    o->transform().set_position(at);
    engine().RunFor(0.05f);
  };
  EXPECT_EQ(meets(), "nothing");
  moveTo(block, {startX + 6, 1, 0});
  EXPECT_EQ(meets(), "Block");  // moved in from far off
  moveTo(block, {startX + 6, 1, 30});
  EXPECT_EQ(meets(), "nothing");  // and off again
  moveTo(block, {startX + 6, 1, 0});
  block->set_layer(9);
  EXPECT_EQ(meets(), "nothing");  // on a layer the filter leaves out
  block->set_layer(0);
  EXPECT_EQ(meets(), "Block");
  block->FindComponent<BoxCollider>()->set_enabled(false);
  engine().RunFor(0.05f);
  EXPECT_EQ(meets(), "nothing");
  block->FindComponent<BoxCollider>()->set_enabled(true);
  engine().RunFor(0.05f);
  EXPECT_EQ(meets(), "Block");
  moveTo(block, away);
  EXPECT_EQ(meets(), "nothing");
  // Moved in while far more static colliders move far away than the world logs, so that what
  // the cache had read of the log is gone.
  auto moveCrowd = [&](size_t from, size_t to) {
    for (size_t i = from; i < to; ++i) crowd[i]->transform().set_position({-90 + 0.5f * static_cast<float>(i), 1, -160});
  };
  moveCrowd(0, 60);
  engine().RunFor(0.05f);
  EXPECT_EQ(meets(), "nothing");
  moveCrowd(60, crowd.size());
  block->transform().set_position({startX + 6, 1, 0});
  engine().RunFor(0.05f);
  EXPECT_EQ(meets(), "Block");
  moveTo(block, away);
  // A body that has stood still for a while.
  moveTo(cart, {startX + 4, 1, 0});
  engine().RunFrames(20);
  EXPECT_EQ(meets(), "Cart");
  moveTo(cart, away + Vector3(10, 0, 0));
  EXPECT_EQ(meets(), "nothing");
  // The caster travels on to where a box has stood all along.
  startX = 72;
  EXPECT_EQ(meets(), "Far");
}

// The wheels of a body share one look-up of the static shapes around them: a kerb slid under the
// rear wheel of a standing car is felt by that wheel, and by none once it is slid away.
TEST_F(PhysicsWorldTest, EveryWheelOfABodyFeelsAStaticColliderMovedUnderIt) {
  physics_test::MakeGround();
  physics_test::TestCar car = physics_test::MakeCar();
  auto* kerb = SceneObject::Create("Kerb");
  kerb->transform().set_position({0, 0.05f, 40});
  kerb->Attach<BoxCollider>()->size = {0.6f, 0.1f, 0.6f};
  kerb->FindComponent<BoxCollider>()->Refresh();
  engine().RunFor(1);
  auto groundUnder = [&](int wheel) {
    platform::WheelContact contact;
    if (!car.wheels[static_cast<size_t>(wheel)]->ReadGroundContact(&contact)) return std::string("nothing");
    return contact.collider->name();
  };
  for (int w = 0; w < 4; ++w) EXPECT_EQ(groundUnder(w), "Ground") << w;
  const Vector3 rear = car.wheels[3]->transform().position();
  kerb->transform().set_position({rear.x, 0.05f, rear.z});
  engine().RunFor(0.05f);
  EXPECT_EQ(groundUnder(3), "Kerb");
  for (int w = 0; w < 3; ++w) EXPECT_EQ(groundUnder(w), "Ground") << w;
  kerb->transform().set_position({rear.x, 0.05f, rear.z + 1.3f});  // between the axles
  engine().RunFor(0.05f);
  for (int w = 0; w < 4; ++w) EXPECT_EQ(groundUnder(w), "Ground") << w;
}

// Rays among boxes and balls, static and on a body, against the geometry worked out here: each
// ray, single or in a bundle, meets the nearest shape on its way, also where it only grazes a
// shape's box or comes in edge-on.
TEST_F(PhysicsWorldTest, RaysMeetTheNearestShapeOnTheirWayUpToItsEdges) {
  struct Box {
    BoxCollider* collider;
    Vector3 size;
  };
  struct Ball {
    SphereCollider* collider;
    float radius;
  };
  std::vector<Box> boxes;
  std::vector<Ball> balls;
  auto addBox = [&](SceneObject* parent, const Vector3& at, const Vector3& euler, const Vector3& size) {
    auto* o = SceneObject::Create("Box" + std::to_string(boxes.size()));
    if (parent != nullptr) o->SetParent(parent, false);
    o->transform().set_localPosition(at);
    o->transform().set_localRotation(platform::Quaternion::Euler(euler));
    auto* box = o->Attach<BoxCollider>();
    box->size = size;
    box->Refresh();
    boxes.push_back({box, size});
  };
  auto addBall = [&](SceneObject* parent, const Vector3& at, float radius) {
    auto* o = SceneObject::Create("Ball" + std::to_string(balls.size()));
    if (parent != nullptr) o->SetParent(parent, false);
    o->transform().set_localPosition(at);
    auto* ball = o->Attach<SphereCollider>();
    ball->radius = radius;
    ball->Refresh();
    balls.push_back({ball, radius});
  };
  addBox(nullptr, {0, -0.5f, 0}, {}, {20, 1, 20});
  addBox(nullptr, {1, 0.2f, 1}, {0, 35, 0}, {1.5f, 0.4f, 0.6f});
  addBox(nullptr, {-1.2f, 0.3f, 0.8f}, {20, 10, 40}, {0.7f, 0.7f, 0.7f});
  addBox(nullptr, {0.3f, 0.08f, -1.4f}, {0, -20, 0}, {2.5f, 0.16f, 0.25f});
  addBall(nullptr, {-1, 0.4f, -1}, 0.4f);
  SceneObject* cart = SceneObject::Create("Cart");
  cart->transform().set_position({2.2f, 0.5f, -1.6f});
  cart->transform().set_rotation(platform::Quaternion::Euler(0, 25, 5));
  addBox(cart, {0, 0, 0}, {}, {1, 0.2f, 1.6f});
  addBox(cart, {0.2f, 0.3f, 0.4f}, {0, 0, 30}, {0.2f, 0.4f, 0.2f});
  addBall(cart, {-0.2f, 0.25f, -0.4f}, 0.15f);
  cart->Attach<Rigidbody>()->set_useGravity(false);
  engine().RunFrames(1);

  // The nearest shape along the ray and how far, or nullptr; `clear` false where a shape's
  // surface is within a hair of the ray's reach or of grazing it (either answer is right).
  auto expected = [&](const Vector3& origin, const Vector3& dir, float reach, bool* clear) -> const Collider* {
    const Collider* best = nullptr;
    float bestAt = reach;
    *clear = true;
    auto consider = [&](const Collider* c, float near, float at, float far) {
      // `at` the entry along the ray (<0 none); near and far with the shape a hair smaller and larger.
      if ((near < 0) != (far < 0) || (at >= 0 && std::fabs(at - reach) < 1e-3f)) *clear = false;
      if (at < 0 || at > reach) return;
      if (best != nullptr && std::fabs(at - bestAt) < 1e-3f) *clear = false;
      if (at < bestAt) {
        best = c;
        bestAt = at;
      }
    };
    const float hair = 1e-3f;
    for (const Box& b : boxes) {
      const platform::Transform& t = b.collider->transform();
      const Vector3 o = t.InverseTransformPoint(origin);
      const Vector3 d = t.InverseTransformDirection(dir);
      auto enter = [&](float grow) {
        float lo = 0, hi = 1e9f;
        for (int i = 0; i < 3; ++i) {
          const float h = b.size[i] / 2 + grow;
          if (std::fabs(d[i]) < 1e-9f) {
            if (std::fabs(o[i]) > h) return -1.0f;
            continue;
          }
          float t1 = (-h - o[i]) / d[i], t2 = (h - o[i]) / d[i];
          if (t1 > t2) std::swap(t1, t2);
          lo = std::max(lo, t1);
          hi = std::min(hi, t2);
        }
        // A ray that starts inside does not hit.
        return lo <= hi && lo > 0 ? lo : -1.0f;
      };
      consider(b.collider, enter(-hair), enter(0), enter(hair));
    }
    for (const Ball& b : balls) {
      const Vector3 m = origin - b.collider->transform().position();
      auto enter = [&](float grow) {
        const float r = b.radius + grow;
        const float along = Vector3::Dot(m, dir), c = Vector3::Dot(m, m) - r * r;
        const float disc = along * along - c;
        return disc >= 0 && c > 0 ? -along - std::sqrt(disc) : -1.0f;
      };
      // The library's ball test is iterative (a looser hair), and from inside it may meet the ball.
      if (Vector3::Dot(m, m) <= (b.radius + 5 * hair) * (b.radius + 5 * hair)) *clear = false;
      consider(b.collider, enter(-5 * hair), enter(0), enter(5 * hair));
    }
    return best;
  };

  constexpr float kFan[] = {0, 0.4f, -0.4f, 0.7f, -0.7f, 0.92f, -0.92f};
  int checked = 0;
  std::vector<const Collider*> met;
  auto check = [&](const PhysicsWorld::Ray (&rays)[7], const char* what) {
    platform::RayHit hits[7];
    bool found[7];
    world().RaycastEach(rays, 7, hits, found);
    for (int i = 0; i < 7; ++i) {
      bool clear = true;
      const Collider* want = expected(rays[i].origin, rays[i].direction, rays[i].maxDistance, &clear);
      if (!clear) continue;
      ++checked;
      const Vector3& o = rays[i].origin;
      platform::RayHit one;
      const bool single = world().Raycast(o, rays[i].direction, &one, rays[i].maxDistance);
      ASSERT_EQ(single, want != nullptr) << what << " " << o.x << " " << o.z << " ray " << i;
      ASSERT_EQ(found[i], want != nullptr) << what << " " << o.x << " " << o.z << " ray " << i;
      if (want == nullptr) continue;
      EXPECT_EQ(one.collider, want) << what << " " << o.x << " " << o.z << " ray " << i;
      EXPECT_EQ(hits[i].collider, want) << what << " " << o.x << " " << o.z << " ray " << i;
      if (std::find(met.begin(), met.end(), want) == met.end()) met.push_back(want);
    }
  };
  for (float x = -2.5f; x < 3.5f; x += 0.07f) {
    for (float z = -3; z < 2.5f; z += 0.19f) {
      const Vector3 down = Vector3(0.3f * std::sin(7 * x + z), -1, 0.3f * std::cos(5 * z)).normalized();
      PhysicsWorld::Ray rays[7];
      for (int i = 0; i < 7; ++i) {
        const float h = 0.3f * std::sqrt(1 - kFan[i] * kFan[i]);
        rays[i] = {Vector3(x + 0.3f * kFan[i], 1 + h, z), down, 1.1f + 2 * h};
      }
      check(rays, "through");
      // The same rays ending a few millimetres past the first surface they meet (a wheel at full
      // travel just touching the ground).
      for (PhysicsWorld::Ray& r : rays) {
        const float far = 10;
        r.maxDistance = far;
        platform::RayHit first;
        if (world().Raycast(r.origin, r.direction, &first, far)) r.maxDistance = first.distance + 0.004f;
      }
      check(rays, "just past");
    }
  }
  EXPECT_EQ(met.size(), boxes.size() + balls.size());
  EXPECT_GT(checked, 5000);
}

TEST_F(PhysicsWorldTest, RaysOnALargeBoxHitItsFaceExactlyFarFromItsCentre) {
  physics_test::MakeGround(10000);
  // A box on a body is hit exactly too (a rotated one, through its slanted face).
  SceneObject* crate = SceneObject::Create("Crate");
  crate->transform().set_position({2000, 3, 0});
  crate->transform().set_rotation(platform::Quaternion::Euler(0, 0, 45));
  crate->Attach<BoxCollider>()->size = {2, 2, 2};
  crate->FindComponent<BoxCollider>()->Refresh();
  auto* body = crate->Attach<Rigidbody>();
  body->set_useGravity(false);
  const Vector3 origins[] = {
      {0.3f, 0.8f, 0.2f}, {99.2f, 0.8f, 101.6f}, {999.4f, 0.8f, 1001.5f}, {2999.3f, 0.8f, 3001.6f}};
  for (const Vector3& o : origins) {
    platform::RayHit hit;
    ASSERT_TRUE(world().Raycast(o, Vector3::down(), &hit, 1.0f)) << o.x;
    EXPECT_EQ(hit.normal, Vector3::up()) << o.x;
    EXPECT_NEAR(hit.point.y, 0, 1e-4) << o.x;
    EXPECT_NEAR(hit.distance, 0.8f, 1e-4) << o.x;
  }
  platform::RayHit hit;
  ASSERT_TRUE(world().Raycast({2000.5f, 10, 0}, Vector3::down(), &hit));
  EXPECT_EQ(hit.collider->name(), "Crate");
  EXPECT_NEAR(hit.normal.x, 0.70711f, 1e-5);
  EXPECT_NEAR(hit.normal.y, 0.70711f, 1e-5);
  EXPECT_NEAR(hit.point.y, 3 + std::sqrt(2.0f) - 0.5f, 1e-4);
  // A ray that starts inside a box does not hit it.
  EXPECT_FALSE(world().Raycast({2000, 3, 0}, Vector3::down(), &hit, 1.0f));
}

// The bounds take every face of a box that a ray crosses, near the origin and far from it, and
// nothing from a box the rays stop short of.
TEST_F(PhysicsWorldTest, BoundsTakeTheBoxFacesTheRaysCross) {
  physics_test::MakeGround(10000);
  const float spots[] = {0.0f, 999.6f, 2999.3f};
  for (const float x : spots) {
    SceneObject* block = SceneObject::Create("Block");
    block->transform().set_position({x + 3, 0.5f, 0});
    block->Attach<BoxCollider>()->Refresh();  // a metre each way, its near face at x + 2.5
  }
  engine().RunFrames(1);
  struct Case {
    Vector3 from;  // from the spot
    Vector3 direction;
    float length;
    float nearest;  // where the crossing lies along the rays (m), 0 where nothing bounds them
  };
  const Case cases[] = {
      {{0, 0.8f, 1.5f}, Vector3::down(), 0.85f, 0.8f},      // through the ground's top
      {{0, 0.8f, 1.5f}, Vector3::down(), 0.8001f, 0.8f},    // just through it
      {{0, 0.8f, 1.5f}, Vector3::down(), 0.795f, 0},        // short of it
      {{1.5f, 0.5f, -0.2f}, Vector3::right(), 1.1f, 1.0f},  // into the block's near face
      {{1.5f, 0.5f, -0.2f}, Vector3::right(), 0.8f, 0},     // short of it
      {{3.2f, 1.8f, -0.3f}, Vector3::down(), 1.0f, 0.8f},   // onto the block's top
  };
  for (const float x : spots) {
    for (const Case& c : cases) {
      PhysicsWorld::Ray rays[3];
      for (int i = 0; i < 3; ++i) {
        rays[i] = {Vector3(x, 0, 0) + c.from + Vector3(0, 0, 0.2f * static_cast<float>(i)), c.direction, c.length};
      }
      float nearest[3];
      ASSERT_TRUE(world().NearestBounds(rays, 3, nearest));
      for (int i = 0; i < 3; ++i) {
        if (c.nearest > 0 && c.length > c.nearest) {
          EXPECT_LE(nearest[i], c.nearest) << x << " " << c.from.x << " ray " << i;
          EXPECT_GT(nearest[i], c.nearest - 0.01f) << x << " " << c.from.x << " ray " << i;
        } else {
          EXPECT_GE(nearest[i], 1e29f) << x << " " << c.from.x << " ray " << i;
        }
      }
    }
  }
}

TEST_F(PhysicsWorldTest, DisabledAndDestroyedCollidersLeaveTheWorld) {
  SceneObject* ground = physics_test::MakeGround();
  platform::RayHit hit;
  EXPECT_TRUE(world().Raycast({0, 5, 0}, {0, -1, 0}, &hit));
  ground->FindComponent<Collider>()->set_enabled(false);
  EXPECT_FALSE(world().Raycast({0, 5, 0}, {0, -1, 0}, &hit));
  ground->FindComponent<Collider>()->set_enabled(true);
  EXPECT_TRUE(world().Raycast({0, 5, 0}, {0, -1, 0}, &hit));
  platform::Destroy(ground);
  engine().Frame();
  EXPECT_FALSE(world().Raycast({0, 5, 0}, {0, -1, 0}, &hit));
}

TEST_F(PhysicsWorldTest, BodiesFollowForcesModesLimitsAndConstraints) {
  auto* o = SceneObject::Create("Free");
  o->Attach<BoxCollider>();
  auto* rb = o->Attach<Rigidbody>();
  rb->set_mass(2);
  rb->set_useGravity(false);
  rb->AddForce({0, 0, 4}, platform::ForceKind::Impulse);
  EXPECT_NEAR(rb->velocity().z, 2, 1e-5);
  rb->AddForce({0, 0, 1}, platform::ForceKind::VelocityChange);
  EXPECT_NEAR(rb->velocity().z, 3, 1e-5);
  rb->set_maxAngularVelocity(6);
  rb->set_angularVelocity({0, 50, 0});
  engine().RunFrames(2);
  EXPECT_NEAR(rb->angularVelocity().length(), 6, 1e-3);
  rb->set_constraints(platform::kFreezeAll);
  rb->set_velocity({0, 0, 0});
  rb->AddForce({100, 100, 100});
  rb->AddTorque({100, 100, 100});
  const Vector3 before = o->transform().position();
  engine().RunFrames(5);
  EXPECT_EQ(o->transform().position(), before);
  rb->set_isKinematic(true);
  o->transform().set_position({1, 2, 3});
  engine().RunFrames(2);
  EXPECT_EQ(o->transform().position(), Vector3(1, 2, 3));
}

// A pair that ends because one side leaves the world: the side still there hears the exit
// once, after the next step; the side that left hears nothing; coming back while still
// touching starts the pair afresh.
enum class Leave { DisableCollider, DisableBody, Deactivate, Destroy };

struct LeaveCase {
  const char* what;
  bool trigger;
  Leave leave;
  bool onBall;  // else on the ground or zone
  std::vector<std::string> ballHears;
  std::vector<std::string> standHears;
  friend void PrintTo(const LeaveCase& c, std::ostream* os) { *os << c.what; }
};

class ContactEndTest : public PhysicsWorldTest, public testing::WithParamInterface<LeaveCase> {
 protected:
  void Step() {
    const int64_t before = world().stepCount();
    while (world().stepCount() == before) engine().Frame();
  }
};

TEST_P(ContactEndTest, TheSideStillThereHearsTheExitOnceAndAReturnStartsAfresh) {
  const LeaveCase& c = GetParam();
  const std::string standName = c.trigger ? "Zone" : "Ground";
  SceneObject* stand = c.trigger ? SceneObject::Create("Zone") : physics_test::MakeGround();
  if (c.trigger) stand->Attach<BoxCollider>()->size = {4, 4, 4};
  stand->FindComponent<Collider>()->set_isTrigger(c.trigger);
  stand->FindComponent<Collider>()->Refresh();
  auto* standLog = stand->Attach<ContactLog>();
  SceneObject* ball = MakeBall("Ball", {0, 0.5f, 0});
  ball->FindComponent<Rigidbody>()->set_useGravity(!c.trigger);
  auto* ballLog = ball->Attach<ContactLog>();
  engine().RunFor(0.5f);
  const std::string enter = c.trigger ? "trigger enter " : "collision enter ";
  ASSERT_EQ(ballLog->events, std::vector<std::string>{enter + standName});
  ASSERT_EQ(standLog->events, std::vector<std::string>{enter + "Ball"});
  ballLog->events.clear();
  standLog->events.clear();

  SceneObject* target = c.onBall ? ball : stand;
  // Switches the target's side off (or back on).
  auto turn = [&](bool on) {
    if (c.leave == Leave::DisableCollider) target->FindComponent<Collider>()->set_enabled(on);
    if (c.leave == Leave::DisableBody) target->FindComponent<Rigidbody>()->set_enabled(on);
    if (c.leave == Leave::Deactivate) target->SetActive(on);
  };
  turn(false);
  if (c.leave == Leave::Destroy) {
    platform::Destroy(target);
    engine().Frame();  // it goes at the end of the frame
    // Only the survivor's log is left to read.
    ContactLog* survivor = c.onBall ? standLog : ballLog;
    EXPECT_TRUE(survivor->events.empty());
    Step();
    EXPECT_EQ(survivor->events, c.onBall ? c.standHears : c.ballHears);
    survivor->events.clear();
    engine().RunFrames(10);
    EXPECT_TRUE(survivor->events.empty());
    return;
  }
  EXPECT_TRUE(ballLog->events.empty());
  EXPECT_TRUE(standLog->events.empty());
  Step();
  EXPECT_EQ(ballLog->events, c.ballHears);
  EXPECT_EQ(standLog->events, c.standHears);
  ballLog->events.clear();
  standLog->events.clear();

  turn(true);
  Step();
  engine().RunFrames(10);
  EXPECT_EQ(ballLog->events, std::vector<std::string>{enter + standName});
  EXPECT_EQ(standLog->events, std::vector<std::string>{enter + "Ball"});
}

using Heard = std::vector<std::string>;
INSTANTIATE_TEST_SUITE_P(
    Cases, ContactEndTest,
    testing::Values(
        LeaveCase{"CollisionBallColliderOff", false, Leave::DisableCollider, true, {}, Heard{"collision exit Ball"}},
        // The ball's collider stays in the world without its body: static on static ground.
        LeaveCase{"CollisionBallBodyOff", false, Leave::DisableBody, true, Heard{"collision exit Ground"},
                  Heard{"collision exit Ball"}},
        LeaveCase{"CollisionBallInactive", false, Leave::Deactivate, true, {}, Heard{"collision exit Ball"}},
        LeaveCase{"CollisionBallDestroyed", false, Leave::Destroy, true, {}, Heard{"collision exit Ball"}},
        LeaveCase{
            "CollisionGroundColliderOff", false, Leave::DisableCollider, false, Heard{"collision exit Ground"}, {}},
        LeaveCase{"CollisionGroundInactive", false, Leave::Deactivate, false, Heard{"collision exit Ground"}, {}},
        LeaveCase{"CollisionGroundDestroyed", false, Leave::Destroy, false, Heard{"collision exit Ground"}, {}},
        LeaveCase{"TriggerBallColliderOff", true, Leave::DisableCollider, true, {}, Heard{"trigger exit Ball"}},
        LeaveCase{"TriggerBallBodyOff", true, Leave::DisableBody, true, Heard{"trigger exit Zone"},
                  Heard{"trigger exit Ball"}},
        LeaveCase{"TriggerBallInactive", true, Leave::Deactivate, true, {}, Heard{"trigger exit Ball"}},
        LeaveCase{"TriggerBallDestroyed", true, Leave::Destroy, true, {}, Heard{"trigger exit Ball"}},
        LeaveCase{"TriggerZoneColliderOff", true, Leave::DisableCollider, false, Heard{"trigger exit Zone"}, {}},
        LeaveCase{"TriggerZoneInactive", true, Leave::Deactivate, false, Heard{"trigger exit Zone"}, {}},
        LeaveCase{"TriggerZoneDestroyed", true, Leave::Destroy, false, Heard{"trigger exit Zone"}, {}}),
    [](const testing::TestParamInfo<LeaveCase>& info) { return std::string(info.param.what); });

TEST_F(PhysicsWorldTest, AColliderSwitchedOffAndOnBetweenStepsEndsItsPairAndStartsANewOne) {
  auto* zone = SceneObject::Create("Zone");
  zone->Attach<BoxCollider>()->size = {4, 4, 4};
  zone->FindComponent<Collider>()->set_isTrigger(true);
  auto* zoneLog = zone->Attach<ContactLog>();
  SceneObject* ball = MakeBall("Ball", {0, 0, 0});
  ball->FindComponent<Rigidbody>()->set_useGravity(false);
  auto* ballLog = ball->Attach<ContactLog>();
  engine().RunFrames(5);
  ballLog->events.clear();
  zoneLog->events.clear();
  ball->FindComponent<Collider>()->set_enabled(false);
  ball->FindComponent<Collider>()->set_enabled(true);
  engine().RunFrames(10);
  EXPECT_EQ(zoneLog->events, (std::vector<std::string>{"trigger exit Ball", "trigger enter Ball"}));
  EXPECT_EQ(ballLog->events, std::vector<std::string>{"trigger enter Zone"});
}

// A collider moved and turned inside its body after it was added is where it now is.
TEST_F(PhysicsWorldTest, AColliderMovedInsideItsBodyIsHitAndCollidesWhereItNowIs) {
  auto* pillar = SceneObject::Create("Pillar");
  pillar->transform().set_position({3, -0.5f, 0});
  pillar->Attach<BoxCollider>();
  auto* body = SceneObject::Create("Body");
  body->transform().set_position({0, 2, 0});
  auto* bodyLog = body->Attach<ContactLog>();
  auto* part = SceneObject::Create("Part", body);
  auto* box = part->Attach<BoxCollider>();
  auto* rb = body->Attach<Rigidbody>();
  rb->set_useGravity(false);
  engine().RunFrames(3);
  part->transform().set_localPosition({3, 0, 0});
  part->transform().set_localRotation(platform::Quaternion::Euler(0, 0, 45));
  engine().RunFrames(3);
  platform::RayHit hit;
  ASSERT_TRUE(world().Raycast({3.3f, 10, 0}, Vector3::down(), &hit));
  EXPECT_EQ(hit.collider, box);
  EXPECT_NEAR(hit.normal.x, 0.70711f, 1e-4);
  EXPECT_NEAR(hit.point.y, 2 + std::sqrt(0.5f) - 0.3f, 1e-3);
  EXPECT_FALSE(world().Raycast({0, 10, 0}, Vector3::down(), &hit));
  // Square again and falling: it lands on the pillar (at its old place it would miss it).
  part->transform().set_localRotation(platform::Quaternion::identity());
  rb->set_useGravity(true);
  engine().RunFor(2);
  EXPECT_EQ(bodyLog->events, std::vector<std::string>{"collision enter Pillar"});
  EXPECT_NEAR(body->transform().position().y, 0.5f, 0.05f);
  EXPECT_NEAR(body->transform().position().x, 0, 0.05f);
}

TEST_F(PhysicsWorldTest, AColliderReParentedMovesWithItsNewBodyOrStaysPutWithoutOne) {
  auto makeBody = [](const std::string& name, const Vector3& at) {
    auto* o = SceneObject::Create(name);
    o->transform().set_position(at);
    o->Attach<Rigidbody>()->set_useGravity(false);
    return o->FindComponent<Rigidbody>();
  };
  Rigidbody* a = makeBody("A", {0, 0, 0});
  Rigidbody* b = makeBody("B", {10, 0, 0});
  auto* part = SceneObject::Create("Part", &a->owner());
  auto* box = part->Attach<BoxCollider>();
  engine().RunFrames(2);
  EXPECT_EQ(box->attachedRigidbody(), a);
  part->SetParent(&b->owner(), false);
  engine().RunFrames(2);
  EXPECT_EQ(box->attachedRigidbody(), b);
  b->set_velocity({0, 0, 5});
  engine().RunFor(1);
  platform::RayHit hit;
  const Vector3 carried = b->transform().position();
  EXPECT_NEAR(carried.z, 5, 0.1f);
  ASSERT_TRUE(world().Raycast(carried + Vector3(0, 10, 0), Vector3::down(), &hit));
  EXPECT_EQ(hit.collider, box);
  EXPECT_FALSE(world().Raycast({0, 10, 0}, Vector3::down(), &hit));
  // Out of every body: static where it was let go.
  part->SetParent(nullptr);
  engine().RunFor(1);
  EXPECT_EQ(box->attachedRigidbody(), nullptr);
  ASSERT_TRUE(world().Raycast(carried + Vector3(0, 10, 0), Vector3::down(), &hit));
  EXPECT_EQ(hit.collider, box);
  EXPECT_FALSE(world().Raycast(b->transform().position() + Vector3(0, 10, 0), Vector3::down(), &hit));
}

// A cache kept by a caster that outlives its world, used in the next world, which has as many
// colliders as the first had: what it meets is of the world it casts in now.
TEST(PhysicsCacheAcrossWorlds, ACacheCastInAFreshWorldMeetsThatWorldsColliders) {
  testing_support::TempDir dir;
  PhysicsWorld::GatherCache cache;
  for (const char* name : {"First", "Second"}) {
    platform::Engine engine;
    physics_test::MakeGround();
    auto* box = SceneObject::Create(name);
    box->transform().set_position({name[0] == 'F' ? 3.0f : 6.0f, 1, 0});
    box->Attach<BoxCollider>()->size = {1, 2, 1};
    box->FindComponent<BoxCollider>()->Refresh();
    engine.RunFor(0.05f);
    const PhysicsWorld::Ray ray{{0, 1, 0}, {1, 0, 0}, 12};
    platform::RayHit hit;
    bool found = false;
    PhysicsWorld::Current().RaycastEach(&ray, 1, &hit, &found, {}, &cache);
    ASSERT_TRUE(found) << name;
    EXPECT_EQ(hit.collider->name(), name);
  }
}

// Same scene, same inputs: bit for bit the same trajectory.
std::vector<float> Trajectory() {
  testing_support::TempDir dir;
  platform::Engine engine;
  physics_test::MakeGround();
  for (int i = 0; i < 5; ++i) {
    SceneObject* b = MakeBall("B" + std::to_string(i), {0.3f * i, 2.0f + 1.1f * i, 0.1f * i});
    b->FindComponent<Rigidbody>()->set_angularVelocity({0.5f, 0, 1.0f * i});
  }
  std::vector<float> out;
  for (int f = 0; f < 120; ++f) {
    engine.Frame();
    for (auto* rb : SceneObject::FindAll<Rigidbody>()) {
      const Vector3 p = rb->transform().position();
      out.insert(out.end(), {p.x, p.y, p.z});
    }
  }
  return out;
}

TEST(PhysicsDeterminism, SameInputsGiveTheSameTrajectoryBitForBit) {
  const auto a = Trajectory();
  const auto b = Trajectory();
  ASSERT_EQ(a.size(), b.size());
  EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(float)), 0);
}

}  // namespace
