#pragma once
// The one rule that opens the game's modes: how many levels the player has played, against each
// mode's threshold in the data catalogue. The level menu's mode cards and the garage's tutorial
// for a newly opened mode both read it.
#include "core/profile/PlayerModel.h"

namespace core {
class DataManager;
}

namespace screens {

namespace mode_unlock {

// Starred academy and plaza records, plus every record of a mode other than the academy, the
// plaza and the open world, whatever its stars.
int LevelsPlayed(const core::PlayerModel& player);
// Whether `levelPlayed` reaches the mode's threshold (never without a catalogue, except the academy).
bool IsOpen(const core::DataManager* data, core::LEVEL_MODE mode, int levelPlayed);

}  // namespace mode_unlock

}  // namespace screens
