#pragma once
// The garage's customisation lists: paints, rims and tyres of the current car. A list shows the
// catalogue's items as rows, previews a pressed item on the showroom car, stores the choice when
// the item is owned, tells the garage screen what to offer (buy, watch an ad, or nothing) and
// carries out the purchases.
#include <memory>
#include <vector>

#include "core/data/CatalogueRecords.h"
#include "core/profile/PlayerModel.h"
#include "platform/content/Content.h"
#include "platform/core/Event.h"
#include "platform/core/Routine.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectables.h"

namespace screens {

class UIGarage;
class UIListView;

// One row: the item's picture, a lock when it is not owned, a mark when it is selected.
class UIListViewItem : public platform::Component {
 public:
  platform::Handle<platform::ui::Image> imgIcon;
  platform::Handle<platform::SceneObject> imgSelected;
  platform::Handle<platform::SceneObject> imgLock;
  int currentId = 0;
  std::shared_ptr<core::PlayerModel> _player;

  template <typename T>
  static void DescribeItem(platform::content::Fields<T>& f) {
    f.Add("imgIcon", &T::imgIcon).Add("imgSelected", &T::imgSelected).Add("imgLock", &T::imgLock);
  }
  void OnEnable() override;
  void SetData(const core::CustomModel& item, bool owned, bool marked);
  void SetState(bool owned, bool marked);

 protected:
  // The row's button: hands the row's item to its list.
  void Select();
};

class UIColorItem : public UIListViewItem {
 public:
  ENGINE_TYPE(UIColorItem)
  static void Describe(platform::content::Fields<UIColorItem>& f) { DescribeItem(f); }
  void OnSelectColor() { Select(); }
};

class UIWheelItem : public UIListViewItem {
 public:
  ENGINE_TYPE(UIWheelItem)
  static void Describe(platform::content::Fields<UIWheelItem>& f) { DescribeItem(f); }
  void OnSelectWheel() { Select(); }
};

class UITireItem : public UIListViewItem {
 public:
  ENGINE_TYPE(UITireItem)
  static void Describe(platform::content::Fields<UITireItem>& f) { DescribeItem(f); }
  void OnSelectTire() { Select(); }
};

class UIListView : public platform::Component {
 public:
  platform::Template* rowTemplate = nullptr;
  platform::Handle<platform::ui::ScrollRect> uiScroll;
  platform::Handle<platform::Transform> ListContent;
  platform::Handle<platform::ui::Animator> animFreeCoin;
  platform::Handle<UIGarage> uiGarage;
  platform::Vector3 rightPos;
  platform::Vector3 movePos;
  std::shared_ptr<core::PlayerModel> _player;
  float timeMove = 0.15f;
  float timeWait = 0.05f;
  float timeShow = 0.15f;
  float timeDelay = 0.05f;
  bool isShow = false;
  int currentId = 0;
  platform::Handle<platform::ui::Button> btnNext, btnPre;
  int _itemFocus = 0;
  int _step = 5;

  template <typename T>
  static void DescribeList(platform::content::Fields<T>& f) {
    f.Add("rowTemplate", &T::rowTemplate)
        .Add("uiScroll", &T::uiScroll)
        .Add("ListContent", &T::ListContent)
        .Add("animFreeCoin", &T::animFreeCoin)
        .Add("movePos", &T::movePos)
        .Add("timeMove", &T::timeMove)
        .Add("timeWait", &T::timeWait)
        .Add("timeShow", &T::timeShow)
        .Add("timeDelay", &T::timeDelay)
        .Add("btnNext", &T::btnNext)
        .Add("btnPre", &T::btnPre)
        .Add("step", &T::_step);
  }

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

  // Shows itself and loads in its own tab, hides in the others.
  void OnChangeGarageState(core::GarageState state);
  // The selection handler: the showroom's event for this kind, or a direct call.
  void OnItemSelect(int id);
  // A row's button.
  void SelectRow(int id);
  // Buys the selected item with coins (coin items only), or unlocks it after a paid-out ad.
  void BuySelected();
  void UnlockSelected();
  void OnNext();
  void OnPre();

  // Whether the profile owns the item for its current car.
  bool Owned(int id) const;
  const core::CustomModel* Item(int id) const;
  int RowCount() const;
  UIListViewItem* Row(int index) const;

 protected:
  enum class Kind { Paint, Rim, Tyre };
  virtual Kind kind() const = 0;

 private:
  const std::vector<core::CustomModel>* Catalogue() const;
  platform::Event<int>& SelectEvent() const;
  void Load();
  void Store(int id);  // the profile's current item and the current car's record
  void Grant(int id);  // unlock, select, save, then show
  void FocusRow(int index);
  platform::Routine AnimationShow(int focusIndex);
  platform::Event<int>::Token token_ = 0;
  bool subscribed_ = false;
};

class UIListColor : public UIListView {
 public:
  ENGINE_TYPE(UIListColor)
  static void Describe(platform::content::Fields<UIListColor>& f) { DescribeList(f); }
  void OnBuyColor() { BuySelected(); }
  void UnlockColor() { UnlockSelected(); }

 protected:
  Kind kind() const override { return Kind::Paint; }
};

class UIListWheel : public UIListView {
 public:
  ENGINE_TYPE(UIListWheel)
  static void Describe(platform::content::Fields<UIListWheel>& f) { DescribeList(f); }
  void OnBuyWheel() { BuySelected(); }
  void UnLockWheel() { UnlockSelected(); }

 protected:
  Kind kind() const override { return Kind::Rim; }
};

class UIListTire : public UIListView {
 public:
  ENGINE_TYPE(UIListTire)
  static void Describe(platform::content::Fields<UIListTire>& f) { DescribeList(f); }
  void OnBuyTire() { BuySelected(); }
  void UnlockTire() { UnlockSelected(); }

 protected:
  Kind kind() const override { return Kind::Tyre; }
};

}  // namespace screens
