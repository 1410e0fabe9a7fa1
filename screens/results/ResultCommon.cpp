#include "screens/results/ResultCommon.h"

#include "core/data/DataManager.h"
#include "core/ui/UIManager.h"
#include "level/controller/LevelController.h"
#include "screens/ScreenSeams.h"
#include "screens/garage/UIGarage.h"

namespace screens {

namespace results {

level::LevelController* Run() { return level::LevelController::Instance.get(); }
core::GameController* Game() { return core::GameController::Instance.get(); }

RunIds Ids(const core::PlayerModel* player) {
  if (player == nullptr) return {};
  return {player->currentMode, player->currentLevel, player->currentCar};
}

void SetShown(const platform::Handle<platform::SceneObject>& object, bool shown) {
  if (platform::SceneObject* o = object.get()) o->SetActive(shown);
}

void SetShown(const platform::Handle<platform::ui::Button>& button, bool shown) {
  if (platform::ui::Button* b = button.get()) b->owner().SetActive(shown);
}

void SetInteractable(const platform::Handle<platform::ui::Button>& button, bool interactable) {
  if (platform::ui::Button* b = button.get()) b->interactable = interactable;
}

void SetText(const platform::Handle<platform::ui::Text>& label, const std::string& text) {
  if (platform::ui::Text* t = label.get()) t->text = text;
}

bool LastLevelOfMode(const core::PlayerModel& player) {
  const core::DataManager* data = core::DataManager::Instance.get();
  if (data == nullptr) return true;
  const auto count = static_cast<int>(data->GetLevelByMode(static_cast<core::LEVEL_MODE>(player.currentMode)).size());
  return player.currentLevel >= count;
}

bool ScreenBuilt(platform::Handle<core::PopupBase> core::UIManager::*field) {
  const core::UIManager* manager = core::UIManager::Instance.get();
  const core::PopupBase* screen = manager != nullptr ? (manager->*field).get() : nullptr;
  return screen != nullptr && screen->TypeName() != "PopupBase";
}

bool GarageShowsModeNotice(const core::PlayerModel& player) {
  if (player.firstStart && !ScreenBuilt(&core::UIManager::SettingsInstructor)) return false;
  return ScreenBuilt(&core::UIManager::ExamTutorial);
}

void ClearSpamDisplayed() {
  core::UIManager* manager = core::UIManager::Instance.get();
  if (manager == nullptr) return;
  if (auto* garage = dynamic_cast<UIGarage*>(manager->Garage.get())) garage->spamDisplayed = false;
}

}  // namespace results

}  // namespace screens
