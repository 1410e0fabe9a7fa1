#include "tests/screens/ScreenFixture.h"

#include "core/profile/SaveFile.h"
#include "platform/app/Application.h"
#include "platform/core/Scene.h"
#include "platform/io/Files.h"
#include "platform/ui/Selectables.h"
#include "tests/support/BaseScene.h"

namespace screens_test {

ScreenTest::ScreenTest() {
  platform::Application::SetScreenSize(1920, 1080);
  core::UIManager::RootRectTransform.reset();
  testing_support::LoadBaseSceneWith(player);
  engine().Frame();
  Garage().spamDisplayed = true;  // the home offer stays away unless a test shows it
  auto saves = saves_;
  platform::files::SetFaultInjector([saves](platform::files::FileOp op, const std::string& path) {
    if (op == platform::files::FileOp::Open && path.find(".gd") != std::string::npos) ++*saves;
    return 0;
  });
}

ScreenTest::~ScreenTest() { platform::files::SetFaultInjector({}); }

screens::UIGarage& ScreenTest::Garage() const {
  return *dynamic_cast<screens::UIGarage*>(core::UIManager::Instance->Garage.get());
}
screens::UILevel& ScreenTest::Menu() const {
  return *dynamic_cast<screens::UILevel*>(core::UIManager::Instance->SelectLevel.get());
}

void ScreenTest::OpenGarage() {
  core::UIManager::Instance->InitGarage();
  Run(1);
}

void ScreenTest::OpenMenu() {
  Press(Garage().owner(), "BottomUI/Play");
  Run(2);
}

platform::SceneObject* ScreenTest::Find(platform::SceneObject& root, const std::string& path) const {
  return root.FindChild(path);
}

bool ScreenTest::Press(platform::SceneObject& root, const std::string& path) {
  platform::SceneObject* object = Find(root, path);
  EXPECT_NE(object, nullptr) << path;
  if (object == nullptr) return false;
  auto* button = object->FindComponent<platform::ui::Button>();
  EXPECT_NE(button, nullptr) << path;
  if (button == nullptr || !object->effectiveActive() || !button->IsInteractable()) return false;
  button->Click();
  return true;
}

bool ScreenTest::Shown(platform::SceneObject& root, const std::string& path) const {
  platform::SceneObject* object = Find(root, path);
  EXPECT_NE(object, nullptr) << path;
  return object != nullptr && object->effectiveActive();
}

std::string ScreenTest::TextAt(platform::SceneObject& root, const std::string& path) const {
  platform::SceneObject* object = Find(root, path);
  EXPECT_NE(object, nullptr) << path;
  auto* text = object != nullptr ? object->FindComponent<platform::ui::Text>() : nullptr;
  return text != nullptr ? text->text : "";
}

std::shared_ptr<core::PlayerModel> ScreenTest::Saved() const {
  return core::FileDataHelper::Load(platform::Application::Identifier());
}

void ScreenTest::AddRecord(core::LEVEL_MODE mode, int levelId, int stars, bool unlock, int score) {
  auto record = std::make_shared<core::PlayerLevel>(levelId);
  record->Mode = mode;
  record->currentStar = stars;
  record->unlock = unlock;
  record->score = score;
  record->firstTime = false;
  player->SetLevelData(levelId, record);
}

}  // namespace screens_test
