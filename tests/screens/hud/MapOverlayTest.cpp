// The minimap in a real run (academy level 1): the HUD's map shows the car's own map camera with
// the car's icon and the route to the finish; the full-screen map opened from the HUD's map
// button pauses the run, shows the progress statistics and pans within the scene's bounds; the
// screen-edge arrow stays on screen.
#include <gtest/gtest.h>

#include <cmath>

#include "core/data/DataManager.h"
#include "core/flow/GameController.h"
#include "core/ui/UIManager.h"
#include "level/controller/LevelController.h"
#include "level/controller/MapIcons.h"
#include "level/traffic/RovaSmartAICar.h"
#include "platform/content/Content.h"
#include "platform/app/Application.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/minimap/Minimap.h"
#include "platform/ui/Canvas.h"
#include "screens/hud/ArrowMarker.h"
#include "screens/hud/HudMinimap.h"
#include "screens/hud/MiniMapDrag.h"
#include "screens/hud/UIIngame.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/GameDriver.h"
#include "tests/support/UiDriver.h"

namespace {

using platform::Vector2;
using platform::Vector3;
using platform::minimap::MinimapCamera;
using platform::minimap::MinimapItem;
using platform::minimap::MinimapRoute;
using game_driver::Screen;

// Drives real runs through GameDriver and reaches the live objects through static helpers. Play
// comes first in a test, because the accessors dereference the level instance, the HUD and objects
// found by path without a null check. OpenMap builds on Play, and the overlay needs about another
// half second of run time before its panels stand where the tests measure them.
class MapOverlayTest : public testing_support::EngineTest {
 protected:
  // Academy level 1 through its loading card, playing.
  void Play(game_driver::GameDriver& game) {
    // ASSERT macros return without a value when they fail, so Play and OpenMap have to stay void
    // functions.
    ASSERT_TRUE(game.Start());
    ASSERT_TRUE(game.PlayLevel(core::LEVEL_MODE::ACADEMY, 1));
    game.Run(0.5f);
  }
  static level::LevelController& Level() { return *level::LevelController::Instance; }
  // The cast is dereferenced at once, so this holds only while the manager's Ingame screen really
  // is a UIIngame.
  static screens::UIIngame& Hud() { return *dynamic_cast<screens::UIIngame*>(core::UIManager::Instance->Ingame.get()); }
  static screens::MiniMapDrag& Overlay() {
    return *ui_driver::Find(Screen("Ingame/MapOverlay"))->FindComponent<screens::MiniMapDrag>();
  }
  static platform::minimap::MinimapRenderer& HudMap() {
    return *ui_driver::Find(Screen("Ingame/Minimap/View"))->FindComponent<platform::minimap::MinimapRenderer>();
  }
  static MinimapCamera& ZoomCamera() {
    // The level's field is not itself the MinimapCamera; the component is looked up on the object
    // that owns the field's target.
    return *Level().minimapCameraZoom->owner().FindComponent<MinimapCamera>();
  }
  // The map button, shown as the open world shows it, pressed by a finger.
  static void OpenMap(game_driver::GameDriver& game) {
    // The button has to be active before the press, since Press acts on what is on screen; if it
    // is refused, Why puts the reason into the failure message.
    Hud().zoomBtn->owner().SetActive(true);
    ASSERT_TRUE(game.Press(Screen("Ingame/TopGroup/TopRightArea/Zoom"))) << game.Why(Screen("Ingame/TopGroup/TopRightArea/Zoom"));
  }
  static float AnchoredX(const std::string& path) {
    // Horizontal offset from the element's anchor. The tests use it to tell whether a sliding
    // panel has reached its resting place.
    return ui_driver::Find(Screen(path))->rectTransform()->anchoredPosition().x;
  }
};

TEST_F(MapOverlayTest, TheHudMapShowsTheCarsCameraItsIconAndTheRouteToTheFinish) {
  game_driver::GameDriver game(engine());
  Play(game);
  ASSERT_NE(core::flow::Find<level::MinimapRole>(), nullptr);
  // The level finds its map through the MinimapRole interface; the cast proves that the object
  // answering is the HUD's own implementation.
  EXPECT_NE(dynamic_cast<screens::HudMinimap*>(core::flow::Find<level::MinimapRole>()), nullptr)
      << "the HUD answers the level";
  platform::SceneObject* car = &Level().carController->owner();
  MinimapCamera* carCamera = car->FindInChildren<MinimapCamera>(true);
  ASSERT_NE(carCamera, nullptr);
  EXPECT_EQ(HudMap().camera.get(), carCamera);

  // Compose returns the whole view as data, so centre, heading, icons and routes can be checked
  // without reading pixels. Positions in it are relative to the map's middle.
  const auto view = HudMap().Compose();
  ASSERT_TRUE(view.valid);
  EXPECT_NEAR(view.center.x, car->transform().position().x, 1e-3);
  EXPECT_NEAR(view.heading, platform::minimap::Heading(car->transform()), 1e-3);
  const platform::minimap::MapIcon* icon = nullptr;
  for (const auto& i : view.icons) {
    // The icon's item may sit on an object below the car, so the match goes by ancestry and not by
    // comparing owners.
    if (i.item->owner().transform().IsChildOf(car->transform())) icon = &i;
  }
  ASSERT_NE(icon, nullptr) << "the car's icon";
  EXPECT_EQ(icon->sprite, "map_car");
  EXPECT_NEAR(icon->position.x, 0, 1) << "the car stands at the map's middle";
  // Folds a full turn onto zero: an angle of 360 gives fmod(540, 360) - 180 = 0, and 359.995 gives
  // -0.005 instead of a large difference. The folding works for angles from -180 upwards.
  EXPECT_NEAR(std::fmod(icon->angle + 180, 360) - 180, 0, 1e-2) << "and points up: the map turns with it";

  // The route runs from the car to the level's current finish point.
  auto* route = Level().minimapRoutes->FindInChildren<MinimapRoute>(true);
  ASSERT_NE(route, nullptr);
  EXPECT_TRUE(route->owner().effectiveActive());
  // Compared by address: the route must hold the car's own transform, so that it follows the car,
  // not a copy of where the car stood.
  EXPECT_EQ(route->start.get(), &car->transform());
  ASSERT_NE(route->destination.get(), nullptr);
  // Stops the test here if there is no route, because the next lines index the first one.
  ASSERT_EQ(view.routes.size(), 1u);
  EXPECT_GE(view.routes[0].points.size(), 2u);
  // The car stands at the map's middle, so a route that begins at the car has its first point at x
  // = 0.
  EXPECT_NEAR(view.routes[0].points.front().x, 0, 1e-2);
}

TEST_F(MapOverlayTest, TheMapOpensOverAPausedRunShowsTheProgressAndClosesBackIntoIt) {
  game_driver::GameDriver game(engine());
  Play(game);
  core::PlayerModel& player = *game.LiveProfile();
  // Appends a result to the live profile, which the overlay reads when it builds its statistics.
  // The same id may occur in several modes, as level 1 does below.
  auto record = [&](int id, core::LEVEL_MODE mode, int stars) {
    auto r = std::make_shared<core::PlayerLevel>(id);
    r->Mode = mode;
    r->currentStar = stars;
    player.levelData.push_back(r);
  };
  // Drops whatever progress the profile came with, so the expected numbers follow from the five
  // records alone: three completed levels (academy 1, plaza 1, city 1) and 3 + 0 + 2 + 1 = 6
  // stars.
  player.levelData.clear();
  record(1, core::LEVEL_MODE::ACADEMY, 3);
  record(2, core::LEVEL_MODE::ACADEMY, 0);   // played, no star: not completed
  record(1, core::LEVEL_MODE::PLAZA, 2);
  record(1, core::LEVEL_MODE::CITY, 1);      // counts, though the maximum holds academy and plaza only
  record(1, core::LEVEL_MODE::OPENWORLD, 3); // the open world is not counted at all
  const core::DataManager& data = *core::DataManager::Instance;
  const int total = data.TotalLevel();
  // Three stars for each academy and plaza level. City levels are left out here although their
  // stars do count in the sum.
  const int maxStars = 3 * static_cast<int>(data.GetLevelByMode(core::LEVEL_MODE::ACADEMY).size() +
                                            data.GetLevelByMode(core::LEVEL_MODE::PLAZA).size());
  const int cars = static_cast<int>(data.cars->listCars.size());
  const int owned = static_cast<int>(player.listCar.size());
  ASSERT_GT(total, 0);
  platform::Transform& car = Level().carController->transform();
  // Chosen so that flooring differs from other conversions: -3.5 becomes -4 where truncation gives
  // -3, and 7.9 becomes 7 where rounding gives 8. The label shows x and z; the height is kept as
  // it was.
  car.set_position({-3.5f, car.position().y, 7.9f});
  // Remembered before the map opens, because closing must restore this state and not simply switch
  // the engine on.
  const bool engineWasOn = Level().isStartEngine;

  OpenMap(game);
  // Pause and focus change at the press itself, before any further frame, while the statistics
  // panel is still hidden.
  EXPECT_TRUE(Level().isPause);
  EXPECT_EQ(Level().rotationFocus.get(), Level().minimapCameraZoom.get()) << "icons turn with the zoomed camera";
  EXPECT_FALSE(game.IsShown(Screen("Ingame/MapOverlay/Map")));
  // A second press while it opens changes nothing.
  ASSERT_TRUE(Overlay().isOpen());
  Overlay().ZoomMap();

  // The statistics appear a quarter of a second of real time later, even with the game clock held.
  platform::Time::setTimeScale(0);
  // 0.2 s is short of the quarter second and the next 0.1 s passes it, which brackets the delay
  // from both sides.
  game.Run(0.2f);
  EXPECT_FALSE(game.IsShown(Screen("Ingame/MapOverlay/Map")));
  game.Run(0.1f);
  EXPECT_TRUE(game.IsShown(Screen("Ingame/MapOverlay/Map")));
  // The time scale is global, so it goes back to 1 before the checks that follow.
  platform::Time::setTimeScale(1);
  // Gives the panels time to finish sliding; the exact positions below are their resting places.
  game.Run(0.4f);
  EXPECT_EQ(game.TextOf(Screen("Ingame/MapOverlay/Map/Left/Position")), "Position: -4,7");
  EXPECT_EQ(game.TextOf(Screen("Ingame/MapOverlay/Map/Right/Levels/Text")),
            "Total Level Completed: 3/" + std::to_string(total));
  EXPECT_EQ(game.TextOf(Screen("Ingame/MapOverlay/Map/Right/Stars/Text")),
            "Total star: 6/" + std::to_string(maxStars));
  EXPECT_EQ(game.TextOf(Screen("Ingame/MapOverlay/Map/Right/Cars/Text")),
            "Total Car: " + std::to_string(owned) + "/" + std::to_string(cars));
  auto fill = [](const std::string& path) {
    return ui_driver::Find(Screen(path))->FindComponent<platform::ui::Image>()->fillAmount();
  };
  EXPECT_FLOAT_EQ(fill("Ingame/MapOverlay/Map/Right/Levels/Bar/Fill"), 3.0f / static_cast<float>(total));
  EXPECT_FLOAT_EQ(fill("Ingame/MapOverlay/Map/Right/Stars/Bar/Fill"), 6.0f / static_cast<float>(maxStars));
  EXPECT_FLOAT_EQ(AnchoredX("Ingame/MapOverlay/Map/Left"), 300);
  EXPECT_FLOAT_EQ(AnchoredX("Ingame/MapOverlay/Map/Right"), -223);
  EXPECT_FLOAT_EQ(AnchoredX("Ingame/MapOverlay/Map/Exit"), -119);
  // The HUD's corner rests at 324, so it has travelled 500 units to the left.
  EXPECT_FLOAT_EQ(AnchoredX("Ingame/TopGroup/TopLeft"), -176) << "the HUD slid out";
  // Written while the map is already open: the label has to follow the level's value and not keep
  // the one from opening.
  Level().TimeMiniMap = "0h 1m 5s";
  game.Run(0.05f);
  EXPECT_EQ(game.TextOf(Screen("Ingame/MapOverlay/Map/Left/Time")), "0h 1m 5s");

  ASSERT_TRUE(game.Press(Screen("Ingame/MapOverlay/Map/Exit")));
  EXPECT_TRUE(Level().isPause) << "the run resumes once the panels are away";
  // The pause is lifted together with the panels; the HUD needs the further 0.3 s below to slide
  // back.
  game.Run(0.3f);
  EXPECT_FALSE(Level().isPause);
  EXPECT_FALSE(Overlay().isOpen());
  EXPECT_FALSE(game.IsShown(Screen("Ingame/MapOverlay/Map")));
  EXPECT_EQ(Level().rotationFocus.get(), &Level().carController->transform());
  game.Run(0.3f);
  EXPECT_FLOAT_EQ(AnchoredX("Ingame/TopGroup/TopLeft"), 324) << "the HUD came back";
  EXPECT_EQ(Level().isStartEngine, engineWasOn);
  // Both the level's flag and the car's own state are compared, since the two are stored
  // separately.
  EXPECT_EQ(Level().carController->EngineStarted, engineWasOn) << "an engine never started stays off";

  // Stars beyond the academy and plaza maximum (from city levels) show as they are, the bar full.
  player.levelData.clear();
  // Twenty city levels with three stars give 60. The full bar expected below relies on academy and
  // plaza together having at most 20 levels, a maximum of 60.
  for (int id = 1; id <= 20; ++id) record(id, core::LEVEL_MODE::CITY, 3);
  OpenMap(game);
  game.Run(0.6f);
  EXPECT_EQ(game.TextOf(Screen("Ingame/MapOverlay/Map/Right/Stars/Text")), "Total star: 60/" + std::to_string(maxStars));
  EXPECT_FLOAT_EQ(fill("Ingame/MapOverlay/Map/Right/Stars/Bar/Fill"), 1);
  // The map's key closes it again, as the button does.
  platform::Input::SetKey(platform::KeyCode::Z, true);
  // The key is held for a short moment and then released, so that it counts as one press and does
  // not stay down for the later steps.
  game.Run(0.05f);
  platform::Input::SetKey(platform::KeyCode::Z, false);
  game.Run(0.7f);
  EXPECT_FALSE(Overlay().isOpen());

  // With no stars at all the star line shows the bare maximum.
  player.levelData.clear();
  // An empty list must still give the count in front of the maximum and an empty bar.
  OpenMap(game);
  game.Run(0.6f);
  EXPECT_EQ(game.TextOf(Screen("Ingame/MapOverlay/Map/Right/Stars/Text")),
            "Total star: 0/" + std::to_string(maxStars));
  EXPECT_FLOAT_EQ(fill("Ingame/MapOverlay/Map/Right/Stars/Bar/Fill"), 0);

  // The HUD taken away with the map open (the run ended under it) comes back with it closed.
  Hud().owner().SetActive(false);
  // Frames run both while the HUD is inactive and after it returns, so its disable and enable
  // handling takes place before the overlay is checked.
  game.Run(0.05f);
  Hud().owner().SetActive(true);
  game.Run(0.05f);
  EXPECT_FALSE(Overlay().isOpen());
  EXPECT_FALSE(game.IsShown(Screen("Ingame/MapOverlay/Map")));
}

TEST_F(MapOverlayTest, APoliceCarShowsItsArrowOnTheMapAndOrdinaryTrafficDoesNot) {
  game_driver::GameDriver game(engine());
  Play(game);
  const auto* traffic = platform::ResourceStore::Load<platform::Template>("cars/traffic/Traffic_01");
  ASSERT_NE(traffic, nullptr);
  const platform::Transform& car = Level().carController->transform();
  // Puts a traffic car the given distance ahead and 4 units to the right, facing as the player
  // does. The type is set straight after creation, before game.Run gives the new car a frame.
  auto place = [&](float ahead, level::BOT_TYPE type) {
    platform::SceneObject* o = platform::Instantiate(*traffic, car.position() + car.forward() * ahead + car.right() * 4,
                                                     car.rotation());
    o->FindComponent<level::RovaSmartAICar>()->type = type;
    return o;
  };
  // 15 and 25 units ahead keep the two cars 10 units apart. They come from the same template, so
  // the type is what makes the difference on the map.
  platform::SceneObject* police = place(15, level::BOT_TYPE::POLICE);
  platform::SceneObject* other = place(25, level::BOT_TYPE::NONE);
  game.Run(0.1f);
  auto iconOn = [](const platform::minimap::MapView& view, const platform::SceneObject& object) {
    for (const auto& icon : view.icons) {
      if (icon.item->transform().IsChildOf(object.transform())) return true;
    }
    return false;
  };
  const auto view = HudMap().Compose();
  EXPECT_TRUE(iconOn(view, *police)) << "the police car's arrow";
  EXPECT_FALSE(iconOn(view, *other)) << "no icon for ordinary traffic";
}

// One pan: where the camera starts, the two world points of the drag, whether the level allows
// dragging, and whether the camera is expected to move.
struct PanCase {
  const char* name;
  Vector3 cameraAt;
  Vector3 dragFrom, dragTo;
  bool canDrag;
  bool moves;
};

// The parking ground's bounds are x -150..150 and z -150..150.
TEST_F(MapOverlayTest, APanMovesTheZoomedCameraAgainstTheFingerWithinTheBounds) {
  // In the refused cases the camera starts 0.1 inside a bound and the drag would push it by 60 *
  // deltaTime, about 1 unit at 60 frames a second. A refused pan leaves the camera exactly where
  // it was; it is not moved up to the bound.
  const PanCase cases[] = {
      {"MovesAgainstTheFinger", {0, 0, 0}, {0, 0, 0}, {6, 0, -3}, true, true},
      {"HeightFollowsToo", {0, 0, 0}, {0, 1, 0}, {1, 3, 1}, true, true},
      {"RefusedPastTheLeft", {-149.9f, 0, 0}, {0, 0, 0}, {6, 0, 0}, true, false},
      {"RefusedPastTheRight", {149.9f, 0, 0}, {6, 0, 0}, {0, 0, 0}, true, false},
      {"RefusedPastTheTop", {0, 0, 149.9f}, {0, 0, 6}, {0, 0, 0}, true, false},
      {"RefusedPastTheBottom", {0, 0, -149.9f}, {0, 0, 0}, {0, 0, 6}, true, false},
      {"RefusedWhereTheMapCannotBeDragged", {0, 0, 0}, {0, 0, 0}, {6, 0, -3}, false, false},
  };
  game_driver::GameDriver game(engine());
  Play(game);
  OpenMap(game);
  game.Run(0.6f);
  // Confirms the bounds that the 149.9 starting points depend on. The corners are two-dimensional,
  // so their y stands for the world's z.
  EXPECT_FLOAT_EQ(Overlay().TopLeft.x, -150);
  EXPECT_FLOAT_EQ(Overlay().bottomRight.y, -150);
  platform::Transform& cam = ZoomCamera().transform();
  for (const PanCase& c : cases) {
    SCOPED_TRACE(c.name);
    Level().canDragMiniMap = c.canDrag;
    cam.set_position(c.cameraAt);
    Overlay().OnDragInMinimapRendererArea(c.dragFrom, c.dragTo);
    // No frame runs between the pan and this read, so it is the same frame time the overlay used.
    // With the drag (6, 0, -3) the camera moves by (-60t, 0, 30t).
    const float t = platform::Time::deltaTime();
    const Vector3 expected = c.moves ? c.cameraAt + (c.dragTo - c.dragFrom) * (-10 * t) : c.cameraAt;
    EXPECT_NEAR(cam.position().x, expected.x, 1e-4);
    EXPECT_NEAR(cam.position().y, expected.y, 1e-4);
    EXPECT_NEAR(cam.position().z, expected.z, 1e-4);
  }
}

TEST_F(MapOverlayTest, AFingerDraggedOverTheOpenMapPansItAndIconHoldersTurnWithTheFocus) {
  game_driver::GameDriver game(engine());
  Play(game);
  // A marked place with its icon on a holder (its last child).
  auto* place = platform::SceneObject::Create("Place");
  place->Attach<MinimapItem>()->sprite = "map_pin";
  platform::SceneObject::Create("Holder", place);
  // Attached after the holder exists, because the component takes a child of the place as the
  // icon's rotation source.
  place->Attach<level::RotationMiniMapItem>();
  // An object that faces the way the car does (the car's own icon holder, say).
  auto* follower = platform::SceneObject::Create("Follower");
  follower->Attach<level::MinimapItemRotation>();
  game.Run(0.1f);
  platform::Transform* holder = &place->transform().GetChild(0)->owner().transform();
  EXPECT_EQ(place->FindComponent<MinimapItem>()->rotationSource.get(), holder);
  // A heading other than zero, so that a holder which never turned cannot pass.
  Level().carController->transform().set_rotation(platform::Quaternion::Euler(0, 70, 0));
  game.Run(0.05f);
  EXPECT_NEAR(platform::minimap::Heading(*holder), 70, 1e-2);
  EXPECT_NEAR(platform::minimap::Heading(follower->transform()), 70, 1e-2);

  OpenMap(game);
  game.Run(0.6f);
  // Opening the map moves the focus from the car to the zoomed camera, and the holder must follow
  // without being set up again.
  EXPECT_NEAR(platform::minimap::Heading(*holder), platform::minimap::Heading(ZoomCamera().transform()), 1e-2);
  const Vector3 before = ZoomCamera().transform().position();
  const platform::Rect area =
      platform::ui::ScreenRect(*ui_driver::Find(Screen("Ingame/MapOverlay/Map/View"))->rectTransform());
  const Vector2 middle = area.center();
  // The gesture starts at the middle of the map view and goes 240 pixels to the right in two
  // steps, which keeps it over the view on the way.
  platform::Input::Press(middle);
  platform::Input::Move(middle + Vector2(120, 0), 0, 2);
  platform::Input::Move(middle + Vector2(240, 0), 0, 3);
  platform::Input::Release(0, 4);
  game.Run(0.1f);
  const Vector3 after = ZoomCamera().transform().position();
  // The distance depends on frame time, so a lower limit is checked instead of an exact value. A
  // purely horizontal drag must leave z alone.
  EXPECT_LT(after.x, before.x - 0.5f) << "dragged east, the camera goes west";
  EXPECT_NEAR(after.z, before.z, 1e-3);
}

struct ArrowCase {
  const char* name;
  Vector2 projected;
  bool behind;
  Vector2 screen;
  Vector2 expected;
};

// Place is a static calculation on plain values, so these cases run without the engine fixture.
class ArrowPlaceTest : public testing::TestWithParam<ArrowCase> {};

// A 110 px marker: w = h = 71.5, kept 143 px from each edge.
TEST_P(ArrowPlaceTest, TheMarkerStaysOnScreenAndFlipsForATargetBehind) {
  const ArrowCase& c = GetParam();
  const Vector2 at = screens::ArrowMarker::Place(c.projected, c.behind, {110, 110}, c.screen);
  EXPECT_FLOAT_EQ(at.x, c.expected.x);
  EXPECT_FLOAT_EQ(at.y, c.expected.y);
}

// On 1920 x 1080 the marker's centre stays within x 143..1777 and y 143..937. For a target behind,
// x goes to the opposite side: 300 is left of 960 and gives 1777, while 960 itself is not and
// gives 143; y is kept. On 200 x 100 the far bounds are 200 - 143 = 57 and 100 - 143 = -43, below
// the near bound of 143, and they win.
INSTANTIATE_TEST_SUITE_P(
    Cases, ArrowPlaceTest,
    testing::Values(ArrowCase{"InFrontAtTheCentre", {960, 540}, false, {1920, 1080}, {960, 540}},
                    ArrowCase{"BehindOnTheLeftGoesRight", {300, 540}, true, {1920, 1080}, {1777, 540}},
                    ArrowCase{"BehindOnTheRightGoesLeft", {1500, 540}, true, {1920, 1080}, {143, 540}},
                    ArrowCase{"BehindAtTheMiddleGoesLeft", {960, 540}, true, {1920, 1080}, {143, 540}},
                    ArrowCase{"ClampedAtTheCorners", {-500, 2000}, false, {1920, 1080}, {143, 937}},
                    ArrowCase{"ClampedAtTheOtherCorners", {5000, -10}, false, {1920, 1080}, {1777, 143}},
                    // Narrower than four markers: the far bound wins, never a reversed range.
                    ArrowCase{"TinyScreen", {100, 50}, false, {200, 100}, {57, -43}}),
    [](const testing::TestParamInfo<ArrowCase>& info) { return std::string(info.param.name); });

TEST_F(MapOverlayTest, TheHudArrowPointsByItselfAtTheTarget) {
  game_driver::GameDriver game(engine());
  Play(game);
  platform::Transform& car = Level().carController->transform();
  auto* goal = platform::SceneObject::Create("Goal");
  goal->transform().set_position(car.position() + car.forward() * 30);
  platform::Camera* cam = platform::Camera::main();
  ASSERT_NE(cam, nullptr);
  // Called once; afterwards the test moves the goal and runs frames, and the arrow has to keep up
  // by reading the transforms itself.
  Hud().SetUpArrowMarker(&car, &goal->transform(), cam);
  game.Run(0.05f);
  platform::SceneObject* arrow = ui_driver::Find(Screen("Ingame/Arrow"));
  ASSERT_TRUE(arrow->effectiveActive());
  const Vector3 p = cam->WorldToScreenPoint(goal->transform().position());
  // The rectangle is measured on screen, so the margin of 2 * 0.65 of its size stays right when
  // the canvas is scaled.
  const platform::Rect shown = platform::ui::ScreenRect(*arrow->rectTransform());
  EXPECT_NEAR(shown.center().x, std::clamp(p.x, 2 * 0.65f * shown.width,
                                           platform::Application::ScreenWidth() - 2 * 0.65f * shown.width), 1);
  EXPECT_NEAR(shown.center().y, std::clamp(p.y, 2 * 0.65f * shown.height,
                                           platform::Application::ScreenHeight() - 2 * 0.65f * shown.height), 1);

  // Behind the car it sits at the far side from where the target projects.
  goal->transform().set_position(car.position() - car.forward() * 30 + car.right() * 5);
  game.Run(0.05f);
  // The target sits 5 units to the side, so it does not project onto the middle, where a rounding
  // error could pick either side.
  const Vector3 q = cam->WorldToScreenPoint(goal->transform().position());
  const float w = 0.65f * platform::ui::ScreenRect(*arrow->rectTransform()).width;
  // The comparison is strict, as in the table above: a target projected exactly at the middle goes
  // to the left edge.
  const float expected =
      q.x < platform::Application::ScreenWidth() / 2 ? platform::Application::ScreenWidth() - 2 * w : 2 * w;
  EXPECT_NEAR(platform::ui::ScreenRect(*arrow->rectTransform()).center().x, expected, 1);
}

}  // namespace
