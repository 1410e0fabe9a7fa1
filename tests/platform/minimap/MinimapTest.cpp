// The minimap: what a renderer shows of its camera's ground (icon places and turns, route
// points), the drag report through the pointer, and routes along a lane graph.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/input/Input.h"
#include "platform/minimap/Minimap.h"
#include "platform/traffic/Traffic.h"
#include "tests/platform/ui/UiTestSupport.h"
#include "tests/support/EngineFixture.h"

namespace {

using platform::Quaternion;
using platform::SceneObject;
using platform::Vector2;
using platform::Vector3;
using platform::minimap::MinimapCamera;
using platform::minimap::MinimapItem;
using platform::minimap::MinimapRenderer;
using platform::minimap::MinimapRoute;

class MinimapTest : public testing_support::EngineTest {
 protected:
  MinimapTest() {
    canvas_ = ui_test::MakeCanvas();
    // 200 x 200 at the screen's centre; the camera sees 50 m each side: 2 px per metre.
    map_ = ui_test::MakeRect("Map", canvas_, {0, 0}, {200, 200})->Attach<MinimapRenderer>();
    camObject_ = SceneObject::Create("MapCamera");
    cam_ = camObject_->Attach<MinimapCamera>();
    cam_->fieldOfView = 90;
    cam_->height = 50;
    camObject_->transform().set_position({100, 30, 50});
    map_->Show(cam_);
  }

  MinimapItem* Item(const char* name, Vector3 at, const char* sprite = "dot") {
    auto* o = SceneObject::Create(name);
    o->transform().set_position(at);
    auto* item = o->Attach<MinimapItem>();
    item->sprite = sprite;
    item->size = 20;
    return item;
  }

  static const platform::minimap::MapIcon* IconOf(const platform::minimap::MapView& view, const MinimapItem* item) {
    for (const auto& icon : view.icons) {
      if (icon.item == item) return &icon;
    }
    return nullptr;
  }

