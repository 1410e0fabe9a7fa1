#pragma once
// The base scene loaded for a test that shapes the profile itself.
#include <memory>

#include "core/profile/PlayerModel.h"

namespace testing_support {

// The base scene with its start-up sequence off and `player` as the game's profile, which the test
// shapes (its first start and first play already behind it: no instructor choice, no first-play
// overlay).
void LoadBaseSceneWith(const std::shared_ptr<core::PlayerModel>& player);

}  // namespace testing_support
