#include "screens/menu/ModeUnlock.h"

#include "core/data/DataManager.h"

namespace mode_unlock {

int LevelsPlayed(const PlayerModel& player) {
  int played = 0;
  for (const auto& record : player.levelData) {
    if (record == nullptr) continue;
    switch (record->Mode) {
      case LEVEL_MODE::ACADEMY:
      case LEVEL_MODE::PLAZA:
        if (record->currentStar > 0) ++played;
        break;
      case LEVEL_MODE::OPENWORLD:
        break;
      default:
        ++played;
    }
  }
  return played;
}

bool IsOpen(const DataManager* data, LEVEL_MODE mode, int levelPlayed) {
  if (data == nullptr) return mode == LEVEL_MODE::ACADEMY;
  return levelPlayed >= data->GetConditionUnlockMode(mode);
}

}  // namespace mode_unlock
