#pragma once
// The level menu: the mode carousel, the level lists of the academy, the plaza and the police
// chase, the driving test's nation page with its rules panel, and the open-world entry. It sets
// the profile's current mode and level and starts a level through the start-level interstitial.
#include <functional>
#include <vector>

#include "core/ui/PopupBase.h"
#include "core/ui/ScoreText.h"
#include "platform/content/Content.h"
#include "platform/ui/Layout.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectables.h"
#include "screens/menu/ModeItem.h"
#include "screens/menu/RowScroll.h"

// The menu's pages. The academy, plaza and police-chase pages carry their modes' numbers.
namespace screens {

enum class SELECTLEVEL_STATE : int32_t {
  NONE = 0,
  ACADEMY = 1,
  MODE_SELECTION = 2,
  PLAZA = 3,
  NATION_SELECTION = 4,
  RULES = 6,
  OPENWORLD = 7,
  POLICE_CHASE = 11,
};

class UILevel : public core::PopupBase {
 public:
  ENGINE_TYPE(UILevel)
  using Callback = std::function<void()>;

  platform::Template* levelPrefab1 = nullptr;  // academy cards, even and odd positions
  platform::Template* levelPrefab2 = nullptr;
  platform::Template* plazaPrefab1 = nullptr;  // plaza and police-chase cards
  platform::Template* plazaPrefab2 = nullptr;
  platform::Handle<platform::Transform> levelContent;
  platform::Handle<platform::ui::Text> txtLevel, txtStar;
  platform::Handle<core::ScoreText> playerGold;
  platform::Handle<platform::ui::Button> btnFreeCoin;
  platform::Handle<platform::SceneObject> Tutorial;
  platform::Handle<platform::SceneObject> DrivingTestTut, PlazaTut, OpenWorldTut;
  platform::Handle<platform::SceneObject> Rules;
  platform::Handle<platform::RectTransform> scrollViewContentLevel;
  SELECTLEVEL_STATE state = SELECTLEVEL_STATE::MODE_SELECTION;
  std::vector<platform::Handle<ModeItem>> modeItems;
  core::LEVEL_MODE TutMode = core::LEVEL_MODE::NONE;
  bool ShowTut = false;
  platform::Handle<platform::RectTransform> topUI;
  platform::Handle<platform::ui::RowLayout> modeGroup;
  bool animate = false;
  platform::Handle<platform::ui::RowLayout> groupLevel;
  platform::Handle<platform::ui::RowLayout> groupNational;
  // The list's scroll position stands in for its scroll bar (0 at the start, 1 at the end).
  platform::Handle<platform::ui::ScrollRect> scrollbarLevel;
  platform::Handle<platform::SceneObject> modeSelection, nationSelection, levelSelection;
  platform::Handle<platform::ui::Text> Title;

  static void Describe(platform::content::Fields<UILevel>& f);

  void OnEnable() override;
  void ShowCompleted() override;
  void HideStart() override;

  // Scene buttons.
  void OnModeSelect(int newState);
  void OnExamSelect();
  void OnOpenWorldSelect();
  void OnNationClick(int nationid);
  void OnClickBrazil();
  void OnSelectLevel();
  void OnSelectLevel(int levelId);
  void OnSelectLevelPlaza(int levelId);
  void OnNextLevel();
  void OnPreLevel();
  void OnBack();
  void OnShop();
  void UpdateCurrency();
  void LoadCurrency();

  // Refreshes the mode cards' locks and rebuilds the list of the current page.
  void LoadData();
  void SettingTut(core::LEVEL_MODE mode);
  void ShowTutorialDrivingTest();

  void ChangeState(SELECTLEVEL_STATE newState);
  void ShowTutorial();
  void ResetUI();
  void AnimUI(core::Animate show, Callback onCompleted = {});
  void AnimUILevelSelection(core::Animate show, SELECTLEVEL_STATE page, Callback onCompleted = {});
  void OnShowTut();
  void ShowTutorialPlaza();
  void ShowTutorialOpenWorld();
  void Startlevel();
  void StartOpenWorld();

 private:
  platform::RectTransform* TitleBar() const;
  void RebuildList(platform::Template* even, platform::Template* odd);
  void SlideBars(float titleY, float topY);
  void SetModeGroup(bool layout, bool fitter);
  // Finishes a slide of the mode cards still running from an earlier visit.
  void FinishSlides();
  void SaveProfile();
  RowScroll scroll_;
  bool starting_ = false;  // a level start is on its way through the interstitial
};

// The two page dots of the mode carousel.
class ModeSelection : public platform::Component {
 public:
  ENGINE_TYPE(ModeSelection)
  platform::Handle<platform::ui::Button> btnDrivingTest;
  platform::Handle<platform::SceneObject> drivingTestUnlockCondition;
  platform::Handle<platform::SceneObject> lockIcon;
  platform::Handle<platform::ui::CanvasGroup> cg;
  platform::Color enableColor = platform::Color::white();
  platform::Color disableColor = platform::Color::gray();
  std::vector<platform::Handle<platform::ui::Image>> selectionDots;
  platform::Handle<platform::ui::ScrollRect> scroll;
  platform::Handle<platform::RectTransform> content;
  static void Describe(platform::content::Fields<ModeSelection>& f);

  void SelectionDot();
};

}  // namespace screens
