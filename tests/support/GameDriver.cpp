#include "tests/support/GameDriver.h"

#include "core/flow/GameController.h"
#include "level/controller/LevelController.h"
#include "core/profile/SaveFile.h"
#include "platform/app/Application.h"
#include "platform/content/Content.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "tests/support/UiDriver.h"

namespace game_driver {

std::string Screen(const std::string& path) { return "Canvas/UIManager/Screens/" + path; }

GameDriver::GameDriver(platform::Engine& engine) : engine_(engine) {}

GameDriver::~GameDriver() { platform::consent::ConsentSdk::Reset(); }

bool GameDriver::Start(platform::consent::ConsentMode consent, float maxSeconds) {
  platform::consent::ConsentSdk::SetMode(consent);
  platform::Time::setFrameLength(1.0f / 60);
  platform::Time::setPhysicsDeltaTime(platform::content::ProjectSettings().physicsDeltaTime);
  const auto& scenes = platform::content::ProjectSettings().scenes;
  if (scenes.empty() || !platform::SceneManager::LoadScene(scenes.front())) return false;
  // The start-up screen hides once it has handed over to the first screen.
  return RunUntil(
      [] {
        core::GameController* game = core::GameController::Instance.get();
        platform::SceneObject* loading = ui_driver::Find(Screen("Loading"));
        return game != nullptr && game->_player != nullptr && loading != nullptr && !loading->ownActive();
      },
      maxSeconds);
}

void GameDriver::Run(float seconds) { engine_.RunFor(seconds); }

bool GameDriver::RunUntil(const std::function<bool()>& done, float maxSeconds) {
  return engine_.RunUntil(done, maxSeconds);
}

bool GameDriver::RunUntil(const std::function<bool()>& done, float maxSeconds,
                          const std::function<void()>& everyFrame) {
  const double end = platform::Time::realTimeAsDouble() + maxSeconds;
  while (!done() && platform::Time::realTimeAsDouble() < end && !platform::Application::QuitRequested()) {
    everyFrame();
    engine_.Frame();
  }
  return done();
}

bool GameDriver::Press(const std::string& path) { return ui_driver::Press(engine_, path); }

bool GameDriver::PressWhenReady(const std::string& path, float maxSeconds) {
  return ui_driver::PressWhenReady(engine_, path, maxSeconds);
}

bool GameDriver::PlayLevel(core::LEVEL_MODE mode, int level, float maxSeconds) {
  core::PlayerModel* player = LiveProfile();
  if (player == nullptr || core::GameController::Instance.get() == nullptr) return false;
  player->currentMode = static_cast<int>(mode);
  player->currentLevel = level;
  core::GameController::Instance->StartLevel(false);
  if (!PressWhenReady(Screen("LoadingLevel/Card/BtnOk"), maxSeconds)) return false;
  return RunUntil([] { return level::LevelController::Instance && level::LevelController::Instance->isStart; },
                  maxSeconds);
}

std::string GameDriver::Why(const std::string& path) const { return ui_driver::WhyNotPressable(path); }
bool GameDriver::IsShown(const std::string& path) const { return ui_driver::IsShown(path); }
std::string GameDriver::TextOf(const std::string& path) const { return ui_driver::TextOf(path); }

core::PlayerModel* GameDriver::LiveProfile() const {
  core::GameController* game = core::GameController::Instance.get();
  return game != nullptr ? game->_player.get() : nullptr;
}

std::shared_ptr<core::PlayerModel> GameDriver::SavedProfile() const {
  return core::FileDataHelper::Load(platform::Application::Identifier());
}

}  // namespace game_driver
