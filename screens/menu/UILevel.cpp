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
#include "services/analytics/PulseLogger.h"

namespace screens {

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
[[maybe_unused]] static const platform::ui::MethodRegistrar<UILevel> kSelectLevelId(
    "OnSelectLevel", static_cast<void (UILevel::*)(int)>(&UILevel::OnSelectLevel));
[[maybe_unused]] static const platform::ui::MethodRegistrar<UILevel> kSelectLevel(
    "OnSelectLevel", static_cast<void (UILevel::*)()>(&UILevel::OnSelectLevel));

namespace {

using State = SELECTLEVEL_STATE;

// Slide layout of the mode cards (584 apart), the nation buttons (570) and the level cards (202).
constexpr float kCardStep = 584;
constexpr float kNationStep = 570;
constexpr float kLevelStep = 202;
constexpr float kBarsInTitle = 267, kBarsInTop = -64, kBarsOutTitle = 616, kBarsOutTop = 64;

platform::RectTransform* RectOf(const platform::Component* c) {
  return c != nullptr ? c->owner().rectTransform() : nullptr;
}

// Children still in the tree (a rebuilt list's old cards go at the end of the frame).
std::vector<platform::RectTransform*> LiveChildren(const platform::Transform* parent) {
  std::vector<platform::RectTransform*> out;
  if (parent == nullptr) return out;
  for (const auto& child : parent->owner().children()) {
    if (child->destroyPending()) continue;
    if (platform::RectTransform* rect = child->rectTransform()) out.push_back(rect);
  }
  return out;
}

void SetActive(const platform::Handle<platform::SceneObject>& object, bool active) {
  if (platform::SceneObject* o = object.get()) o->SetActive(active);
}

void SetGroup(platform::ui::RowLayout* group, bool on) {
  if (group == nullptr) return;
  group->set_enabled(on);
  if (auto* fitter = group->owner().FindComponent<platform::ui::FitToContent>()) fitter->set_enabled(on);
}

platform::Tween& SlideX(platform::RectTransform& rect, float x, float time, float delay, platform::Ease ease) {
  auto& tween = platform::Tweens::AnchorPosX(rect, x, time);
  tween.SetDelay(delay).SetEase(ease);
  return tween;
}

void SetX(platform::RectTransform& rect, float x) { rect.set_anchoredPosition({x, rect.anchoredPosition().y}); }

}  // namespace

void UILevel::Describe(platform::content::Fields<UILevel>& f) {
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

void ModeSelection::Describe(platform::content::Fields<ModeSelection>& f) {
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
  const platform::RectTransform* rect = content.get();
  if (rect == nullptr || selectionDots.size() < 2) return;
  const bool first = rect->anchoredPosition().x > -1;
  if (platform::ui::Image* dot = selectionDots[0].get()) dot->color = first ? enableColor : disableColor;
  if (platform::ui::Image* dot = selectionDots[1].get()) dot->color = first ? disableColor : enableColor;
}

// ---- hooks ----

void UILevel::OnEnable() {
  core::PopupBase::OnEnable();
  starting_ = false;
  scroll_.Reset();
  FinishSlides();
  ChangeState(State::MODE_SELECTION);
  ShowTutorial();
  ResetUI();
}

void UILevel::ShowCompleted() {
  if (_player != nullptr && !_player->firstPlay) AnimUI(core::Animate::ShowInRight);
}

void UILevel::HideStart() { AnimUI(core::Animate::ShowOutRight); }

void UILevel::FinishSlides() {
  for (const auto& card : modeItems) {
    if (platform::RectTransform* rect = RectOf(card.get())) platform::Tweens::Kill(*rect, true);
  }
  animate = false;
}

void UILevel::SaveProfile() {
  if (_player != nullptr) core::Utility::SaveGameData(*_player);
}

// ---- pages ----

platform::RectTransform* UILevel::TitleBar() const {
  const platform::ui::Text* title = Title.get();
  if (title == nullptr || title->owner().parent() == nullptr) return nullptr;
  return title->owner().parent()->rectTransform();
}

void UILevel::SlideBars(float titleY, float topY) {
  if (platform::RectTransform* bar = TitleBar())
    platform::Tweens::AnchorPosY(*bar, titleY, 0.25f).SetEase(platform::Ease::Linear);
  if (platform::RectTransform* top = topUI.get())
    platform::Tweens::AnchorPosY(*top, topY, 0.25f).SetEase(platform::Ease::Linear);
}

void UILevel::LoadData() {
  if (_player == nullptr) {
    if (core::GameController* game = core::GameController::Instance.get()) _player = game->_player;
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

void UILevel::RebuildList(platform::Template* even, platform::Template* odd) {
  platform::Transform* content = levelContent.get();
  if (content == nullptr) return;
  for (const auto& child : content->owner().children()) platform::Destroy(child.get());
  const core::DataManager* data = core::DataManager::Instance.get();
  if (data == nullptr || _player == nullptr) return;
  const auto levels = data->GetLevelByMode(static_cast<core::LEVEL_MODE>(_player->currentMode));
  for (size_t p = 0; p < levels.size(); ++p) {
    platform::Template* source = p % 2 == 0 ? even : odd;
    if (source == nullptr) continue;
    platform::SceneObject* card = platform::Instantiate(*source, &content->owner());
    if (auto* item = card->FindComponent<LevelItem>()) item->LoadLevel(levels[p]);
  }
}

void UILevel::ChangeState(SELECTLEVEL_STATE newState) {
  if (newState != state) {
    if (platform::RectTransform* list = scrollViewContentLevel.get()) {
      scroll_.Append(platform::Tweens::AnchorPosX(*list, 0, 0.3f), &owner());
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
      AnimUILevelSelection(core::Animate::ShowIn, newState);
      if (Title) {
        Title->text = newState == State::ACADEMY ? platform::i18n::Shown("ACADEMY") : newState == State::PLAZA ? platform::i18n::Shown("Plaza") : platform::i18n::Shown("Police");
      }
      break;
    case State::NATION_SELECTION:
      SetActive(nationSelection, true);
      SlideBars(kBarsInTitle, kBarsInTop);
      AnimUILevelSelection(core::Animate::ShowIn, State::NATION_SELECTION);
      if (Title) Title->text = platform::i18n::Shown("LICENSE DRIVER");
      break;
    case State::RULES:
      if (platform::SceneObject* rules = Rules.get()) {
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
  if (platform::RectTransform* bar = TitleBar()) bar->set_anchoredPosition({bar->anchoredPosition().x, kBarsOutTitle});
  // The cards wait off screen for their slide; the layout would put them back at rest.
  if (platform::ui::RowLayout* group = modeGroup.get()) group->set_enabled(false);
  const int n = static_cast<int>(modeItems.size());
  for (int i = 0; i < n; ++i) {
    if (platform::RectTransform* rect = RectOf(modeItems[i].get())) SetX(*rect, 4607 - kCardStep * (n - 1 - i));
  }
  if (platform::RectTransform* top = topUI.get()) top->set_anchoredPosition({0, kBarsOutTop});
}

// ---- slides ----

void UILevel::SetModeGroup(bool layout, bool fitter) {
  platform::ui::RowLayout* group = modeGroup.get();
  if (group == nullptr) return;
  if (layout) group->set_enabled(true);
  if (auto* fit = group->owner().FindComponent<platform::ui::FitToContent>(); fit != nullptr && fitter) {
    fit->set_enabled(true);
  }
}

void UILevel::AnimUI(core::Animate show, Callback onCompleted) {
  if (animate) return;
  const int n = static_cast<int>(modeItems.size());
  const bool outward = show == core::Animate::ShowOutLeft || show == core::Animate::ShowOutRight;
  if (show == core::Animate::ShowInRight) {
    ResetUI();
    if (Title) Title->text = platform::i18n::Shown("MODE SELECTION");
    SlideBars(kBarsInTitle, kBarsInTop);
  } else {
    SlideBars(kBarsOutTitle, kBarsOutTop);
  }
  if (show == core::Animate::ShowInLeft) {
    platform::Handle<UILevel> self(this);
    AnimUILevelSelection(core::Animate::ShowOut, state, [self] {
      UILevel* menu = self.get();
      if (menu == nullptr) return;
      if (menu->Title) menu->Title->text = platform::i18n::Shown("MODE SELECTION");
      menu->SlideBars(kBarsInTitle, kBarsInTop);
      SetActive(menu->levelSelection, false);
      SetActive(menu->nationSelection, false);
    });
  }

  platform::Handle<UILevel> self(this);
  // What the arrival of the slide's last card does.
  auto arrived = [self, show, onCompleted] {
    UILevel* menu = self.get();
    if (menu == nullptr) return;
    const bool inward = show == core::Animate::ShowInRight || show == core::Animate::ShowInLeft;
    menu->SetModeGroup(inward, !inward);
    menu->animate = false;
    if (show == core::Animate::ShowInRight && menu->ShowTut) menu->OnShowTut();
    if (onCompleted) onCompleted();
  };
  if (n == 0) {  // nothing slides: nothing may keep the menu waiting
    arrived();
    return;
  }
  animate = true;
  if (platform::ui::RowLayout* group = modeGroup.get()) {
    group->set_enabled(false);
    if (outward) {
      if (auto* fit = group->owner().FindComponent<platform::ui::FitToContent>()) fit->set_enabled(false);
    }
  }
  // Right-to-left slides start with the first card and end with the last; the others the reverse.
  const bool lastFirst = show == core::Animate::ShowOutRight || show == core::Animate::ShowInLeft;
  for (int i = 0; i < n; ++i) {
    platform::RectTransform* rect = RectOf(modeItems[i].get());
    const int k = n - 1 - i;
    float x = 0;
    float delay = 0;
    switch (show) {
      case core::Animate::ShowInRight:
        x = 377 + kCardStep * i;
        delay = (i + 1) * 0.1f;
        break;
      case core::Animate::ShowOutLeft:
        x = -2802 + kCardStep * i;
        delay = (i + 1) * 0.1f;
        break;
      case core::Animate::ShowOutRight:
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
    auto& tween = SlideX(*rect, x, 0.25f, delay, platform::Ease::Linear);
    if (last) tween.OnComplete(arrived);
  }
}

void UILevel::AnimUILevelSelection(core::Animate show, SELECTLEVEL_STATE page, Callback onCompleted) {
  const bool nations = page == State::NATION_SELECTION;
  platform::ui::RowLayout* group = nations ? groupNational.get() : groupLevel.get();
  platform::Handle<platform::ui::RowLayout> heldGroup(group);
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
      platform::RectTransform& child = *children[j];
      if (show == core::Animate::ShowIn) {
        SetX(child, 2260 + step * j);
        auto& tween = SlideX(child, 250 + step * j, 0.2f, (j + 1) * 0.05f, platform::Ease::Linear);
        if (j == c - 1) tween.OnComplete(done);
      } else {
        auto& tween = SlideX(child, 3970 - step * (c - 1 - j), 0.2f, 0, platform::Ease::Linear);
        if (j == 0) tween.OnComplete(done);
      }
    }
    return;
  }

  SetActive(levelSelection, false);
  if (show != core::Animate::ShowIn) {
    const auto children = LiveChildren(levelContent.get());
    const int c = static_cast<int>(children.size());
    if (c == 0) return done();
    for (int j = 0; j < c; ++j) {
      auto& tween = SlideX(*children[j], 10333 - step * (c - 1 - j), 0.2f, 0, platform::Ease::Linear);
      if (j == 0) tween.OnComplete(done);
    }
    return;
  }
  platform::Handle<UILevel> self(this);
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
      auto& tween = SlideX(*children[j], 170 + step * j, 0.4f, (j + 1) * 0.05f, platform::Ease::OutSine);
      if (j == c - 1) tween.OnComplete(done);
    }
  });
}

// ---- choices ----

void UILevel::OnModeSelect(int newState) {
  platform::Handle<UILevel> self(this);
  AnimUI(core::Animate::ShowOutLeft, [self, newState] {
    UILevel* menu = self.get();
    if (menu == nullptr || menu->_player == nullptr) return;
    menu->_player->currentMode = newState;
    menu->ChangeState(static_cast<State>(newState));
    menu->SaveProfile();
  });
}

void UILevel::OnExamSelect() {
  platform::Handle<UILevel> self(this);
  AnimUI(core::Animate::ShowOutLeft, [self] {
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
  core::ui_sounds::Click();
  if (_player == nullptr) return;
  _player->currentLevel = 1;
  _player->currentMode = static_cast<int>(core::LEVEL_MODE::EXAMINATION_BZ);
  SaveProfile();
  Startlevel();
}

// ---- starting ----

void UILevel::Startlevel() {
  core::GameController* game = core::GameController::Instance.get();
  if (game == nullptr || starting_ || game->isRunning) return;
  starting_ = true;
  platform::Handle<core::GameController> held(game);
  auto start = [held] {
    core::GameController* g = held.get();
    if (g == nullptr) return;
    services::PulseLogger::ClickButton("Select_Level", g->_player ? g->_player->currentLevel : 0);
    g->StartLevel(false);
  };
  core::DataManager* data = core::DataManager::Instance.get();
  screens::ShowInter("Start_Level", data != nullptr && data->IsShowInterStart(), start);
}

void UILevel::OnSelectLevel() {
  if (_player != nullptr) OnSelectLevel(_player->currentLevel);
}

void UILevel::OnSelectLevel(int levelId) {
  if (_player == nullptr) return;
  const auto record = _player->GetLevel(levelId, static_cast<core::LEVEL_MODE>(_player->currentMode));
  core::ui_sounds::Click();
  core::DataManager* data = core::DataManager::Instance.get();
  const core::LevelModel* level = data != nullptr ? data->GetLevel(levelId) : nullptr;
  if (record->unlock || (level != nullptr && level->unlock)) Startlevel();
}

void UILevel::OnSelectLevelPlaza(int /*levelId*/) {
  if (_player == nullptr) return;
  _player->currentMode = static_cast<int>(core::LEVEL_MODE::PLAZA);
  SaveProfile();
  core::ui_sounds::Click();
  // Only a plaza level that exists and is open starts; a level number carried over from another
  // mode would leave the loading card with nothing to load.
  const int levelId = _player->currentLevel;
  core::DataManager* data = core::DataManager::Instance.get();
  const core::LevelModel* level = data != nullptr ? data->GetLevel(core::LEVEL_MODE::PLAZA, levelId) : nullptr;
  if (level == nullptr) return;
  if (level->unlock || _player->GetLevel(levelId, core::LEVEL_MODE::PLAZA)->unlock) Startlevel();
}

void UILevel::StartOpenWorld() {
  core::GameController* game = core::GameController::Instance.get();
  if (game == nullptr || game->isRunning) return;
  services::PulseLogger::ClickButton("Select_Level", game->_player ? game->_player->currentLevel : 0);
  game->StartOpenWorld();
}

// ---- list, back, coins, shop ----

void UILevel::OnNextLevel() { scroll_.Next(scrollViewContentLevel.get(), scrollbarLevel.get(), &owner()); }

void UILevel::OnPreLevel() { scroll_.Previous(scrollViewContentLevel.get(), scrollbarLevel.get(), &owner()); }

void UILevel::OnBack() {
  if (animate) return;
  core::ui_sounds::Click();
  switch (state) {
    case State::ACADEMY:
    case State::PLAZA:
    case State::NATION_SELECTION:
    case State::POLICE_CHASE:
      AnimUI(core::Animate::ShowInLeft);
      ChangeState(State::MODE_SELECTION);
      break;
    case State::MODE_SELECTION:
      Hide(true, [] {
        if (core::UIManager* manager = core::UIManager::Instance.get()) manager->InitGarage();
      });
      break;
    case State::RULES:
      ChangeState(State::NATION_SELECTION);
      break;
    default:
      AnimUI(core::Animate::ShowInLeft);
      ChangeState(State::NATION_SELECTION);
      break;
  }
}

void UILevel::OnShop() {
  if (core::UIManager* manager = core::UIManager::Instance.get()) manager->ShowShop();
}

void UILevel::UpdateCurrency() {
  core::ScoreText* gold = playerGold.get();
  if (gold != nullptr && _player != nullptr) gold->StartRoutine(gold->StartAnim(_player->currentGold, true));
}

void UILevel::LoadCurrency() {
  if (core::ScoreText* gold = playerGold.get(); gold != nullptr && _player != nullptr)
    gold->set_Value(_player->currentGold);
}

// ---- tutorials ----

void UILevel::SettingTut(core::LEVEL_MODE mode) {
  TutMode = mode;
  ShowTut = true;
}

void UILevel::OnShowTut() {
  ShowTut = false;
  switch (TutMode) {
    case core::LEVEL_MODE::PLAZA:
      ShowTutorialPlaza();
      break;
    case core::LEVEL_MODE::OPENWORLD:
      ShowTutorialOpenWorld();
      break;
    case core::LEVEL_MODE::NONE:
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
  platform::Handle<UILevel> self(this);
  auto then = [self] {
    UILevel* menu = self.get();
    if (menu == nullptr) return;
    SetActive(menu->DrivingTestTut, true);
    menu->ChangeState(State::MODE_SELECTION);
    SetActive(menu->modeSelection, true);
  };
  platform::ui::ScrollRect* carousel =
      modeSelection ? modeSelection->FindComponent<platform::ui::ScrollRect>() : nullptr;
  platform::RectTransform* content = carousel != nullptr ? carousel->content.get() : nullptr;
  if (content == nullptr) return then();
  platform::Tweens::AnchorPosX(*content, -588, 0.3f).SetEase(platform::Ease::Linear).OnComplete(then);
}

}  // namespace screens
