#include "core/flow/TimeScale.h"

#include "platform/core/Time.h"
#include "platform/tween/Tweens.h"

namespace flow {

void RestoreTimeScale() {
  engine::Tweens::Kill(kTimeScaleTween);
  engine::Time::setTimeScale(1);
}

}  // namespace flow
