#include "screens/loading/LevelStart.h"

#include "screens/ScreenSeams.h"

bool LevelStartExists() { return false; }

void RunLevelStart(LevelStart step) {
  LevelModesRole* modes = screens::LevelModes();
  switch (step) {
    case LevelStart::None:
    case LevelStart::StartLevel:
    case LevelStart::PrepareNextLevel:
      break;
    case LevelStart::StartLevelPolice:
      if (modes != nullptr) modes->StartLevelPolice();
      break;
    case LevelStart::PrepareLevelPolice:
      if (modes != nullptr) modes->PrepareLevelPolice();
      break;
    case LevelStart::StartMissonLevel:
      if (modes != nullptr) modes->StartMissonLevel();
      break;
    case LevelStart::StartCity:
      if (modes != nullptr) modes->StartCity();
      break;
  }
}
