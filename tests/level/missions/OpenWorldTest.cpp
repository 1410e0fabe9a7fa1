// The open world: free roam, traffic on and off, the odometer and clock, missions loaded into the
// city and back, challenge levels in the city, the challenge markers and the speed cameras.
#include <gtest/gtest.h>

#include "core/flow/Roles.h"
#include "core/ui/PopupBase.h"
#include "level/missions/LevelTaxi.h"
#include "level/missions/OpenWorldPoints.h"
#include "platform/content/Content.h"
#include "platform/core/Time.h"
#include "platform/log/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/tween/Tweens.h"
#include "tests/level/LevelFixture.h"

namespace level_test {
namespace {

using platform::SceneObject;
using platform::Vector3;

// A city offer popup that records what the marker filled in and keeps its accept action.
class FakeOffer : public core::PopupBase, public level::LevelOfferRole, public level::TaxiOfferRole {
 public:
  // The last offer as text: "free coins", "level <mode number> <level id>" or "taxi <job ID>".
  // OPENWORLD prints as 9 and EXAMINATION_US as 4, hence strings such as "level 9 1" in the tests.
  std::string offered;
  // Kept and not run, so a test decides when the player accepts: during the slow-down, after
  // driving off, or not at all.
  std::function<void()> accept;
  // A null level is how the marker offers free coins; the mode is ignored then.
  void SetData(core::LEVEL_MODE mode, const core::LevelModel* level) override {
    offered = level == nullptr ? "free coins" : "level " + std::to_string(static_cast<int>(mode)) + " " +
                                                    std::to_string(level->levelId);
  }
  void SetData(const level::LevelTaxi& job) override { offered = "taxi " + std::to_string(job.ID); }
  void AcceptChallenge(std::function<void()> action) override { accept = std::move(action); }
  // Answers the level offer or the taxi-job offer, as the screen manager's two popups do.
  void Answer(bool taxi) {
    // One popup object answers one role. The fixture makes two of them, which lets a test tell
    // which of the two offers a marker has filled in.
    if (taxi) {
      core::flow::Register<level::TaxiOfferRole>(*this, *this);
    } else {
      core::flow::Register<level::LevelOfferRole>(*this, *this);
    }
  }
  // The popup does not remember which role it took, so it gives up both. Otherwise a role could
  // still point to a destroyed popup.
  void OnDestroy() override {
    core::flow::Unregister<level::TaxiOfferRole>(*this);
    core::flow::Unregister<level::LevelOfferRole>(*this);
  }
};

// Builds a small city with ground, a start, holders for markers, signs and traffic, two offer
// popups and a mission catalogue. No controller exists until a test calls City(), so a test can
// still change the data before that.
class OpenWorldTest : public LevelTest {
 protected:
  OpenWorldTest() {
    auto* ground = SceneObject::Create("Ground");
    // The box is 1 m high and centred at -0.5, which puts the driving surface at y = 0. It reaches
    // 300 m from the origin on each side.
    ground->transform().set_position({0, -0.5f, 0});
    ground->set_tag("Ground");
    ground->Attach<platform::BoxCollider>()->size = {600, 1, 600};
    start = SceneObject::Create("CityStart");
    start->transform().set_position({0, 0.3f, -60});
    // The heading of 90 degrees differs on purpose from the mission level's 0, so the camera's
    // angle shows which start it was turned to.
    start->transform().set_angles({0, 90, 0});
    markers = SceneObject::Create("Markers");
    signs = SceneObject::Create("Signs");
    traffic = SceneObject::Create("TrafficHolder");
    levelOffer = SceneObject::Create("AcceptChallenge", nullptr, true)->Attach<FakeOffer>();
    taxiOffer = SceneObject::Create("TaxiChallenge", nullptr, true)->Attach<FakeOffer>();
    ui->AcceptChallenge = levelOffer;
    ui->TaxiChallenge = taxiOffer;
    levelOffer->Answer(false);
    taxiOffer->Answer(true);
    AddLevel(core::LEVEL_MODE::OPENWORLD, 1, "tests/levels/ThreePoints");
    // This mode's only level has the id 3. An offer of "the first level" can thus be told from an
    // offer of "level 1".
    AddLevel(core::LEVEL_MODE::EXAMINATION_US, 3, "tests/levels/ThreePoints");
    jobs = platform::ResourceStore::Load<level::TaxiData>("tests/levels/TaxiJobs");
    core::OpenWorldMissionMode taxiMode, policeMode, emptyMode;
    taxiMode.mode = core::MissionMode::TAXI;
    // 45 is the job's time in seconds, which the taxi mission test finds again in timeTaxiMode.
    taxiMode.listLevels.push_back({1, "Fare", core::MissionMode::TAXI, {"tests/levels/Taxi"}, 45, 300, 10});
    policeMode.mode = core::MissionMode::POLICE;
    policeMode.listLevels.push_back({1, "Chase", core::MissionMode::POLICE, {"tests/levels/ThreePoints"}, 90, 500, 10});
    emptyMode.mode = core::MissionMode::DELIVERY;
    // The empty template list makes this the mission that has to be refused.
    emptyMode.listLevels.push_back({1, "Nothing", core::MissionMode::DELIVERY, {}, 60, 100, 10});
    // The order matters: tests pick missions by index, 0 for the taxi, 1 for the one without a
    // template and 2 for the chase, and the mission offer takes index 2 as well.
    missions.listMissionModes = {taxiMode, emptyMode, policeMode};
  }
  // The city's controller after entering the open world and the loading card's OK.
  level::LevelController& City() {
    game->isRunning = false;
    level::LevelController& city = Open(core::LEVEL_MODE::OPENWORLD);
    city.levelCam = camera->FindComponent<platform::Camera>();
    city.defaultStartPoint = &start->transform();
    city.levelSelectHolder = markers;
    city.openWorldSignHolder = signs;
    city.trafficHolder = traffic;
    // The controller keeps a pointer into the fixture's own catalogue. Mission levels are pointers
    // into its vectors, so resizing a vector makes pointers to its removed elements invalid.
    city.missionData = &missions;
    game->isRunning = true;
    game->loadOpenWorld = true;
    city.StartOpenWorld();
    city.StartCity();
    Run(0.05f);
    return city;
  }
  // A challenge marker offering `mode` (or free coins, or a taxi job) at x, z.
  level::AcceptPoint& Marker(core::LEVEL_MODE mode, bool freeCoin = false, bool taxi = false) {
    SceneObject* o = Trigger("Marker", {40, 0, 40}, markers);
    auto* marker = o->Attach<level::AcceptPoint>();
    marker->levelMode = mode;
    marker->isFreeCoin = freeCoin;
    marker->isTaxiLevel = taxi;
    marker->taxiData = jobs;
    return *marker;
  }
  // A trigger box of 6 m at `at`, built before the physics sees it.
  static SceneObject* Trigger(const char* name, const Vector3& at, SceneObject* parent = nullptr) {
    auto* o = SceneObject::Create(name, parent);
    // While inactive, the box cannot act as a solid collider or with its default size before the
    // next lines have set it up.
    o->SetActive(false);
    o->transform().set_position(at);
    auto* box = o->Attach<platform::BoxCollider>();
    box->set_isTrigger(true);
    // Full size, not half: the box reaches 3 m from its centre sideways and 1.5 m up and down.
    box->size = {6, 3, 6};
    o->SetActive(true);
    return o;
  }
  SceneObject* start = nullptr;
  SceneObject* markers = nullptr;
  SceneObject* signs = nullptr;
  SceneObject* traffic = nullptr;
  FakeOffer* levelOffer = nullptr;
  FakeOffer* taxiOffer = nullptr;
  level::TaxiData* jobs = nullptr;
  core::OpenWorldMissionData missions;
};

TEST_F(OpenWorldTest, FreeRoamStartsAtTheCityStartWithItsCountersAndTraffic) {
  level::LevelController& city = City();
  ASSERT_TRUE(city.carController);
  const platform::Transform& car = city.carController->transform();
  EXPECT_NEAR(Vector3::Distance(car.position(), {0, 0.3f, -60}), 0, 0.3f);
  // The place is worked out from where the car really stands and faces: 5 m behind it and 1.44 m
  // above. The tolerance leaves room for the car settling on its wheels.
  const Vector3 expected = car.position() - car.forward() * 5 + Vector3(0, 1.44f, 0);
  EXPECT_NEAR(Vector3::Distance(camera->transform().position(), expected), 0, 0.3f);
  EXPECT_NEAR(camera->transform().angles().y, 90, 0.1f);
  EXPECT_TRUE(city.isStart);
  EXPECT_FALSE(city.useScore);
  EXPECT_TRUE(city.canCounterTime && city.canCounterMeter);
  EXPECT_TRUE(markers->ownActive() && signs->ownActive() && traffic->ownActive());
  EXPECT_TRUE(hud->Saw("counter city"));
  EXPECT_TRUE(hud->Saw("level counters off"));  // at the first update
  EXPECT_TRUE(hud->Saw("zoom"));
}

TEST_F(OpenWorldTest, TheClockShowsMinutesAndSecondsAndTheMapHoursToo) {
  level::LevelController& city = City();
  // 3724.995 s is 1 h 2 min 4.995 s, and a single physics step carries it past 3725. The HUD drops
  // the full hour and shows 02:05, while the map text keeps it. Rounding up too early would not
  // show here, but a clock that failed to advance would leave 4 seconds.
  game->timeCounter = 3724.995;
  engine().RunFor(platform::Time::physicsDeltaTime());
  EXPECT_EQ(hud->lastTime, "02:05");
  EXPECT_EQ(city.TimeMiniMap, "1h 2m 5s");
}

TEST_F(OpenWorldTest, TheOdometerCountsCameraMovesAboveOneCentimetreOnly) {
  level::LevelController& city = City();
  // Switches the car's control off, so the moves the test gives the camera are what the odometer
  // has to count.
  city.carController->set_enabled(false);
  const double before = game->meterCounter;
  Run(0.5f);
  EXPECT_EQ(game->meterCounter, before);  // standing still (and the placements) add nothing
  struct Case {
    float move;  // metres in one step
    // The counter is in kilometres: 1000 m adds 1.0 and 0.02 m adds 0.00002. The 9 mm move lies
    // below the threshold and adds nothing; if it were counted it would add 0.000009, nine times
    // the tolerance of 1e-6.
    double counted;
  } cases[] = {{0.009f, 0}, {1000, 1.0}, {0.02f, 0.00002}};
  for (const Case& c : cases) {
    const double was = game->meterCounter;
    camera->transform().set_position(camera->transform().position() + Vector3(c.move, 0, 0));
    // Exactly one physics step, so each move reaches the odometer as one difference.
    engine().RunFor(platform::Time::physicsDeltaTime());
    EXPECT_NEAR(game->meterCounter - was, c.counted, 1e-6) << c.move;
  }
  EXPECT_EQ(hud->lastMeter, "1.00");
  // Clearing the flag stops the count altogether; the 500 m jump would otherwise add 0.5.
  game->loadOpenWorld = false;
  const double stopped = game->meterCounter;
  camera->transform().set_position(camera->transform().position() + Vector3(500, 0, 0));
  Run(0.1f);
  EXPECT_EQ(game->meterCounter, stopped);
}

TEST_F(OpenWorldTest, ALevelMissionPlaysInTheCityAndTheWayBackRemovesIt) {
  level::LevelController& city = City();
  city.missionLevel = &missions.listMissionModes[2].listLevels[0];
  ASSERT_TRUE(city.LoadOpenWorldMission());
  EXPECT_TRUE(game->openWorldMisson);
  // A mission keeps the open world flag set, whereas a challenge level in the city clears it.
  EXPECT_TRUE(game->loadOpenWorld);
  EXPECT_FALSE(city.useScore);
  EXPECT_EQ(city.totalPark, 3);
  // Traffic and markers are put away for the mission, so no other cars or offers get in its way;
  // the way back has to bring the traffic on again.
  EXPECT_FALSE(traffic->ownActive());
  EXPECT_FALSE(markers->ownActive());
  EXPECT_NEAR(Vector3::Distance(city.carController->transform().position(), {0, 0.3f, -60}), 0, 0.3f);
  city.StartMissonLevel();
  EXPECT_NEAR(camera->transform().angles().y, 0, 0.1f);  // turned like the mission level's start
  // The mission does not start at once after StartMissonLevel. The wait ends as soon as isStart is
  // set and gives up after 10 s.
  engine().RunUntil([&] { return city.isStart; }, 10);
  platform::SceneObject* mission = city.LevelObject.get();
  // Proves that there was a mission object to remove; the check for an empty LevelObject after the
  // way back would otherwise pass for nothing.
  ASSERT_NE(mission, nullptr);
  city.MissonBackCity();
  Run(0.05f);
  EXPECT_FALSE(city.LevelObject);  // its finish points must not judge free roam
  EXPECT_FALSE(city.level);
  // All three flags must fall together; one left set would make free roam count as a mission or
  // challenge.
  EXPECT_FALSE(game->openWorldMisson || game->openWorldChallenge || game->taxiChallenge);
  EXPECT_TRUE(game->loadOpenWorld);
  EXPECT_TRUE(traffic->ownActive());
  EXPECT_TRUE(city.canCounterTime && city.canCounterMeter);
}

TEST_F(OpenWorldTest, ATaxiMissionPutsTheCarAtItsStartWithItsTime) {
  level::LevelController& city = City();
  city.missionLevel = &missions.listMissionModes[0].listLevels[0];
  ASSERT_TRUE(city.LoadOpenWorldMission());
  EXPECT_EQ(city.timeTaxiMode, 45);
  EXPECT_EQ(city.totalEndPoint, 0);  // drop-offs count from none
  // This position comes from the taxi template. It is some 65 m from the city start, where a level
  // mission leaves the car.
  EXPECT_NEAR(Vector3::Distance(city.carController->transform().position(), {5, 0.2f, 5}), 0, 0.3f);
  // The car is held still until the mission starts, so it cannot roll away while the card is
  // showing.
  EXPECT_EQ(city.carController->rigid->constraints(), platform::kFreezeAll);
  // Loading the taxi mission replaces the car. A focus still set to the old one would leave the
  // camera without a target.
  EXPECT_EQ(city.rotationFocus.get(), &city.carController->transform());  // the new car
  city.StartMissonLevel();
  EXPECT_TRUE(city.startTaxiTimeCounter);
  EXPECT_TRUE(game->taxiChallenge);
  city.TaxiModeBackCity();
  EXPECT_FALSE(game->openWorldMisson);  // free roam is no mission again
}

TEST_F(OpenWorldTest, AMissionWithoutATemplateIsRefusedAndFreeRoamGoesOn) {
  level::LevelController& city = City();
  // Opened after City(), so it holds only messages from the mission call. Inside this test the
  // name hides the fixture's log().
  platform::LogCapture log;
  city.missionLevel = &missions.listMissionModes[1].listLevels[0];
  // The refusal has to come before anything is changed: the mission flag stays off, traffic stays
  // on and free roam is still started.
  EXPECT_FALSE(city.LoadOpenWorldMission());
  EXPECT_TRUE(log.Contains("no template"));
  EXPECT_FALSE(game->openWorldMisson);
  EXPECT_TRUE(traffic->ownActive());
  EXPECT_TRUE(city.isStart);
}

TEST_F(OpenWorldTest, TheMissionOfferTakesTheThirdModesFirstLevelAndAShortCatalogueOffersNone) {
  level::LevelController& city = City();
  // Despite its name, the call gives a fixed result: the first level of the mode at index 2.
  city.RandomOpenWorldMisson();
  EXPECT_EQ(city.missionLevel, &missions.listMissionModes[2].listLevels[0]);
  missions.listMissionModes.resize(2);
  // The level it pointed to went away with the resize, so the pointer is cleared first. It also
  // has to stay null, since a list of two has no third mode.
  city.missionLevel = nullptr;
  city.RandomOpenWorldMisson();
  EXPECT_EQ(city.missionLevel, nullptr);
}

TEST_F(OpenWorldTest, AChallengeLevelInTheCityStandsAtTheCityStartFrozenUntilItsPreview) {
  level::LevelController& city = City();
  city.PrepareLevelOpenWorld(data->GetLevel(core::LEVEL_MODE::OPENWORLD, 1));
  EXPECT_TRUE(city.isStart);
  EXPECT_TRUE(game->openWorldChallenge);
  // With this flag down the odometer rests too, so driving in a challenge does not count as free
  // roam.
  EXPECT_FALSE(game->loadOpenWorld);
  EXPECT_FALSE(markers->ownActive() || signs->ownActive());
  EXPECT_EQ(city.carController->rigid->constraints(), platform::kFreezeAll);
  EXPECT_NEAR(Vector3::Distance(city.carController->transform().position(), {0, 0.3f, -60}), 0, 0.3f);
}

TEST_F(OpenWorldTest, AMarkerSlowsTimeWhileItsOfferIsOpenAndLeavingRestoresIt) {
  level::LevelController& city = City();
  level::AcceptPoint& marker = Marker(core::LEVEL_MODE::OPENWORLD);
  Run(0.05f);
  DriveInto(marker.owner());
  // The marker disarms itself while its offer is open, so the car standing in the box cannot open
  // a second one.
  EXPECT_FALSE(marker.canTrigger);
  EXPECT_EQ(levelOffer->offered, "level 9 1");
  // Time slows gradually, and half a second is enough to reach 0.3. Leaving, by contrast, sets it
  // back to exactly 1 without a delay.
  Run(0.5f);
  EXPECT_NEAR(platform::Time::timeScale(), 0.3f, 0.01f);
  DriveAway();
  EXPECT_EQ(platform::Time::timeScale(), 1);
  EXPECT_TRUE(marker.canTrigger);
  // Driving off without accepting also drops the level the marker had picked.
  EXPECT_EQ(marker.level, nullptr);
  (void)city;
}

TEST_F(OpenWorldTest, AcceptingWithinTheSlowDownLeavesTheGameAtFullSpeed) {
  City();
  level::AcceptPoint& marker = Marker(core::LEVEL_MODE::OPENWORLD);
  Run(0.05f);
  DriveInto(marker.owner());
  // Shorter than the half second the slow-down is given in the test above, so the offer is
  // accepted while the time scale is still changing.
  Run(0.2f);
  ASSERT_TRUE(levelOffer->accept);
  levelOffer->accept();
  // Long enough for a slow-down that was not stopped to finish and pull the scale down to 0.3
  // again.
  Run(1);
  EXPECT_EQ(platform::Time::timeScale(), 1);
  EXPECT_TRUE(game->openWorldChallenge);
}

TEST_F(OpenWorldTest, TheMarkerOffersByItsKind) {
  struct Case {
    const char* name;
    core::LEVEL_MODE mode;
    bool freeCoin, taxi;
    int taxiIndex;
    const char* offered;
  } cases[] = {
      {"free coins win over a taxi job", core::LEVEL_MODE::NONE, true, true, 0, "free coins"},
      {"the profile's next taxi job", core::LEVEL_MODE::NONE, false, true, 1, "taxi 2"},
      {"the first job after the last", core::LEVEL_MODE::NONE, false, true, 2, "taxi 1"},
      {"the first job for a broken index", core::LEVEL_MODE::NONE, false, true, -4, "taxi 1"},
      {"an examination's first level", core::LEVEL_MODE::EXAMINATION_US, false, false, 0, "level 4 3"},
      {"level 1 of another mode", core::LEVEL_MODE::OPENWORLD, false, false, 0, "level 9 1"},
  };
  City();
  for (const Case& c : cases) {
    level::AcceptPoint& marker = Marker(c.mode, c.freeCoin, c.taxi);
    Run(0.05f);
    // Set before the car drives in, because the marker reads the index on entry. The catalogue
    // holds two jobs: index 1 gives job 2, while 2 and -4 are out of range and give job 1.
    player->currentLevelTaxi = c.taxiIndex;
    // Clears both popups so that text from the case before cannot satisfy this one.
    levelOffer->offered.clear();
    taxiOffer->offered.clear();
    DriveInto(marker.owner());
    // A taxi offer goes to its own popup, except when the marker also gives free coins, which take
    // the level popup.
    EXPECT_EQ(c.taxi && !c.freeCoin ? taxiOffer->offered : levelOffer->offered, c.offered) << c.name;
    // An index out of range is not just read as 0 but also put right in the profile.
    if (c.taxiIndex >= 2 || c.taxiIndex < 0) {
      EXPECT_EQ(player->currentLevelTaxi, 0) << c.name;
    }
    DriveAway();
    // The next marker is created at the same place. If this one stayed, the car would drive into
    // both.
    platform::Destroy(&marker.owner());
    Run(0.05f);
  }
}

TEST_F(OpenWorldTest, AnAcceptedLevelIsKeptWhenTheCarRollsOutDuringTheCard) {
  level::LevelController& city = City();
  level::AcceptPoint& marker = Marker(core::LEVEL_MODE::OPENWORLD);
  Run(0.05f);
  DriveInto(marker.owner());
  levelOffer->accept();
  // Leaving normally makes the marker forget its level. After the accept, the controller must hold
  // the level itself, or the card would end with nothing to load.
  DriveAway();  // the card is still showing
  Run(1);
  EXPECT_EQ(city.challengeLevel, data->GetLevel(core::LEVEL_MODE::OPENWORLD, 1));
  EXPECT_TRUE(city.LevelObject);
  EXPECT_TRUE(game->openWorldChallenge);
}

TEST_F(OpenWorldTest, AnAcceptedTaxiJobStartsWhereTheCarStands) {
  level::LevelController& city = City();
  level::AcceptPoint& marker = Marker(core::LEVEL_MODE::NONE, false, true);
  Run(0.05f);
  DriveInto(marker.owner());
  // Remembered to check that the job keeps the very same car, unlike a taxi mission, which puts a
  // new one at its own start.
  platform::SceneObject* car = city.CarObject.get();
  ASSERT_TRUE(taxiOffer->accept);
  // No frame runs between the accept and the checks, so everything below has to be in place when
  // the call returns.
  taxiOffer->accept();
  EXPECT_TRUE(city.levelTaxiObject);
  EXPECT_EQ(city.CarObject.get(), car);
  EXPECT_EQ(city.levelTaxiData, &jobs->listLevel[0]);
  EXPECT_TRUE(game->taxiChallenge);
  EXPECT_FALSE(game->loadOpenWorld);
  EXPECT_FALSE(traffic->ownActive());
  EXPECT_TRUE(marker.canTrigger);  // a taxi job re-arms its marker
}

TEST_F(OpenWorldTest, ASpeedCameraPaysEachTierOnceInOrder) {
  level::LevelController& city = City();
  auto* o = SceneObject::Create("SpeedCamera");
  auto* col = o->Attach<platform::BoxCollider>();
  col->set_isTrigger(true);
  auto* speed = o->Attach<level::SpeedPoint>();
  speed->col = col;
  // Each entry is the tier, the displayed speed it needs and the coins it pays.
  speed->targetList = {{1, 60, 100}, {2, 80, 200}, {3, 100, 300}};
  Run(0.05f);
  platform::Collider* carCollider = city.CarObject->FindInChildren<platform::Collider>();
  ASSERT_NE(carCollider, nullptr);
  struct Case {
    float displayed;
    // Gold is the running total since the start, not the amount of one pass. 70 pays 100; 75 and
    // 79.99 reach no new tier and only show the amount again; 85 adds 200 to make 300; 100 adds
    // 300 to make 600.
    int gold;
    const char* popup;
  } cases[] = {
      {70, 100, "speed 70 paid 100"},
      {75, 100, "speed 75 shown 100"},
      {79.99f, 100, "speed 79 shown 100"},
      {85, 300, "speed 85 paid 200"},
      {100, 600, "speed 100 paid 300"},
  };
  const int gold = player->currentGold;
  for (const Case& c : cases) {
    // The display shows 1.75 times the controller's speed, cut to a whole number. The small extra
    // keeps rounding from turning 100 into 99; it adds under 0.0002 to the display, so 79.99 still
    // shows 79.
    city.carController->speed = c.displayed / 1.75f + 1e-4f;
    // The trigger calls are made by hand, so each pass has an exact speed and no driving or
    // physics step can change it.
    speed->OnTriggerBegin(*carCollider);
    speed->OnTriggerEnd(*carCollider);
    EXPECT_EQ(player->currentGold - gold, c.gold) << c.displayed;
    EXPECT_EQ(hud->modes.back(), c.popup);
  }
  EXPECT_FALSE(col->enabled());  // every tier collected
  // 47 below the largest 32-bit int, so even the smallest tier of 100 would overflow a plain
  // addition.
  player->currentGold = 2147483600;
  // All tiers were collected above; this arms them again, as otherwise there would be nothing left
  // to pay.
  speed->SetData();
  city.carController->speed = 200;
  speed->OnTriggerBegin(*carCollider);
  EXPECT_EQ(player->currentGold, 2147483647);  // coins saturate
}

TEST_F(OpenWorldTest, ATimePickUpAddsItsSecondsOnce) {
  level::LevelController& city = City();
  SceneObject* o = Trigger("TimePickUp", {-40, 0, 40});
  auto* col = o->FindComponent<platform::BoxCollider>();
  auto* pickUp = o->Attach<level::OpenWorldWaypoint>();
  pickUp->collider = col;
  pickUp->timeToIncreased = 15;
  Run(0.05f);
  DriveInto(*o);
  DriveAway();
  // Drives in a second time: the total must stay 15, where a second payment would make it 30.
  DriveInto(*o);
  EXPECT_EQ(city.openWorldLevelTime, 15);
}

// A prop breaks if the hit is hard enough or if it leans far enough, whatever the hit. The limit
// for a hit lies above 2 and no higher than 3 m/s. The lean is judged by how far its up axis still
// points up: the cosine of 41.41 degrees is 0.75. A filtered tag blocks both unless isHumanImpact
// is set.
TEST_F(OpenWorldTest, APropBreaksOnAHardHitOrWhenTippedAndGoesOnceLater) {
  struct Case {
    const char* name;
    float hit;       // relative speed, m/s
    float tilt;      // degrees the prop leans
    const char* tag;  // the other object's tag
    bool human;
    float timeDestroy;
    bool removed;
  } cases[] = {
      {"a soft hit upright stays", 2, 0, "Player", false, 8, false},
      {"a hard hit goes 8 s later", 3, 0, "Player", false, 8, true},
      {"tipped to 0.75 up goes", 1, 41.41f, "Player", false, 8, true},
      {"a filtered tag does nothing", 5, 0, "AICar", false, 8, false},
      {"a figure's prop takes every hit", 5, 0, "AICar", true, 8, true},
      {"no time given: 8 s", 5, 0, "Player", false, 0, true},
  };
  for (const Case& c : cases) {
    auto* o = SceneObject::Create("Cone");
    o->transform().set_position({-80, 0.3f, -80});
    o->transform().set_angles({c.tilt, 0, 0});
    auto* prop = o->Attach<level::DamageableItem>();
    prop->_tagsNoCollision = {"AICar"};
    prop->isHumanImpact = c.human;
    prop->timeDestroy = c.timeDestroy;
    Run(0.05f);
    auto* other = SceneObject::Create("Other");
    other->set_tag(c.tag);
    // The collision is filled in by hand, so speed and tag are exact and the two objects need no
    // colliders.
    platform::Collision hit;
    hit.object = other;
    hit.relativeVelocity = {c.hit, 0, 0};
    prop->OnCollisionBegin(hit);
    prop->OnCollisionBegin(hit);  // a second hit schedules nothing more
    // The handle becomes empty once the prop is destroyed, which the plain pointer would not show.
    platform::Handle<SceneObject> cone = o;
    // The two runs bracket the 8 s delay: the prop must still be there at 7.9 s and, if it broke,
    // be gone by 8.2 s.
    Run(7.9f);
    EXPECT_TRUE(cone) << c.name;
    Run(0.3f);
    EXPECT_EQ(!cone, c.removed) << c.name;
    // No delayed removal may be left over, neither after it has run nor for a prop that never
    // broke.
    EXPECT_EQ(platform::Tweens::IsTweening("DestroyItem"), false) << c.name;
    // Props that survive are removed here, so the next one does not appear inside them at the same
    // spot.
    if (cone) platform::Destroy(cone.get());
    platform::Destroy(other);
    Run(0.05f);
  }
}

TEST_F(OpenWorldTest, ALabelGrowsWithItsDistanceInsideItsRange) {
  level::RotateCanvas label;
  struct Case {
    float distance;
    float factor;  // below 0: the remembered scale
  } cases[] = {{4, -1}, {5, 0}, {12.5f, 0.5f}, {20, 1}, {21, -1}};
  // The factor is the share of the range covered, here from 5 to 20 m: 12.5 m gives 7.5 / 15 =
  // 0.5. Both ends belong to the range, and a result of -1 tells the caller to use the remembered
  // scale.
  for (const Case& c : cases) EXPECT_FLOAT_EQ(label.ScaleAt(c.distance), c.factor) << c.distance;
  label.minDistance = label.maxDistance = 10;  // no range: no growth, no division by zero
  EXPECT_EQ(label.ScaleAt(10), 0);
}

TEST_F(OpenWorldTest, DrawDistancesTakeThePositiveEntriesOfAShortList) {
  auto* cam = camera->FindComponent<platform::Camera>();
  auto* render = camera->Attach<level::CameraRenderManager>();
  // The index in the list is the layer number. Entries that are zero or negative are skipped, and
  // layers past the end of the list, such as 31, keep their 0; reading on to them would run off
  // this list of four.
  render->camLength = {0, 50, -3, 120};
  Run(0.05f);
  EXPECT_EQ(cam->layerCullDistances[1], 50);
  EXPECT_EQ(cam->layerCullDistances[2], 0);
  EXPECT_EQ(cam->layerCullDistances[3], 120);
  EXPECT_EQ(cam->layerCullDistances[31], 0);
}

}  // namespace
}  // namespace level_test
