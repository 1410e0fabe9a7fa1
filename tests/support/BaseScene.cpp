/*
 * Loads the main scene and puts a test's own profile into its game controller and data manager.
 */
#include "tests/support/BaseScene.h"

#include "core/data/DataManager.h"
#include "core/flow/GameController.h"
#include "platform/core/Scene.h"

namespace testing_support {

void LoadBaseSceneWith(const std::shared_ptr<core::PlayerModel>& player) {
  platform::SceneManager::LoadScene("1_MainScene");
  core::GameController& game = *core::GameController::Instance;
  game.set_enabled(false);  // the test shapes the profile; no start-up sequence
  player->firstStart = false;
  player->firstPlay = false;
  game._player = player;
  // Shares the profile's own settings record, so changes through either are seen by both.
  game.remoteConfig = player->remoteConfig;
  // The callbacks outlive this function; the handle lets them return null once the controller is
  // gone.
  platform::Handle<core::GameController> held(&game);
  core::DataManager::Instance->LinkProfile({[held] { return held ? held->_player : nullptr; },
                                            [held] { return held ? held->remoteConfig : nullptr; }});
}

}  // namespace testing_support
