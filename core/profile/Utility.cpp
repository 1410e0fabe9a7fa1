#include "core/profile/Utility.h"

#include <set>

#include "core/profile/SaveFile.h"
#include "core/ui/UIManager.h"
#include "platform/app/Application.h"
#include "platform/i18n/Localization.h"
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

namespace {

// The reasons of failed saves the player has been told since the last save that worked: a full
// disk is told once, not at every save, and again if it comes back after a save went through.
std::set<std::string>& ToldFailures() {
  static std::set<std::string> told;
  return told;
}

void TellSaveFailed(const std::string& failure) {
  const size_t colon = failure.rfind(": ");
  const std::string reason = colon == std::string::npos ? failure : failure.substr(colon + 2);
  if (!ToldFailures().insert(reason).second) return;
  if (UIManager* ui = UIManager::Instance.get()) {
    ui->ShowNotificationAlert(platform::i18n::Format("Progress could not be saved: {0}", {reason}));
  }
}

}  // namespace

void Utility::SaveGameData(const PlayerModel& saveData) {
  bool failed = false;
  Save(saveData, [&failed](const std::string& failure) {
    failed = true;
    platform::Log::Error("SAVE GAME ERROR");
    TellSaveFailed(failure);
  });
  if (!failed) ToldFailures().clear();
}

void Utility::Save(const PlayerModel& saveData, const std::function<void(const std::string&)>& error) {
  core::FileDataHelper::Save(platform::Application::Identifier(), saveData, error);
}

}  // namespace core
