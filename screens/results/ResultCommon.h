#pragma once
// What the win and fail screens share: the profile and level ids of the run for analytics, the
// button gate that lets a flow button act once per show, and small widget helpers.
#include <string>
#include <string_view>

#include "core/flow/GameController.h"
#include "core/ui/PopupBase.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/Selectables.h"

namespace level {
class LevelController;
}

namespace core {
class UIManager;
}

namespace screens {

namespace results {

inline constexpr std::string_view kMrecEndLevel = "Mrec_End_Level";
level::LevelController* Run();
core::GameController* Game();

struct RunIds {
  int mode = 0, level = 0, car = 0;
};
RunIds Ids(const core::PlayerModel* player);

void SetShown(const platform::Handle<platform::SceneObject>& object, bool shown);
void SetShown(const platform::Handle<platform::ui::Button>& button, bool shown);
void SetInteractable(const platform::Handle<platform::ui::Button>& button, bool interactable);
void SetText(const platform::Handle<platform::ui::Text>& label, const std::string& text);

// The flow buttons of a result screen act once per show: the first press takes the gate, later
// presses (a double tap, a second finger) do nothing until the next show opens it again.
class OncePerShow {
 public:
  void Open() { taken_ = false; }
  // True for the first caller since Open.
  bool Take() {
    if (taken_) return false;
    taken_ = true;
    return true;
  }
  bool taken() const { return taken_; }

 private:
  bool taken_ = false;
};

// Whether the current level is its mode's last (or beyond it, for a catalogue that shrank).
bool LastLevelOfMode(const core::PlayerModel& player);
// Clears the garage's home-offer flag so the offer may show again.
void ClearSpamDisplayed();
// Whether the screen manager's screen in `field` has been built: the base scene keeps a bare
// popup in the place of a screen still to come, and no button of ours leads there.
bool ScreenBuilt(platform::Handle<core::PopupBase> core::UIManager::*field);
// Whether the garage explains a trip there to show a newly opened mode: on the first start it
// opens the instructor choice first, then the mode's notice.
bool GarageShowsModeNotice(const core::PlayerModel& player);

}  // namespace results

}  // namespace screens
