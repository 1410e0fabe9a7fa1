#include "tests/level/LevelFixture.h"

#include "core/profile/RemoteConfig.h"
#include "core/ui/ScreenRoles.h"
#include "platform/content/Content.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "vehicle/cameras/Cameras.h"
#include "platform/physics/Rigidbody.h"
#include "vehicle/sim/VT_CarController.h"

namespace level_test {

namespace {

// The HUD's notice side as the screen manager forwards to it.
class FakeIngame : public core::PopupBase, public core::HudScreenRole {
 public:
  std::vector<std::string> notices;
  void OnCreate() override {
    core::PopupBase::OnCreate();
    core::flow::Register<core::HudScreenRole>(*this, *this);
  }
  void ResetUI() override { notices.push_back("ResetUI"); }
  void ShowNotification(const std::string& message, const std::string&) override { notices.push_back(message); }
  void ShowNotificationALert(const std::string& message, const std::string&) override { notices.push_back(message); }
  void ShowNotificationReward(const std::string& message, const std::string&) override { notices.push_back(message); }
  void AnimUI(core::Animate) override {}
};

}  // namespace

LevelTest::LevelTest() {
  platform::Time::setPhysicsDeltaTime(0.02f);
  game = platform::SceneObject::Create("GameController")->Attach<core::GameController>();
  game->set_enabled(false);
  player = std::make_shared<core::PlayerModel>();
  player->remoteConfig = std::make_shared<core::RemoteConfig>();
  game->_player = player;
  game->isRunning = true;

  auto* dataObject = platform::SceneObject::Create("DataManager");
  data = dataObject->Attach<core::DataManager>();
  data->cars = platform::ResourceStore::Load<core::CarData>("data/Cars");
  data->colors = platform::ResourceStore::Load<core::CustomData>("data/Colors");
  data->wheels = platform::ResourceStore::Load<core::CustomData>("data/Wheels");
  data->tires = platform::ResourceStore::Load<core::CustomData>("data/Tires");
  data->levelPlayer = platform::ResourceStore::Load<core::LevelPlayerData>("data/LevelPlayer");
  data->levels = levels.get();
  for (size_t i = 0; i < data->cars->listCars.size(); ++i) data->cars->listCars[i].carId = static_cast<int>(i) + 1;
  std::shared_ptr<core::PlayerModel> profile = player;
  data->LinkProfile({[profile] { return profile; }, [profile] { return profile->remoteConfig; }});

  auto* uiObject = platform::SceneObject::Create("UIManager");
  ui = uiObject->Attach<core::UIManager>();
  auto* ingame = platform::SceneObject::Create("Ingame", uiObject, true)->Attach<FakeIngame>();
  ui->Ingame = ingame;

  hud = platform::SceneObject::Create("Hud")->Attach<FakeHud>();

  camera = platform::SceneObject::Create("Main Camera");
  camera->set_tag("MainCamera");
  camera->Attach<platform::Camera>();
  camera->Attach<vehicle::PreviewCam>()->set_enabled(false);

  AddLevel(core::LEVEL_MODE::ACADEMY, 1, "tests/levels/ThreePoints");
  AddLevel(core::LEVEL_MODE::ACADEMY, 2, "tests/levels/NoPreview");
}

void LevelTest::AddLevel(core::LEVEL_MODE mode, int levelId, const std::string& source) {
  core::LevelMode* group = nullptr;
  for (core::LevelMode& m : levels->listMode) {
    if (m.mode == mode) group = &m;
  }
  if (group == nullptr) {
    levels->listMode.emplace_back();
    group = &levels->listMode.back();
    group->mode = mode;
    group->ID = static_cast<int>(mode);
  }
  core::LevelModel model;
  model.levelId = levelId;
  model.mode = mode;
  model.levelSource.name = source;
  group->listLevels.push_back(model);
}

level::LevelController& LevelTest::Open(core::LEVEL_MODE mode, int levelId) {
  player->currentMode = static_cast<int>(mode);
  player->currentLevel = levelId;
  return *platform::SceneObject::Create("LevelController")->Attach<level::LevelController>();
}

void LevelTest::Preview(level::LevelController& level) {
  level.StartLevel();
  engine().RunUntil([&] { return level.isStart; }, 30);
}

level::LevelController& LevelTest::Play(core::LEVEL_MODE mode, int levelId) {
  level::LevelController& level = Open(mode, levelId);
  Preview(level);
  if (vehicle::VT_CarController* car = level.carController.get()) {
    car->EngineStarted = true;
    car->ChangeEngine(true);
  }
  level.isStartEngine = true;
  return level;
}

int LevelTest::Notices(const std::string& text) const {
  const auto* ingame = dynamic_cast<const FakeIngame*>(ui->Ingame.get());
  int n = 0;
  for (const auto& notice : ingame->notices) n += notice == text ? 1 : 0;
  return n;
}

void LevelTest::DriveInto(const platform::SceneObject& place) {
  level::LevelController* level = level::LevelController::Instance.get();
  vehicle::VT_CarController* car = level != nullptr ? level->carController.get() : nullptr;
  if (car == nullptr) return;
  const platform::Vector3 at = place.transform().position() + platform::Vector3(0, 0.3f, 0);
  if (car->rigid != nullptr) {
    car->rigid->Teleport(at, car->transform().rotation());
  } else {
    car->transform().set_position(at);
  }
  engine().RunFor(0.06f);
}

void LevelTest::DriveAway() {
  level::LevelController* level = level::LevelController::Instance.get();
  vehicle::VT_CarController* car = level != nullptr ? level->carController.get() : nullptr;
  if (car == nullptr) return;
  if (car->rigid != nullptr) {
    car->rigid->Teleport({150, 0.3f, -150}, car->transform().rotation());
  } else {
    car->transform().set_position({150, 0.3f, -150});
  }
  engine().RunFor(0.06f);
}

}  // namespace level_test
