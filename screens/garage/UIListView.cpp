#include "screens/garage/UIListView.h"

#include <algorithm>

#include "core/audio/AudioController.h"
#include "core/data/DataManager.h"
#include "core/flow/GameController.h"
#include "core/profile/Utility.h"
#include "core/ui/Sounds.h"
#include "core/util/ScrollViewFocus.h"
#include "platform/tween/Tweens.h"
#include "platform/tween/UiTweens.h"
#include "platform/ui/Canvas.h"
#include "core/profile/Coins.h"
#include "core/profile/Durability.h"
#include "screens/garage/UIGarage.h"
#include "vehicle/garage/GarageController.h"

namespace screens {

ENGINE_REGISTER(UIColorItem)
ENGINE_REGISTER(UIWheelItem)
ENGINE_REGISTER(UITireItem)
ENGINE_REGISTER(UIListColor)
ENGINE_REGISTER(UIListWheel)
ENGINE_REGISTER(UIListTire)
ENGINE_METHOD(UIColorItem, OnSelectColor)
ENGINE_METHOD(UIWheelItem, OnSelectWheel)
ENGINE_METHOD(UITireItem, OnSelectTire)
ENGINE_METHOD(UIListView, OnNext)
ENGINE_METHOD(UIListView, OnPre)

using vehicle::GarageController;

namespace {

constexpr float kFocusSpeed = 5;

std::shared_ptr<core::PlayerModel> LivePlayer() {
  const core::GameController* game = core::GameController::Instance.get();
  return game != nullptr ? game->_player : nullptr;
}

}  // namespace

// ---- rows ----

void UIListViewItem::OnEnable() { _player = LivePlayer(); }

void UIListViewItem::SetData(const core::CustomModel& item, bool owned, bool marked) {
  currentId = item.ID;
  if (imgIcon) imgIcon->sprite = item.Thumb;
  SetState(owned, marked);
}

void UIListViewItem::SetState(bool owned, bool marked) {
  if (imgLock) imgLock->SetActive(!owned);
  if (imgSelected) imgSelected->SetActive(marked);
}

void UIListViewItem::Select() {
  if (UIListView* list = owner().FindInParents<UIListView>()) list->SelectRow(currentId);
}

// ---- the list ----

void UIListView::OnCreate() {
  rightPos = transform().localPosition();
  uiGarage = owner().FindInParents<UIGarage>();
}

void UIListView::OnEnable() {
  isShow = false;
  transform().set_localPosition(rightPos - movePos);
  if (platform::ui::Animator* anim = animFreeCoin.get()) anim->set_enabled(false);
  platform::Handle<UIListView> self(this);
  token_ = SelectEvent().Add([self](int id) {
    if (UIListView* list = self.get()) list->OnItemSelect(id);
  });
  subscribed_ = true;
  if (core::DataManager* data = core::DataManager::Instance.get()) {
    const core::CustomModel* current = kind() == Kind::Paint  ? data->CurrentColor()
                                 : kind() == Kind::Rim ? data->CurrentWheel()
                                                       : data->CurrentTire();
    _itemFocus = current != nullptr ? current->ID : 1;
  }
}

void UIListView::OnDisable() {
  if (subscribed_) SelectEvent().Remove(token_);
  subscribed_ = false;
}

platform::Event<int>& UIListView::SelectEvent() const {
  switch (kind()) {
    case Kind::Paint:
      return GarageController::OnColorSelect;
    case Kind::Rim:
      return GarageController::OnWheelSelect;
    default:
      return GarageController::OnTireSelect;
  }
}

const std::vector<core::CustomModel>* UIListView::Catalogue() const {
  const core::DataManager* data = core::DataManager::Instance.get();
  if (data == nullptr) return nullptr;
  const core::CustomData* asset = kind() == Kind::Paint ? data->colors
                                  : kind() == Kind::Rim ? data->wheels
                                                        : data->tires;
  return asset != nullptr ? &asset->listItems : nullptr;
}

const core::CustomModel* UIListView::Item(int id) const {
  const auto* items = Catalogue();
  if (items == nullptr) return nullptr;
  const auto it = std::find_if(items->begin(), items->end(), [id](const core::CustomModel& m) { return m.ID == id; });
  return it == items->end() ? nullptr : &*it;
}

bool UIListView::Owned(int id) const {
  if (_player == nullptr) return false;
  const int car = _player->currentCar;
  switch (kind()) {
    case Kind::Paint: {
      if (_player->HasColor(car, id)) return true;
      const core::DataManager* data = core::DataManager::Instance.get();
      const core::CarModel* model = data != nullptr ? data->GetCar(car) : nullptr;
      return model != nullptr && model->baseColor == id;
    }
    case Kind::Rim:
      return _player->HasWheel(car, id);
    default:
      return _player->HasTire(car, id);
  }
}

int UIListView::RowCount() const {
  const platform::Transform* content = ListContent.get();
  return content != nullptr ? content->childCount() : 0;
}

UIListViewItem* UIListView::Row(int index) const {
  const platform::Transform* content = ListContent.get();
  if (content == nullptr || index < 0 || index >= content->childCount()) return nullptr;
  return content->GetChild(index)->owner().FindComponent<UIListViewItem>();
}

void UIListView::OnChangeGarageState(core::GarageState state) {
  _player = LivePlayer();
  if (_player == nullptr) return;
  const core::GarageState own = kind() == Kind::Paint ? core::GarageState::Color
                                : kind() == Kind::Rim ? core::GarageState::Wheel
                                                      : core::GarageState::Tire;
  if (state != own) {
    owner().SetActive(false);
    return;
  }
  owner().SetActive(true);
  Load();
}

void UIListView::Load() {
  const auto* items = Catalogue();
  platform::Transform* content = ListContent.get();
  if (items == nullptr || content == nullptr || _player == nullptr) return;
  const core::DataManager* data = core::DataManager::Instance.get();
  const core::CarModel* car = data != nullptr ? data->GetCar(_player->currentCar) : nullptr;
  const std::shared_ptr<core::PlayerCar> record = _player->CurrentCar();
  for (size_t i = 0; i < items->size(); ++i) {
    const core::CustomModel& item = (*items)[i];
    UIListViewItem* row = Row(static_cast<int>(i));
    if (row == nullptr && rowTemplate != nullptr) {
      platform::SceneObject* made = platform::Instantiate(*rowTemplate, &content->owner());
      row = made->FindComponent<UIListViewItem>();
    }
    if (row == nullptr) continue;
    row->owner().set_name("Item" + std::to_string(item.ID));  // found by its item, as a player sees it
    bool marked = false;
    if (kind() == Kind::Paint) {
      marked = car != nullptr && item.ID == car->baseColor;
      if (marked) _itemFocus = static_cast<int>(i);
    } else if (record != nullptr && item.ID == (kind() == Kind::Rim ? record->wheel : record->tire)) {
      _itemFocus = static_cast<int>(i);
    }
    row->SetData(item, Owned(item.ID), marked);
    auto* group = row->owner().FindComponent<platform::ui::CanvasGroup>();
    if (group == nullptr) group = row->owner().Attach<platform::ui::CanvasGroup>();
    group->alpha = 0;
    row->transform().set_localScale(platform::Vector3::zero());
  }
  int current = 0;
  switch (kind()) {
    case Kind::Paint:
      current = _player->currentColor;
      GarageController::OnColorSelect.Invoke(current);  // the car and this list follow
      break;
    case Kind::Rim:
      current = _player->currentWheel;
      OnItemSelect(current);
      break;
    default:
      current = _player->currentTire;
      OnItemSelect(current);
      break;
  }
  StopAllRoutines();
  StartRoutine(AnimationShow(current - 1));
}

platform::Routine UIListView::AnimationShow(int focusIndex) {
  if (!isShow) {
    platform::Tweens::LocalMove(transform(), transform().localPosition() + movePos, timeMove).SetSnapping(true);
    co_await platform::WaitGameSeconds(timeMove + timeWait);
  }
  isShow = true;
  const platform::Transform* content = ListContent.get();
  for (int i = 0; content != nullptr && i < content->childCount(); ++i) {
    platform::SceneObject& row = content->GetChild(i)->owner();
    if (auto* group = row.FindComponent<platform::ui::CanvasGroup>()) {
      platform::UiTweens::Fade(*group, 1, timeShow).SetEase(platform::Ease::OutBack);
    }
    platform::Tweens::Scale(row.transform(), 1.0f, timeShow).SetEase(platform::Ease::OutBack);
    co_await platform::WaitGameSeconds(timeDelay);
  }
  FocusRow(focusIndex);
}

void UIListView::FocusRow(int index) {
  platform::ui::ScrollRect* scroll = uiScroll.get();
  const int rows = RowCount();
  if (scroll == nullptr || rows == 0) return;
  // A fresh profile's paint 0 (or any id off the list) scrolls to the nearest end.
  const UIListViewItem* row = Row(std::clamp(index, 0, rows - 1));
  if (row != nullptr) StartRoutine(core::ScrollViewFocus::FocusOnItemCoroutine(*scroll, row->transform(), kFocusSpeed));
}

void UIListView::Store(int id) {
  switch (kind()) {
    case Kind::Paint:
      _player->SetColor(id);
      break;
    case Kind::Rim:
      _player->SetWheel(id);
      break;
    default:
      _player->SetTire(id);
      break;
  }
}

void UIListView::OnItemSelect(int id) {
  if (_player == nullptr) _player = LivePlayer();
  const core::CustomModel* item = Item(id);
  if (_player == nullptr || item == nullptr) return;  // an id off the catalogue changes nothing
  _itemFocus = currentId = id;
  const bool owned = Owned(id);
  if (owned) Store(id);
  if (UIGarage* garage = uiGarage.get()) {
    if (owned) {
      garage->UpdateBuyItemButton(true, 0, false);
    } else {
      garage->UpdateBuyItemButton(false, item->Price, item->UnlockType == core::PRICE_TYPE::ADS);
    }
  }
  for (int i = 0; i < RowCount(); ++i) {
    if (UIListViewItem* row = Row(i)) row->SetState(Owned(row->currentId), row->currentId == id);
  }
}

void UIListView::SelectRow(int id) {
  if (_player == nullptr) _player = LivePlayer();
  if (_player == nullptr || Item(id) == nullptr) return;
  core::ui_sounds::Click();
  SelectEvent().Invoke(id);  // previews the item on the car; this list's handler follows
  // An owned item is the player's choice: stored, and saved with the car record it sits in.
  if (Owned(id)) {
    Store(id);
    core::Utility::SaveGameData(*_player);
  }
}

void UIListView::BuySelected() {
  if (_player == nullptr) _player = LivePlayer();
  const core::CustomModel* item = Item(currentId);
  if (_player == nullptr || item == nullptr || item->UnlockType != core::PRICE_TYPE::GOLD || Owned(currentId)) return;
  if (!core::Coins::Spend(_player->currentGold, item->Price)) {
    if (UIGarage* garage = uiGarage.get()) {
      garage->FocusFreeCoin();
      if (garage->coinNofi) garage->coinNofi->SetActive(true);
    }
    return;
  }
  Grant(currentId);
}

void UIListView::UnlockSelected() {
  if (_player == nullptr) _player = LivePlayer();
  if (_player == nullptr || Item(currentId) == nullptr) return;
  Grant(currentId);
}

void UIListView::Grant(int id) {
  if (core::AudioController* audio = core::AudioController::Instance.get()) audio->CarUnlock();
  const int car = _player->currentCar;
  switch (kind()) {
    case Kind::Paint:
      _player->UnlockColor(car, id);
      break;
    case Kind::Rim:
      _player->UnlockWheel(car, id);
      break;
    default:
      _player->UnlockTire(car, id);
      break;
  }
  Store(id);
  core::Utility::SaveGameData(*_player);
  OnItemSelect(id);
  if (GarageController* showroom = GarageController::Instance.get()) {
    if (platform::ParticleSystem* particle = showroom->unlockParticle.get()) particle->Play();
  }
  if (UIGarage* garage = uiGarage.get()) garage->UpdateCurrency();
}

void UIListView::OnNext() {
  const auto* items = Catalogue();
  if (items == nullptr || items->empty()) return;
  _itemFocus = std::min(_itemFocus + _step, static_cast<int>(items->size()) - 1);
  FocusRow(_itemFocus);
}

void UIListView::OnPre() {
  _itemFocus = std::max(_itemFocus - _step, 1);
  FocusRow(_itemFocus);
}

}  // namespace screens
