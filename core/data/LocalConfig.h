#pragma once
// The game's fixed constants: coin amounts, speed factors, scene names, the player's tag and
// the road-sign messages.
#include <array>
#include <string_view>
#include "platform/i18n/Localization.h"

namespace core {

struct LocalConfig {
  static constexpr int bonusRate = 1000;                // rate prompt reward
  static constexpr int bonusSkipLevel = 1000;           // fail screen's skip-level reward
  static constexpr int freeCoin = 2000;                 // free-coin rewards
  static constexpr int bonusCoinInGame = 10;            // engine start; the seat belt pays twice it
  static constexpr float speedMul = 2.5f;               // speed scale of car set-up and speed rules
  static constexpr float speedMulDisplay = 1.4285715f;  // display speed scale (1 / 0.7)

  // 0 splash, 1 base scene, 2 garage, 3 open-world city.
  static constexpr std::array<std::string_view, 4> sceneName = {"0_SplashScene", "1_MainScene", "2_GarageScene",
                                                                "3_CityScene"};

  static constexpr std::string_view playerTag = "Player";

  static constexpr std::string_view txtDoubleLine = platform::i18n::Shown("Double line crossed!");
  static constexpr std::string_view txtStopSign = platform::i18n::Shown("THERE IS A STOP SIGN AHEAD, YOU NEED TO STOP AND PAY ATTENTION!");
  static constexpr std::string_view txtMissedRoadSign = platform::i18n::Shown("OOPS!YOU MISSED A ROAD SIGN");
  static constexpr std::string_view txtFollowedSign = platform::i18n::Shown("Good job, sign followed.");
  static constexpr std::string_view txtSplittingSign =
      platform::i18n::Shown("This sign lets you know that your Lane is spliting off into two separate directions. From this lane, you can "
      "travel straight through the intersection or in the other given direction.");
  static constexpr std::string_view txtDotNotPassFail =
      platform::i18n::Shown("The do not pass traffic sign means that you aren't permitted to pass from there");
  static constexpr std::string_view txtMaximumSpeed = platform::i18n::Shown("Slow down to the posted speed limit.");
  static constexpr std::string_view txtMinimumSpeed = platform::i18n::Shown("Follow the minimum speed limit and not go below it.");
  static constexpr std::string_view txtMaximumSpeedExceed = platform::i18n::Shown("Speed Limit Exceed");
  static constexpr std::string_view txtMinimumSpeedExceed = platform::i18n::Shown("Minimum speed exceed");
  static constexpr std::string_view txtYieldSign = platform::i18n::Shown("SLOW DOWN TO 40 KMH! YIELD SIGN!!");
};

}  // namespace core
