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

class UILevel : public PopupBase {
 public:
  ENGINE_TYPE(UILevel)
  using Callback = std::function<void()>;

  engine::Template* levelPrefab1 = nullptr;  // academy cards, even and odd positions
  engine::Template* levelPrefab2 = nullptr;
  engine::Template* plazaPrefab1 = nullptr;  // plaza and police-chase cards
  engine::Template* plazaPrefab2 = nullptr;
  engine::Handle<engine::Transform> levelContent;
  engine::Handle<engine::ui::Text> txtLevel, txtStar;
  engine::Handle<ScoreText> playerGold;
  engine::Handle<engine::ui::Button> btnFreeCoin;
  engine::Handle<engine::SceneObject> Tutorial;
  engine::Handle<engine::SceneObject> DrivingTestTut, PlazaTut, OpenWorldTut;
  engine::Handle<engine::SceneObject> Rules;
  engine::Handle<engine::RectTransform> scrollViewContentLevel;
  SELECTLEVEL_STATE state = SELECTLEVEL_STATE::MODE_SELECTION;
  std::vector<engine::Handle<ModeItem>> modeItems;
  LEVEL_MODE TutMode = LEVEL_MODE::NONE;
  bool ShowTut = false;
  engine::Handle<engine::RectTransform> topUI;
  engine::Handle<engine::ui::RowLayout> modeGroup;
  bool animate = false;
  engine::Handle<engine::ui::RowLayout> groupLevel;
  engine::Handle<engine::ui::RowLayout> groupNational;
  // The list's scroll position stands in for its scroll bar (0 at the start, 1 at the end).
  engine::Handle<engine::ui::ScrollRect> scrollbarLevel;
  engine::Handle<engine::SceneObject> modeSelection, nationSelection, levelSelection;
  engine::Handle<engine::ui::Text> Title;

  static void Describe(engine::content::Fields<UILevel>& f);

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
  void SettingTut(LEVEL_MODE mode);
  void ShowTutorialDrivingTest();

  void ChangeState(SELECTLEVEL_STATE newState);
  void ShowTutorial();
  void ResetUI();
  void AnimUI(Animate show, Callback onCompleted = {});
  void AnimUILevelSelection(Animate show, SELECTLEVEL_STATE page, Callback onCompleted = {});
  void OnShowTut();
  void ShowTutorialPlaza();
  void ShowTutorialOpenWorld();
  void Startlevel();
  void StartOpenWorld();

 private:
  engine::RectTransform* TitleBar() const;
  void RebuildList(engine::Template* even, engine::Template* odd);
  void SlideBars(float titleY, float topY);
  void SetModeGroup(bool layout, bool fitter);
  // Finishes a slide of the mode cards still running from an earlier visit.
  void FinishSlides();
  void SaveProfile();
  RowScroll scroll_;
  bool starting_ = false;  // a level start is on its way through the interstitial
};

// The two page dots of the mode carousel.
class ModeSelection : public engine::Component {
 public:
  ENGINE_TYPE(ModeSelection)
  engine::Handle<engine::ui::Button> btnDrivingTest;
  engine::Handle<engine::SceneObject> drivingTestUnlockCondition;
  engine::Handle<engine::SceneObject> lockIcon;
  engine::Handle<engine::ui::CanvasGroup> cg;
  engine::Color enableColor = engine::Color::white();
  engine::Color disableColor = engine::Color::gray();
  std::vector<engine::Handle<engine::ui::Image>> selectionDots;
  engine::Handle<engine::ui::ScrollRect> scroll;
  engine::Handle<engine::RectTransform> content;
  static void Describe(engine::content::Fields<ModeSelection>& f);

  void SelectionDot();
};
