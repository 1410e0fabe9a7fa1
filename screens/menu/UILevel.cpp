#include "screens/menu/UILevel.h"

#include "core/data/DataManager.h"
#include "core/flow/GameController.h"
#include "core/profile/Utility.h"
#include "core/ui/Sounds.h"
#include "core/ui/UIManager.h"
#include "platform/tween/Tweens.h"
#include "screens/ScreenSeams.h"
#include "screens/menu/LevelItem.h"
#include "screens/menu/ModeUnlock.h"
#include "platform/i18n/Localization.h"

ENGINE_REGISTER(UILevel)
ENGINE_REGISTER(ModeSelection)
ENGINE_METHOD(UILevel, OnModeSelect)
ENGINE_METHOD(UILevel, OnExamSelect)
ENGINE_METHOD(UILevel, OnOpenWorldSelect)
ENGINE_METHOD(UILevel, OnNationClick)
ENGINE_METHOD(UILevel, OnClickBrazil)
ENGINE_METHOD(UILevel, OnSelectLevelPlaza)
ENGINE_METHOD(UILevel, OnNextLevel)
ENGINE_METHOD(UILevel, OnPreLevel)
ENGINE_METHOD(UILevel, OnBack)
ENGINE_METHOD(UILevel, OnShop)
ENGINE_METHOD(UILevel, UpdateCurrency)
ENGINE_METHOD(UILevel, LoadCurrency)
ENGINE_METHOD(ModeSelection, SelectionDot)
// The numbered form first: a call with a number must not reach the plain one.
[[maybe_unused]] static const engine::ui::MethodRegistrar<UILevel> kSelectLevelId(
    "OnSelectLevel", static_cast<void (UILevel::*)(int)>(&UILevel::OnSelectLevel));
[[maybe_unused]] static const engine::ui::MethodRegistrar<UILevel> kSelectLevel(
    "OnSelectLevel", static_cast<void (UILevel::*)()>(&UILevel::OnSelectLevel));

namespace {

using State = SELECTLEVEL_STATE;

// Slide layout of the mode cards (584 apart), the nation buttons (570) and the level cards (202).
constexpr float kCardStep = 584;
constexpr float kNationStep = 570;
constexpr float kLevelStep = 202;
constexpr float kBarsInTitle = 267, kBarsInTop = -64, kBarsOutTitle = 616, kBarsOutTop = 64;

engine::RectTransform* RectOf(const engine::Component* c) { return c != nullptr ? c->owner().rectTransform() : nullptr; }

// Children still in the tree (a rebuilt list's old cards go at the end of the frame).
std::vector<engine::RectTransform*> LiveChildren(const engine::Transform* parent) {
  std::vector<engine::RectTransform*> out;
  if (parent == nullptr) return out;
  for (const auto& child : parent->owner().children()) {
    if (child->destroyPending()) continue;
    if (engine::RectTransform* rect = child->rectTransform()) out.push_back(rect);
  }
  return out;
}

void SetActive(const engine::Handle<engine::SceneObject>& object, bool active) {
  if (engine::SceneObject* o = object.get()) o->SetActive(active);
}

void SetGroup(engine::ui::RowLayout* group, bool on) {
  if (group == nullptr) return;
  group->set_enabled(on);
  if (auto* fitter = group->owner().FindComponent<engine::ui::FitToContent>()) fitter->set_enabled(on);
}

engine::Tween& SlideX(engine::RectTransform& rect, float x, float time, float delay, engine::Ease ease) {
  auto& tween = engine::Tweens::AnchorPosX(rect, x, time);
  tween.SetDelay(delay).SetEase(ease);
  return tween;
}

void SetX(engine::RectTransform& rect, float x) { rect.set_anchoredPosition({x, rect.anchoredPosition().y}); }

}  // namespace

