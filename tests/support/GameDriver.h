#pragma once
// The real game, started headless in the test's engine and data folder, driven through its user
// interface: widgets by object path, pressed with pointer events; the virtual clock run until a
// condition holds; the saved profile read back from the data folder.
//
//   game_driver::GameDriver game(engine());
//   ASSERT_TRUE(game.Start());
//   ASSERT_TRUE(game.PressWhenReady(game_driver::Screen("LoadingLevel/Card/BtnOk"), 40)) << game.Why(...);
//   EXPECT_EQ(game.SavedProfile()->currentGold, 1030);
#include <functional>
#include <memory>
#include <string>

#include "core/profile/PlayerModel.h"
#include "platform/core/Engine.h"
#include "platform/services/ConsentSdk.h"

namespace game_driver {

// The path of a screen's widget below the screen manager ("Complete/Panel/Buttons/BtnNext").
std::string Screen(const std::string& path);

class GameDriver {
 public:
  explicit GameDriver(platform::Engine& engine);
  // The consent stand-in goes back to its first-start state for the tests that follow.
  ~GameDriver();
  GameDriver(const GameDriver&) = delete;
  GameDriver& operator=(const GameDriver&) = delete;

  // Loads the first build scene (the splash) at 60 frames a second, with the player's consent
  // answer given beforehand (refused by default: no ad is ever requested), and runs until the
  // start-up has loaded the profile and the start-up loading screen has handed over.
  bool Start(platform::consent::ConsentMode consent = platform::consent::ConsentMode::Denied, float maxSeconds = 60);

  void Run(float seconds);
  bool RunUntil(const std::function<bool()>& done, float maxSeconds);
  // Runs frames, calling `everyFrame` before each, until `done` or the time-out.
  bool RunUntil(const std::function<bool()>& done, float maxSeconds, const std::function<void()>& everyFrame);

  // Presses the widget at `path` (a full object path); false when it cannot be pressed now.
  bool Press(const std::string& path);
  // Waits until the widget can be pressed, then presses it.
  bool PressWhenReady(const std::string& path, float maxSeconds);
  // Starts level `level` of `mode` from the live profile through its loading card's OK and runs
  // until it plays; false when it does not start in time.
  bool PlayLevel(core::LEVEL_MODE mode, int level, float maxSeconds = 40);
  // Why the widget cannot be pressed now ("" when it can).
  std::string Why(const std::string& path) const;
  bool IsShown(const std::string& path) const;
  std::string TextOf(const std::string& path) const;

  // The game controller's live profile (none before the start-up has loaded it).
  core::PlayerModel* LiveProfile() const;
  // The profile as the data folder holds it (none before the first save).
  std::shared_ptr<core::PlayerModel> SavedProfile() const;

  platform::Engine& engine() { return engine_; }

 private:
  platform::Engine& engine_;
};

}  // namespace game_driver
