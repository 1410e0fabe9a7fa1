#pragma once
// The ghost recorder: it records the path of a transform (the player's car) as timed snapshots,
// saves it per level as JSON text, and replays a stored path with a ghost car that follows it.
// Nothing in the game starts a recording or a replay yet: the level controller only clears the
// ghost at every level preparation and stops recording on the losses it names. A later screen
// would call StartRecord(car) when play starts and SaveGhostToFile() after a win, and
// StartReplay() (with `gamePlaying` set) to race the stored lap.
#include <string>
#include <string_view>
#include <vector>

#include "core/profile/PlayerModel.h"
#include "platform/content/Fields.h"
#include "platform/core/Handle.h"
#include "platform/core/SceneObject.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace level {

struct GhostShot {
  float timeMark = 0;  // ms of the recording clock
  platform::Vector3 posMark;
  platform::Quaternion rotMark = platform::Quaternion::identity();
};

struct GhostData {
  std::vector<GhostShot> ghostShots;
  explicit GhostData(std::vector<GhostShot> shots = {}) : ghostShots(std::move(shots)) {}

  // The file's text: {"ghostShots":[{"timeMark":..,"posMark":{..},"rotMark":{..}},..]}, floats
  // with 9 significant digits so they read back exactly; non-finite shots are left out.
  std::string ToJson() const;
  // Reads a ghost file without throwing. False (with `error` saying why) when the text is too
  // large, not JSON or not an object; then nothing should be taken from it. Missing or mistyped
  // members take the shot's defaults, shots with a non-finite number are dropped, rotations are
  // normalised (a zero one becomes the identity).
  static bool FromJson(std::string_view text, GhostData& out, std::string& error);
  // Ghost files are tiny (a minute of driving is about 300 KB); anything larger is refused.
  static constexpr size_t kMaxFileBytes = 8 * 1024 * 1024;
};

class GhostManager : public platform::Component {
 public:
  ENGINE_TYPE(GhostManager)
  std::vector<GhostShot> framesList;
  float recordTime = 0;
  platform::Handle<platform::Transform> target;  // recorded; the manager's own transform when gone
  bool recording = false;
  bool gamePlaying = false;  // the per-frame work runs only while it is set
  std::vector<GhostShot> lastReplayList;
  const float replayTimescale = 1;
  int replayIndex = 0;
  bool ghostPlaying = false;
  float replayTime = 0;
  platform::Handle<platform::SceneObject> theGhost;
  std::shared_ptr<core::PlayerModel> _player;

  static void Describe(platform::content::Fields<GhostManager>& f);

  void StartRecord(platform::Transform* _target);
  void StopRecord();
  void SaveGhostToFile();
  void StartReplay();
  void LoadFromFile();
  void LoadFromJson(std::string_view a_Json);
  void PlayRecorded();
  void StopReplay();
  void ClearGhost();

  // The level's file: <data folder>/Level<currentLevel>.txt (empty without a profile).
  std::string GhostFilePath() const;

  void OnUpdate() override;

 private:
  void RefreshPlayer();
  void Record();
  void MoveGhost();
  // Parses `text` into lastReplayList; false (logged, list untouched) when it cannot be read.
  bool TakeReplay(std::string_view text, std::string_view from);
};

}  // namespace level