void UILevel::Describe(engine::content::Fields<UILevel>& f) {
  DescribePopup(f);
  f.Add("levelPrefab1", &UILevel::levelPrefab1)
      .Add("levelPrefab2", &UILevel::levelPrefab2)
      .Add("plazaPrefab1", &UILevel::plazaPrefab1)
      .Add("plazaPrefab2", &UILevel::plazaPrefab2)
      .Add("levelContent", &UILevel::levelContent)
      .Add("txtLevel", &UILevel::txtLevel)
      .Add("txtStar", &UILevel::txtStar)
      .Add("playerGold", &UILevel::playerGold)
      .Add("btnFreeCoin", &UILevel::btnFreeCoin)
      .Add("Tutorial", &UILevel::Tutorial)
      .Add("DrivingTestTut", &UILevel::DrivingTestTut)
      .Add("PlazaTut", &UILevel::PlazaTut)
      .Add("OpenWorldTut", &UILevel::OpenWorldTut)
      .Add("Rules", &UILevel::Rules)
      .Add("scrollViewContentLevel", &UILevel::scrollViewContentLevel)
      .Add("modeItems", &UILevel::modeItems)
      .Add("topUI", &UILevel::topUI)
      .Add("modeGroup", &UILevel::modeGroup)
      .Add("groupLevel", &UILevel::groupLevel)
      .Add("groupNational", &UILevel::groupNational)
      .Add("scrollbarLevel", &UILevel::scrollbarLevel)
      .Add("modeSelection", &UILevel::modeSelection)
      .Add("nationSelection", &UILevel::nationSelection)
      .Add("levelSelection", &UILevel::levelSelection)
      .Add("Title", &UILevel::Title);
}

void ModeSelection::Describe(engine::content::Fields<ModeSelection>& f) {
  f.Add("btnDrivingTest", &ModeSelection::btnDrivingTest)
      .Add("drivingTestUnlockCondition", &ModeSelection::drivingTestUnlockCondition)
      .Add("lockIcon", &ModeSelection::lockIcon)
      .Add("cg", &ModeSelection::cg)
      .Add("enableColor", &ModeSelection::enableColor)
      .Add("disableColor", &ModeSelection::disableColor)
      .Add("selectionDots", &ModeSelection::selectionDots)
      .Add("scroll", &ModeSelection::scroll)
      .Add("content", &ModeSelection::content);
}

void ModeSelection::SelectionDot() {
  const engine::RectTransform* rect = content.get();
  if (rect == nullptr || selectionDots.size() < 2) return;
  const bool first = rect->anchoredPosition().x > -1;
  if (engine::ui::Image* dot = selectionDots[0].get()) dot->color = first ? enableColor : disableColor;
  if (engine::ui::Image* dot = selectionDots[1].get()) dot->color = first ? disableColor : enableColor;
}

// ---- hooks ----

void UILevel::OnEnable() {
  PopupBase::OnEnable();
  starting_ = false;
  scroll_.Reset();
  FinishSlides();
  ChangeState(State::MODE_SELECTION);
  ShowTutorial();
  ResetUI();
}

void UILevel::ShowCompleted() {
  if (_player != nullptr && !_player->firstPlay) AnimUI(Animate::ShowInRight);
}

void UILevel::HideStart() { AnimUI(Animate::ShowOutRight); }

void UILevel::FinishSlides() {
  for (const auto& card : modeItems) {
    if (engine::RectTransform* rect = RectOf(card.get())) engine::Tweens::Kill(*rect, true);
  }
  animate = false;
}

void UILevel::SaveProfile() {
  if (_player != nullptr) Utility::SaveGameData(*_player);
}

// ---- pages ----

engine::RectTransform* UILevel::TitleBar() const {
  const engine::ui::Text* title = Title.get();
  if (title == nullptr || title->owner().parent() == nullptr) return nullptr;
  return title->owner().parent()->rectTransform();
}

void UILevel::SlideBars(float titleY, float topY) {
  if (engine::RectTransform* bar = TitleBar()) engine::Tweens::AnchorPosY(*bar, titleY, 0.25f).SetEase(engine::Ease::Linear);
  if (engine::RectTransform* top = topUI.get()) engine::Tweens::AnchorPosY(*top, topY, 0.25f).SetEase(engine::Ease::Linear);
}

