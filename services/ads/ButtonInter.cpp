#include "services/ads/ButtonInter.h"

#include "core/data/DataManager.h"
#include "services/ads/LoadingInter.h"

namespace services {

ENGINE_REGISTER(ButtonInter)
ENGINE_METHOD(ButtonInter, ShowInter)

void ButtonInter::OnCreate() {
  if (!_button) _button = FindComponent<platform::ui::Button>();
}

void ButtonInter::OnEnable() {
  if (!_button) return;
  platform::Handle<ButtonInter> self = this;
  clickToken_ = _button->onClick.AddListener([self] {
    if (self) self->ShowInter();
  });
  clickSubscribed_ = true;
}

void ButtonInter::OnDisable() {
  if (clickSubscribed_ && _button) _button->onClick.RemoveListener(clickToken_);
  clickSubscribed_ = false;
}

void ButtonInter::ShowInter() {
  LoadingInter* inter = LoadingInter::Instance.get();
  if (inter == nullptr) {
    OnInterSuccess.Invoke();
    return;
  }
  if (pending_) return;  // a second press while the interstitial step runs
  pending_ = true;
  core::DataManager* data = core::DataManager::Instance.get();
  const bool allowed = data != nullptr && data->IsShowInterStart();
  platform::Handle<ButtonInter> self = this;
  inter->ShowInter(owner().name(), allowed, [self] {
    if (!self) return;
    self->pending_ = false;
    self->OnInterSuccess.Invoke();
  });
}

}  // namespace services
