#pragma once
// A stand-in for animation state machines: it records which state was asked for, so screens and
// tests can see what would play.
#include <string>
#include <vector>

#include "platform/content/Fields.h"

namespace platform::ui {

class Animator : public Component {
 public:
  ENGINE_TYPE(Animator)
  std::string defaultState;  // entered when the animator is first enabled, when set
  static void Describe(content::Fields<Animator>& f) { f.Add("defaultState", &Animator::defaultState); }

  // Starts `state` from `normalizedTime` (0: its beginning).
  void Play(const std::string& state, int layer = -1, float normalizedTime = 0);
  const std::string& currentState() const { return currentState_; }
  float normalizedTime() const { return normalizedTime_; }
  // Every state played, in order.
  const std::vector<std::string>& history() const { return history_; }

  void OnCreate() override;

 private:
  std::string currentState_;
  float normalizedTime_ = 0;
  std::vector<std::string> history_;
};

}  // namespace platform::ui
