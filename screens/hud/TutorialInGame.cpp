/*
 * Leads the player through the control, seatbell and engine steps. OnEnable goes back to the first
 * step, and the click handlers move on from there, with a delayed call between seatbell and
 * engine; the engine click deactivates the popup. ShowEngineIme jumps straight to the engine step
 * from wherever the sequence stands.
 */
#include "screens/hud/TutorialInGame.h"

#include <cmath>

#include "core/profile/Utility.h"
#include "core/ui/UIManager.h"

namespace screens {

ENGINE_REGISTER(TutorialInGame)
ENGINE_METHOD(TutorialInGame, OnContinueClick)
ENGINE_METHOD(TutorialInGame, OnSeatBellClick)
ENGINE_METHOD(TutorialInGame, OnEngineClick)

void TutorialInGame::Step(bool showControl, bool showSeatbell, bool showEngine) {
  if (platform::SceneObject* o = control.get()) o->SetActive(showControl);
  if (platform::SceneObject* o = seatbell.get()) o->SetActive(showSeatbell);
  if (platform::SceneObject* o = engine.get()) o->SetActive(showEngine);
}

void TutorialInGame::Notify(const std::string& message) {
  if (core::UIManager* manager = core::UIManager::Instance.get()) manager->ShowNotification(message);
}

void TutorialInGame::OnEnable() {
  core::PopupBase::OnEnable();
  Step(true, false, false);
  platform::SceneObject* step = engine.get();
  platform::SceneObject* parent = step != nullptr ? step->parent() : nullptr;
  if (parent != nullptr && _player && _player->driveDirect == core::DriveDirect::Right) {
    const platform::Vector3 s = parent->transform().localScale();
    // Taking abs first makes the mirroring repeatable: 1 becomes -1 and -1 stays -1, where a plain
    // sign change would flip it back on the next opening.
    parent->transform().set_localScale({-std::abs(s.x), std::abs(s.y), 1});
  }
}

// The first activation: from now on the tutorial no longer opens by itself.
void TutorialInGame::OnStart() {
  if (!_player) return;
  _player->firstControl = false;
  core::Utility::SaveGameData(*_player);
}

void TutorialInGame::OnContinueClick() {
  if (platform::SceneObject* o = control.get()) o->SetActive(false);
  Notify(continueMessage);
  if (platform::SceneObject* o = seatbell.get()) o->SetActive(true);
}

void TutorialInGame::OnSeatBellClick() {
  if (platform::SceneObject* o = seatbell.get()) o->SetActive(false);
  // The name is what ShowEngineIme cancels by, so the two strings must match.
  CallLater("StartCar", 1, [this] {
    Notify(startMessage);
    if (platform::SceneObject* o = engine.get()) o->SetActive(true);
  });
}

void TutorialInGame::ShowEngineIme() {
  // A StartCar call still pending would show startMessage a second time and could bring the engine
  // step back after its click.
  CancelCall("StartCar");
  Step(false, false, false);
  Notify(startMessage);
  if (platform::SceneObject* o = engine.get()) o->SetActive(true);
}

void TutorialInGame::OnEngineClick() {
  if (platform::SceneObject* o = engine.get()) o->SetActive(false);
  owner().SetActive(false);
}

}  // namespace screens
