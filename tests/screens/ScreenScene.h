#pragma once
// A base scene for the level screens' tests: the catalogue, the game controller (with its live
// profile), the scene loader and the screen manager holding the screens named, each built from
// its layout file in content/ui/screens, on a 1920 x 1080 screen with a 60 Hz virtual clock.
#include <functional>
#include <string>
#include <vector>

#include "core/flow/GameController.h"
#include "core/ui/UIManager.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/Selectables.h"
#include "tests/support/EngineFixture.h"

namespace screens_test {

class ScreenSceneTest : public testing_support::EngineTest {
 protected:
  // Builds and loads the base scene with `screens` (layout names, "LoadingLevel", "Complete", ...)
  // and runs until the game controller has its profile.
  void BuildBase(const std::vector<std::string>& screens);

  core::PlayerModel& Player() { return *core::GameController::Instance->_player; }
  // The object at `path` below the screen manager's screen holder ("LoadingLevel/Card/BtnOk").
  platform::SceneObject* At(const std::string& path) const;
  template <typename T>
  T* Get(const std::string& path) const {
    platform::SceneObject* o = At(path);
    return o != nullptr ? o->FindComponent<T>() : nullptr;
  }
  std::string TextAt(const std::string& path) const;

  // Runs `seconds` of game time in 60 Hz frames.
  void Run(float seconds);
  bool RunUntil(const std::function<bool()>& done, float maxSeconds = 30);
  // Presses the button at `path` the way a finger does (down and up at its centre).
  void Press(const std::string& path);
};

}  // namespace screens_test
