/*
 * Exercises the garage showroom on the fixture's small catalogue: loading cars, announcing paint,
 * rims and tyres through static events, and restoring body meshes from snapshot files. Tests
 * usually prepare the profile or the snapshot folder first and then call Showroom(), because its
 * first call starts the controller and resets the recorded events and the save count. A replaced
 * object can linger until a frame has run, which is why several tests run one before they count
 * children.
 */
#include <gtest/gtest.h>

#include "platform/physics/WheelCollider.h"
#include "tests/vehicle/controls/ControlsRig.h"
#include "tests/vehicle/garage/GarageFixture.h"
#include "vehicle/garage/CarCustom.h"
#include "vehicle/garage/MeshDataConverter.h"

namespace garage_test {
namespace {

using platform::SceneObject;
using platform::Vector3;
using Strings = std::vector<std::string>;

// The path runs from the car's root, as in Body/WheelModel/Hub. Nothing is checked on the way, so
// pass only parts to which the template gives a MeshFilter.
const platform::Mesh& MeshOf(SceneObject* car, const char* path) {
  return *car->FindChild(path)->FindComponent<platform::MeshFilter>()->sharedMesh();
}

TEST_F(GarageTest, LoadCarReplacesTheCarAnnouncesItsPartsAndSavesOnce) {
  player->UnlockCar(2);
  player->listCar.back()->color = 0;  // no paint chosen yet: the base colour
  player->listCar.back()->wheel = 0;
  player->listCar.back()->tire = 2;
  auto& showroom = Showroom();
  std::vector<int> loaded;
  // Subscribed after Showroom() has started, so its start-up load is not recorded. The event is
  // static and the handler holds a reference to the local vector, so the token has to be removed
  // before the test ends.
  const auto token = vehicle::GarageController::OnCarLoaded.Add([&](int id) { loaded.push_back(id); });
  showroom.LoadCar(2);
  engine().Frame();
  vehicle::GarageController::OnCarLoaded.Remove(token);

  EXPECT_EQ(showroom.carHolder->childCount(), 1);  // the first car is gone
  SceneObject* car = Car();
  ASSERT_NE(car, nullptr);
  EXPECT_EQ(car->name(), "GarageTestCar(Clone)");
  EXPECT_EQ(showroom.carInstance.get(), car);
  EXPECT_EQ(showroom.currentCar, 2);
  EXPECT_FLOAT_EQ(car->FindInChildren<platform::WheelCollider>()->suspensionDistance, 0.1f);
  EXPECT_EQ(loaded, std::vector<int>{2});
  // Car 2 has base colour 3 in the fixture, and its record holds paint 0, so colour 3 is
  // announced. Wheel 0 likewise turns into rim 1, while the recorded tyre 2 is kept.
  EXPECT_EQ(events(), (Strings{"color 3", "wheel 1", "tire 2"}));
  EXPECT_EQ(player->currentColor, 3);
  EXPECT_EQ(player->currentWheel, 1);
  EXPECT_EQ(player->currentTire, 2);
  // The count goes up with each file open, so a second save during the load would make it 2.
  EXPECT_EQ(saves(), 1);
}

TEST_F(GarageTest, AnUnownedCarShowsItsBaseLookAndLeavesTheProfile) {
  auto& showroom = Showroom();
  events().clear();
  // Both values differ from the base look of car 2 (colour 3, rim 1), so a load that wrote the
  // shown look back to the profile would be noticed.
  player->currentColor = 1;
  player->currentWheel = 2;
  showroom.LoadCar(2);  // the profile's current car 1 is owned, car 2 is not
  EXPECT_EQ(events(), (Strings{"color 3", "wheel 1", "tire 1"}));
  EXPECT_EQ(player->currentColor, 1);
  EXPECT_EQ(player->currentWheel, 2);
}

TEST_F(GarageTest, WithoutACurrentCarRecordUnownedChoicesFallBack) {
  player->currentCar = 2;  // not owned: no current car record
  player->currentColor = 2;
  player->currentTire = 2;
  player->currentWheel = 1;
  Showroom();
  events().clear();
  Showroom().LoadCar(2);
  // The paint is replaced silently; the tyre falls back with its event; rim 1 is always owned.
  EXPECT_EQ(events(), (Strings{"tire 1", "wheel 1"}));
  EXPECT_EQ(player->currentColor, 3);
  EXPECT_EQ(player->currentTire, 1);
}

TEST_F(GarageTest, ARefusedCarDoesNothing) {
  auto& showroom = Showroom();
  SceneObject* before = Car();
  // Ids 0, -1 and 99 lie outside the catalogue of three cars; id 3 is inside it and is refused as
  // well.
  for (int id : {0, -1, 3, 99}) showroom.LoadCar(id);
  engine().Frame();
  EXPECT_EQ(Car(), before);
  EXPECT_TRUE(events().empty());
  EXPECT_EQ(saves(), 0);
}

TEST_F(GarageTest, SnapshotsReplaceMatchingReadableBodyMeshes) {
  platform::files::CreateDirectories(SnapshotFolder());
  const auto write = [this](const char* file, const char* text) {
    platform::files::WriteAtomic(platform::files::Join(SnapshotFolder(), file), text);
  };
  // Here mo| separates records, v| separates vertices and spaces separate components. The last
  // record has four vertices, as many as Shell, so it fits; 0,5 is read as 0.5 and 1,5 as 1.5.
  write("Shell.semp", "9 9 9mo|0,5 0 0v|1 0 0v|1 1,5 0v|0 1 -2");  // the last record wins; comma decimals
  write("Door.semp", "5 5 5v|6 6 6");                              // another vertex count: ignored
  write("Glass.semp", "1 1 1v|2 2 2");                             // not readable: skipped
  write("Hub.semp", "7 7 7v|8 8 8");                               // under a wheel model: skipped
  write("BrakeLights.semp", "3 3 3v|4 4 4");                       // outside the body, but restored
  // The files have to be in place before this call, since starting the showroom loads the car and
  // applies them.
  Showroom();
  SceneObject* car = Car();
  EXPECT_TRUE(MeshOf(car, "Body/WheelModel/Hub").vertices()[0] == Vector3(0, 0, 0));
  EXPECT_TRUE(MeshOf(car, "BrakeLights").vertices()[1] == Vector3(4, 4, 4));
  EXPECT_TRUE(MeshOf(car, "Body/Shell").vertices()[0] == Vector3(0.5f, 0, 0));
  EXPECT_TRUE(MeshOf(car, "Body/Shell").vertices()[2] == Vector3(1, 1.5f, 0));
  EXPECT_TRUE(MeshOf(car, "Body/Door").vertices()[0] == Vector3(0, 0, 0));
  EXPECT_TRUE(MeshOf(car, "Body/Glass").vertices()[0] == Vector3(0, 0, 0));
  EXPECT_TRUE(log().Contains(platform::LogLevel::Error,
                             "Not deformable mesh detected. Mesh of the Glass isReadable is false; Read/Write must be "
                             "enabled in import settings for this model!"));
}

TEST_F(GarageTest, AMalformedSnapshotLeavesTheAuthoredMesh) {
  platform::files::CreateDirectories(SnapshotFolder());
  // The texts hold, in turn, a vertex of two numbers, a word in place of a number, an m| that
  // splits the record in two, and an infinite value. The damage is at or just before vertex 1, so
  // that is the vertex compared with the authored (1, 0, 0).
  for (const char* text : {"0 0 0v|1 0v|1 1 0v|0 1 0", "0 0 0v|1 x 0v|1 1 0v|0 1 0", "0 0 0m|1 0 0v|1 1 0v|0 1 0",
                           "0 0 0v|1 inf 0v|1 1 0v|0 1 0"}) {
    platform::files::WriteAtomic(platform::files::Join(SnapshotFolder(), "Shell.semp"), text);
    // Without clearing, a warning from an earlier text would satisfy the check for this one.
    log().Clear();
    Showroom().LoadCar(1);
    engine().Frame();
    EXPECT_TRUE(MeshOf(Car(), "Body/Shell").vertices()[1] == Vector3(1, 0, 0)) << text;
    EXPECT_TRUE(log().Contains(platform::LogLevel::Warning, "Shell.semp")) << text;
  }
  EXPECT_TRUE(log().Contains("Number of elements in string array is: 2. No mesh found!") ||
              log().Contains("component count mismatch") || log().Contains("malformed"));
}

TEST_F(GarageTest, ASnapshotVertexOfTwoNumbersLogsTheCountMismatchLine) {
  platform::files::CreateDirectories(SnapshotFolder());
  platform::files::WriteAtomic(platform::files::Join(SnapshotFolder(), "Shell.semp"), "0 0 0v|1 0v|1 1 0v|0 1 0");
  Showroom();
  bool logged = false;
  for (const platform::LogEntry& entry : log().Entries()) {
    // Compares the whole message and its level, so a longer line that merely contains these words
    // does not count.
    logged |= entry.level == platform::LogLevel::Warning &&
              entry.message == "component count mismatch. Expected 3 components but got 2";
  }
  EXPECT_TRUE(logged);
}

TEST_F(GarageTest, SnapshotFolderNamesThatLeaveTheDataFolderAreRefused) {
  using vehicle::MeshDataConverter;
  // An ordinary file in the data folder. It has to survive the refused deletions below, including
  // the one for a car whose name matches it.
  const std::string profileLike = platform::files::Join(dataDir(), "profile.dat");
  platform::files::CreateDirectories(dataDir());
  ASSERT_TRUE(platform::files::WriteAtomic(profileLike, "keep"));
  SceneObject* mesh = SceneObject::Create("Shell");
  // The folder name is the car's name without its (Clone) ending. These names have nothing before
  // the ending, lack the ending, step out of the folder, contain a separator, or point at an
  // existing file.
  for (const char* name :
       {"(Clone)", "Car", "..(Clone)", "../x(Clone)", "a/b(Clone)", "a\\b(Clone)", "profile.dat(Clone)"}) {
    SceneObject* car = SceneObject::Create(name);
    EXPECT_FALSE(MeshDataConverter::DeleteStoredModel(*car)) << name;
    EXPECT_FALSE(MeshDataConverter::LoadModel(*car, *mesh).has_value()) << name;
  }
  EXPECT_TRUE(platform::files::Exists(profileLike));
  EXPECT_TRUE(platform::files::IsDirectory(dataDir()));

  // The writer and the deleter work on a proper folder.
  SceneObject* car = SceneObject::Create("Van(Clone)");
  auto* filter = mesh->Attach<platform::MeshFilter>();
  filter->set_mesh(std::make_shared<platform::Mesh>());
  // The values test the precision of the text: 0.1 has no exact binary form, and 1e-7 would become
  // 0 if written with six decimals. The vertices are compared exactly after loading.
  filter->mesh()->set_vertices({{0.1f, 2, -3}, {1e-7f, 0, 0}});
  ASSERT_TRUE(MeshDataConverter::SaveModel(*car, *mesh, *filter));
  const auto record = MeshDataConverter::LoadModel(*car, *mesh);
  ASSERT_TRUE(record.has_value());
  EXPECT_EQ(record->verts, filter->mesh()->vertices());
  EXPECT_TRUE(MeshDataConverter::DeleteStoredModel(*car));
  EXPECT_FALSE(platform::files::Exists(platform::files::Join(dataDir(), "Van")));
}

// ---- the car's paint, tyres and rims ----

TEST_F(GarageTest, PaintOnCarLoadFollowsOwnership) {
  // Paint 2 (red) shows only when both the car and the paint are owned. If either is missing, car
  // 2 falls back to its base colour 3, which is blue.
  struct Case {
    bool ownCar;
    bool ownPaint;
    const char* expected;
  };
  for (const Case& c :
       {Case{false, true, "paint/Blue"}, Case{true, false, "paint/Blue"}, Case{true, true, "paint/Red"}}) {
    // Every row shares one profile, so what an earlier row unlocked has to be cleared first.
    player->listCar.clear();
    player->listColor.clear();
    player->currentCar = 2;
    player->currentColor = 2;
    if (c.ownCar) player->UnlockCar(2);
    if (c.ownPaint) player->UnlockColor(2, 2);
    auto* paint = Showroom().carInstance->FindComponent<vehicle::CarColor>();
    // Calls the handler directly, so the result depends on the ownership set for this row and not
    // on which events the showroom raised.
    paint->OnChangeCar(2);
    EXPECT_EQ(paint->colorMesh->material().name, c.expected) << c.ownCar << c.ownPaint;
  }
}

TEST_F(GarageTest, InALevelOnlyTheLevelsCarLoadedEventDressesTheCar) {
  controls_test::MakeLevel();  // a level controller and no showroom
  player->currentWheel = 2;
  player->currentTire = 2;
  const core::CarModel* model = data->GetCar(1);
  ASSERT_NE(model, nullptr);
  SceneObject* car = platform::Instantiate(*model->carSource.Get());
  // With no showroom in the scene, these garage events must leave the car undressed, even though
  // their ids are valid.
  vehicle::GarageController::OnCarLoaded.Invoke(1);
  vehicle::GarageController::OnWheelSelect.Invoke(2);
  vehicle::GarageController::OnTireSelect.Invoke(2);
  engine().Frame();
  EXPECT_EQ(car->FindChild("RimL")->childCount(), 0);
  EXPECT_EQ(car->FindChild("TyreR")->FindComponent<platform::MeshRenderer>()->material().name, "");

  // The same car now takes rim 2 and tyre 2 from the profile, which shows that it listens to the
  // level's event.
  vehicle::LevelLink::OnCarLoaded().Invoke(1);
  engine().Frame();
  ASSERT_EQ(car->FindChild("RimL")->childCount(), 1);
  EXPECT_EQ(car->FindChild("RimL")->GetChild(0)->name(), "RimB(Clone)");
  EXPECT_EQ(car->FindChild("TyreR")->FindComponent<platform::MeshRenderer>()->material().name, "tire/Sport");
}

TEST_F(GarageTest, RimsAndTyresFollowSelectionsWhileEnabledAndIgnoreUnknownIds) {
  auto& showroom = Showroom();
  SceneObject* car = Car();
  // Selecting the same rim twice must still leave one rim in each holder. The frame below lets
  // replaced rims go before they are counted.
  showroom.ChangeWheel(2);
  showroom.ChangeWheel(2);
  showroom.ChangeTire(2);
  showroom.ChangeColor(3);
  engine().Frame();
  for (const char* holder : {"RimL", "RimR"}) {
    ASSERT_EQ(car->FindChild(holder)->childCount(), 1);
    EXPECT_EQ(car->FindChild(holder)->GetChild(0)->name(), "RimB(Clone)");
  }
  EXPECT_EQ(car->FindChild("TyreR")->FindComponent<platform::MeshRenderer>()->material().name, "tire/Sport");
  EXPECT_EQ(car->FindChild("Body/Shell")->FindComponent<platform::MeshRenderer>()->material().color,
            platform::Color::blue());

  // The catalogue has two rims, two tyres and three paints, so 42 matches none of them and the
  // previous choices stay.
  showroom.ChangeWheel(42);
  showroom.ChangeTire(42);
  showroom.ChangeColor(42);
  engine().Frame();
  EXPECT_EQ(car->FindChild("RimL")->childCount(), 1);
  EXPECT_EQ(car->FindChild("RimL")->GetChild(0)->name(), "RimB(Clone)");
  EXPECT_EQ(car->FindChild("TyreR")->FindComponent<platform::MeshRenderer>()->material().name, "tire/Sport");
  EXPECT_EQ(car->FindChild("Body/Shell")->FindComponent<platform::MeshRenderer>()->material().name, "paint/Blue");

  // Once disabled, the component no longer follows selections: rim 1 would have put RimA in the
  // holder, but RimB remains.
  car->FindComponent<vehicle::CarWheel>()->set_enabled(false);
  showroom.ChangeWheel(1);
  engine().Frame();
  EXPECT_EQ(car->FindChild("RimL")->GetChild(0)->name(), "RimB(Clone)");
}

}  // namespace
}  // namespace garage_test
