/*
 * Builds scenes, templates, data assets and project settings from JSON and checks both the
 * resulting objects and the wording of the errors. The small types declared here list their JSON
 * fields in Describe, and the content code fills them through that list. Broken input is expected
 * to raise ContentError when a scene or file is read directly, but to give null and a log entry
 * when it is loaded through the ResourceStore. Several tests point the static content root at a
 * temporary directory and have to put the old root back before they end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/content/Content.h"
#include "platform/core/Scene.h"
#include "platform/io/Files.h"
#include "tests/support/EngineFixture.h"

namespace {

using platform::SceneObject;
using platform::content::ContentError;
using platform::content::Json;

// A data asset with a number, a list and a color. An asset file picks this class by writing its
// name under "type".
class TestSettings : public platform::Asset {
 public:
  std::string_view TypeName() const override { return "TestSettings"; }
  float gravity = 0;
  std::vector<int> levels;
  platform::Color tint;
  // The strings are the names used in JSON, and they are tied to members by pointer, so renaming a
  // member leaves content files valid while changing a string does not.
  static void Describe(platform::content::Fields<TestSettings>& f) {
    f.Add("gravity", &TestSettings::gravity).Add("levels", &TestSettings::levels).Add("tint", &TestSettings::tint);
  }
};
ENGINE_REGISTER(TestSettings)

struct Record {
  // A plain value without registration: it is read as an entry of a list field, and errors point
  // into it by path, such as records[0].id.
  int id = 0;
  std::string title;
  static void Describe(platform::content::Fields<Record>& f) { f.Add("id", &Record::id).Add("title", &Record::title); }
};

// Holds one field for each kind of value the tests need: number, text, object and component
// handles, a list of records, a shared asset, a template and an enumeration.
class TestProbe : public platform::Component {
 public:
  ENGINE_TYPE(TestProbe)
  float speed = 1;
  // The two handles below are written in JSON as {"ref": "<id>"}. For target that gives the object
  // with this id, for peer the TestProbe on that object.
  std::string label;
  platform::Handle<SceneObject> target;
  platform::Handle<TestProbe> peer;
  std::vector<Record> records;
  // Points to the asset that the ResourceStore shares, so the probe must not delete it.
  TestSettings* settings = nullptr;
  const platform::Template* spawn = nullptr;
  enum class Mode { Walk, Drive } mode = Mode::Walk;
  float speedAtCreate = -1;
  // Copies speed at the moment of creation. If the hook ran before the fields were filled, the
  // copy would be the default 1 and not the authored value.
  void OnCreate() override { speedAtCreate = speed; }
  static void Describe(platform::content::Fields<TestProbe>& f) {
    f.Add("speed", &TestProbe::speed)
        .Add("label", &TestProbe::label)
        .Add("target", &TestProbe::target)
        .Add("peer", &TestProbe::peer)
        .Add("records", &TestProbe::records)
        .Add("settings", &TestProbe::settings)
        .Add("spawn", &TestProbe::spawn)
        .Add("mode", &TestProbe::mode);
  }
};
ENGINE_REGISTER(TestProbe)

class ContentTest : public testing_support::EngineTest {
 protected:
  // Loads an empty scene and returns it. A later call loads another one, so a reference from an
  // earlier call must not be kept.
  platform::Scene& NewScene() {
    platform::SceneManager::RegisterScene("Blank", [](platform::Scene&) {});
    platform::SceneManager::LoadScene("Blank");
    return *platform::SceneManager::GetActiveScene();
  }
  // Returns the message of the ContentError, or "no error" when the scene was built. Other
  // exceptions are not caught and fail the test that called it.
  std::string BuildError(const char* text) {
    platform::Scene& scene = NewScene();
    try {
      platform::content::BuildSceneFromJson(Json::parse(text), "scenes/Broken.json", scene);
    } catch (const ContentError& e) {
      return e.what();
    }
    return "no error";
  }
};

TEST_F(ContentTest, SceneFieldsReferencesAndAssetsResolveBeforeCreation) {
  platform::Scene& scene = NewScene();
  // Object a refers to b, which comes later in the list, so references can be resolved only once
  // all the objects exist.
  platform::content::BuildSceneFromJson(Json::parse(R"({"objects": [
    {"id": "a", "name": "A", "position": [1, 2, 3], "rotation": [0, 90, 0],
     "components": [{"type": "TestProbe", "fields": {
        "speed": 4, "target": {"ref": "b"}, "peer": {"ref": "b"},
        "records": [{"id": 1, "title": "one"}, {"id": 2, "title": "two"}],
        "settings": "tests/ProbeSettings", "spawn": "tests/Lamp"}}]},
    {"id": "b", "name": "B", "active": false, "components": [{"type": "TestProbe"}]}
  ]})"),
                                      "scenes/Test.json", scene);
  auto* a = SceneObject::Find("A");
  ASSERT_NE(a, nullptr);
  auto* probe = a->FindComponent<TestProbe>();
  ASSERT_NE(probe, nullptr);
  // 4 is the authored speed; the default is 1.
  EXPECT_FLOAT_EQ(probe->speedAtCreate, 4);
  // B is inactive, and yet the handle reaches it; only the search by name at the end passes it
  // over.
  EXPECT_EQ(probe->target->name(), "B");
  EXPECT_EQ(probe->peer.get(), probe->target->FindComponent<TestProbe>());
  ASSERT_EQ(probe->records.size(), 2u);
  EXPECT_EQ(probe->records[1].title, "two");
  ASSERT_NE(probe->settings, nullptr);
  // The expected numbers are those of the tests/ProbeSettings asset and must change together with
  // it.
  EXPECT_FLOAT_EQ(probe->settings->gravity, -9.81f);
  EXPECT_EQ(probe->settings->levels, (std::vector<int>{1, 2, 3}));
  EXPECT_NEAR(probe->settings->tint.g, 128.0f / 255.0f, 1e-3);
  EXPECT_EQ(platform::ResourceStore::Load<TestSettings>("tests/ProbeSettings"), probe->settings);  // shared
  // A yaw of 90 degrees turns forward from +Z to +X.
  EXPECT_TRUE(a->transform().forward() == platform::Vector3(1, 0, 0));
  EXPECT_FALSE(SceneObject::Find("B"));  // authored inactive
}

TEST_F(ContentTest, TemplateInstancesAreNamedClonesWithTheirOwnReferences) {
  NewScene();
  auto* lamp = platform::ResourceStore::Load<platform::Template>("tests/Lamp");
  ASSERT_NE(lamp, nullptr);
  auto* parent = SceneObject::Create("Holder");
  parent->transform().set_position({10, 0, 0});
  // The position given is in world space: (10, 0, 5) under a parent at (10, 0, 0) becomes the
  // local (0, 0, 5) checked below.
  SceneObject* first = platform::Instantiate(*lamp, {10, 0, 5}, platform::Quaternion::identity(), parent);
  SceneObject* second = platform::Instantiate(*lamp);
  EXPECT_EQ(first->name(), "Lamp(Clone)");
  EXPECT_EQ(first->parent(), parent);
  EXPECT_TRUE(first->transform().localPosition() == platform::Vector3(0, 0, 5));
  EXPECT_EQ(first->tag(), "Car");
  EXPECT_EQ(platform::Layers::LayerToName(first->layer()), "Player");
  auto* p1 = first->FindComponent<TestProbe>();
  auto* p2 = second->FindComponent<TestProbe>();
  EXPECT_FLOAT_EQ(p1->speedAtCreate, 2.5f);  // created inside Instantiate
  // The template's inner reference has to lead to the Bulb of the same copy. If it were copied as
  // it stands, both lamps would point at one object.
  EXPECT_EQ(p1->target.get(), first->FindChild("Bulb"));
  EXPECT_EQ(p2->target.get(), second->FindChild("Bulb"));
}

// One broken scene and the pieces of text its error must contain. The name becomes part of the
// test's name, for which GoogleTest accepts letters and digits.
struct BrokenCase {
  const char* name;
  const char* json;
  std::vector<const char*> mentions;
};

class BrokenContent : public ContentTest, public testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenContent, FailsWithOneClearError) {
  const std::string error = BuildError(GetParam().json);
  EXPECT_NE(error, "no error");
  // The full message is printed on a mismatch, since the missing piece alone would not show what
  // was reported.
  for (const char* text : GetParam().mentions) EXPECT_NE(error.find(text), std::string::npos) << error;
}

// The numbers are picked to slip past a careless conversion. 4294967296 is 2 to the power of 32,
// which cut down to 32 bits becomes 0, a valid id and a valid mode. 1e39 fits a double but exceeds
// the largest float, about 3.4e38, and would turn into infinity. 1.5 is in range but not whole.
// Each case must fail with an error that names the object or the file.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenContent,
    testing::Values(
        BrokenCase{"UnknownComponent",
                   R"({"objects": [{"name": "Car", "components": [{"type": "NoSuchThing"}]}]})",
                   {"scenes/Broken.json", "'Car'", "NoSuchThing"}},
        BrokenCase{
            "WrongFieldType",
            R"({"objects": [{"name": "Car", "components": [{"type": "TestProbe", "fields": {"speed": "fast"}}]}]})",
            {"scenes/Broken.json", "'Car'", "'speed'", "number"}},
        BrokenCase{"UnknownField",
                   R"({"objects": [{"name": "Car", "components": [{"type": "TestProbe", "fields": {"sped": 1}}]}]})",
                   {"'Car'", "'sped'"}},
        BrokenCase{
            "DanglingReference",
            R"({"objects": [{"name": "Car", "components": [{"type": "TestProbe", "fields": {"target": {"ref": "x"}}}]}]})",
            {"'Car'", "'target'", "'x'"}},
        BrokenCase{
            "WrongReferencedComponent",
            R"({"objects": [{"id": "e", "name": "Empty"}, {"name": "Car", "components": [{"type": "TestProbe", "fields": {"peer": {"ref": "e"}}}]}]})",
            {"'Car'", "'peer'"}},
        BrokenCase{
            "MissingAsset",
            R"({"objects": [{"name": "Car", "components": [{"type": "TestProbe", "fields": {"settings": "tests/Nope"}}]}]})",
            {"'Car'", "'settings'", "tests/Nope"}},
        BrokenCase{
            "BadNestedRecord",
            R"({"objects": [{"name": "Car", "components": [{"type": "TestProbe", "fields": {"records": [{"id": 1.5}]}}]}]})",
            {"'Car'", "records[0].id"}},
        BrokenCase{
            "WholeNumberOutOfRange",
            R"({"objects": [{"name": "Car", "components": [{"type": "TestProbe", "fields": {"records": [{"id": 4294967296}]}}]}]})",
            {"'Car'", "records[0].id", "range"}},
        BrokenCase{
            "NegativeWholeNumberOutOfRange",
            R"({"objects": [{"name": "Car", "components": [{"type": "TestProbe", "fields": {"records": [{"id": -4294967296}]}}]}]})",
            {"'Car'", "records[0].id", "range"}},
        BrokenCase{"UnknownTag", R"({"objects": [{"name": "Car", "tag": "Nope"}]})", {"'Car'", "'tag'"}},
        // Numbers that would become infinity, and fields of the wrong shape.
        BrokenCase{"InfiniteField",
                   R"({"objects": [{"name": "Car", "components": [{"type": "TestProbe", "fields": {"speed": 1e39}}]}]})",
                   {"'Car'", "'speed'", "out of range"}},
        BrokenCase{"InfinitePosition", R"({"objects": [{"name": "Car", "position": [0, 1e39, 0]}]})",
                   {"'Car'", "'position'", "out of range"}},
        BrokenCase{"InfiniteScale", R"({"objects": [{"name": "Car", "scale": [-1e300, 1, 1]}]})",
                   {"'Car'", "'scale'", "out of range"}},
        BrokenCase{"InfiniteRotation", R"({"objects": [{"name": "Car", "rotation": [0, 0, 0, 1e39]}]})",
                   {"'Car'", "'rotation'"}},
        BrokenCase{"InfiniteListEntry",
                   R"({"objects": [{"name": "Car", "components": [{"type": "TestProbe", "fields": {"records": [{"id": 1}, {"id": 1e39}]}}]}]})",
                   {"'Car'", "records[1].id"}},
        BrokenCase{"RectNotAnObject", R"({"objects": [{"name": "Panel", "rect": [0, 0]}]})",
                   {"'Panel'", "'rect'", "object"}},
        BrokenCase{"EnumerationOutOfRange",
                   R"({"objects": [{"name": "Car", "components": [{"type": "TestProbe", "fields": {"mode": 4294967296}}]}]})",
                   {"'Car'", "'mode'", "range"}},
        BrokenCase{"NotAScene", R"({"things": []})", {"scenes/Broken.json"}}),
    [](const testing::TestParamInfo<BrokenCase>& info) { return std::string(info.param.name); });

TEST_F(ContentTest, UnreadableJsonNamesTheFile) {
  testing_support::TempDir dir;
  const std::string path = dir.path() + "/bad.json";
  ASSERT_TRUE(platform::files::WriteAtomic(path, "{ not json"));
  try {
    platform::content::ReadJsonFile(path);
    FAIL() << "no error";
  } catch (const ContentError& e) {
    // The file name is enough here; the rest of the path and the parser's wording are left open.
    EXPECT_NE(std::string(e.what()).find("bad.json"), std::string::npos);
  }
}

// With parsed files kept (the level runner's fresh games), a file read again is parsed again only
// when its text changed, whatever its size and time stamp, and a broken one still fails every read.
TEST_F(ContentTest, KeptParsedFilesFollowTheFileText) {
  testing_support::TempDir dir;
  const std::string path = dir.path() + "/kept.json";
  // The switch is static and outlives the test, so it is turned off again further down.
  platform::content::KeepParsedFiles(true);
  ASSERT_TRUE(platform::files::WriteAtomic(path, R"({"speed": 1})"));
  const auto first = platform::content::ReadJsonFile(path);
  // Compares the returned pointers, not the contents: the same pointer means that the text was not
  // parsed a second time.
  EXPECT_EQ(platform::content::ReadJsonFile(path), first);  // the same text: what was parsed
  // One digit differs, so the file keeps its length, and it is written right after the last one,
  // so its time stamp may be equal too. Only the text tells them apart.
  ASSERT_TRUE(platform::files::WriteAtomic(path, R"({"speed": 2})"));  // as long, at once
  EXPECT_EQ((*platform::content::ReadJsonFile(path))["speed"], 2);
  ASSERT_TRUE(platform::files::WriteAtomic(path, R"({"speed": 2)"));
  // Read twice on purpose: the second read must neither return the last good document nor treat
  // the failure as a result worth keeping.
  EXPECT_THROW(platform::content::ReadJsonFile(path), ContentError);
  EXPECT_THROW(platform::content::ReadJsonFile(path), ContentError);
  platform::content::KeepParsedFiles(false);
  ASSERT_TRUE(platform::files::WriteAtomic(path, R"({"speed": 1})"));
  // The text is once more that of the first read, so equal contents would not show a difference; a
  // new pointer does.
  EXPECT_NE(platform::content::ReadJsonFile(path), first);  // nothing kept any more
  EXPECT_EQ((*platform::content::ReadJsonFile(path))["speed"], 1);
}

TEST_F(ContentTest, MissingResourceIsNoneWithAnError) {
  NewScene();
  EXPECT_EQ(platform::ResourceStore::Load<TestSettings>("tests/Nothing"), nullptr);
  EXPECT_EQ(platform::ResourceStore::Load<TestSettings>("../etc/passwd"), nullptr);
  // Checks the level as well as the text: a missing resource counts as an error, not as a mere
  // note.
  EXPECT_TRUE(log().Contains(platform::LogLevel::Error, "tests/Nothing"));
}

TEST_F(ContentTest, AResourceThatFailsIsReportedOnceHoweverOftenItIsAskedFor) {
  testing_support::TempDir dir;
  // Three ways to fail: Broken is valid JSON with a text where a number belongs, Torn ends in the
  // middle, and Missing has no file.
  ASSERT_TRUE(platform::files::WriteAtomic(dir.path() + "/Broken.json",
                                           R"({"type": "TestSettings", "fields": {"gravity": "x"}})"));
  ASSERT_TRUE(platform::files::WriteAtomic(dir.path() + "/Torn.json", R"({"type": )"));
  // The content root is static, so it is saved here and restored before the log is counted.
  const std::string root = platform::ResourceStore::ContentRoot();
  platform::ResourceStore::SetContentRoot(dir.path());
  NewScene();
  for (int i = 0; i < 1000; ++i) {
    for (const char* name : {"Broken", "Torn", "Missing"})
      EXPECT_EQ(platform::ResourceStore::Load<TestSettings>(name), nullptr);
    // The same name asked for as another type fails as well. The count of one for Broken covers
    // both types, so the report goes by name and not by name and type.
    EXPECT_EQ(platform::ResourceStore::Load<platform::TextAsset>("Broken"), nullptr);
  }
  platform::ResourceStore::SetContentRoot(root);
  EXPECT_EQ(log().Count("'Broken' could not be loaded"), 1);
  EXPECT_EQ(log().Count("'Torn' could not be loaded"), 1);
  EXPECT_EQ(log().Count("'Missing' could not be loaded"), 1);
}

TEST_F(ContentTest, TheProjectFileIsCheckedWholeAndNamesTheListEntry) {
  // The text of a project file and a piece of the error it must cause. List entries are named with
  // their index, as in scenes[1] for the 3 after "A".
  const struct {
    const char* json;
    const char* mention;
  } cases[] = {
      {"[]", "holds an object"},
      {"null", "holds an object"},
      {R"({"scenes": "A"})", "field 'scenes': expected a list"},
      {R"({"scenes": ["A", 3]})", "field 'scenes[1]'"},
      {R"({"tags": [null]})", "field 'tags[0]'"},
      {R"({"sceens": ["A"]})", "field 'sceens': unknown project setting"},
      {R"({"physicsDeltaTime": 1e-9})", "from 0.001 to 0.1 seconds (got 1e-09)"},
      {R"({"physicsDeltaTime": 0})", "physics step"},
      {R"({"physicsDeltaTime": -0.02})", "physics step"},
      {R"({"physicsDeltaTime": 1e30})", "physics step"},
      {R"({"physicsDeltaTime": 1e39})", "out of range"},
      {R"({"scenes": ["A"],)", "unreadable JSON"},
  };
  testing_support::TempDir dir;
  const std::string root = platform::ResourceStore::ContentRoot();
  platform::ResourceStore::SetContentRoot(dir.path());
  for (const auto& c : cases) {
    ASSERT_TRUE(platform::files::WriteAtomic(dir.path() + "/project.json", c.json));
    // Settings are dropped after the file is written, so that the call below reads this case's
    // text.
    platform::content::ReloadProject();
    for (int attempt = 0; attempt < 2; ++attempt) {  // a broken file fails every time, not only the first
      try {
        platform::content::ProjectSettings();
        // ADD_FAILURE records the failure and lets the loop go on to the remaining cases, whereas
        // FAIL would leave the test with the content root still changed.
        ADD_FAILURE() << c.json << " accepted";
      } catch (const ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("project.json"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find(c.mention), std::string::npos) << e.what();
      }
    }
  }
  platform::ResourceStore::SetContentRoot(root);
  // With the old root back, the settings must load again: a failed file may leave nothing behind
  // that blocks a good one.
  EXPECT_EQ(platform::content::ProjectSettings().physicsDeltaTime, 0.02f);
}

// An asset with an object handle. Reference ids name objects within one scene or template, and a
// data asset has no such list to look in.
class RefSettings : public platform::Asset {
 public:
  platform::Handle<SceneObject> target;
  static void Describe(platform::content::Fields<RefSettings>& f) { f.Add("target", &RefSettings::target); }
};
ENGINE_REGISTER(RefSettings)

TEST_F(ContentTest, ObjectReferenceInADataAssetIsAnError) {
  testing_support::TempDir dir;
  ASSERT_TRUE(platform::files::WriteAtomic(dir.path() + "/Refs.json",
                                         R"({"type": "RefSettings", "fields": {"target": {"ref": "x"}}})"));
  const std::string root = platform::ResourceStore::ContentRoot();
  platform::ResourceStore::SetContentRoot(dir.path());
  NewScene();
  // The load gives null instead of an asset with an empty handle, so the mistake shows when the
  // asset is loaded and not when the handle is first used.
  EXPECT_EQ(platform::ResourceStore::Load<RefSettings>("Refs"), nullptr);
  platform::ResourceStore::SetContentRoot(root);
  EXPECT_TRUE(log().Contains(platform::LogLevel::Error, "Refs.json: field 'target'")) << log().Contains("Refs");
}

TEST(LayersTest, NamedLayersAndMasks) {
  EXPECT_EQ(platform::Layers::NameToLayer("Default"), 0);
  EXPECT_EQ(platform::Layers::NameToLayer("Nope"), -1);
  const int player = platform::Layers::NameToLayer("Player");
  // Stops here if the layer is unknown, because -1 must not be used as a shift count below.
  ASSERT_GT(player, 0);
  // A mask has one bit per layer index: Default is 0 and gives 1, and a layer n adds 1 << n.
  EXPECT_EQ(platform::Layers::GetMask({"Default", "Player"}), 1 | (1 << player));
}

}  // namespace
