#pragma once
// What the level menu and the garage screen ask of services and popups that live elsewhere. The
// services register their component under the role with flow::Seam<Role>::Register; a popup
// implements its role next to PopupBase and is reached through the screen manager's field with a
// dynamic_cast. While a role is missing, the caller does nothing.
#include <string>
#include <string_view>

#include "core/data/GameEnums.h"

namespace screens {

// The analytics events of purchases and of the home screen's offers.
class ShopAnalyticsRole {
 public:
  virtual ~ShopAnalyticsRole() = default;
  virtual void ScreenHomeClick(std::string_view name) = 0;
  // A car unlocked: `how` is "Coins" or "Ads".
  virtual void BuyCar(int mode, int level, int carId, std::string_view how) = 0;
  virtual void SpendVirtualCurrency(int amount, std::string_view name) = 0;
};

// The notice of a newly unlocked mode (the screen manager's ExamTutorial).
class ModeNoticeRole {
 public:
  virtual ~ModeNoticeRole() = default;
  // The mode whose tutorial the notice leads into; `nextLevel`: the win screen's next level
  // follows when the notice closes.
  virtual void SetUpNotice(LEVEL_MODE mode, bool nextLevel) = 0;
};

// The mode-cleared popup (the screen manager's ModeClear).
class ModeClearRole {
 public:
  virtual ~ModeClearRole() = default;
  virtual void SetUpData(const std::string& des, const std::string& thumbSprite, int coin) = 0;
};

}  // namespace screens
