#pragma once
// The level controller's start steps the loading card picks from, run when the card has hidden.
namespace screens {

enum class LevelStart {
  None,
  StartLevel,          // the level was placed when its scene loaded (or an open-world challenge)
  StartLevelPolice,
  PrepareNextLevel,    // same scene: the level is placed now
  PrepareLevelPolice,
  StartMissonLevel,
  StartCity,
};

// Whether a level controller exists.
bool LevelStartExists();
// Runs the step on the level controller (or the open-world side of it); nothing without one.
void RunLevelStart(LevelStart step);

}  // namespace screens
