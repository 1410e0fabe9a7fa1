#include "screens/menu/LevelItem.h"

#include "core/data/DataManager.h"
#include "core/flow/GameController.h"
#include "core/profile/Utility.h"
#include "core/ui/Sounds.h"

namespace screens {

ENGINE_REGISTER(LevelItem)
// The numbered form first: a call with a number must not reach the plain one.
[[maybe_unused]] static const platform::ui::MethodRegistrar<LevelItem> kClickLevelId(
    "OnClickLevel", static_cast<void (LevelItem::*)(int)>(&LevelItem::OnClickLevel));
[[maybe_unused]] static const platform::ui::MethodRegistrar<LevelItem> kClickLevel(
    "OnClickLevel", static_cast<void (LevelItem::*)()>(&LevelItem::OnClickLevel));

namespace {

// A level is already on its way: a second press starts nothing.
bool StartPending() {
  const core::GameController* game = core::GameController::Instance.get();
  return game != nullptr && game->isRunning;
}

}  // namespace

void LevelItem::Describe(platform::content::Fields<LevelItem>& f) {
  f.Add("txtLevelID", &LevelItem::txtLevelID)
      .Add("bg", &LevelItem::bg)
      .Add("thumbnail", &LevelItem::thumbnail)
      .Add("bgNormal", &LevelItem::bgNormal)
      .Add("bgSelected", &LevelItem::bgSelected)
      .Add("goldenStar", &LevelItem::goldenStar)
      .Add("whiteStar", &LevelItem::whiteStar)
      .Add("stars", &LevelItem::stars)
      .Add("locked", &LevelItem::locked)
      .Add("btnSelectLevel", &LevelItem::btnSelectLevel)
      .Add("selected", &LevelItem::selected)
      .Add("bgPolice", &LevelItem::bgPolice)
      .Add("bgPoliceSelected", &LevelItem::bgPoliceSelected);
}

void LevelItem::OnEnable() {
  if (core::GameController* game = core::GameController::Instance.get()) _player = game->_player;
}

void LevelItem::LoadLevel(const core::LevelModel* levelModel) {
  _levelModel = levelModel;
  SetLevelData();
}

void LevelItem::SetLevelData() {
  if (selected) selected->SetActive(false);
  if (core::GameController* game = core::GameController::Instance.get()) _player = game->_player;
  if (_player == nullptr || _levelModel == nullptr) return;
  const auto mode = static_cast<core::LEVEL_MODE>(_player->currentMode);
  _level = _player->GetLevel(_levelModel->levelId, mode);
  unlocked_ = _level->unlock || _levelModel->unlock;
  const float alpha = unlocked_ ? 1.0f : 0.5f;

  if (locked) locked->SetActive(!unlocked_);
  if (thumbnail) {
    thumbnail->owner().SetActive(unlocked_);
    thumbnail->sprite = _levelModel->thumbnail;
  }
  if (txtLevelID) txtLevelID->owner().SetActive(unlocked_);

  // The current level is the one after the records of this mode, unless every level of the mode
  // has a record (counted over all modes, as the card always has).
  current_ = false;
  const core::DataManager* data = core::DataManager::Instance.get();
  const size_t catalogued = data != nullptr ? data->GetLevelByMode(mode).size() : 0;
  const bool police = mode == core::LEVEL_MODE::POLICE_CHASE;
  if (_player->levelData.size() != catalogued) {
    int ofMode = 0;
    for (const auto& record : _player->levelData) {
      if (record != nullptr && record->Mode == mode) ++ofMode;
    }
    current_ = ofMode == _levelModel->levelId;
    if (bg) bg->sprite = police ? (current_ ? bgPoliceSelected : bgPolice) : (current_ ? bgSelected : bgNormal);
    if (selected) selected->SetActive(current_);
  }

  if (platform::Transform* starRow = stars.get()) {
    for (int s = 1; s <= starRow->childCount(); ++s) {
      auto* image = starRow->GetChild(s - 1)->owner().FindComponent<platform::ui::Image>();
      if (image == nullptr) continue;
      image->sprite = s <= _level->currentStar ? goldenStar : whiteStar;
      image->color.a = alpha;
    }
    starRow->owner().SetActive(!police);
  }
  for (const auto& child : owner().children()) {
    if (auto* image = child->FindComponent<platform::ui::Image>()) image->color.a = alpha;
  }
  if (txtLevelID) {
    txtLevelID->color.a = alpha;
    txtLevelID->text = std::to_string(_levelModel->levelId);
  }

  if (platform::ui::Button* button = btnSelectLevel.get()) {
    button->onClick.RemoveAllListeners();
    if (unlocked_) {
      platform::Handle<LevelItem> self(this);
      button->onClick.AddListener([self] {
        if (LevelItem* item = self.get()) item->OnClickLevel();
      });
    }
  }
}

void LevelItem::OnClickLevel() {
  if (_player == nullptr || _levelModel == nullptr || StartPending()) return;
  core::ui_sounds::Click();
  _player->currentLevel = _levelModel->levelId;
  core::Utility::SaveGameData(*_player);
  StartLevel();
}

void LevelItem::OnClickLevel(int levelid) {
  if (core::GameController* game = core::GameController::Instance.get()) _player = game->_player;
  if (_player == nullptr || StartPending()) return;
  core::ui_sounds::Click();
  _player->currentLevel = levelid;
  _player->firstPlay = false;
  core::Utility::SaveGameData(*_player);
  StartLevel();
}

void LevelItem::StartLevel() {
  if (core::GameController* game = core::GameController::Instance.get()) game->StartLevel(false);
}

}  // namespace screens
