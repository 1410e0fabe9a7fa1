#pragma once
// The level loading card: the coming level's picture and description, the load of its scene (or
// a short wait when the level lies in the scene already loaded), the start-level rectangle ad and
// the OK button that starts the level once it hides.
#include <string>

#include "core/ui/PopupBase.h"
#include "core/ui/ScreenRoles.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/Selectables.h"
#include "platform/i18n/Localization.h"

namespace screens {

class UILoadingLevel : public core::PopupBase, public core::LoadingLevelRole {
 public:
  ENGINE_TYPE(UILoadingLevel)
  platform::Handle<platform::ui::Image> thumb;
  platform::Handle<platform::ui::Text> description;
  platform::Handle<platform::ui::Text> title;  // the coming level's or mission's name
  platform::Handle<platform::SceneObject> loading;
  platform::Handle<platform::ui::Image> imgFill;
  platform::Handle<platform::ui::Text> percent;
  platform::Handle<platform::ui::Button> btnOk;
  bool loaded = false;
  float targetLoad = 0;
  float currentTimeLoad = 0;
  float maxTimeLoad = 20;
  float speedLoad = 50;
  float _startTime = 0;
  float _timeStep = 0.04f;
  bool isLoadMrec = false;
  bool newScene = false;
  bool levelOpenWorld = false;
  bool missionOpenWorld = false;
  // Seconds the full, loaded bar waits for the rectangle's view before OK shows without it.
  float mrecWait = 3;
  // Seconds of game time the same-scene and open-world waits last.
  float sameSceneWait = 3;
  std::string loadFailedToast = platform::i18n::Shown("The level could not be loaded");

  static void Describe(platform::content::Fields<UILoadingLevel>& f);

  void LoadScene() override;
  void NotLoadScene() override;
  void LoadOpenWorld() override;
  void LoadLevelOpenWorld() override;
  void LoadMissonOpenWorld() override;
  void OnOk();

  void OnCreate() override;
  void OnDestroy() override;
  void OnUpdate() override;
  void ShowStart() override;
  void ShowCompleted() override;
  void HideStart() override;

  // True once the scene load reported a failure in this show.
  bool loadFailed() const { return loadFailed_; }

 private:
  void ReSetData();
  void LoadDataLevel();
  platform::Routine LoadSceneRoutine(std::string scene);
  platform::Routine Wait();
  void GiveUp();

  bool loadFailed_ = false;
  bool gaveUp_ = false;
  bool okPressed_ = false;
  float fullFor_ = 0;  // seconds the bar has been full with the level loaded
  int show_ = 0;       // counts shows, so a report from an earlier show is ignored
};

}  // namespace screens