void UILevel::LoadData() {
  if (_player == nullptr) {
    if (GameController* game = GameController::Instance.get()) _player = game->_player;
  }
  if (_player != nullptr) {
    const int played = mode_unlock::LevelsPlayed(*_player);
    for (const auto& card : modeItems) {
      if (ModeItem* item = card.get()) item->ActiveMode(played);
    }
  }
  switch (state) {
    case State::ACADEMY:
      RebuildList(levelPrefab1, levelPrefab2);
      break;
    case State::PLAZA:
    case State::POLICE_CHASE:
      RebuildList(plazaPrefab1, plazaPrefab2);
      break;
    default:
      break;
  }
}

void UILevel::RebuildList(engine::Template* even, engine::Template* odd) {
  engine::Transform* content = levelContent.get();
  if (content == nullptr) return;
  for (const auto& child : content->owner().children()) engine::Destroy(child.get());
  const DataManager* data = DataManager::Instance.get();
  if (data == nullptr || _player == nullptr) return;
  const auto levels = data->GetLevelByMode(static_cast<LEVEL_MODE>(_player->currentMode));
  for (size_t p = 0; p < levels.size(); ++p) {
    engine::Template* source = p % 2 == 0 ? even : odd;
    if (source == nullptr) continue;
    engine::SceneObject* card = engine::Instantiate(*source, &content->owner());
    if (auto* item = card->FindComponent<LevelItem>()) item->LoadLevel(levels[p]);
  }
}

void UILevel::ChangeState(SELECTLEVEL_STATE newState) {
  if (newState != state) {
    if (engine::RectTransform* list = scrollViewContentLevel.get()) {
      scroll_.Append(engine::Tweens::AnchorPosX(*list, 0, 0.3f), &owner());
    }
  }
  state = newState;
  SetActive(modeSelection, false);
  SetActive(Rules, false);
  switch (newState) {
    case State::ACADEMY:
    case State::PLAZA:
    case State::POLICE_CHASE:
      SetActive(levelSelection, true);
      SlideBars(kBarsInTitle, kBarsInTop);
      LoadData();
      AnimUILevelSelection(Animate::ShowIn, newState);
      if (Title) {
        Title->text = newState == State::ACADEMY ? engine::i18n::Shown("ACADEMY")
                                                  : newState == State::PLAZA ? engine::i18n::Shown("Plaza")
                                                                             : engine::i18n::Shown("Police");
      }
      break;
    case State::NATION_SELECTION:
      SetActive(nationSelection, true);
      SlideBars(kBarsInTitle, kBarsInTop);
      AnimUILevelSelection(Animate::ShowIn, State::NATION_SELECTION);
      if (Title) Title->text = engine::i18n::Shown("LICENSE DRIVER");
      break;
    case State::RULES:
      if (engine::SceneObject* rules = Rules.get()) {
        OnChangePanel(rules->transform());
        rules->SetActive(true);
      }
      break;
    case State::OPENWORLD:
      StartOpenWorld();
      break;
    case State::MODE_SELECTION:
      SetActive(modeSelection, true);
      LoadData();
      break;
    default:
      LoadData();
      break;
  }
}

void UILevel::ShowTutorial() {
  if (_player != nullptr && _player->firstPlay) {
    SetActive(Tutorial, true);
    LoadData();
    ChangeState(State::NONE);
    SetActive(levelSelection, true);
    return;
  }
  SetActive(Tutorial, false);
}

void UILevel::ResetUI() {
  SetActive(levelSelection, false);
  SetActive(nationSelection, false);
  if (engine::RectTransform* bar = TitleBar()) bar->set_anchoredPosition({bar->anchoredPosition().x, kBarsOutTitle});
  // The cards wait off screen for their slide; the layout would put them back at rest.
  if (engine::ui::RowLayout* group = modeGroup.get()) group->set_enabled(false);
  const int n = static_cast<int>(modeItems.size());
  for (int i = 0; i < n; ++i) {
    if (engine::RectTransform* rect = RectOf(modeItems[i].get())) SetX(*rect, 4607 - kCardStep * (n - 1 - i));
  }
  if (engine::RectTransform* top = topUI.get()) top->set_anchoredPosition({0, kBarsOutTop});
}

// ---- slides ----

void UILevel::SetModeGroup(bool layout, bool fitter) {
  engine::ui::RowLayout* group = modeGroup.get();
  if (group == nullptr) return;
  if (layout) group->set_enabled(true);
  if (auto* fit = group->owner().FindComponent<engine::ui::FitToContent>(); fit != nullptr && fitter) {
    fit->set_enabled(true);
  }
}

