/*
 * Checks the catalogue from two sides: broken fields must fail with an error that names the file
 * and the entry, and the shipped data must load without errors and be complete. For the broken
 * cases, a table row's JSON goes through a small loader function into LoadError, which reads it
 * into a fresh asset and returns the error text, and the parameterised test searches that text for
 * the expected fragments. The remaining tests go further than that path: one reads fields directly
 * to keep the asset, one loads a file through the resource store, and the last builds a scene with
 * a DataManager on it.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/data/DataManager.h"
#include "platform/content/Content.h"
#include "platform/core/Scene.h"
#include "platform/io/Files.h"
#include "tests/support/EngineFixture.h"

namespace {

using platform::content::ContentError;
using platform::content::Json;

// Reads `fields` into a fresh asset of type T as the loader does for the file `file`; the
// content error, or "no error".
template <class T>
std::string LoadError(const std::string& file, const std::string& fields) {
  T asset;
  // The file name is just a label for messages. Nothing is opened here; the data comes from
  // `fields`.
  platform::content::LoadContext ctx(file);
  try {
    platform::content::ReadFields(platform::content::FieldsOf<T>(), &asset, Json::parse(fields), ctx, "asset");
  } catch (const ContentError& e) {
    // Returned as a string, so the text outlives the exception. An exception of another type is
    // not turned into text: it leaves the function and gtest reports the test as failed.
    return e.what();
  }
  return "no error";
}

class CatalogueContentTest : public testing_support::EngineTest {
 protected:
  // Loads an empty scene so that LoadShipped has an active scene to build its object into.
  CatalogueContentTest() {
    platform::SceneManager::RegisterScene("Base", [](platform::Scene&) {});
    platform::SceneManager::LoadScene("Base");
  }

  // The shipped catalogue on a base-scene DataManager.
  core::DataManager* LoadShipped() {
    // Builds the object from scene JSON, so the asset fields are filled by the content loader from
    // paths, not by assignment. The paths carry no file extension. The scene file name passed
    // along is a label, as the JSON is given inline.
    platform::content::BuildSceneFromJson(Json::parse(R"({"objects": [{"name": "DataManager", "components": [
      {"type": "DataManager", "fields": {"cars": "data/Cars", "levels": "data/Levels", "colors": "data/Colors",
        "wheels": "data/Wheels", "tires": "data/Tires", "levelPlayer": "data/LevelPlayer",
        "instructors": "data/Instructors"}}]}]})"),
                                        "scenes/Base.json", *platform::SceneManager::GetActiveScene());
    return platform::SceneObject::Find("DataManager")->FindComponent<core::DataManager>();
  }
};

// One row of the table of broken inputs. A row chooses its asset type through the function
// pointer, which lets cases for different asset types share one parameter type and one test body.
struct BrokenCase {
  // Becomes the last part of the gtest test name, so it has to be unique within the table and made
  // of letters, digits or underscores.
  const char* name;
  std::string (*load)(const std::string& fields);
  // An owning string and not a literal, because the experience tables are put together at run
  // time.
  std::string fields;
  std::vector<const char*> mentions;  // besides "content error in"
};

// These functions share one signature, and each fixes an asset type and the file name its errors
// should show. A fragment in the table that names a file must match the name given here.
std::string Cars(const std::string& f) { return LoadError<core::CarData>("data/Cars.json", f); }
std::string Paints(const std::string& f) { return LoadError<core::CustomData>("data/Colors.json", f); }
std::string Levels(const std::string& f) { return LoadError<core::LevelData>("data/Levels.json", f); }
std::string Exp(const std::string& f) { return LoadError<core::LevelPlayerData>("data/LevelPlayer.json", f); }
std::string Instructors(const std::string& f) { return LoadError<core::InstructorData>("data/Instructors.json", f); }
std::string Missions(const std::string& f) {
  return LoadError<core::OpenWorldMissionData>("data/OpenWorldMissions.json", f);
}

// Joins the fixture with the parameter, so each broken case also runs with an engine and an active
// scene.
class BrokenCatalogue : public CatalogueContentTest, public testing::WithParamInterface<BrokenCase> {};

// Thirty rows with positive requirements, then one change per case.
std::string ExpTable(int brokenRow, const char* brokenRowJson, int rows = 30) {
  // `brokenRow` counts from 0, and its JSON replaces the whole row. With 5, the sixth row is the
  // broken one and errors name it as listLevelPlayer[5]. With -1 no index matches, and all rows
  // stay good.
  std::string json = R"({"listLevelPlayer": [)";
  for (int i = 0; i < rows; ++i) {
    if (i > 0) json += ",";
    json += i == brokenRow ? brokenRowJson : R"({"expRequired": 100, "rewardedGold": 50})";
  }
  return json + "]}";
}
// With 29 good rows the last index is 28, so the error has to point at row 29, the first one
// absent.
const std::string kShortTable = ExpTable(-1, "", 29);
const std::string kZeroRequirement = ExpTable(5, R"({"expRequired": 0, "rewardedGold": 50})");
// Row 29 is the last of thirty, so this case also shows that the row check reaches the end of the
// table.
const std::string kNegativeReward = ExpTable(29, R"({"expRequired": 100, "rewardedGold": -1})");

TEST_P(BrokenCatalogue, FailsNamingTheFileAndTheEntry) {
  // Had the load succeeded, this would hold "no error", and the first expectation would fail and
  // print it.
  const std::string error = GetParam().load(GetParam().fields);
  EXPECT_NE(error.find("content error in "), std::string::npos) << error;
  // The fragments may stand anywhere in the message and in any order. These are expectations and
  // not assertions, so one run reports all the fragments that are absent.
  for (const char* text : GetParam().mentions) EXPECT_NE(error.find(text), std::string::npos) << error;
}

// Indexes in the quoted paths count from 0, while IDs count from 1. In PaintOutOfOrder the IDs are
// 1, 3, 2: the entry at index 1 should have ID 2 but has 3, so listItems[1] is named and not the
// later entry. In GapInLevelIds three levels must cover 1 to 3, but the ids are 1, 4, 2. Level 3
// is absent, and as no single entry stands for it, the error names the mode. A duplicate is
// reported at its later entry, with the earlier one in brackets.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenCatalogue,
    testing::Values(
        BrokenCase{"NegativeCarPrice",
                   Cars,
                   R"({"listCars": [{"carName": "A", "speed": 100}, {"carName": "B", "speed": 90, "price": -5}]})",
                   {"data/Cars.json", "'listCars[1]'", "car 'B'", "negative price (-5)"}},
        BrokenCase{"UnknownCarUnlockType",
                   Cars,
                   R"({"listCars": [{"speed": 100, "unlockType": 9}]})",
                   {"data/Cars.json", "'listCars[0]'", "unknown unlock type 9"}},
        BrokenCase{"CarWithoutSpeed",
                   Cars,
                   R"({"listCars": [{"carName": "Slow"}]})",
                   {"'listCars[0]'", "car 'Slow' needs a positive speed"}},
        BrokenCase{"DuplicatePaint",
                   Paints,
                   R"({"listItems": [{"ID": 1}, {"ID": 2}, {"ID": 2}]})",
                   {"data/Colors.json", "'listItems[2]'", "duplicate ID 2 (also listItems[1])"}},
        BrokenCase{"PaintOutOfOrder",
                   Paints,
                   R"({"listItems": [{"ID": 1}, {"ID": 3}, {"ID": 2}]})",
                   {"'listItems[1]'", "ID 3 is out of order: entry 2 must have ID 2"}},
        BrokenCase{"NegativePaintPrice",
                   Paints,
                   R"({"listItems": [{"ID": 1, "Name": "Red", "Price": -100}]})",
                   {"'listItems[0]'", "item 1 'Red' has a negative price (-100)"}},
        BrokenCase{"UnknownListType", Paints, R"({"type": 7, "listItems": []})", {"'type'", "unknown type 7"}},
        BrokenCase{
            "DuplicateLevel",
            Levels,
            R"({"listMode": [{"ID": 1, "mode": 1, "listLevels": [{"levelId": 1, "mode": 1},
                       {"levelId": 2, "mode": 1}, {"levelId": 1, "mode": 1}]}]})",
            {"data/Levels.json", "'listMode[0].listLevels[2]'", "duplicate ID 1 (also listMode[0].listLevels[0])"}},
        BrokenCase{"ModeListedTwice",
                   Levels,
                   R"({"listMode": [{"ID": 1, "mode": 2}, {"ID": 2, "mode": 2}]})",
                   {"'listMode[1]'", "mode 2 is listed twice (also listMode[0])"}},
        BrokenCase{"DuplicateModeId",
                   Levels,
                   R"({"listMode": [{"ID": 4, "mode": 1}, {"ID": 4, "mode": 2}]})",
                   {"'listMode[1]'", "duplicate mode ID 4"}},
        BrokenCase{
            "ModeNone", Levels, R"({"listMode": [{"ID": 1, "mode": -1}]})", {"'listMode[0]'", "unknown mode -1"}},
        BrokenCase{
            "LevelInTheWrongMode",
            Levels,
            R"({"listMode": [{"ID": 1, "mode": 3, "listLevels": [{"levelId": 1, "levelName": "P1", "mode": 1}]}]})",
            {"'listMode[0].listLevels[0]'", "entry 1 has mode 1 inside mode 3"}},
        BrokenCase{"LevelIdZero",
                   Levels,
                   R"({"listMode": [{"ID": 1, "mode": 1, "listLevels": [{"levelId": 0, "mode": 1}]}]})",
                   {"'listMode[0].listLevels[0]'", "needs a levelId of 1 or more"}},
        BrokenCase{"GapInLevelIds",
                   Levels,
                   R"({"listMode": [{"ID": 1, "Name": "Academy", "mode": 1, "listLevels": [
                       {"levelId": 1, "mode": 1}, {"levelId": 4, "mode": 1}, {"levelId": 2, "mode": 1}]}]})",
                   {"data/Levels.json", "'listMode[0]'",
                    "mode 'Academy' has no level 3: the ids of its 3 levels must be 1 to 3 without gaps"}},
        BrokenCase{"BrokenLevelTemplate",
                   Levels,
                   R"({"listMode": [{"ID": 1, "mode": 1, "listLevels": [
                       {"levelId": 1, "mode": 1, "levelSource": "tests/BrokenTemplate"}]}]})",
                   {"'listMode[0].listLevels[0].levelSource'", "template 'tests/BrokenTemplate'", "unreadable JSON"}},
        BrokenCase{
            "NegativeLevelReward",
            Levels,
            R"({"listMode": [{"ID": 1, "mode": 9, "listLevels": [{"levelId": 1, "mode": 9, "baseGold": -10}]}]})",
            {"'listMode[0].listLevels[0]'", "negative reward (-10)"}},
        BrokenCase{"ShortExperienceTable",
                   Exp,
                   kShortTable,
                   {"data/LevelPlayer.json", "'listLevelPlayer[29]'", "needs rows 0 to 29 but has 29 rows"}},
        BrokenCase{"ZeroExperienceRequirement",
                   Exp,
                   kZeroRequirement,
                   {"'listLevelPlayer[5]'", "experience level 5 needs a positive expRequired"}},
        BrokenCase{"NegativeLevelUpReward", Exp, kNegativeReward, {"'listLevelPlayer[29]'", "negative reward (-1)"}},
        BrokenCase{"InstructorOutOfOrder",
                   Instructors,
                   R"({"listInstructor": [{"ID": 2}, {"ID": 1}]})",
                   {"data/Instructors.json", "'listInstructor[0]'", "ID 2 is out of order"}},
        BrokenCase{"DuplicateMission",
                   Missions,
                   R"({"listMissionModes": [{"ID": 1, "mode": 0, "listLevels": [
                       {"ID": 1, "mode": 0, "baseTime": 60}, {"ID": 1, "mode": 0, "baseTime": 60}]}]})",
                   {"data/OpenWorldMissions.json", "'listMissionModes[0].listLevels[1]'", "duplicate ID 1"}},
        BrokenCase{
            "MissionWithoutTime",
            Missions,
            R"({"listMissionModes": [{"ID": 1, "mode": 2, "listLevels": [{"ID": 1, "Name": "Chase", "mode": 2}]}]})",
            {"'listMissionModes[0].listLevels[0]'", "mission 1 'Chase' needs a positive baseTime"}},
        BrokenCase{"UnknownMissionMode",
                   Missions,
                   R"({"listMissionModes": [{"ID": 1, "mode": 5}]})",
                   {"'listMissionModes[0]'", "unknown mode 5"}}),
    [](const testing::TestParamInfo<BrokenCase>& info) { return std::string(info.param.name); });

// The counterpart to the broken cases, which keeps the checks from becoming too strict. A price of
// 0 is allowed, and so are level ids 2, 1, because they still cover 1 to 2 without a gap. Paints
// have the stricter rule, since their order must match their IDs.
TEST_F(CatalogueContentTest, WellFormedListsLoadWithoutError) {
  EXPECT_EQ(Exp(ExpTable(-1, "")), "no error");
  EXPECT_EQ(Paints(R"({"type": 2, "listItems": [{"ID": 1}, {"ID": 2, "Price": 0}]})"), "no error");
  EXPECT_EQ(Levels(R"({"listMode": [{"ID": 1, "mode": 1, "listLevels": [{"levelId": 2, "mode": 1},
                                                                       {"levelId": 1, "mode": 1}]}]})"),
            "no error")
      << "levels may be authored out of order";
}

// A template that does not exist is treated differently from one that cannot be parsed: this one
// gives a warning and loading goes on, while BrokenLevelTemplate in the table ends in an error.
TEST_F(CatalogueContentTest, AMissingTemplateIsReportedAndTheRestOfTheCatalogueLoads) {
  // Read here directly and not through LoadError, which drops its asset and returns just the text.
  core::LevelData data;
  platform::content::LoadContext ctx("data/Levels.json");
  platform::content::ReadFields(platform::content::FieldsOf<core::LevelData>(), &data, Json::parse(R"({"listMode": [
    {"ID": 1, "mode": 1, "listLevels": [{"levelId": 1, "mode": 1, "levelSource": "levels/NotYetAuthored"},
                                        {"levelId": 2, "mode": 1, "levelSource": "tests/Lamp"}]}]})"),
                              ctx, "LevelData");
  // An assertion, because the entries at index 0 and 1 are read below.
  ASSERT_EQ(data.listMode.at(0).listLevels.size(), 2u);
  const core::LevelModel& missing = data.listMode[0].listLevels[0];
  // The reference keeps the name as authored even though it resolves to null further down.
  EXPECT_EQ(missing.levelSource.name, "levels/NotYetAuthored");
  EXPECT_TRUE(log().Contains(platform::LogLevel::Warning,
                             "content warning in data/Levels.json: field 'listMode[0].listLevels[0].levelSource': "
                             "template 'levels/NotYetAuthored' is not available yet"));
  EXPECT_EQ(log().Count("content warning"), 1) << "an existing template is not reported";
  EXPECT_EQ(missing.levelSource.Get(), nullptr);
  EXPECT_NE(data.listMode[0].listLevels[1].levelSource.Get(), nullptr);
}

TEST_F(CatalogueContentTest, ABrokenAssetFileFailsItsLoadWithTheFileAndEntryLogged) {
  testing_support::TempDir dir;
  // The content root is static state shared with other tests, so it is remembered here and put
  // back once the load is done.
  const std::string root = platform::ResourceStore::ContentRoot();
  platform::ResourceStore::SetContentRoot(dir.path());
  ASSERT_TRUE(platform::files::CreateDirectories(dir.path() + "/data"));
  // A file on disk wraps its data in a type and a fields object, while the table's cases pass the
  // inner fields alone. The speed is positive, which leaves the price as the one thing wrong with
  // the car.
  ASSERT_TRUE(platform::files::WriteAtomic(
      dir.path() + "/data/Cars.json", R"({"type": "CarData", "fields": {"listCars": [{"speed": 1, "price": -1}]}})"));
  // At this level a content error does not reach the caller as an exception: the load returns null
  // and the message goes to the log.
  EXPECT_EQ(platform::ResourceStore::Load<core::CarData>("data/Cars"), nullptr);
  platform::ResourceStore::SetContentRoot(root);
  EXPECT_TRUE(log().Contains(platform::LogLevel::Error, "content error in data/Cars.json: field 'listCars[0]'"));
}

TEST_F(CatalogueContentTest, TheShippedCatalogueLoadsCleanAndIsComplete) {
  core::DataManager* data = LoadShipped();
  ASSERT_NE(data, nullptr);
  // Building the scene also runs the component's start-up, which sets the instance.
  ASSERT_EQ(core::DataManager::Instance.get(), data);
  // Entries below error level are let through; an error names itself through its message.
  for (const auto& entry : log().Entries()) {
    EXPECT_LT(entry.level, platform::LogLevel::Error) << entry.message;
  }

  // Cars: car 1 free, the others for coins or rewarded ads, each with its own price, speed and limit.
  const auto& cars = data->cars->listCars;
  ASSERT_GE(cars.size(), 8u);
  EXPECT_EQ(cars[0].unlockType, core::PRICE_TYPE::FREE);
  EXPECT_EQ(cars[0].price, 0);
  // These sets find repeated values, as inserting a value already present leaves the set
  // unchanged. Prices are gathered from cars sold for gold alone, while speeds and crash values
  // are gathered from all cars.
  std::set<int> prices, crashes;
  std::set<float> speeds;
  for (size_t i = 0; i < cars.size(); ++i) {
    // Cars are numbered by position, so the car at index 0 has ID 1.
    EXPECT_EQ(cars[i].carId, static_cast<int>(i) + 1);
    EXPECT_FALSE(cars[i].carSource.empty());
    if (i > 0) {
      EXPECT_TRUE(cars[i].unlockType == core::PRICE_TYPE::GOLD || cars[i].unlockType == core::PRICE_TYPE::ADS) << i;
      if (cars[i].unlockType == core::PRICE_TYPE::GOLD) {
        // The second member of the insert result is false when an earlier gold car already has
        // this price.
        EXPECT_TRUE(prices.insert(cars[i].price).second) << i;
      } else {
        EXPECT_GT(cars[i].numberAds, 0) << i;
      }
    }
    speeds.insert(cars[i].speed);
    crashes.insert(cars[i].crash);
  }
  // The sizes are equal only if no two cars share a value.
  EXPECT_EQ(speeds.size(), cars.size());
  EXPECT_EQ(crashes.size(), cars.size());

  // Lower bounds, so paints, rims and tyres can be added without touching the test. The experience
  // table and the instructors below are checked for an exact count.
  EXPECT_GE(data->colors->listItems.size(), 8u);
  EXPECT_GE(data->wheels->listItems.size(), 6u);
  EXPECT_GE(data->tires->listItems.size(), 6u);
  EXPECT_EQ(data->GetWheel(1)->Price, 0) << "rim 1 is owned by every car";
  EXPECT_EQ(data->GetTire(1)->Price, 0) << "tyre 1 is owned by every car";
  EXPECT_EQ(data->levelPlayer->listLevelPlayer.size(), 30u);
  EXPECT_EQ(data->instructors->listInstructor.size(), 3u);

  // Every mode with levels, the examinations with their licence level.
  for (core::LEVEL_MODE mode :
       {core::LEVEL_MODE::ACADEMY, core::LEVEL_MODE::CITY, core::LEVEL_MODE::PLAZA, core::LEVEL_MODE::EXAMINATION_US,
        core::LEVEL_MODE::EXAMINATION_BZ, core::LEVEL_MODE::EXAMINATION_ID, core::LEVEL_MODE::EXAMINATION_IN,
        core::LEVEL_MODE::OPENWORLD, core::LEVEL_MODE::EXAM, core::LEVEL_MODE::POLICE_CHASE}) {
    SCOPED_TRACE(static_cast<int>(mode));
    const auto list = data->GetLevelByMode(mode);
    ASSERT_FALSE(list.empty());
    // The list comes back sorted by level id, so position plus one must equal the id. This holds
    // whatever order the levels were authored in, and a gap or a duplicate would break it.
    for (size_t i = 0; i < list.size(); ++i) EXPECT_EQ(list[i]->levelId, static_cast<int>(i) + 1);
    EXPECT_NE(data->GetLevelLicenseByMode(mode), nullptr);
  }
  for (const core::LevelModel* level : data->GetLevelByMode(core::LEVEL_MODE::OPENWORLD)) EXPECT_GT(level->baseGold, 0);

  // Loaded on its own, because the missions are not among the assets given to the DataManager
  // above.
  const auto* missions = platform::ResourceStore::Load<core::OpenWorldMissionData>("data/OpenWorldMissions");
  ASSERT_NE(missions, nullptr);
  std::set<core::MissionMode> kinds;
  for (const auto& mode : missions->listMissionModes) {
    kinds.insert(mode.mode);
    EXPECT_FALSE(mode.listLevels.empty());
  }
  // Counts distinct modes, so the list must cover five different kinds.
  EXPECT_EQ(kinds.size(), 5u);
}

}  // namespace
