/*
 * Kills the tween registered under kTimeScaleTween, then sets the scale to 1.
 */
#include "core/flow/TimeScale.h"

#include "platform/core/Time.h"
#include "platform/tween/Tweens.h"

namespace core {

namespace flow {

void RestoreTimeScale() {
  platform::Tweens::Kill(kTimeScaleTween);
  platform::Time::setTimeScale(1);
}

}  // namespace flow

}  // namespace core
