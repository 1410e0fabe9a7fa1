#pragma once
// The first-drive tutorial over the HUD: the controls, then the seat belt, then the engine. It
// opens by itself only once: its first activation clears the profile's flag.
#include "core/ui/PopupBase.h"
#include "platform/i18n/Localization.h"

class TutorialInGame : public PopupBase {
 public:
  ENGINE_TYPE(TutorialInGame)
  engine::Handle<engine::SceneObject> control;
  engine::Handle<engine::SceneObject> engine;
  engine::Handle<engine::SceneObject> seatbell;
  std::string continueMessage = engine::i18n::Shown("Always fasten your seat belt before starting the vehicle!");
  std::string startMessage = engine::i18n::Shown("Let's start your car");

  static void Describe(engine::content::Fields<TutorialInGame>& f) {
    DescribePopup(f);
    f.Add("control", &TutorialInGame::control)
        .Add("engine", &TutorialInGame::engine)
        .Add("seatbell", &TutorialInGame::seatbell)
        .Add("continueMessage", &TutorialInGame::continueMessage)
        .Add("startMessage", &TutorialInGame::startMessage);
  }

  void OnContinueClick();
  void OnSeatBellClick();
  void ShowEngineIme();
  void OnEngineClick();

  void OnEnable() override;
  void OnStart() override;

 private:
  static void Notify(const std::string& message);
  void Step(bool showControl, bool showSeatbell, bool showEngine);
};
