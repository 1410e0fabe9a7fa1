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
class FakeIngame : public PopupBase, public HudScreenRole {
 public:
  std::vector<std::string> notices;
  void ResetUI() override { notices.push_back("ResetUI"); }
  void ShowNotification(const std::string& message, const std::string&) override { notices.push_back(message); }
  void ShowNotificationALert(const std::string& message, const std::string&) override { notices.push_back(message); }
  void ShowNotificationReward(const std::string& message, const std::string&) override { notices.push_back(message); }
  void AnimUI(Animate) override {}
};

}  // namespace

LevelTest::LevelTest() {
  engine::Time::setPhysicsDeltaTime(0.02f);
  game = engine::SceneObject::Create("GameController")->Attach<GameController>();
  game->set_enabled(false);
  player = std::make_shared<PlayerModel>();
  player->remoteConfig = std::make_shared<RemoteConfig>();
  game->_player = player;
  game->isRunning = true;

  auto* dataObject = engine::SceneObject::Create("DataManager");
  data = dataObject->Attach<DataManager>();
  data->cars = engine::ResourceStore::Load<CarData>("data/Cars");
  data->colors = engine::ResourceStore::Load<CustomData>("data/Colors");
  data->wheels = engine::ResourceStore::Load<CustomData>("data/Wheels");
  data->tires = engine::ResourceStore::Load<CustomData>("data/Tires");
  data->levelPlayer = engine::ResourceStore::Load<LevelPlayerData>("data/LevelPlayer");
  data->levels = levels.get();
  for (size_t i = 0; i < data->cars->listCars.size(); ++i) data->cars->listCars[i].carId = static_cast<int>(i) + 1;
  std::shared_ptr<PlayerModel> profile = player;
  data->LinkProfile({[profile] { return profile; }, [profile] { return profile->remoteConfig; }});

  auto* uiObject = engine::SceneObject::Create("UIManager");
  ui = uiObject->Attach<UIManager>();
  auto* ingame = engine::SceneObject::Create("Ingame", uiObject, true)->Attach<FakeIngame>();
  ui->Ingame = ingame;

  hud = engine::SceneObject::Create("Hud")->Attach<FakeHud>();

  camera = engine::SceneObject::Create("Main Camera");
  camera->set_tag("MainCamera");
  camera->Attach<engine::Camera>();
  camera->Attach<VT::Parking::PreviewCam>()->set_enabled(false);

  AddLevel(LEVEL_MODE::ACADEMY, 1, "tests/levels/ThreePoints");
  AddLevel(LEVEL_MODE::ACADEMY, 2, "tests/levels/NoPreview");
}

void LevelTest::AddLevel(LEVEL_MODE mode, int levelId, const std::string& source) {
  LevelMode* group = nullptr;
  for (LevelMode& m : levels->listMode) {
    if (m.mode == mode) group = &m;
  }
  if (group == nullptr) {
    levels->listMode.emplace_back();
    group = &levels->listMode.back();
    group->mode = mode;
    group->ID = static_cast<int>(mode);
  }
  LevelModel model;
  model.levelId = levelId;
  model.mode = mode;
  model.levelSource.name = source;
  group->listLevels.push_back(model);
}

LevelController& LevelTest::Open(LEVEL_MODE mode, int levelId) {
  player->currentMode = static_cast<int>(mode);
  player->currentLevel = levelId;
  return *engine::SceneObject::Create("LevelController")->Attach<LevelController>();
}

void LevelTest::Preview(LevelController& level) {
  level.StartLevel();
  engine().RunUntil([&] { return level.isStart; }, 30);
}

LevelController& LevelTest::Play(LEVEL_MODE mode, int levelId) {
  LevelController& level = Open(mode, levelId);
  Preview(level);
  if (VT::Parking::VT_CarController* car = level.carController.get()) {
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

void LevelTest::DriveInto(const engine::SceneObject& place) {
  LevelController* level = LevelController::Instance.get();
  VT::Parking::VT_CarController* car = level != nullptr ? level->carController.get() : nullptr;
  if (car == nullptr) return;
  const engine::Vector3 at = place.transform().position() + engine::Vector3(0, 0.3f, 0);
  if (car->rigid != nullptr) {
    car->rigid->Teleport(at, car->transform().rotation());
  } else {
    car->transform().set_position(at);
  }
  engine().RunFor(0.06f);
}

void LevelTest::DriveAway() {
  LevelController* level = LevelController::Instance.get();
  VT::Parking::VT_CarController* car = level != nullptr ? level->carController.get() : nullptr;
  if (car == nullptr) return;
  if (car->rigid != nullptr) {
    car->rigid->Teleport({150, 0.3f, -150}, car->transform().rotation());
  } else {
    car->transform().set_position({150, 0.3f, -150});
  }
  engine().RunFor(0.06f);
}

}  // namespace level_test
