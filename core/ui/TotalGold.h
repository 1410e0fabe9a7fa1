#pragma once
// A "+" coin amount (the win screen's reward total, the lucky wheel): "+12.500".
#include "core/ui/ScoreText.h"

namespace core {

class TotalGold : public CoinCounter {
 public:
  ENGINE_TYPE(TotalGold)
  static void Describe(platform::content::Fields<TotalGold>& f) { DescribeCounter(f); }
  // The same count-up as StartAnim.
  platform::Routine StartAnimPlus(int targetValue, bool sound) { return StartAnim(targetValue, sound); }

 protected:
  std::string Label(int value) const override;
};

}  // namespace core
