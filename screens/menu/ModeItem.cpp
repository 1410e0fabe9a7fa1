#include "screens/menu/ModeItem.h"

#include <string>

#include "core/data/DataManager.h"
#include "core/flow/GameController.h"
#include "platform/ui/Selectables.h"
#include "platform/i18n/Localization.h"

namespace screens {

ENGINE_REGISTER(ModeItem)

namespace {

constexpr int kScoreTotal = 400;  // four driving tests of 100 points
constexpr int kScoreLevels = 4;

// Whether a record counts towards the card of `mode`.
bool Belongs(core::LEVEL_MODE card, core::LEVEL_MODE record) {
  switch (card) {
    case core::LEVEL_MODE::ACADEMY:
    case core::LEVEL_MODE::PLAZA:
    case core::LEVEL_MODE::POLICE_CHASE:
      return record == card;
    default:
      return record != core::LEVEL_MODE::ACADEMY && record != core::LEVEL_MODE::PLAZA &&
             record != core::LEVEL_MODE::OPENWORLD && record != core::LEVEL_MODE::POLICE_CHASE;
  }
}

}  // namespace

void ModeItem::Describe(platform::content::Fields<ModeItem>& f) {
  f.Add("mode", &ModeItem::mode)
      .Add("useScore", &ModeItem::useScore)
      .Add("levelCount", &ModeItem::levelCount)
      .Add("StarCount", &ModeItem::StarCount)
      .Add("textConditionUnlock", &ModeItem::textConditionUnlock)
      .Add("lockIcon", &ModeItem::lockIcon)
      .Add("cg", &ModeItem::cg);
}

int ModeItem::conditionUnlock() const {
  const core::DataManager* data = core::DataManager::Instance.get();
  return data != nullptr ? data->GetConditionUnlockMode(mode) : 0;
}

void ModeItem::OnEnable() {
  if (StarCount) StarCount->owner().SetActive(true);
  core::GameController* game = core::GameController::Instance.get();
  if (game == nullptr || game->_player == nullptr) return;
  if (mode == core::LEVEL_MODE::POLICE_CHASE && StarCount) StarCount->owner().SetActive(false);
  if (mode == core::LEVEL_MODE::OPENWORLD) return;  // its labels stay as authored

  int stars = 0;
  int score = 0;
  int done = 0;
  for (const auto& record : game->_player->levelData) {
    if (record == nullptr || !Belongs(mode, record->Mode)) continue;
    stars += record->currentStar;
    score += record->score;
    if (record->currentStar > 0) ++done;
  }
  const core::DataManager* data = core::DataManager::Instance.get();
  const int levels = data != nullptr ? static_cast<int>(data->GetLevelByMode(mode).size()) : 0;
  if (useScore) {
    if (StarCount) StarCount->text = std::to_string(score) + "/" + std::to_string(kScoreTotal);
    if (levelCount) levelCount->text = platform::i18n::Format("LV: {0}/{1}", {done, kScoreLevels});
    return;
  }
  if (StarCount) StarCount->text = std::to_string(stars) + "/" + std::to_string(3 * levels);
  if (levelCount) levelCount->text = platform::i18n::Format("LV: {0}/{1}", {done, levels});
}

void ModeItem::ActiveMode(int levelPlayed) {
  const int condition = conditionUnlock();
  locked_ = levelPlayed < condition;
  if (auto* button = owner().FindComponent<platform::ui::Button>()) button->interactable = !locked_;
  if (textConditionUnlock) {
    textConditionUnlock->owner().SetActive(locked_);
    if (locked_) textConditionUnlock->text = platform::i18n::Format("Play {0} Levels to Unlock", {condition});
  }
  if (lockIcon) lockIcon->SetActive(locked_);
  if (cg) cg->alpha = locked_ ? 0.5f : 1.0f;
}

}  // namespace screens
