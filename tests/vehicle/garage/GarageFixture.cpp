#include "tests/vehicle/garage/GarageFixture.h"

namespace garage_test {

namespace {

constexpr const char* kCar = R"({"object": {"name": "GarageTestCar", "components": [
  {"type": "VT_Damage", "fields": {"carBody": {"ref": "body"}, "brakeLights": {"ref": "brake"}}},
  {"type": "VT_CarController", "enabled": false, "fields": {"FLWheel": {"ref": "wheelModel"}}},
  {"type": "CarColor", "fields": {"colorMesh": {"ref": "shell"}}},
  {"type": "CarTire", "fields": {"listTires": [{"ref": "tyreL"}, {"ref": "tyreR"}]}},
  {"type": "CarWheel", "fields": {"listWheels": [{"ref": "rimL"}, {"ref": "rimR"}]}}],
 "children": [
  {"id": "body", "name": "Body", "children": [
    {"id": "shell", "name": "Shell", "components": [
      {"type": "MeshFilter", "fields": {"mesh": {"vertices": [[0,0,0],[1,0,0],[1,1,0],[0,1,0]]}}},
      {"type": "MeshRenderer"}]},
    {"name": "Glass", "components": [
      {"type": "MeshFilter", "fields": {"mesh": {"isReadable": false, "vertices": [[0,0,0],[1,0,0]]}}}]},
    {"name": "Door", "components": [
      {"type": "MeshFilter", "fields": {"mesh": {"vertices": [[0,0,0],[1,0,0],[1,1,0]]}}}]},
    {"id": "wheelModel", "name": "WheelModel", "children": [
      {"name": "Hub", "components": [
        {"type": "MeshFilter", "fields": {"mesh": {"vertices": [[0,0,0],[1,0,0]]}}}]}]}]},
  {"id": "brake", "name": "BrakeLights", "components": [
    {"type": "MeshFilter", "fields": {"mesh": {"vertices": [[0,0,0],[2,0,0]]}}}]},
  {"id": "tyreL", "name": "TyreL", "components": [{"type": "MeshRenderer"}]},
  {"id": "tyreR", "name": "TyreR", "components": [{"type": "MeshRenderer"}]},
  {"id": "rimL", "name": "RimL"},
  {"id": "rimR", "name": "RimR"},
  {"name": "WheelFL", "components": [{"type": "WheelCollider"}]}]}})";

void Write(const std::string& root, const std::string& name, const std::string& text) {
  const std::string path = platform::files::Join(root, name);
  platform::files::CreateDirectories(path.substr(0, path.rfind('/')));
  platform::files::WriteAtomic(path, text);
}

core::CustomModel Item(int id, const char* mat, platform::Color color, const char* source = "") {
  core::CustomModel item(id);
  item.Mat = mat;
  item.ColorCode = color;
  item.Source.name = source;
  return item;
}

}  // namespace

GarageTest::GarageTest() {
  previousRoot_ = platform::ResourceStore::ContentRoot();
  const std::string root = content_.path();
  Write(root, "project.json", *platform::files::ReadAll(platform::files::Join(previousRoot_, "project.json")));
  Write(root, "cars/GarageTestCar.json", kCar);
  Write(root, "rims/RimA.json", R"({"object": {"name": "RimA"}})");
  Write(root, "rims/RimB.json", R"({"object": {"name": "RimB"}})");
  platform::ResourceStore::SetContentRoot(root);
  platform::SceneManager::RegisterScene("Garage", [](platform::Scene&) {});
  platform::SceneManager::LoadScene("Garage");

  auto* game = platform::SceneObject::Create("Game")->Attach<core::GameController>();
  game->set_enabled(false);  // no start-up sequence
  game->_player = player;

  cars_ = std::make_unique<core::CarData>();
  for (int i = 0; i < 3; ++i) {
    core::CarModel car;
    car.baseColor = i + 2;
    car.carSource.name = i < 2 ? "cars/GarageTestCar" : "";
    cars_->listCars.push_back(car);
  }
  colors_ = std::make_unique<core::CustomData>();
  colors_->listItems = {Item(1, "paint/White", platform::Color::white()), Item(2, "paint/Red", platform::Color::red()),
                        Item(3, "paint/Blue", platform::Color::blue())};
  wheels_ = std::make_unique<core::CustomData>();
  wheels_->listItems = {Item(1, "", {}, "rims/RimA"), Item(2, "", {}, "rims/RimB")};
  tires_ = std::make_unique<core::CustomData>();
  tires_->listItems = {Item(1, "tire/Road", platform::Color::black()), Item(2, "tire/Sport", platform::Color::gray())};
  platform::SceneObject* catalogue = platform::SceneObject::Create("Data");
  catalogue->SetActive(false);
  data = catalogue->Attach<core::DataManager>();
  data->cars = cars_.get();
  data->colors = colors_.get();
  data->wheels = wheels_.get();
  data->tires = tires_.get();
  auto profile = player;
  data->LinkProfile({[profile] { return profile; }, [] { return std::shared_ptr<core::RemoteConfig>(); }});
  catalogue->SetActive(true);

  using vehicle::GarageController;
  tokens_ = {GarageController::OnColorSelect.Add([this](int id) { events_.push_back("color " + std::to_string(id)); }),
             GarageController::OnWheelSelect.Add([this](int id) { events_.push_back("wheel " + std::to_string(id)); }),
             GarageController::OnTireSelect.Add([this](int id) { events_.push_back("tire " + std::to_string(id)); })};
  auto saves = saves_;
  platform::files::SetFaultInjector([saves](platform::files::FileOp op, const std::string&) {
    if (op == platform::files::FileOp::Open) ++*saves;
    return 0;
  });
}

GarageTest::~GarageTest() {
  using vehicle::GarageController;
  GarageController::OnColorSelect.Remove(tokens_[0]);
  GarageController::OnWheelSelect.Remove(tokens_[1]);
  GarageController::OnTireSelect.Remove(tokens_[2]);
  platform::files::SetFaultInjector({});
  platform::ResourceStore::SetContentRoot(previousRoot_);
}

vehicle::GarageController& GarageTest::Showroom() {
  if (showroom_ == nullptr) {
    platform::SceneObject* object = platform::SceneObject::Create("Showroom");
    platform::SceneObject* holder = platform::SceneObject::Create("CarHolder", object);
    object->SetActive(false);
    showroom_ = object->Attach<vehicle::GarageController>();
    showroom_->carHolder = &holder->transform();
    object->SetActive(true);
    engine().Frame();
    events_.clear();
    *saves_ = 0;
  }
  return *showroom_;
}

platform::SceneObject* GarageTest::Car() const {
  platform::Transform* holder = showroom_ != nullptr ? showroom_->carHolder.get() : nullptr;
  if (holder == nullptr) return nullptr;
  for (const auto& child : holder->owner().children()) {
    if (!child->destroyPending()) return child.get();
  }
  return nullptr;
}

}  // namespace garage_test
