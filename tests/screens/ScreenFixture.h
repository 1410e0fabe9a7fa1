#pragma once
// The base scene with its real screens and catalogue, on a profile the test shapes: the game
// controller's start-up does not run, the screens are opened and pressed as a player would.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/data/DataManager.h"
#include "core/flow/GameController.h"
#include "core/ui/UIManager.h"
#include "screens/garage/UIGarage.h"
#include "screens/menu/UILevel.h"
#include "tests/support/EngineFixture.h"

namespace screens_test {

class ScreenTest : public testing_support::EngineTest {
 public:
  ScreenTest();
  ~ScreenTest() override;

  screens::UIGarage& Garage() const;
  screens::UILevel& Menu() const;
  core::GameController& Game() const { return *core::GameController::Instance; }
  core::DataManager& Data() const { return *core::DataManager::Instance; }

  // Opens the garage as the flow does and lets its show finish.
  void OpenGarage();
  // Opens the level menu from the garage's play button and lets the slides finish.
  void OpenMenu();
  // Presses the button at `path` below `root` (a click from code: ignored when inactive or not
  // interactable, as a player's press would be).
  bool Press(platform::SceneObject& root, const std::string& path);
  platform::SceneObject* Find(platform::SceneObject& root, const std::string& path) const;
  bool Shown(platform::SceneObject& root, const std::string& path) const;
  std::string TextAt(platform::SceneObject& root, const std::string& path) const;
  void Run(float seconds) { engine().RunFor(seconds); }

  // Profile saves since the last reset.
  int saves() const { return *saves_; }
  void ResetSaves() { *saves_ = 0; }
  // The profile as the file holds it.
  std::shared_ptr<core::PlayerModel> Saved() const;

  void AddRecord(core::LEVEL_MODE mode, int levelId, int stars, bool unlock = true, int score = 0);

  std::shared_ptr<core::PlayerModel> player = std::make_shared<core::PlayerModel>();

 private:
  std::shared_ptr<int> saves_ = std::make_shared<int>(0);
};

}  // namespace screens_test