void UILevel::AnimUI(Animate show, Callback onCompleted) {
  if (animate) return;
  const int n = static_cast<int>(modeItems.size());
  const bool outward = show == Animate::ShowOutLeft || show == Animate::ShowOutRight;
  if (show == Animate::ShowInRight) {
    ResetUI();
    if (Title) Title->text = engine::i18n::Shown("MODE SELECTION");
    SlideBars(kBarsInTitle, kBarsInTop);
  } else {
    SlideBars(kBarsOutTitle, kBarsOutTop);
  }
  if (show == Animate::ShowInLeft) {
    engine::Handle<UILevel> self(this);
    AnimUILevelSelection(Animate::ShowOut, state, [self] {
      UILevel* menu = self.get();
      if (menu == nullptr) return;
      if (menu->Title) menu->Title->text = engine::i18n::Shown("MODE SELECTION");
      menu->SlideBars(kBarsInTitle, kBarsInTop);
      SetActive(menu->levelSelection, false);
      SetActive(menu->nationSelection, false);
    });
  }

  engine::Handle<UILevel> self(this);
  // What the arrival of the slide's last card does.
  auto arrived = [self, show, onCompleted] {
    UILevel* menu = self.get();
    if (menu == nullptr) return;
    const bool inward = show == Animate::ShowInRight || show == Animate::ShowInLeft;
    menu->SetModeGroup(inward, !inward);
    menu->animate = false;
    if (show == Animate::ShowInRight && menu->ShowTut) menu->OnShowTut();
    if (onCompleted) onCompleted();
  };
  if (n == 0) {  // nothing slides: nothing may keep the menu waiting
    arrived();
    return;
  }
  animate = true;
  if (engine::ui::RowLayout* group = modeGroup.get()) {
    group->set_enabled(false);
    if (outward) {
      if (auto* fit = group->owner().FindComponent<engine::ui::FitToContent>()) fit->set_enabled(false);
    }
  }
  // Right-to-left slides start with the first card and end with the last; the others the reverse.
  const bool lastFirst = show == Animate::ShowOutRight || show == Animate::ShowInLeft;
  for (int i = 0; i < n; ++i) {
    engine::RectTransform* rect = RectOf(modeItems[i].get());
    const int k = n - 1 - i;
    float x = 0;
    float delay = 0;
    switch (show) {
      case Animate::ShowInRight:
        x = 377 + kCardStep * i;
        delay = (i + 1) * 0.1f;
        break;
      case Animate::ShowOutLeft:
        x = -2802 + kCardStep * i;
        delay = (i + 1) * 0.1f;
        break;
      case Animate::ShowOutRight:
        x = 4607 - kCardStep * k;
        delay = k * 0.1f;
        break;
      default:  // ShowInLeft
        x = 2713 - kCardStep * k;
        delay = k * 0.1f;
        break;
    }
    const bool last = lastFirst ? i == 0 : i == n - 1;
    if (rect == nullptr) {
      if (last) CallLater("ModeCardsArrived", delay + 0.25f, arrived);
      continue;
    }
    auto& tween = SlideX(*rect, x, 0.25f, delay, engine::Ease::Linear);
    if (last) tween.OnComplete(arrived);
  }
}

