#pragma once
// The driving test's nation page: per nation the best score against the pass mark 70 and a
// highlight of the nation last chosen.
#include <vector>

#include "core/profile/PlayerModel.h"
#include "platform/content/Content.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/ScrollRect.h"
#include "screens/menu/RowScroll.h"

namespace screens {

class NationButton : public platform::Component {
 public:
  ENGINE_TYPE(NationButton)
  core::LEVEL_MODE mode = core::LEVEL_MODE::EXAMINATION_US;
  platform::Handle<platform::ui::Image> nationIcon;
  platform::Handle<platform::ui::Text> currentScore;
  platform::Handle<platform::SceneObject> passedIcon;
  platform::Handle<platform::SceneObject> scoreGO;
  platform::Handle<platform::SceneObject> fx;
  static void Describe(platform::content::Fields<NationButton>& f);

  // Shows the profile's record of the nation.
  void Fill(const core::PlayerModel& player);
};

class UINationSelection : public platform::Component {
 public:
  ENGINE_TYPE(UINationSelection)
  static constexpr int kPassScore = 70;
  platform::Template* NationButtonPrefab = nullptr;  // kept for the scene; the buttons are authored
  platform::Handle<platform::RectTransform> scrollviewContent;
  // The row's scroll position stands in for its scroll bar (0 at the start, 1 at the end).
  platform::Handle<platform::ui::ScrollRect> scrollbar;
  std::vector<platform::Handle<NationButton>> listButton;
  static void Describe(platform::content::Fields<UINationSelection>& f);

  void OnEnable() override;
  void OnNextLevel();
  void OnPreLevel();

 private:
  RowScroll scroll_;
};

}  // namespace screens
