#include "platform/ui/Selectables.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Canvas.h"

namespace platform::ui {

ENGINE_REGISTER(Button)
ENGINE_REGISTER(Toggle)
ENGINE_REGISTER(ToggleGroup)
ENGINE_REGISTER(Slider)

namespace {
bool IsClickLike(PointerEventType type) { return type == PointerEventType::Click; }
bool IsDragLike(PointerEventType type) {
  return type == PointerEventType::BeginDrag || type == PointerEventType::Drag || type == PointerEventType::EndDrag;
}
}  // namespace

// ---- Selectable ----

bool Selectable::IsInteractable() const { return interactable && InteractionAllowed(owner()); }

bool Selectable::HandlesPointer(PointerEventType type) const {
  switch (type) {
    case PointerEventType::Enter:
    case PointerEventType::Exit:
    case PointerEventType::Down:
    case PointerEventType::Up:
      return true;
    case PointerEventType::Click:
      return dynamic_cast<const Button*>(this) != nullptr || dynamic_cast<const Toggle*>(this) != nullptr;
    default:
      return IsDragLike(type) && dynamic_cast<const Slider*>(this) != nullptr;
  }
}

void Selectable::OnPointerEvent(PointerEventType type, PointerInfo& data) {
  switch (type) {
    case PointerEventType::Enter:
      hovered_ = true;
      break;
    case PointerEventType::Exit:
      hovered_ = false;
      break;
    case PointerEventType::Down:
      pressed_ = IsInteractable();
      break;
    case PointerEventType::Up:
      pressed_ = false;
      break;
    default:
      break;
  }
  if (!IsInteractable() && (IsClickLike(type) || IsDragLike(type) || type == PointerEventType::Down)) return;
  OnSelectablePointer(type, data);
}

void Selectable::OnDisable() {
  hovered_ = false;
  pressed_ = false;
}

// ---- Button ----

void Button::Click() {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  onClick.Invoke();
}

void Button::OnSelectablePointer(PointerEventType type, PointerInfo&) {
  if (type == PointerEventType::Click) Click();
}

// ---- Toggle ----

void Toggle::ShowGraphic() {
  if (SceneObject* mark = graphic.get(); mark != nullptr && mark->ownActive() != isOn_) mark->SetActive(isOn_);
}

void Toggle::OnEnable() {
  ShowGraphic();
  if (ToggleGroup* g = group.get()) {
    g->RegisterToggle(this);
    if (isOn_) g->NotifyToggleOn(this);
  }
}

void Toggle::OnDisable() {
  Selectable::OnDisable();
  if (ToggleGroup* g = group.get()) g->UnregisterToggle(this);
}

void Toggle::Set(bool on, bool notify) {
  ToggleGroup* g = group.get();
  if (isOn_ && !on && g != nullptr && !g->allowSwitchOff && isActiveAndEnabled()) {
    // The last toggle of a group that may not be empty stays on.
    bool otherOn = false;
    for (const auto& h : g->toggles_) otherOn = otherOn || (h.get() != nullptr && h.get() != this && h->isOn_);
    if (!otherOn) return;
  }
  if (isOn_ == on) return ShowGraphic();
  isOn_ = on;
  ShowGraphic();
  if (on && g != nullptr && isActiveAndEnabled()) g->NotifyToggleOn(this);
  if (notify) onValueChanged.Invoke(on);
}

void Toggle::OnSelectablePointer(PointerEventType type, PointerInfo&) {
  if (type == PointerEventType::Click && isActiveAndEnabled()) set_isOn(!isOn_);
}

void ToggleGroup::RegisterToggle(Toggle* toggle) {
  UnregisterToggle(toggle);
  toggles_.emplace_back(toggle);
}

void ToggleGroup::UnregisterToggle(Toggle* toggle) {
  std::erase_if(toggles_, [toggle](const Handle<Toggle>& h) { return h.get() == nullptr || h.get() == toggle; });
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle) {
  const auto snapshot = toggles_;
  for (const auto& h : snapshot) {
    Toggle* other = h.get();
    if (other == nullptr || other == toggle || !other->isOn_) continue;
    other->isOn_ = false;
    other->ShowGraphic();
    other->onValueChanged.Invoke(false);
  }
}

bool ToggleGroup::AnyTogglesOn() const {
  return std::any_of(toggles_.begin(), toggles_.end(), [](const Handle<Toggle>& h) { return h && h->isOn(); });
}

void ToggleGroup::SetAllTogglesOff() {
  const bool allowed = allowSwitchOff;
  allowSwitchOff = true;
  const auto snapshot = toggles_;
  for (const auto& h : snapshot) {
    if (Toggle* t = h.get()) t->set_isOn(false);
  }
  allowSwitchOff = allowed;
}

void ToggleGroup::EnsureValidState() {
  Toggle* first = nullptr;
  for (const auto& h : toggles_) {
    if (h && h->isOn()) {
      first = h.get();
      break;
    }
  }
  if (first != nullptr) {
    NotifyToggleOn(first);
  } else if (!allowSwitchOff && !toggles_.empty() && toggles_.front()) {
    toggles_.front()->set_isOn(true);
  }
}

// ---- Slider ----

float Slider::Clamp(float v) const {
  v = std::clamp(v, std::min(minValue_, maxValue_), std::max(minValue_, maxValue_));
  return wholeNumbers_ ? std::round(v) : v;
}

void Slider::Set(float v, bool notify) {
  const float next = Clamp(v);
  if (next == value_) return;
  value_ = next;
  ShowFill();
  if (notify) onValueChanged.Invoke(value_);
}

void Slider::ShowFill() {
  RectTransform* fill = fillRect.get();
  if (fill == nullptr) return;
  const bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
  const float t = normalizedValue();
  fill->set_anchorMin({0, 0});
  fill->set_anchorMax(vertical ? Vector2{1, t} : Vector2{t, 1});
}

void Slider::set_minValue(float v) {
  minValue_ = v;
  Set(value_, true);
}

void Slider::set_maxValue(float v) {
  maxValue_ = v;
  Set(value_, true);
}

void Slider::set_wholeNumbers(bool whole) {
  wholeNumbers_ = whole;
  Set(value_, true);
}

float Slider::normalizedValue() const {
  if (maxValue_ == minValue_) return 0;
  return (value_ - minValue_) / (maxValue_ - minValue_);
}

void Slider::set_normalizedValue(float t) {
  set_value(minValue_ + (maxValue_ - minValue_) * std::clamp(t, 0.0f, 1.0f));
}

void Slider::OnSelectablePointer(PointerEventType type, PointerInfo& data) {
  if (type != PointerEventType::Down && type != PointerEventType::Drag) return;
  const RectTransform* rect = owner().rectTransform();
  if (rect == nullptr) return;
  const Rect r = ScreenRect(*rect);
  float t = 0;
  switch (direction) {
    case Direction::LeftToRight:
      t = r.width > 0 ? (data.position.x - r.x) / r.width : 0;
      break;
    case Direction::RightToLeft:
      t = r.width > 0 ? 1 - (data.position.x - r.x) / r.width : 0;
      break;
    case Direction::BottomToTop:
      t = r.height > 0 ? (data.position.y - r.y) / r.height : 0;
      break;
    case Direction::TopToBottom:
      t = r.height > 0 ? 1 - (data.position.y - r.y) / r.height : 0;
      break;
  }
  set_normalizedValue(t);
}

}  // namespace platform::ui
