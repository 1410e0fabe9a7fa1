#include "screens/menu/ModeUnlock.h"

#include "core/data/DataManager.h"

namespace screens {

namespace mode_unlock {

int LevelsPlayed(const core::PlayerModel& player) {
  int played = 0;
  for (const auto& record : player.levelData) {
    if (record == nullptr) continue;
    switch (record->Mode) {
      case core::LEVEL_MODE::ACADEMY:
      case core::LEVEL_MODE::PLAZA:
        if (record->currentStar > 0) ++played;
        break;
      case core::LEVEL_MODE::OPENWORLD:
        break;
      default:
        ++played;
    }
  }
  return played;
}

bool IsOpen(const core::DataManager* data, core::LEVEL_MODE mode, int levelPlayed) {
  if (data == nullptr) return mode == core::LEVEL_MODE::ACADEMY;
  return levelPlayed >= data->GetConditionUnlockMode(mode);
}

}  // namespace mode_unlock

}  // namespace screens
