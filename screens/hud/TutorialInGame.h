#pragma once
// The first-drive tutorial over the HUD: the controls, then the seat belt, then the engine. It
// opens by itself only once: its first activation clears the profile's flag.
#include "core/ui/PopupBase.h"
#include "platform/i18n/Localization.h"

namespace screens {

class TutorialInGame : public core::PopupBase {
 public:
  ENGINE_TYPE(TutorialInGame)
  platform::Handle<platform::SceneObject> control;
  platform::Handle<platform::SceneObject> engine;
  platform::Handle<platform::SceneObject> seatbell;
  std::string continueMessage = platform::i18n::Shown("Always fasten your seat belt before starting the vehicle!");
  std::string startMessage = platform::i18n::Shown("Let's start your car");

  static void Describe(platform::content::Fields<TutorialInGame>& f) {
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

}  // namespace screens