void UILevel::AnimUILevelSelection(Animate show, SELECTLEVEL_STATE page, Callback onCompleted) {
  const bool nations = page == State::NATION_SELECTION;
  engine::ui::RowLayout* group = nations ? groupNational.get() : groupLevel.get();
  engine::Handle<engine::ui::RowLayout> heldGroup(group);
  auto done = [heldGroup, onCompleted] {
    SetGroup(heldGroup.get(), true);
    if (onCompleted) onCompleted();
  };
  SetGroup(group, false);
  const float step = nations ? kNationStep : kLevelStep;

  if (nations) {
    const auto children = LiveChildren(group != nullptr ? &group->transform() : nullptr);
    const int c = static_cast<int>(children.size());
    if (c == 0) return done();
    for (int j = 0; j < c; ++j) {
      engine::RectTransform& child = *children[j];
      if (show == Animate::ShowIn) {
        SetX(child, 2260 + step * j);
        auto& tween = SlideX(child, 250 + step * j, 0.2f, (j + 1) * 0.05f, engine::Ease::Linear);
        if (j == c - 1) tween.OnComplete(done);
      } else {
        auto& tween = SlideX(child, 3970 - step * (c - 1 - j), 0.2f, 0, engine::Ease::Linear);
        if (j == 0) tween.OnComplete(done);
      }
    }
    return;
  }

  SetActive(levelSelection, false);
  if (show != Animate::ShowIn) {
    const auto children = LiveChildren(levelContent.get());
    const int c = static_cast<int>(children.size());
    if (c == 0) return done();
    for (int j = 0; j < c; ++j) {
      auto& tween = SlideX(*children[j], 10333 - step * (c - 1 - j), 0.2f, 0, engine::Ease::Linear);
      if (j == 0) tween.OnComplete(done);
    }
    return;
  }
  engine::Handle<UILevel> self(this);
  CallLater("ShowLevelCards", 0.01f, [self, done, step] {
    UILevel* menu = self.get();
    if (menu == nullptr) return;
    SetActive(menu->levelSelection, true);
    // Counted now, so that the cards of the list just replaced are left out.
    const auto children = LiveChildren(menu->levelContent.get());
    const int c = static_cast<int>(children.size());
    if (c == 0) return done();
    for (int j = 0; j < c; ++j) {
      SetX(*children[j], 2455 + step * j);
      auto& tween = SlideX(*children[j], 170 + step * j, 0.4f, (j + 1) * 0.05f, engine::Ease::OutSine);
      if (j == c - 1) tween.OnComplete(done);
    }
  });
}

// ---- choices ----

void UILevel::OnModeSelect(int newState) {
  engine::Handle<UILevel> self(this);
  AnimUI(Animate::ShowOutLeft, [self, newState] {
    UILevel* menu = self.get();
    if (menu == nullptr || menu->_player == nullptr) return;
    menu->_player->currentMode = newState;
    menu->ChangeState(static_cast<State>(newState));
    menu->SaveProfile();
  });
}

void UILevel::OnExamSelect() {
  engine::Handle<UILevel> self(this);
  AnimUI(Animate::ShowOutLeft, [self] {
    if (UILevel* menu = self.get()) menu->ChangeState(State::NATION_SELECTION);
  });
}

void UILevel::OnOpenWorldSelect() { ChangeState(State::OPENWORLD); }

void UILevel::OnNationClick(int nationid) {
  if (_player == nullptr) return;
  _player->currentMode = nationid;
  ChangeState(State::RULES);
  SaveProfile();
}

void UILevel::OnClickBrazil() {
  ui_sounds::Click();
  if (_player == nullptr) return;
  _player->currentLevel = 1;
  _player->currentMode = static_cast<int>(LEVEL_MODE::EXAMINATION_BZ);
  SaveProfile();
  Startlevel();
}

// ---- starting ----

void UILevel::Startlevel() {
  GameController* game = GameController::Instance.get();
  if (game == nullptr || starting_ || game->isRunning) return;
  starting_ = true;
  engine::Handle<GameController> held(game);
  auto start = [held] {
    GameController* g = held.get();
    if (g == nullptr) return;
    screens::ClickButton("Select_Level", g->_player ? g->_player->currentLevel : 0);
    g->StartLevel(false);
  };
  DataManager* data = DataManager::Instance.get();
  screens::ShowInter("Start_Level", data != nullptr && data->IsShowInterStart(), start);
}

void UILevel::OnSelectLevel() {
  if (_player != nullptr) OnSelectLevel(_player->currentLevel);
}

void UILevel::OnSelectLevel(int levelId) {
  if (_player == nullptr) return;
  const auto record = _player->GetLevel(levelId, static_cast<LEVEL_MODE>(_player->currentMode));
  ui_sounds::Click();
  DataManager* data = DataManager::Instance.get();
  const LevelModel* level = data != nullptr ? data->GetLevel(levelId) : nullptr;
  if (record->unlock || (level != nullptr && level->unlock)) Startlevel();
}

