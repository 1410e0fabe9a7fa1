#pragma once
// Enumerations shared across the game's subsystems (saved as or compared with 32-bit values).
// The level modes and the customisation kinds of the profile live with the profile.
#include <cstdint>

#include "core/profile/ProfileEnums.h"

// Kind of a customisation list or entry.
namespace core {

enum class CUSTOM_TYPE : int32_t { NONE = 0, LANGUAGE = 1, COLOR = 2, WHEEL = 3, RIM = 4 };

// Open-world mission kinds; the first two are taxi missions.
enum class MissionMode : int32_t { TAXI = 0, TAXI_DANGEROUS = 1, POLICE = 2, DELIVERY = 3, COLLECTION = 4 };

// Why a level run failed.
enum class FAIL_TYPE : int32_t { NONE = 0, TIME_UP = 1, CRASH = 2, SIGN = 3 };

// How an item is obtained.
enum class PRICE_TYPE : int32_t { FREE = 0, GOLD = 1, GEM = 2, ADS = 3, LEVEL = 4, DAY = 5 };

// The kind of a claim popup.
enum class CLAIM_TYPE : int32_t { LEVEL_UP = 0 };

// What a rewarded ad pays for; its name is also the rewarded placement text.
enum class ADTYPE : int32_t {
  NONE = 0,
  SPIN = 1,
  FREE_COIN = 2,
  FREE_COIN_SPAM = 3,
  SKIP_LEVEL = 4,
  REVIVE = 5,
  CLAIM_X3 = 6,
  UNLOCK_MODE = 7,
  CLAIM_CAR = 8,
  COMPLETE_X3 = 9,
  TIME_UP = 10,
  TRIAL_CAR = 11,
  CLAIM_X2 = 12,
  REPAIR_CAR = 13,
  CLAIM_ITEM = 14,
};

// The screens that the screen manager finds by the name of their scene object.
enum class popup : int32_t {
  None = 0,
  Age = 1,
  Language = 2,
  Garage = 3,
  Shop = 4,
  SelectLevel = 5,
  Rate = 6,
  Complete = 7,
  Fail = 8,
  Pause = 9,
  Settings = 10,
  SettingsControl = 11,
  SettingsInstructor = 12,
  SettingsMusicSFX = 13,
  SettingsTutorial = 14,
  SettingsLanguage = 15,
  SettingsQuality = 16,
  LoadingLevel = 17,
  Claim = 18,
  Loading = 19,
};

// Where a popup slides from or to.
enum class MoveDirection : int32_t {
  ParentPosition = 0,
  TopScreenEdge = 1,
  RightScreenEdge = 2,
  BottomScreenEdge = 3,
  LeftScreenEdge = 4,
};

// Show and hide animation kinds of a popup.
enum class PopupAnim : int32_t { None = 0, SlideIn = 1, SlideOut = 2, FadeIn = 3, FadeOut = 4 };

// Slide directions of the HUD, garage and menu groups.
enum class Animate : int32_t {
  ShowIn = 0,
  ShowOut = 1,
  ShowOutLeft = 2,
  ShowOutRight = 3,
  ShowInLeft = 4,
  ShowInRight = 5,
};

// The garage tabs.
enum class GarageState : int32_t { Main = 0, Color = 1, Wheel = 2, Tire = 3, Repair = 4 };

// Screen orientation an item was authored for (kept, not read).
enum class ScreenOrientation : int32_t {
  Portrait = 1,
  PortraitUpsideDown = 2,
  LandscapeLeft = 3,
  LandscapeRight = 4,
  AutoRotation = 5,
};

}  // namespace core
