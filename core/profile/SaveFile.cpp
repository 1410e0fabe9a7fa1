#include "core/profile/SaveFile.h"

#include <ctime>

#include "core/profile/ProfileCodec.h"
#include "platform/app/Application.h"
#include "platform/app/Clock.h"
#include "platform/io/Files.h"
#include "platform/log/Log.h"

namespace core {

namespace {

namespace files = platform::files;
using platform::Log;

constexpr const char* kBackup = ".bak";
constexpr const char* kBad = ".bad";

// The game's clock (which --now sets) in local time.
std::string LocalNowText() {
  const std::time_t now = static_cast<std::time_t>(platform::Clock::UtcNow().UnixSeconds());
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%m/%d/%Y %H:%M:%S", &local);
  return text;
}

// Refused files kept aside: ".bad" (the newest), ".bad.1", ... ".bad.4".
constexpr int kKeptRefused = 5;

// The profile in `path`, or none (the failure logged). The size is checked before anything is
// read. `unreadable`: the file is there but the system refused to read it.
std::shared_ptr<PlayerModel> LoadFrom(const std::string& path, const std::string& name, bool& unreadable,
                                      std::string& error) {
  const auto bytes = files::ReadAll(path, core::kMaxProfileBytes, &error, &unreadable);
  if (!bytes) {
    Log::Exception("[LoadData] " + error);
    return nullptr;
  }
  try {
    auto model = core::DecodeProfile(*bytes);
    Log::Info("[LoadData] Done: " + name);
    return model;
  } catch (const std::exception& e) {
    Log::Exception("[LoadData] " + path + ": " + e.what());
    return nullptr;
  }
}

// Keeps a file the game refuses beside it, so nothing is lost without a trace.
void KeepRefused(const std::string& path) {
  if (files::MoveAside(path, kBad, kKeptRefused)) {
    Log::Warning("[LoadData] Unreadable file kept as " + path + kBad);
  } else {
    Log::Error("[LoadData] Could not move aside " + path);
  }
}

// A profile file the game cannot read stops the game before anything could replace the file:
// once it is stopping with an error, nothing is saved.
void RefuseToGoOn(const std::string& why) {
  platform::Application::QuitWithError(2, "the saved progress: " + why +
                                              "; it is left as it is (check its permissions and run again)");
}

}  // namespace

std::string FileDataHelper::PathOf(const std::string& fileName) {
  return files::Join(platform::Application::PersistentDataPath(), fileName + ".gd");
}

void FileDataHelper::Save(const std::string& fileName, const PlayerModel& data, const ErrorCallback& error) {
  const std::string path = PathOf(fileName);
  if (platform::Application::ErrorExitCode() != 0) {
    Log::Error("[FileData] Save refused: the game is stopping with an error (" +
               platform::Application::ErrorMessage() + ")");
    return;
  }
  const bool existed = files::Exists(path);
  std::string failure;
  try {
    const std::string bytes = core::EncodeProfile(data);
    if (files::WriteAtomic(path, bytes, {.keepPrevious = kBackup}, &failure)) {
      Log::Info("[FileData] Save Done: " + fileName + (existed ? " " + LocalNowText() : std::string()) + "\n" + path);
      return;
    }
  } catch (const std::exception& e) {
    failure = e.what();
  }
  Log::Exception("[FileData] Save failed: " + failure);
  if (error) error(failure);
}

std::shared_ptr<PlayerModel> FileDataHelper::Load(const std::string& fileName) {
  const std::string path = PathOf(fileName);
  bool unreadable = false;
  std::string why;
  if (files::Exists(path)) {
    if (auto model = LoadFrom(path, fileName, unreadable, why)) return model;
    if (unreadable) {
      RefuseToGoOn(why);
      return nullptr;
    }
    KeepRefused(path);
  } else {
    Log::Warning("[LoadData] Error " + fileName + " NOT found");
  }
  const std::string backup = path + kBackup;
  if (!files::Exists(backup)) return nullptr;
  if (auto model = LoadFrom(backup, fileName + ".gd" + kBackup, unreadable, why)) return model;
  if (unreadable) {
    RefuseToGoOn(why);
    return nullptr;
  }
  KeepRefused(backup);  // the next save would otherwise put the fresh profile's backup over it
  return nullptr;
}

}  // namespace core
