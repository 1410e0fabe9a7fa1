// Navigation meshes from a scene's static colliders, paths around a wall, and the agent's wish.
#include <gtest/gtest.h>

#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/nav/NavMesh.h"
#include "platform/physics/Collider.h"
#include "tests/support/EngineFixture.h"

namespace {

using platform::Vector3;

class NavTest : public testing_support::EngineTest {
 protected:
  static platform::SceneObject* Box(const Vector3& at, const Vector3& size) {
    auto* o = platform::SceneObject::Create("Box");
    o->transform().set_position(at);
    auto* box = o->Attach<platform::BoxCollider>();
    box->size = size;
    box->Refresh();
    return o;
  }
  // The mesh of the scene `object` is in.
  platform::NavMeshData* Mesh(platform::SceneObject* object) {
    return engine().System<platform::NavMeshes>().ForScene(object->scene());
  }
};

TEST_F(NavTest, PathsGoAroundAWallAndTheMeshIsBuiltOncePerScene) {
  platform::SceneObject* floor = Box({0, -0.5f, 0}, {40, 1, 40});
  Box({0, 1, 0}, {20, 2, 1});  // a wall across the middle
  platform::NavMeshData* mesh = Mesh(floor);
  ASSERT_NE(mesh, nullptr);
  EXPECT_TRUE(mesh->valid());
  EXPECT_GT(mesh->polygonCount(), 0);
  const auto path = mesh->FindPath({0, 0, -8}, {0, 0, 8});
  ASSERT_GE(path.size(), 3u);  // a corner at one end of the wall
  bool aroundTheEnd = false;
  for (const Vector3& p : path) aroundTheEnd |= std::fabs(p.x) > 9.5f;
  EXPECT_TRUE(aroundTheEnd);
  EXPECT_NEAR(path.back().z, 8, 0.6f);
  EXPECT_EQ(Mesh(floor), mesh);
  EXPECT_EQ(engine().System<platform::NavMeshes>().buildCount(), 1);
}

TEST_F(NavTest, AnAgentWantsToGoTowardsItsNextCornerAtItsSpeed) {
  Box({0, -0.5f, 0}, {40, 1, 40});
  auto* agent = platform::SceneObject::Create("Agent")->Attach<platform::NavMeshAgent>();
  agent->speed = 3;
  EXPECT_EQ(agent->desiredVelocity(), Vector3::zero());  // no destination
  agent->SetDestination({10, 0, 0});
  const Vector3 v = agent->desiredVelocity();
  EXPECT_NEAR(v.length(), 3, 0.05f);
  EXPECT_GT(v.x, 2.9f);
  // Arriving slows it down; a reset path stops the wish.
  agent->transform().set_position({9.5f, 0, 0});
  EXPECT_LT(agent->desiredVelocity().length(), 3);
  agent->ResetPath();
  EXPECT_EQ(agent->desiredVelocity(), Vector3::zero());
}

TEST_F(NavTest, WithoutWalkableGroundAnAgentHeadsStraightForItsDestination) {
  auto* agent = platform::SceneObject::Create("Agent")->Attach<platform::NavMeshAgent>();
  agent->speed = 2;
  agent->SetDestination({0, 0, 10});
  const Vector3 v = agent->desiredVelocity();
  EXPECT_NEAR(v.z, 2, 1e-3);
  EXPECT_TRUE(log().Contains("no walkable geometry"));
}

TEST_F(NavTest, LessImportantAgentsStepAsideForMoreImportantOnes) {
  auto* police = platform::SceneObject::Create("Police")->Attach<platform::NavMeshAgent>();
  police->avoidancePriority = 10;
  auto* other = platform::SceneObject::Create("Other")->Attach<platform::NavMeshAgent>();
  other->avoidancePriority = 99;
  other->transform().set_position({0.5f, 0, 0});
  police->SetDestination({0, 0, 20});
  other->SetDestination({0.5f, 0, 20});
  EXPECT_GT(other->desiredVelocity().x, 0.1f);       // pushed to the side
  EXPECT_NEAR(police->desiredVelocity().x, 0, 1e-3);  // keeps its line
}

}  // namespace
