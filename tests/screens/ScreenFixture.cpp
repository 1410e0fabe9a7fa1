#include "tests/screens/ScreenFixture.h"

#include "core/profile/SaveFile.h"
#include "platform/app/Application.h"
#include "platform/core/Scene.h"
#include "platform/io/Files.h"
#include "platform/ui/Selectables.h"

namespace screens_test {

ScreenTest::ScreenTest() {
  engine::Application::SetScreenSize(1920, 1080);
  UIManager::RootRectTransform.reset();
  engine::SceneManager::LoadScene("1_MainScene");
  GameController& game = *GameController::Instance;
  game.set_enabled(false);  // no start-up sequence: the test owns the profile
  player->firstStart = false;  // past the instructor choice and the first-play overlay
  player->firstPlay = false;
  game._player = player;
  game.remoteConfig = player->remoteConfig;
  engine::Handle<GameController> held(&game);
  DataManager::Instance->LinkProfile({[held] { return held ? held->_player : nullptr; },
                                      [held] { return held ? held->remoteConfig : nullptr; }});
  auto* inter = game.owner().Attach<FakeInter>();
  flow::Seam<flow::InterScreenRole>::Register(*inter, *inter);
  engine().Frame();
  Garage().spamDisplayed = true;  // the home offer stays away unless a test shows it
  auto saves = saves_;
  engine::files::SetFaultInjector([saves](engine::files::FileOp op, const std::string& path) {
    if (op == engine::files::FileOp::Open && path.find(".gd") != std::string::npos) ++*saves;
    return 0;
  });
}

ScreenTest::~ScreenTest() { engine::files::SetFaultInjector({}); }

UIGarage& ScreenTest::Garage() const { return *dynamic_cast<UIGarage*>(UIManager::Instance->Garage.get()); }
UILevel& ScreenTest::Menu() const { return *dynamic_cast<UILevel*>(UIManager::Instance->SelectLevel.get()); }

void ScreenTest::OpenGarage() {
  UIManager::Instance->InitGarage();
  Run(1);
}

void ScreenTest::OpenMenu() {
  Press(Garage().owner(), "BottomUI/Play");
  Run(2);
}

engine::SceneObject* ScreenTest::Find(engine::SceneObject& root, const std::string& path) const {
  return root.FindChild(path);
}

bool ScreenTest::Press(engine::SceneObject& root, const std::string& path) {
  engine::SceneObject* object = Find(root, path);
  EXPECT_NE(object, nullptr) << path;
  if (object == nullptr) return false;
  auto* button = object->FindComponent<engine::ui::Button>();
  EXPECT_NE(button, nullptr) << path;
  if (button == nullptr || !object->effectiveActive() || !button->IsInteractable()) return false;
  button->Click();
  return true;
}

bool ScreenTest::Shown(engine::SceneObject& root, const std::string& path) const {
  engine::SceneObject* object = Find(root, path);
  EXPECT_NE(object, nullptr) << path;
  return object != nullptr && object->effectiveActive();
}

std::string ScreenTest::TextAt(engine::SceneObject& root, const std::string& path) const {
  engine::SceneObject* object = Find(root, path);
  EXPECT_NE(object, nullptr) << path;
  auto* text = object != nullptr ? object->FindComponent<engine::ui::Text>() : nullptr;
  return text != nullptr ? text->text : "";
}

std::shared_ptr<PlayerModel> ScreenTest::Saved() const {
  return Velto::FileDataHelper::Load(engine::Application::Identifier());
}

void ScreenTest::AddRecord(LEVEL_MODE mode, int levelId, int stars, bool unlock, int score) {
  auto record = std::make_shared<PlayerLevel>(levelId);
  record->Mode = mode;
  record->currentStar = stars;
  record->unlock = unlock;
  record->score = score;
  record->firstTime = false;
  player->SetLevelData(levelId, record);
}

}  // namespace screens_test
