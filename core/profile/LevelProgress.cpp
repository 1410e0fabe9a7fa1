// The level commit and the level skip of the profile.
#include "core/profile/LevelProgress.h"

#include <cmath>

#include "core/data/DataManager.h"
#include "core/flow/GameController.h"
#include "core/profile/Utility.h"

namespace core {

namespace {

// Levels of the profile's current mode in the catalogue.
int LevelsInMode(LEVEL_MODE mode) {
  const DataManager* data = DataManager::Instance.get();
  return data != nullptr ? static_cast<int>(data->GetLevelByMode(mode).size()) : 0;
}

// Unlocks the record after `level` in `mode`; true when there is one.
bool UnlockNext(PlayerModel& player, PlayerLevel& level, LEVEL_MODE mode, bool countWhenLocked) {
  if (level.levelId >= LevelsInMode(mode)) return false;
  std::shared_ptr<PlayerLevel> next = player.GetLevel(level.levelId + 1, mode);
  if (countWhenLocked ? !next->unlock : player.unlockLevel <= level.levelId) {
    player.unlockLevel = AddSaturated(player.unlockLevel, 1);
  }
  next->unlock = true;
  next->Mode = mode;
  level.current = false;
  player.SetLevelData(level.levelId + 1, next);
  return true;
}

}  // namespace

void Utility::SetLevelData() {
  if (RecordLevelWin()) SaveGameData(*GameController::Instance->_player);
}

bool Utility::RecordLevelWin() {
  GameController* game = GameController::Instance.get();
  const LevelResultRole* result = flow::Find<LevelResultRole>();
  if (game == nullptr || !game->_player || result == nullptr) return false;
  PlayerModel& player = *game->_player;
  const auto mode = static_cast<LEVEL_MODE>(player.currentMode);
  std::shared_ptr<PlayerLevel> level = player.GetLevel(player.currentLevel, mode);
  level->unlock = true;
  level->Mode = mode;
  const float seconds = result->PlayTime();
  level->currentTime = std::isfinite(seconds) && seconds > 0 ? static_cast<int64_t>(seconds) : 0;
  level->score = std::max(level->score, result->Score());
  if (level->currentTime < level->bestTime || level->bestTime == 0) level->bestTime = level->currentTime;
  if (level->currentStar == 0 || level->currentStar < result->Stars()) level->currentStar = result->Stars();
  UnlockNext(player, *level, mode, true);
  player.SetLevelData(player.currentLevel, level);
  player.completeCount = AddSaturated(player.completeCount, 1);
  return true;
}

void Utility::SkipLevel() {
  GameController* game = GameController::Instance.get();
  if (game == nullptr || !game->_player) return;
  PlayerModel& player = *game->_player;
  const auto mode = static_cast<LEVEL_MODE>(player.currentMode);
  std::shared_ptr<PlayerLevel> level = player.GetLevel(player.currentLevel, mode);
  level->Mode = mode;
  const bool hasNext = UnlockNext(player, *level, mode, false);
  player.SetLevelData(player.currentLevel, level);
  if (hasNext) player.currentLevel = AddSaturated(player.currentLevel, 1);
  player.completeCount = AddSaturated(player.completeCount, 1);
  SaveGameData(player);
}

}  // namespace core
