/*
 * Records a drive as timed positions and rotations and plays a stored one back as a ghost car.
 * StartRecord empties framesList, OnUpdate adds a shot per frame and SaveGhostToFile writes the
 * list; StartReplay fills lastReplayList, creates the ghost and lets OnUpdate move it. The two
 * lists are separate, so a new drive can be recorded while the old one plays. Both happen only
 * while gamePlaying is true. The start calls also fetch the profile whose current level names the
 * file.
 */
#include "level/ghost/GhostManager.h"

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "core/data/DataManager.h"
#include "core/flow/GameController.h"
#include "core/flow/Roles.h"
#include "platform/app/Application.h"
#include "platform/content/Content.h"
#include "platform/core/Time.h"
#include "platform/io/Files.h"
#include "platform/log/Log.h"

namespace level {

ENGINE_REGISTER(GhostManager)

namespace {

using platform::Log;
using Json = nlohmann::json;

std::string Number(float value) {
  char buffer[32];
  // Nine significant digits are enough to read back exactly the same float.
  std::snprintf(buffer, sizeof buffer, "%.9g", static_cast<double>(value));
  return buffer;
}

bool Finite(const GhostShot& s) {
  for (const float v : {s.timeMark, s.posMark.x, s.posMark.y, s.posMark.z, s.rotMark.x, s.rotMark.y, s.rotMark.z,
                        s.rotMark.w}) {
    if (!std::isfinite(v)) return false;
  }
  return true;
}

// A member as a float: its default when missing or not a number.
float Member(const Json& object, const char* name, float fallback) {
  const auto it = object.find(name);
  if (it == object.end() || !it->is_number()) return fallback;
  return static_cast<float>(it->get<double>());
}

GhostShot ReadShot(const Json& json) {
  GhostShot shot;
  shot.timeMark = Member(json, "timeMark", 0);
  if (const auto pos = json.find("posMark"); pos != json.end() && pos->is_object()) {
    shot.posMark = {Member(*pos, "x", 0), Member(*pos, "y", 0), Member(*pos, "z", 0)};
  }
  if (const auto rot = json.find("rotMark"); rot != json.end() && rot->is_object()) {
    // The w part defaults to 1, so an empty rotMark object reads as no rotation rather than as an
    // all-zero quaternion.
    shot.rotMark = {Member(*rot, "x", 0), Member(*rot, "y", 0), Member(*rot, "z", 0), Member(*rot, "w", 1)};
  }
  return shot;
}

}  // namespace

std::string GhostData::ToJson() const {
  std::string out = "{\"ghostShots\":[";
  bool first = true;
  for (const GhostShot& s : ghostShots) {
    // JSON has no form for NaN or infinity, and one such value would make the whole file
    // unreadable.
    if (!Finite(s)) continue;
    // The comma depends on what was written, not on the index, so a skipped first shot leaves no
    // stray comma.
    if (!first) out += ',';
    first = false;
    out += "{\"timeMark\":" + Number(s.timeMark) + ",\"posMark\":{\"x\":" + Number(s.posMark.x) +
           ",\"y\":" + Number(s.posMark.y) + ",\"z\":" + Number(s.posMark.z) + "},\"rotMark\":{\"x\":" +
           Number(s.rotMark.x) + ",\"y\":" + Number(s.rotMark.y) + ",\"z\":" + Number(s.rotMark.z) +
           ",\"w\":" + Number(s.rotMark.w) + "}}";
  }
  return out + "]}";
}

bool GhostData::FromJson(std::string_view text, GhostData& out, std::string& error) {
  if (text.size() > kMaxFileBytes) {
    error = "larger than " + std::to_string(kMaxFileBytes) + " bytes";
    return false;
  }
  const Json json = Json::parse(text.begin(), text.end(), nullptr, false);
  if (json.is_discarded() || !json.is_object()) {
    error = "not a JSON object";
    return false;
  }
  // Reached only once the text is known to be an object, so a failed read leaves the caller's list
  // alone.
  out.ghostShots.clear();
  const auto shots = json.find("ghostShots");
  // An object without a list of shots counts as a successful read of an empty ghost.
  if (shots == json.end() || !shots->is_array()) return true;
  for (const Json& item : *shots) {
    if (!item.is_object()) continue;
    GhostShot shot = ReadShot(item);
    // The file holds doubles, and a huge one such as 1e300 can turn infinite when narrowed to
    // float.
    if (!Finite(shot)) continue;
    // The blending in MoveGhost needs unit rotations, which a file does not guarantee.
    shot.rotMark.Normalize();
    out.ghostShots.push_back(shot);
  }
  return true;
}

void GhostManager::Describe(platform::content::Fields<GhostManager>& f) {
  f.Add("target", &GhostManager::target).Add("gamePlaying", &GhostManager::gamePlaying);
}


void GhostManager::RefreshPlayer() {
  // Without a game controller the profile fetched earlier is kept.
  if (core::GameController* game = core::GameController::Instance.get()) _player = game->_player;
}

std::string GhostManager::GhostFilePath() const {
  // The empty path tells SaveGhostToFile that there is no profile. With one at level 3 the file is
  // "Level3.txt".
  if (!_player) return {};
  return platform::files::Join(platform::Application::PersistentDataPath(),
                             "Level" + std::to_string(_player->currentLevel) + ".txt");
}

void GhostManager::StartRecord(platform::Transform* _target) {
  RefreshPlayer();
  target = _target;
  framesList.clear();
  recording = true;
  // Game time in milliseconds, so a start at 12.5 seconds gives 12500. It need not begin at 0,
  // because a replay starts its clock at the first mark.
  recordTime = platform::Time::time() * 1000;
}

void GhostManager::StopRecord() {
  recording = false;
  // Halts OnUpdate as a whole, so a ghost that is still running stops too. framesList is kept for
  // SaveGhostToFile.
  gamePlaying = false;
}

void GhostManager::SaveGhostToFile() {
  const std::string path = GhostFilePath();
  if (path.empty()) {
    Log::Warning("[GhostManager] No profile: the ghost is not saved");
    return;
  }
  std::string error;
  // The folder comes first. If it cannot be made, the write is skipped and error stays empty,
  // which the message reports as "no folder".
  if (!platform::files::CreateDirectories(platform::Application::PersistentDataPath()) ||
      !platform::files::WriteAtomic(path, GhostData(framesList).ToJson(), {}, &error)) {
    Log::Error("[GhostManager] Cannot save the ghost to " + path + ": " + (error.empty() ? "no folder" : error));
  }
}

void GhostManager::StartReplay() {
  RefreshPlayer();
  // When nothing can be loaded, the list from an earlier load or LoadFromJson stays and is played.
  LoadFromFile();
  PlayRecorded();
}

bool GhostManager::TakeReplay(std::string_view text, std::string_view from) {
  GhostData data;
  std::string error;
  if (!GhostData::FromJson(text, data, error)) {
    Log::Warning("[GhostManager] The ghost in " + std::string(from) + " is not read: " + error);
    return false;
  }
  // The old replay is replaced only after a successful read.
  lastReplayList = std::move(data.ghostShots);
  return true;
}

void GhostManager::LoadFromFile() {
  if (!_player) return;
  const std::string path = GhostFilePath();
  if (platform::files::Exists(path)) {
    std::string error;
    if (auto text = platform::files::ReadAll(path, GhostData::kMaxFileBytes, &error)) {
      // The player's own ghost wins. If it is missing or cannot be read, the built-in one for the
      // level is tried below.
      if (TakeReplay(*text, path)) return;
    } else {
      Log::Warning("[GhostManager] The ghost in " + path + " is not read: " + (error.empty() ? "unreadable" : error));
    }
  }
  const std::string resource = "Ghost/Level" + std::to_string(_player->currentLevel);
  if (platform::ResourceStore::PathOf(resource, ".txt").empty()) return;
  if (const auto* text = platform::ResourceStore::Load<platform::TextAsset>(resource)) TakeReplay(text->text, resource);
}

void GhostManager::LoadFromJson(std::string_view a_Json) { TakeReplay(a_Json, "the given text"); }

void GhostManager::PlayRecorded() {
  if (lastReplayList.empty()) {
    ghostPlaying = false;
    return;
  }
  // Removes the ghost of an earlier replay and clears ghostPlaying, so the early returns below
  // leave the replay switched off.
  ClearGhost();
  core::DataManager* data = core::DataManager::Instance.get();
  const core::CarModel* car = data != nullptr ? data->CurrentCar() : nullptr;
  const platform::Template* source = car != nullptr ? car->carGhost.Get() : nullptr;
  if (source == nullptr) {
    Log::Warning("[GhostManager] No ghost car for the current car: the replay does not start");
    return;
  }
  try {
    theGhost = platform::Instantiate(*source, &owner());
  } catch (const platform::content::ContentError& error) {
    Log::Error(std::string("[GhostManager] ") + error.what());
    return;
  }
  // MoveGhost adds one before it reads, so the first step blends shots 0 and 1.
  replayIndex = 0;
  // The replay clock runs on the recording's own time marks, so each step can blend between
  // the two shots it stands between.
  replayTime = lastReplayList.front().timeMark;
  ghostPlaying = true;
}

void GhostManager::StopReplay() {
  ghostPlaying = false;
  // The ghost is only hidden here; ClearGhost destroys it when the next replay starts.
  if (platform::SceneObject* ghost = theGhost.get()) ghost->SetActive(false);
}

void GhostManager::ClearGhost() {
  ghostPlaying = false;  // no later frame may move a destroyed ghost
  if (platform::SceneObject* ghost = theGhost.get()) platform::Destroy(ghost);
  theGhost.reset();
}

void GhostManager::OnUpdate() {
  if (!gamePlaying) return;
  if (recording) Record();
  if (!lastReplayList.empty() && ghostPlaying) MoveGhost();
}

void GhostManager::Record() {
  // Adds up smoothed frame times, so the marks can differ slightly from the real game time.
  recordTime += platform::Time::smoothDeltaTime() * 1000;
  const platform::Transform* from = target.get();
  // Without a target, or once it is gone, the manager's own object is recorded.
  if (from == nullptr) from = &transform();
  framesList.push_back(GhostShot{recordTime, from->position(), from->rotation()});
}

void GhostManager::MoveGhost() {
  replayIndex += 1;
  // Ends after the last pair. A list with a single shot has no pair, so it stops on the first
  // step.
  if (replayIndex >= static_cast<int>(lastReplayList.size())) {
    StopReplay();
    return;
  }
  const GhostShot& a = lastReplayList[replayIndex - 1];
  const GhostShot& b = lastReplayList[replayIndex];
  const float span = b.timeMark - a.timeMark;
  // The clock's place between the two marks: with marks 1016 and 1033 and the clock at 1020, t is
  // 4 / 17, about 0.24. A clock outside the pair is held at one of its ends. Equal marks would
  // divide by zero, so the later shot is taken.
  const float t = span > 0 ? std::clamp((replayTime - a.timeMark) / span, 0.0f, 1.0f) : 1.0f;
  if (platform::SceneObject* ghost = theGhost.get()) {
    ghost->transform().set_position(platform::Vector3::Lerp(a.posMark, b.posMark, t));
    ghost->transform().set_rotation(platform::Quaternion::Slerp(a.rotMark, b.rotMark, t));
  }
  // Advanced after the move, so the first step still stands at the first shot's mark and shows
  // exactly that pose.
  replayTime += platform::Time::smoothDeltaTime() * 1000 * replayTimescale;
}

}  // namespace level
