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

class UIGarage;
class UIListView;

// One row: the item's picture, a lock when it is not owned, a mark when it is selected.
class UIListViewItem : public engine::Component {
 public:
  engine::Handle<engine::ui::Image> imgIcon;
  engine::Handle<engine::SceneObject> imgSelected;
  engine::Handle<engine::SceneObject> imgLock;
  int currentId = 0;
  std::shared_ptr<PlayerModel> _player;

  template <typename T>
  static void DescribeItem(engine::content::Fields<T>& f) {
    f.Add("imgIcon", &T::imgIcon).Add("imgSelected", &T::imgSelected).Add("imgLock", &T::imgLock);
  }
  void OnEnable() override;
  void SetData(const CustomModel& item, bool owned, bool marked);
  void SetState(bool owned, bool marked);

 protected:
  // The row's button: hands the row's item to its list.
  void Select();
};

class UIColorItem : public UIListViewItem {
 public:
  ENGINE_TYPE(UIColorItem)
  static void Describe(engine::content::Fields<UIColorItem>& f) { DescribeItem(f); }
  void OnSelectColor() { Select(); }
};

class UIWheelItem : public UIListViewItem {
 public:
  ENGINE_TYPE(UIWheelItem)
  static void Describe(engine::content::Fields<UIWheelItem>& f) { DescribeItem(f); }
  void OnSelectWheel() { Select(); }
};

class UITireItem : public UIListViewItem {
 public:
  ENGINE_TYPE(UITireItem)
  static void Describe(engine::content::Fields<UITireItem>& f) { DescribeItem(f); }
  void OnSelectTire() { Select(); }
};

class UIListView : public engine::Component {
 public:
  engine::Template* rowTemplate = nullptr;
  engine::Handle<engine::ui::ScrollRect> uiScroll;
  engine::Handle<engine::Transform> ListContent;
  engine::Handle<engine::ui::Animator> animFreeCoin;
  engine::Handle<UIGarage> uiGarage;
  engine::Vector3 rightPos;
  engine::Vector3 movePos;
  std::shared_ptr<PlayerModel> _player;
  float timeMove = 0.15f;
  float timeWait = 0.05f;
  float timeShow = 0.15f;
  float timeDelay = 0.05f;
  bool isShow = false;
  int currentId = 0;
  engine::Handle<engine::ui::Button> btnNext, btnPre;
  int _itemFocus = 0;
  int _step = 5;

  template <typename T>
  static void DescribeList(engine::content::Fields<T>& f) {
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
  void OnChangeGarageState(GarageState state);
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
  const CustomModel* Item(int id) const;
  int RowCount() const;
  UIListViewItem* Row(int index) const;

 protected:
  enum class Kind { Paint, Rim, Tyre };
  virtual Kind kind() const = 0;

 private:
  const std::vector<CustomModel>* Catalogue() const;
  engine::Event<int>& SelectEvent() const;
  void Load();
  void Store(int id);  // the profile's current item and the current car's record
  void Grant(int id);  // unlock, select, save, then show
  void FocusRow(int index);
  engine::Routine AnimationShow(int focusIndex);
  engine::Event<int>::Token token_ = 0;
  bool subscribed_ = false;
};

class UIListColor : public UIListView {
 public:
  ENGINE_TYPE(UIListColor)
  static void Describe(engine::content::Fields<UIListColor>& f) { DescribeList(f); }
  void OnBuyColor() { BuySelected(); }
  void UnlockColor() { UnlockSelected(); }

 protected:
  Kind kind() const override { return Kind::Paint; }
};

class UIListWheel : public UIListView {
 public:
  ENGINE_TYPE(UIListWheel)
  static void Describe(engine::content::Fields<UIListWheel>& f) { DescribeList(f); }
  void OnBuyWheel() { BuySelected(); }
  void UnLockWheel() { UnlockSelected(); }

 protected:
  Kind kind() const override { return Kind::Rim; }
};

class UIListTire : public UIListView {
 public:
  ENGINE_TYPE(UIListTire)
  static void Describe(engine::content::Fields<UIListTire>& f) { DescribeList(f); }
  void OnBuyTire() { BuySelected(); }
  void UnlockTire() { UnlockSelected(); }

 protected:
  Kind kind() const override { return Kind::Tyre; }
};