  SceneObject* canvas_ = nullptr;
  MinimapRenderer* map_ = nullptr;
  SceneObject* camObject_ = nullptr;
  MinimapCamera* cam_ = nullptr;
};

struct IconCase {
  const char* name;
  float cameraHeading;
  Vector3 itemAt;
  float sourceHeading;  // below 0: no rotation source
  bool shown;
  Vector2 expectedAt;
  float expectedAngle;
};

class MinimapIconTest : public MinimapTest, public testing::WithParamInterface<IconCase> {};

TEST_P(MinimapIconTest, IconStandsWhereItsObjectIsOnTheCamerasGround) {
  const IconCase& c = GetParam();
  camObject_->transform().set_rotation(Quaternion::Euler(0, c.cameraHeading, 0));
  MinimapItem* item = Item("Marked", c.itemAt);
  if (c.sourceHeading >= 0) {
    auto* source = SceneObject::Create("Source");
    source->transform().set_rotation(Quaternion::Euler(0, c.sourceHeading, 0));
    item->rotationSource = &source->transform();
  }
  const auto view = map_->Compose();
  ASSERT_TRUE(view.valid);
  EXPECT_FLOAT_EQ(view.halfExtent, 50);
  const auto* icon = IconOf(view, item);
  ASSERT_EQ(icon != nullptr, c.shown);
  if (!c.shown) return;
  EXPECT_NEAR(icon->position.x, c.expectedAt.x, 1e-3);
  EXPECT_NEAR(icon->position.y, c.expectedAt.y, 1e-3);
  EXPECT_NEAR(icon->angle, c.expectedAngle, 1e-3);
  EXPECT_EQ(icon->sprite, "dot");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MinimapIconTest,
    testing::Values(IconCase{"AtTheCentre", 0, {100, 0, 50}, -1, true, {0, 0}, 0},
                    IconCase{"EastIsRight", 0, {110, 0, 50}, -1, true, {20, 0}, 0},
                    IconCase{"NorthIsUp", 0, {100, 0, 60}, -1, true, {0, 20}, 0},
                    IconCase{"HeightDoesNotMatter", 0, {100, 40, 60}, -1, true, {0, 20}, 0},
                    // A camera facing east (carried by a car driving east) puts east at the top.
                    IconCase{"TurnedCameraEastIsUp", 90, {110, 0, 50}, -1, true, {0, 20}, 0},
                    IconCase{"TurnedCameraNorthIsLeft", 90, {100, 0, 60}, -1, true, {-20, 0}, 0},
                    IconCase{"SourceTurnsTheIcon", 0, {100, 0, 50}, 90, true, {0, 0}, 90},
                    IconCase{"SourceTurnedLikeTheCameraIsUpright", 90, {100, 0, 50}, 90, true, {0, 0}, 0},
                    IconCase{"SourceBehindTheCameraWraps", 90, {100, 0, 50}, 30, true, {0, 0}, 300},
                    // The rectangle reaches 50 m; an icon half over its edge still shows.
                    IconCase{"HalfOverTheEdge", 0, {154, 0, 50}, -1, true, {108, 0}, 0},
                    IconCase{"BeyondTheEdge", 0, {156, 0, 50}, -1, false, {}, 0}),
    [](const testing::TestParamInfo<IconCase>& info) { return std::string(info.param.name); });

TEST_F(MinimapTest, OnlyEnabledItemsOnActiveObjectsShowAndAWiderViewShrinksThem) {
  MinimapItem* on = Item("On", {110, 0, 50});
  MinimapItem* off = Item("Off", {90, 0, 50});
  off->set_enabled(false);
  MinimapItem* hidden = Item("Hidden", {100, 0, 40});
  hidden->owner().SetActive(false);
  auto view = map_->Compose();
  EXPECT_NE(IconOf(view, on), nullptr);
  EXPECT_EQ(IconOf(view, off), nullptr);
  EXPECT_EQ(IconOf(view, hidden), nullptr);

  off->set_enabled(true);
  hidden->owner().SetActive(true);
  cam_->fieldOfView = 2 * std::atan(2.0f) * 180 / 3.14159265f;  // 100 m each side: 1 px per metre
  view = map_->Compose();
  ASSERT_NE(IconOf(view, off), nullptr);
  EXPECT_NEAR(IconOf(view, off)->position.x, -10, 1e-3);
  EXPECT_NEAR(IconOf(view, hidden)->position.y, -10, 1e-3);

  platform::Destroy(&on->owner());
  engine().RunFrames(1);
  EXPECT_EQ(map_->Compose().icons.size(), 2u);
}

TEST_F(MinimapTest, WithoutACameraNothingIsComposed) {
  Item("Marked", {100, 0, 50});
  map_->Show(nullptr);
  const auto view = map_->Compose();
  EXPECT_FALSE(view.valid);
  EXPECT_TRUE(view.icons.empty());
}

TEST_F(MinimapTest, MapAndGroundConvertBothWaysOnATurnedCamera) {
  camObject_->transform().set_rotation(Quaternion::Euler(0, 37, 0));
  for (const Vector3& p : {Vector3(100, 0, 50), Vector3(130, 0, 20), Vector3(71, 0, 88)}) {
    const Vector3 back = map_->MapToWorld(map_->WorldToMap(p));
    EXPECT_NEAR(back.x, p.x, 1e-3);
    EXPECT_NEAR(back.z, p.z, 1e-3);
    EXPECT_FLOAT_EQ(back.y, 0);
  }
  // The rectangle's centre on screen is the camera's ground position.
  const Vector3 centre = map_->ScreenToWorld({500, 250});
  EXPECT_NEAR(centre.x, 100, 1e-3);
  EXPECT_NEAR(centre.z, 50, 1e-3);
}

TEST_F(MinimapTest, ADragInTheAreaReportsTheGroundUnderTheFingerAtItsStartAndNow) {
  std::vector<std::pair<Vector3, Vector3>> drags;
  map_->onDrag = [&](const Vector3& start, const Vector3& now) { drags.emplace_back(start, now); };
  platform::Input::Press({500, 250});
  platform::Input::Move({540, 250}, 0, 2);   // 40 px right: 20 m east
  platform::Input::Move({540, 210}, 0, 3);   // then 40 px down: 20 m south
  platform::Input::Release(0, 4);
  engine().RunFrames(6);
  ASSERT_GE(drags.size(), 2u);
  for (const auto& d : drags) {
    EXPECT_NEAR(d.first.x, 100, 1e-3);
    EXPECT_NEAR(d.first.z, 50, 1e-3);
  }
  EXPECT_NEAR(drags.back().second.x, 120, 1e-3);
  EXPECT_NEAR(drags.back().second.z, 30, 1e-3);

  // Outside the area nothing is reported.
  drags.clear();
  platform::Input::Press({900, 450});
  platform::Input::Move({800, 450}, 0, 2);
  platform::Input::Release(0, 3);
  engine().RunFrames(4);
  EXPECT_TRUE(drags.empty());
}

// A one-way ring of four straight lanes around a 100 m block, driven anticlockwise seen from
// above (east along the south side, north along the east side, ...), plus a lane nothing leads to.
std::vector<platform::traffic::TrafficLane> Ring() {
  std::vector<platform::traffic::TrafficLane> lanes(5);
  lanes[0].points = {{0, 0, 0}, {50, 0, 0}, {100, 0, 0}};
  lanes[0].next = {1};
  lanes[1].points = {{100, 0, 0}, {100, 0, 50}, {100, 0, 100}};
  lanes[1].next = {2};
  lanes[2].points = {{100, 0, 100}, {50, 0, 100}, {0, 0, 100}};
  lanes[2].next = {3};
  lanes[3].points = {{0, 0, 100}, {0, 0, 50}, {0, 0, 0}};
  lanes[3].next = {0};
  lanes[4].points = {{300, 0, 300}, {350, 0, 300}};
  return lanes;
}

TEST(MinimapLanes, TheRouteFollowsTheLanesInTheirDirection) {
  const auto lanes = Ring();
  // From the south side's middle to the west side's middle: the short way is west, against the
  // traffic; the route goes the long way round.
  const auto path = platform::minimap::PathAlongLanes(lanes, {50, 0, -3}, {-2, 0, 50});
  ASSERT_GE(path.size(), 4u);
  EXPECT_EQ(path.front(), Vector3(50, 0, -3));
  EXPECT_EQ(path.back(), Vector3(-2, 0, 50));
  bool passedNorthEast = false;
  for (const Vector3& p : path) passedNorthEast = passedNorthEast || (p.x == 100 && p.z == 100);
  EXPECT_TRUE(passedNorthEast);

  // A destination on a lane the ring never reaches: just the two ends.
  const auto cut = platform::minimap::PathAlongLanes(lanes, {50, 0, 0}, {351, 0, 300});
  ASSERT_EQ(cut.size(), 2u);
  // No lanes at all: a straight line.
  EXPECT_EQ(platform::minimap::PathAlongLanes({}, {1, 0, 1}, {2, 0, 2}).size(), 2u);
}

TEST(MinimapLanes, ACarNearerTheOncomingLaneIsRoutedAlongItsOwnSide) {
  // A two-way road: eastbound at z = -1.75, westbound at z = +1.75, ending at either end.
  std::vector<platform::traffic::TrafficLane> lanes(2);
  for (int x = 0; x <= 100; x += 10) {
    lanes[0].points.push_back({static_cast<float>(x), 0, -1.75f});
    lanes[1].points.push_back({static_cast<float>(100 - x), 0, 1.75f});
  }
  // The car stands over the westbound lane; its goal lies east.
  const auto path = platform::minimap::PathAlongLanes(lanes, {50, 0, 1}, {95, 0, -1.75f});
  ASSERT_GT(path.size(), 2u) << "a way along the eastbound lane";
  for (size_t i = 1; i + 1 < path.size(); ++i) {
    EXPECT_FLOAT_EQ(path[i].z, -1.75f);
    EXPECT_GE(path[i].x, path[i - 1].x - 1e-3f) << "never west first";
  }
}

TEST_F(MinimapTest, ARouteIsSearchedAgainOnlyWhenAnEndHasMovedFarEnough) {
  auto* city = SceneObject::Create("Traffic");
  city->Attach<platform::traffic::TrafficManager>()->lanes = Ring();
  auto* car = SceneObject::Create("Car");
  car->transform().set_position({50, 0, 0});
  auto* goal = SceneObject::Create("Goal");
  goal->transform().set_position({0, 0, 50});
  auto* route = SceneObject::Create("Route")->Attach<MinimapRoute>();
  EXPECT_TRUE(route->points().empty());  // no ends yet
  route->SetStart(&car->transform());
  route->SetDestination(&goal->transform());
  const size_t first = route->points().size();
  EXPECT_GT(first, 4u);
  EXPECT_EQ(route->searches(), 1);

  car->transform().set_position({53, 0, 0});  // within the 4 m
  EXPECT_EQ(route->points().front(), Vector3(53, 0, 0));
  EXPECT_EQ(route->searches(), 1);
  car->transform().set_position({100, 0, 50});  // round the corner
  const auto& later = route->points();
  EXPECT_EQ(route->searches(), 2);
  EXPECT_LT(later.size(), first);

  goal->transform().set_position({0, 0, 10});
  route->points();
  EXPECT_EQ(route->searches(), 3);
  route->SetDestination(&car->transform());
  route->points();
  EXPECT_EQ(route->searches(), 4);

  // The renderer draws the enabled routes only, in map units.
  map_->Show(cam_);
  EXPECT_EQ(map_->Compose().routes.size(), 1u);
  route->owner().SetActive(false);
  EXPECT_TRUE(map_->Compose().routes.empty());

  platform::Destroy(goal);
  engine().RunFrames(1);
  route->owner().SetActive(true);
  route->SetDestination(nullptr);
  EXPECT_TRUE(route->points().empty());
}

}  // namespace
