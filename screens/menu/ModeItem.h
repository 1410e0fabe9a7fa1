#pragma once
// One mode card of the level menu's carousel: the mode's progress (stars or score, levels done)
// and its lock until enough levels have been played.
#include "core/profile/PlayerModel.h"
#include "platform/content/Fields.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphics.h"

namespace screens {

class ModeItem : public platform::Component {
 public:
  ENGINE_TYPE(ModeItem)
  core::LEVEL_MODE mode = core::LEVEL_MODE::ACADEMY;
  bool useScore = false;  // a score total in place of a star total (the driving-test card)
  platform::Handle<platform::ui::Text> levelCount;
  platform::Handle<platform::ui::Text> StarCount;
  platform::Handle<platform::ui::Text> textConditionUnlock;
  platform::Handle<platform::SceneObject> lockIcon;
  platform::Handle<platform::ui::CanvasGroup> cg;

  static void Describe(platform::content::Fields<ModeItem>& f);

  // Played levels that open the card.
  int conditionUnlock() const;
  // Locks the card while `levelPlayed` is below its condition.
  void ActiveMode(int levelPlayed);
  bool locked() const { return locked_; }

  // Fills the labels from the profile.
  void OnEnable() override;

 private:
  bool locked_ = false;
};

}  // namespace screens
