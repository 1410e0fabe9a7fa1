#pragma once
// The game's time scale back to normal after a slow motion: the slow-motion tween (id
// "setTimeScale") is stopped first, so it cannot drive the scale down again afterwards.
namespace core {

namespace flow {

inline constexpr const char* kTimeScaleTween = "setTimeScale";
void RestoreTimeScale();

}  // namespace flow

}  // namespace core
