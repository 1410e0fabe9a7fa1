/*
 * Checks the DataManager's look-ups against a small catalogue that the fixture owns, so many
 * expected results are simply addresses inside the fixture's lists. Create hands the assets and,
 * if wanted, the profile to an inactive component and then activates it, which sets the instance,
 * renumbers the cars and checks their base paints. After that the tests change the profile or its
 * remote configuration and expect the next look-up to follow. A change to the catalogue that the
 * start-up has to see must be made before Create.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/data/DataManager.h"
#include "platform/core/Scene.h"
#include "tests/support/EngineFixture.h"

namespace {

using platform::SceneObject;

// The id given here does not last: the DataManager overwrites it with the car's position when it
// starts.
core::CarModel Car(int authoredId, int baseColor) {
  core::CarModel car;
  car.carId = authoredId;
  car.baseColor = baseColor;
  car.speed = 100;
  return car;
}

// The name is there to tell levels apart in the expectations, above all two with the same id.
core::LevelModel Level(core::LEVEL_MODE mode, int id, std::string name = {}) {
  core::LevelModel level;
  level.mode = mode;
  level.levelId = id;
  level.levelName = std::move(name);
  return level;
}

core::LevelMode Mode(core::LEVEL_MODE mode, std::vector<core::LevelModel> levels) {
  core::LevelMode m;
  m.mode = mode;
  m.listLevels = std::move(levels);
  return m;
}

// IDs run from 1 to count, so the item with ID n sits at index n - 1.
void Items(core::CustomData& data, int count) {
  for (int id = 1; id <= count; ++id) data.listItems.emplace_back(id);
}

// A small catalogue built in code: cars authored with ids 7, 3, 9; three paints, rims and tyres;
// levels of three modes, the academy's authored out of order.
class DataManagerTest : public testing_support::EngineTest {
 protected:
  DataManagerTest() {
    platform::SceneManager::RegisterScene("Base", [](platform::Scene&) {});
    platform::SceneManager::LoadScene("Base");
    // The base-paint error builds its file names from these asset names, so the last test depends
    // on them.
    cars.set_name("data/Cars");
    colors.set_name("data/Colors");
    // The base paints differ from the cars' positions for the first two cars, so a look-up that
    // mixed up car and paint numbers would be noticed.
    cars.listCars = {Car(7, 2), Car(3, 1), Car(9, 3)};
    Items(colors, 3);
    Items(wheels, 3);
    Items(tires, 3);
    // The tests address these modes by index: 0 is the academy and 2 the US examination. The
    // academy has two levels with id 2, the examination has id 4 before id 1, and the plaza is
    // listed but empty. Each of these is the subject of an expectation below.
    levels.listMode = {
        Mode(core::LEVEL_MODE::ACADEMY,
             {Level(core::LEVEL_MODE::ACADEMY, 3, "a3"), Level(core::LEVEL_MODE::ACADEMY, 1, "a1"),
              Level(core::LEVEL_MODE::ACADEMY, 2, "a2 first"), Level(core::LEVEL_MODE::ACADEMY, 2, "a2 second")}),
        Mode(core::LEVEL_MODE::OPENWORLD,
             {Level(core::LEVEL_MODE::OPENWORLD, 1), Level(core::LEVEL_MODE::OPENWORLD, 2)}),
        Mode(core::LEVEL_MODE::EXAMINATION_US,
             {Level(core::LEVEL_MODE::EXAMINATION_US, 4, "us4"), Level(core::LEVEL_MODE::EXAMINATION_US, 1, "us1")}),
        Mode(core::LEVEL_MODE::PLAZA, {}),
    };
    // Default-filled rows, as no test here reads their values.
    levelPlayer.listLevelPlayer.resize(30);
    instructors.listInstructor.resize(3);
  }

  // The component is configured before it is created, as a scene file would.
  core::DataManager* Create(bool withProfile = true) {
    SceneObject* object = SceneObject::Create("DataManager");
    // Inactive until the fields are set. On an active object the attach itself would run the
    // start-up and log the assets as absent.
    object->SetActive(false);
    auto* data = object->Attach<core::DataManager>();
    data->cars = &cars;
    data->levels = &levels;
    data->colors = &colors;
    data->wheels = &wheels;
    data->tires = &tires;
    data->levelPlayer = &levelPlayer;
    data->instructors = &instructors;
    if (withProfile) {
      // Both functions read the fixture's profile when called, so a test can change it after
      // Create and even set its remote configuration to null.
      data->LinkProfile({[this] { return player; }, [this] { return player->remoteConfig; }});
    }
    object->SetActive(true);
    return data;
  }

  // The manager holds plain pointers to these assets. Resizing a list after taking the address of
  // an entry would leave that address dangling.
  core::CarData cars;
  core::LevelData levels;
  core::CustomData colors, wheels, tires;
  core::LevelPlayerData levelPlayer;
  core::InstructorData instructors;
  std::shared_ptr<core::PlayerModel> player = std::make_shared<core::PlayerModel>();
};

TEST_F(DataManagerTest, CreationSetsTheInstanceAndRenumbersCarsByPosition) {
  core::DataManager* data = Create();
  EXPECT_EQ(core::DataManager::Instance.get(), data);
  std::vector<int> ids;
  for (const core::CarModel& car : cars.listCars) ids.push_back(car.carId);
  // The authored ids 7, 3, 9 became 1, 2, 3, written into the asset's own list.
  EXPECT_EQ(ids, (std::vector<int>{1, 2, 3}));
  // Points into the catalogue itself, not at a copy.
  EXPECT_EQ(data->GetCar(2), &cars.listCars[1]);
  EXPECT_EQ(data->GetCar(7), nullptr);  // authored ids are gone
  EXPECT_EQ(data->version, 230201100);
}

TEST_F(DataManagerTest, SelectionsOfZeroOrLessGiveTheFirstEntryAndUnknownOnesGiveNone) {
  core::DataManager* data = Create();
  struct Case {
    int selection;
    int expectedIndex;  // -1: none
  };
  // A positive selection n means index n - 1. With three entries, 3 is the last one found and 4
  // finds nothing, while 0 and -4 both fall back to index 0.
  for (const Case& c : {Case{0, 0}, Case{-4, 0}, Case{2, 1}, Case{3, 2}, Case{4, -1}}) {
    SCOPED_TRACE(c.selection);
    player->currentCar = c.selection;
    player->currentWheel = c.selection;
    player->currentTire = c.selection;
    EXPECT_EQ(data->CurrentCar(), c.expectedIndex < 0 ? nullptr : &cars.listCars[c.expectedIndex]);
    EXPECT_EQ(data->CurrentWheel(), c.expectedIndex < 0 ? nullptr : &wheels.listItems[c.expectedIndex]);
    EXPECT_EQ(data->CurrentTire(), c.expectedIndex < 0 ? nullptr : &tires.listItems[c.expectedIndex]);
  }
}

TEST_F(DataManagerTest, CurrentLevelFollowsTheProfileModeAndLevel) {
  core::DataManager* data = Create();
  player->currentMode = static_cast<int>(core::LEVEL_MODE::EXAMINATION_US);
  player->currentLevel = 4;
  // Level 4 is the first entry authored in this mode, so the match is by id and not by position.
  EXPECT_EQ(data->CurrentLevel(), &levels.listMode[2].listLevels[0]);
  EXPECT_EQ(data->GetLevel(1), &levels.listMode[2].listLevels[1]);  // within the current mode
  player->currentLevel = 0;  // the first level of the first mode, whatever the current mode
  EXPECT_EQ(data->CurrentLevel(), &levels.listMode[0].listLevels[0]);
  player->currentLevel = 1;
  player->currentMode = static_cast<int>(core::LEVEL_MODE::CITY);  // not in the catalogue
  EXPECT_EQ(data->CurrentLevel(), nullptr);
  EXPECT_EQ(data->GetLevel(1), nullptr);
  // No entry of the catalogue has this mode, so the positive level 1 finds nothing here either.
  player->currentMode = static_cast<int>(core::LEVEL_MODE::NONE);
  EXPECT_EQ(data->CurrentLevel(), nullptr);
}

TEST_F(DataManagerTest, CurrentColorIsTheSelectionOnlyWhenOwnedForTheCurrentCar) {
  core::DataManager* data = Create();
  player->currentCar = 1;  // base paint 2
  player->currentColor = 3;
  // Falls back to the base paint: car 1 has base paint 2, which is at index 1.
  EXPECT_EQ(data->CurrentColor(), &colors.listItems[1]) << "paint 3 exists but is not owned";
  player->UnlockColor(2, 3);  // owned for another car only
  EXPECT_EQ(data->CurrentColor(), &colors.listItems[1]);
  player->UnlockColor(1, 3);
  EXPECT_EQ(data->CurrentColor(), &colors.listItems[2]);
  player->currentCar = 3;  // base paint 3, paint 3 not owned for car 3
  player->currentColor = 1;
  EXPECT_EQ(data->CurrentColor(), &colors.listItems[2]);
  player->currentCar = 42;  // a car the catalogue does not have
  EXPECT_EQ(data->CurrentColor(), nullptr);
  // Takes the car as an argument and so ignores the selected car 42. Car 2 has base paint 1, at
  // index 0.
  EXPECT_EQ(data->BaseColor(2), &colors.listItems[0]);
  EXPECT_EQ(data->BaseColor(42), nullptr);
}

TEST_F(DataManagerTest, LevelListsOfAMode) {
  core::DataManager* data = Create();
  std::vector<std::string> names;
  for (const core::LevelModel* level : data->GetLevelByMode(core::LEVEL_MODE::ACADEMY))
    names.push_back(level->levelName);
  // Sorted by id, and the two levels with id 2 keep their authored order, so the sort has to be
  // stable.
  EXPECT_EQ(names, (std::vector<std::string>{"a1", "a2 first", "a2 second", "a3"}));
  EXPECT_EQ(levels.listMode[0].listLevels[0].levelName, "a3") << "the catalogue keeps its authored order";
  EXPECT_TRUE(data->GetLevelByMode(core::LEVEL_MODE::CITY).empty());
  // A mode that is listed without levels gives the same empty list as one that is not listed at
  // all.
  EXPECT_TRUE(data->GetLevelByMode(core::LEVEL_MODE::PLAZA).empty());

  // With a repeated id, the level authored first is the one found.
  EXPECT_EQ(data->GetLevel(core::LEVEL_MODE::ACADEMY, 2)->levelName, "a2 first");
  EXPECT_EQ(data->GetLevel(core::LEVEL_MODE::ACADEMY, 9), nullptr);
  EXPECT_EQ(data->GetLevel(core::LEVEL_MODE::CITY, 1), nullptr);

  EXPECT_EQ(data->GetLevelLicenseByMode(core::LEVEL_MODE::EXAMINATION_US)->levelName, "us4")
      << "first authored, not lowest id";
  EXPECT_EQ(data->GetLevelLicenseByMode(core::LEVEL_MODE::PLAZA), nullptr) << "a mode without levels";
  EXPECT_EQ(data->GetLevelLicenseByMode(core::LEVEL_MODE::EXAMINATION_IN), nullptr) << "a mode not in the catalogue";

  // Four academy levels, two of the US examination and none of the plaza make 6. The two levels
  // sharing an id both count.
  EXPECT_EQ(data->TotalLevel(), 6) << "the open-world levels do not count";
}

TEST_F(DataManagerTest, InterstitialGatesOpenWhenTheCompletedCountReachesTheThreshold) {
  core::DataManager* data = Create();
  struct Case {
    int completed, threshold;
    bool shown;
  };
  for (const Case& c : {Case{2, 3, false}, Case{3, 3, true}, Case{4, 3, true}, Case{0, 0, true}, Case{0, 1, false}}) {
    SCOPED_TRACE(testing::Message() << c.completed << " of " << c.threshold);
    player->completeCount = c.completed;
    player->remoteConfig->InterStartFromLevel = c.threshold;
    // One higher than the other gate's threshold, so the two settings cannot be confused. At 3
    // completed of 3, the start gate opens while this one, at 4, stays shut; at 4 completed both
    // are open.
    player->remoteConfig->InterFromLevel = c.threshold + 1;
    EXPECT_EQ(data->IsShowInterStart(), c.shown);
    EXPECT_EQ(data->IsShowInter(), c.completed >= c.threshold + 1);
  }
  // Without a remote configuration both gates stay shut, whatever the completed count.
  player->remoteConfig = nullptr;
  EXPECT_FALSE(data->IsShowInterStart());
  EXPECT_FALSE(data->IsShowInter());
}

TEST_F(DataManagerTest, UnlockThresholdsUseRemoteValuesAboveZeroElseTheirFallbacks) {
  core::DataManager* data = Create();
  struct Case {
    core::LEVEL_MODE mode;
    // A pointer to the member, so one loop can set a different field of the record for each mode.
    int core::RemoteConfig::*field;
    int fallback;
  };
  const Case cases[] = {{core::LEVEL_MODE::PLAZA, &core::RemoteConfig::Plaza, 6},
                        {core::LEVEL_MODE::OPENWORLD, &core::RemoteConfig::OpenWord, 3},
                        {core::LEVEL_MODE::EXAM, &core::RemoteConfig::DrivingTest, 12},
                        {core::LEVEL_MODE::POLICE_CHASE, &core::RemoteConfig::PoliceChase, 9}};
  for (const Case& c : cases) {
    for (int remote : {-1, 0, 5}) {
      SCOPED_TRACE(testing::Message() << "mode " << static_cast<int>(c.mode) << " remote " << remote);
      *player->remoteConfig = core::RemoteConfig{};
      (*player->remoteConfig).*c.field = remote;
      // The record is reset before each value, so just the field under test differs from its
      // default. -1 and 0 give the fallback and 5 is used as it is.
      EXPECT_EQ(data->GetConditionUnlockMode(c.mode), remote > 0 ? remote : c.fallback);
    }
  }
  *player->remoteConfig = core::RemoteConfig{};
  // A fresh record already holds 9 for this mode. That is above zero, so it wins over the fallback
  // of 12.
  EXPECT_EQ(data->GetConditionUnlockMode(core::LEVEL_MODE::EXAM), 9) << "the record's own default";
  EXPECT_EQ(data->GetConditionUnlockMode(core::LEVEL_MODE::ACADEMY), 0);
  for (core::LEVEL_MODE other :
       {core::LEVEL_MODE::CITY, core::LEVEL_MODE::EXAMINATION_BZ, core::LEVEL_MODE::TAXI, core::LEVEL_MODE::NONE}) {
    // Modes without a threshold of their own need 1, unlike the academy, which needs 0.
    EXPECT_EQ(data->GetConditionUnlockMode(other), 1);
  }
}

TEST_F(DataManagerTest, WithoutAProfileTheProfileLookUpsGiveNone) {
  core::DataManager* data = Create(/*withProfile=*/false);
  EXPECT_EQ(data->CurrentCar(), nullptr);
  EXPECT_EQ(data->CurrentLevel(), nullptr);
  EXPECT_EQ(data->CurrentColor(), nullptr);
  EXPECT_EQ(data->CurrentWheel(), nullptr);
  EXPECT_EQ(data->CurrentTire(), nullptr);
  EXPECT_EQ(data->GetLevel(1), nullptr);
  EXPECT_FALSE(data->IsShowInterStart());
  EXPECT_FALSE(data->IsShowInter());
  // With no remote record to read, the fallback applies, not the 9 of a default record.
  EXPECT_EQ(data->GetConditionUnlockMode(core::LEVEL_MODE::EXAM), 12);
  // Look-ups that need no profile still answer.
  EXPECT_EQ(data->GetCar(1), &cars.listCars[0]);
}

