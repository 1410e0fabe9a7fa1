#include "screens/loading/LevelStart.h"

#include "level/controller/LevelController.h"

namespace screens {

bool LevelStartExists() { return level::LevelController::Instance.get() != nullptr; }

void RunLevelStart(LevelStart step) {
  level::LevelController* level = level::LevelController::Instance.get();
  if (level == nullptr) return;
  switch (step) {
    case LevelStart::None:
      break;
    case LevelStart::StartLevel:
      level->StartLevel();
      break;
    case LevelStart::StartLevelPolice:
      level->StartLevelPolice();
      break;
    case LevelStart::PrepareNextLevel:
      level->PrepareNextLevel();
      break;
    case LevelStart::PrepareLevelPolice:
      level->PrepareLevelPolice();
      break;
    case LevelStart::StartMissonLevel:
      level->StartMissonLevel();
      break;
    case LevelStart::StartCity:
      level->StartCity();
      break;
  }
}

}  // namespace screens
