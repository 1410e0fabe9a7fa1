#include "platform/ui/Animator.h"

namespace platform::ui {

ENGINE_REGISTER(Animator)

void Animator::Play(const std::string& state, int /*layer*/, float normalizedTime) {
  currentState_ = state;
  normalizedTime_ = normalizedTime;
  history_.push_back(state);
}

void Animator::OnCreate() {
  if (!defaultState.empty() && currentState_.empty()) Play(defaultState);
}

}  // namespace platform::ui
