#include "screens/results/ResultCommon.h"

#include "core/data/DataManager.h"
#include "core/ui/ScreenRoles.h"
#include "core/ui/UIManager.h"
#include "level/controller/LevelController.h"

namespace results {

LevelController* Run() { return LevelController::Instance.get(); }
GameController* Game() { return GameController::Instance.get(); }

RunIds Ids(const PlayerModel* player) {
  if (player == nullptr) return {};
  return {player->currentMode, player->currentLevel, player->currentCar};
}

void SetShown(const engine::Handle<engine::SceneObject>& object, bool shown) {
  if (engine::SceneObject* o = object.get()) o->SetActive(shown);
}

void SetShown(const engine::Handle<engine::ui::Button>& button, bool shown) {
  if (engine::ui::Button* b = button.get()) b->owner().SetActive(shown);
}

void SetInteractable(const engine::Handle<engine::ui::Button>& button, bool interactable) {
  if (engine::ui::Button* b = button.get()) b->interactable = interactable;
}

void SetText(const engine::Handle<engine::ui::Text>& label, const std::string& text) {
  if (engine::ui::Text* t = label.get()) t->text = text;
}

bool LastLevelOfMode(const PlayerModel& player) {
  const DataManager* data = DataManager::Instance.get();
  if (data == nullptr) return true;
  const auto count = static_cast<int>(data->GetLevelByMode(static_cast<LEVEL_MODE>(player.currentMode)).size());
  return player.currentLevel >= count;
}

bool ScreenBuilt(engine::Handle<PopupBase> UIManager::*field) {
  const UIManager* manager = UIManager::Instance.get();
  const PopupBase* screen = manager != nullptr ? (manager->*field).get() : nullptr;
  return screen != nullptr && screen->TypeName() != "PopupBase";
}

bool GarageShowsModeNotice(const PlayerModel& player) {
  if (player.firstStart && !ScreenBuilt(&UIManager::SettingsInstructor)) return false;
  return ScreenBuilt(&UIManager::ExamTutorial);
}

void ClearSpamDisplayed() {
  UIManager* manager = UIManager::Instance.get();
  if (manager == nullptr) return;
  if (auto* garage = dynamic_cast<GarageScreenRole*>(manager->Garage.get())) garage->set_spamDisplayed(false);
}

}  // namespace results
