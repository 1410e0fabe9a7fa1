#pragma once
// Static profile helpers. Loading and saving are defined with the save file; the level
// progress helpers join this class with the level progress code.
#include <functional>
#include <memory>
#include <string>

namespace core {

class PlayerModel;
struct RemoteConfig;

class Utility {
 public:
  // The profile to use for this run: the saved one, else a new one that is saved at once.
  // `remoteConfig` is the game controller's record: a loaded profile's record replaces it
  // (unless the file holds none, then the profile takes the controller's), a new profile
  // takes it in place of its own.
  static std::shared_ptr<PlayerModel> LoadGameData(std::shared_ptr<RemoteConfig>& remoteConfig);
  // Saves the live profile under the application's identifier; a failure logs "SAVE GAME ERROR".
  static void SaveGameData(const PlayerModel& saveData);
  // The same with the failure passed to `error` when one is given.
  static void Save(const PlayerModel& saveData, const std::function<void(const std::string&)>& error = {});

  // Level progress: records the won level of the profile's current mode (time, best time,
  // score and stars kept at their best), unlocks the next level, counts the win and saves.
  // Nothing happens without a game controller or a finished run to read.
  static void SetLevelData();
  // The same without the save, for a caller that saves the win's coins in the same save; false
  // when nothing was recorded.
  static bool RecordLevelWin();
  // Records a skipped level: unlocks and moves on to the next level of the mode, counts it and
  // saves; no time, score or stars.
  static void SkipLevel();
};

}  // namespace core
