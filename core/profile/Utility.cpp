#include "core/profile/Utility.h"

#include "core/profile/SaveFile.h"
#include "platform/app/Application.h"
#include "platform/log/Log.h"

namespace core {

std::shared_ptr<PlayerModel> Utility::LoadGameData(std::shared_ptr<RemoteConfig>& remoteConfig) {
  if (auto loaded = core::FileDataHelper::Load(platform::Application::Identifier())) {
    platform::Log::Info("Load data success");
    if (loaded->remoteConfig) {
      remoteConfig = loaded->remoteConfig;
    } else {
      if (!remoteConfig) remoteConfig = std::make_shared<RemoteConfig>();
      loaded->remoteConfig = remoteConfig;
    }
    return loaded;
  }
  auto fresh = std::make_shared<PlayerModel>();
  if (remoteConfig) {
    fresh->remoteConfig = remoteConfig;
  } else {
    remoteConfig = fresh->remoteConfig;
  }
  SaveGameData(*fresh);
  return fresh;
}

void Utility::SaveGameData(const PlayerModel& saveData) {
  Save(saveData, [](const std::string&) { platform::Log::Error("SAVE GAME ERROR"); });
}

void Utility::Save(const PlayerModel& saveData, const std::function<void(const std::string&)>& error) {
  core::FileDataHelper::Save(platform::Application::Identifier(), saveData, error);
}

}  // namespace core