TEST_F(DataManagerTest, WithoutAssetsEveryLookUpGivesNoneAndTheGapsAreLogged) {
  SceneObject* object = SceneObject::Create("DataManager");
  // Attached to an active object, so the start-up runs at once with no assets set, and the log
  // entries exist before the profile is linked.
  auto* data = object->Attach<core::DataManager>();
  data->LinkProfile({[this] { return player; }, [this] { return player->remoteConfig; }});
  EXPECT_TRUE(log().Contains(platform::LogLevel::Error, "DataManager: no cars asset set"));
  EXPECT_TRUE(log().Contains(platform::LogLevel::Error, "DataManager: no instructors asset set"));
  // A selection of 0 normally means the first entry. Here there is no list to take it from, so the
  // fallback has to cope with that as well.
  player->currentCar = 0;
  player->currentLevel = 0;
  player->currentWheel = 0;
  EXPECT_EQ(data->CurrentCar(), nullptr);
  EXPECT_EQ(data->CurrentLevel(), nullptr);
  EXPECT_EQ(data->CurrentColor(), nullptr);
  EXPECT_EQ(data->CurrentWheel(), nullptr);
  EXPECT_EQ(data->GetTire(1), nullptr);
  EXPECT_EQ(data->BaseColor(1), nullptr);
  EXPECT_TRUE(data->GetLevelByMode(core::LEVEL_MODE::ACADEMY).empty());
  EXPECT_EQ(data->GetLevelLicenseByMode(core::LEVEL_MODE::ACADEMY), nullptr);
  EXPECT_EQ(data->TotalLevel(), 0);
}

TEST_F(DataManagerTest, ABasePaintMissingFromThePaintsIsReportedWithItsEntry) {
  // Changed before Create, because the check runs during start-up. The paints have IDs 1 to 3, so
  // 12 cannot be found.
  cars.listCars[1].baseColor = 12;
  Create();
  EXPECT_TRUE(log().Contains(platform::LogLevel::Error,
                             "content error in data/Cars.json: field 'listCars[1].baseColor': paint 12 is not in "
                             "data/Colors.json"));
  // The other two cars have base paints 2 and 3, which exist, so a single error is expected.
  EXPECT_EQ(log().Count("content error"), 1);
}

}  // namespace
