#pragma once
// The driving test's nation page: per nation the best score against the pass mark 70 and a
// highlight of the nation last chosen.
#include <vector>

#include "core/profile/PlayerModel.h"
#include "platform/content/Content.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/ScrollRect.h"
#include "screens/menu/RowScroll.h"

class NationButton : public engine::Component {
 public:
  ENGINE_TYPE(NationButton)
  LEVEL_MODE mode = LEVEL_MODE::EXAMINATION_US;
  engine::Handle<engine::ui::Image> nationIcon;
  engine::Handle<engine::ui::Text> currentScore;
  engine::Handle<engine::SceneObject> passedIcon;
  engine::Handle<engine::SceneObject> scoreGO;
  engine::Handle<engine::SceneObject> fx;
  static void Describe(engine::content::Fields<NationButton>& f);

  // Shows the profile's record of the nation.
  void Fill(const PlayerModel& player);
};

class UINationSelection : public engine::Component {
 public:
  ENGINE_TYPE(UINationSelection)
  static constexpr int kPassScore = 70;
  engine::Template* NationButtonPrefab = nullptr;  // kept for the scene; the buttons are authored
  engine::Handle<engine::RectTransform> scrollviewContent;
  // The row's scroll position stands in for its scroll bar (0 at the start, 1 at the end).
  engine::Handle<engine::ui::ScrollRect> scrollbar;
  std::vector<engine::Handle<NationButton>> listButton;
  static void Describe(engine::content::Fields<UINationSelection>& f);

  void OnEnable() override;
  void OnNextLevel();
  void OnPreLevel();

 private:
  RowScroll scroll_;
};
