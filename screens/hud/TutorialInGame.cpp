#include "screens/hud/TutorialInGame.h"

#include <cmath>

#include "core/profile/Utility.h"
#include "core/ui/UIManager.h"

ENGINE_REGISTER(TutorialInGame)
ENGINE_METHOD(TutorialInGame, OnContinueClick)
ENGINE_METHOD(TutorialInGame, OnSeatBellClick)
ENGINE_METHOD(TutorialInGame, OnEngineClick)

void TutorialInGame::Step(bool showControl, bool showSeatbell, bool showEngine) {
  if (engine::SceneObject* o = control.get()) o->SetActive(showControl);
  if (engine::SceneObject* o = seatbell.get()) o->SetActive(showSeatbell);
  if (engine::SceneObject* o = engine.get()) o->SetActive(showEngine);
}

void TutorialInGame::Notify(const std::string& message) {
  if (UIManager* manager = UIManager::Instance.get()) manager->ShowNotification(message);
}

void TutorialInGame::OnEnable() {
  PopupBase::OnEnable();
  Step(true, false, false);
  engine::SceneObject* step = engine.get();
  engine::SceneObject* parent = step != nullptr ? step->parent() : nullptr;
  if (parent != nullptr && _player && _player->driveDirect == DriveDirect::Right) {
    const engine::Vector3 s = parent->transform().localScale();
    parent->transform().set_localScale({-std::abs(s.x), std::abs(s.y), 1});
  }
}

// The first activation: from now on the tutorial no longer opens by itself.
void TutorialInGame::OnStart() {
  if (!_player) return;
  _player->firstControl = false;
  Utility::SaveGameData(*_player);
}

void TutorialInGame::OnContinueClick() {
  if (engine::SceneObject* o = control.get()) o->SetActive(false);
  Notify(continueMessage);
  if (engine::SceneObject* o = seatbell.get()) o->SetActive(true);
}

void TutorialInGame::OnSeatBellClick() {
  if (engine::SceneObject* o = seatbell.get()) o->SetActive(false);
  CallLater("StartCar", 1, [this] {
    Notify(startMessage);
    if (engine::SceneObject* o = engine.get()) o->SetActive(true);
  });
}

void TutorialInGame::ShowEngineIme() {
  CancelCall("StartCar");
  Step(false, false, false);
  Notify(startMessage);
  if (engine::SceneObject* o = engine.get()) o->SetActive(true);
}

void TutorialInGame::OnEngineClick() {
  if (engine::SceneObject* o = engine.get()) o->SetActive(false);
  owner().SetActive(false);
}
