#pragma once
// Widgets the player presses or drags: buttons, toggles (alone or in a group) and sliders.
#include <vector>

#include "platform/content/Fields.h"
#include "platform/ui/Pointer.h"
#include "platform/ui/SceneEvent.h"

namespace platform::ui {

class Selectable : public Component, public PointerHandler {
 public:
  bool interactable = true;
  // Interactable here and allowed by every canvas group and gate above.
  bool IsInteractable() const;
  bool hovered() const { return hovered_; }
  bool pressed() const { return pressed_; }

  bool HandlesPointer(PointerEventType type) const override;
  void OnPointerEvent(PointerEventType type, PointerInfo& data) override;

 protected:
  virtual void OnSelectablePointer(PointerEventType /*type*/, PointerInfo& /*data*/) {}
  void OnDisable() override;
  bool hovered_ = false;
  bool pressed_ = false;
};

class Button : public Selectable {
 public:
  ENGINE_TYPE(Button)
  SceneEvent<> onClick;
  static void Describe(content::Fields<Button>& f) {
    f.Add("interactable", &Button::interactable).Add("onClick", &Button::onClick);
  }
  // A click from code: runs the listeners when the button is active and interactable.
  void Click();

 protected:
  void OnSelectablePointer(PointerEventType type, PointerInfo& data) override;
};

class ToggleGroup;

class Toggle : public Selectable {
 public:
  ENGINE_TYPE(Toggle)
  SceneEvent<bool> onValueChanged;
  Handle<ToggleGroup> group;
  Handle<SceneObject> graphic;  // shown exactly while the toggle is on
  static void Describe(content::Fields<Toggle>& f) {
    f.Add("interactable", &Toggle::interactable)
        .Add("isOn", &Toggle::isOn_)
        .Add("group", &Toggle::group)
        .Add("graphic", &Toggle::graphic)
        .Add("onValueChanged", &Toggle::onValueChanged);
  }
  bool isOn() const { return isOn_; }
  void set_isOn(bool on) { Set(on, true); }
  void SetIsOnWithoutNotify(bool on) { Set(on, false); }
  void OnEnable() override;
  void OnDisable() override;

 protected:
  void OnSelectablePointer(PointerEventType type, PointerInfo& data) override;

 private:
  friend class ToggleGroup;
  void Set(bool on, bool notify);
  void ShowGraphic();
  bool isOn_ = true;
};

class ToggleGroup : public Component {
 public:
  ENGINE_TYPE(ToggleGroup)
  bool allowSwitchOff = false;
  static void Describe(content::Fields<ToggleGroup>& f) { f.Add("allowSwitchOff", &ToggleGroup::allowSwitchOff); }
  void RegisterToggle(Toggle* toggle);
  void UnregisterToggle(Toggle* toggle);
  // Turns every other toggle off (with notification).
  void NotifyToggleOn(Toggle* toggle);
  bool AnyTogglesOn() const;
  void SetAllTogglesOff();
  // Keeps at most one toggle on, and one on unless switching off is allowed.
  void EnsureValidState();

 private:
  friend class Toggle;
  std::vector<Handle<Toggle>> toggles_;
};

class Slider : public Selectable {
 public:
  ENGINE_TYPE(Slider)
  enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };
  Direction direction = Direction::LeftToRight;
  SceneEvent<float> onValueChanged;
  Handle<RectTransform> fillRect;  // stretched from the start to the value
  static void Describe(content::Fields<Slider>& f) {
    f.Add("interactable", &Slider::interactable)
        .Add("fillRect", &Slider::fillRect)
        .Add("direction", &Slider::direction)
        .Add("minValue", &Slider::minValue_)
        .Add("maxValue", &Slider::maxValue_)
        .Add("wholeNumbers", &Slider::wholeNumbers_)
        .Add("value", &Slider::value_)
        .Add("onValueChanged", &Slider::onValueChanged);
  }
  float minValue() const { return minValue_; }
  void set_minValue(float v);
  float maxValue() const { return maxValue_; }
  void set_maxValue(float v);
  bool wholeNumbers() const { return wholeNumbers_; }
  void set_wholeNumbers(bool whole);
  // Kept within min and max, and whole when wholeNumbers is set.
  float value() const { return value_; }
  void set_value(float v) { Set(v, true); }
  void SetValueWithoutNotify(float v) { Set(v, false); }
  float normalizedValue() const;
  void set_normalizedValue(float t);
  void OnCreate() override {
    Set(value_, false);
    ShowFill();
  }

 protected:
  void OnSelectablePointer(PointerEventType type, PointerInfo& data) override;

 private:
  void Set(float v, bool notify);
  void ShowFill();
  float Clamp(float v) const;
  float minValue_ = 0;
  float maxValue_ = 1;
  bool wholeNumbers_ = false;
  float value_ = 0;
};

}  // namespace platform::ui