void UILevel::OnSelectLevelPlaza(int /*levelId*/) {
  if (_player == nullptr) return;
  _player->currentMode = static_cast<int>(LEVEL_MODE::PLAZA);
  SaveProfile();
  ui_sounds::Click();
  // Only a plaza level that exists and is open starts; a level number carried over from another
  // mode would leave the loading card with nothing to load.
  const int levelId = _player->currentLevel;
  DataManager* data = DataManager::Instance.get();
  const LevelModel* level = data != nullptr ? data->GetLevel(LEVEL_MODE::PLAZA, levelId) : nullptr;
  if (level == nullptr) return;
  if (level->unlock || _player->GetLevel(levelId, LEVEL_MODE::PLAZA)->unlock) Startlevel();
}

void UILevel::StartOpenWorld() {
  GameController* game = GameController::Instance.get();
  if (game == nullptr || game->isRunning) return;
  screens::ClickButton("Select_Level", game->_player ? game->_player->currentLevel : 0);
  game->StartOpenWorld();
}

// ---- list, back, coins, shop ----

void UILevel::OnNextLevel() { scroll_.Next(scrollViewContentLevel.get(), scrollbarLevel.get(), &owner()); }

void UILevel::OnPreLevel() { scroll_.Previous(scrollViewContentLevel.get(), scrollbarLevel.get(), &owner()); }

void UILevel::OnBack() {
  if (animate) return;
  ui_sounds::Click();
  switch (state) {
    case State::ACADEMY:
    case State::PLAZA:
    case State::NATION_SELECTION:
    case State::POLICE_CHASE:
      AnimUI(Animate::ShowInLeft);
      ChangeState(State::MODE_SELECTION);
      break;
    case State::MODE_SELECTION:
      Hide(true, [] {
        if (UIManager* manager = UIManager::Instance.get()) manager->InitGarage();
      });
      break;
    case State::RULES:
      ChangeState(State::NATION_SELECTION);
      break;
    default:
      AnimUI(Animate::ShowInLeft);
      ChangeState(State::NATION_SELECTION);
      break;
  }
}

void UILevel::OnShop() {
  if (UIManager* manager = UIManager::Instance.get()) manager->ShowShop();
}

void UILevel::UpdateCurrency() {
  ScoreText* gold = playerGold.get();
  if (gold != nullptr && _player != nullptr) gold->StartRoutine(gold->StartAnim(_player->currentGold, true));
}

void UILevel::LoadCurrency() {
  if (ScoreText* gold = playerGold.get(); gold != nullptr && _player != nullptr) gold->set_Value(_player->currentGold);
}

// ---- tutorials ----

void UILevel::SettingTut(LEVEL_MODE mode) {
  TutMode = mode;
  ShowTut = true;
}

void UILevel::OnShowTut() {
  ShowTut = false;
  switch (TutMode) {
    case LEVEL_MODE::PLAZA:
      ShowTutorialPlaza();
      break;
    case LEVEL_MODE::OPENWORLD:
      ShowTutorialOpenWorld();
      break;
    case LEVEL_MODE::NONE:
      ShowTutorialDrivingTest();
      break;
    default:
      break;
  }
}

void UILevel::ShowTutorialPlaza() {
  SetActive(PlazaTut, true);
  ChangeState(State::MODE_SELECTION);
  SetActive(modeSelection, true);
}

void UILevel::ShowTutorialOpenWorld() {
  SetActive(OpenWorldTut, true);
  ChangeState(State::MODE_SELECTION);
  SetActive(modeSelection, true);
}

void UILevel::ShowTutorialDrivingTest() {
  engine::Handle<UILevel> self(this);
  auto then = [self] {
    UILevel* menu = self.get();
    if (menu == nullptr) return;
    SetActive(menu->DrivingTestTut, true);
    menu->ChangeState(State::MODE_SELECTION);
    SetActive(menu->modeSelection, true);
  };
  engine::ui::ScrollRect* carousel = modeSelection ? modeSelection->FindComponent<engine::ui::ScrollRect>() : nullptr;
  engine::RectTransform* content = carousel != nullptr ? carousel->content.get() : nullptr;
  if (content == nullptr) return then();
  engine::Tweens::AnchorPosX(*content, -588, 0.3f).SetEase(engine::Ease::Linear).OnComplete(then);
}
