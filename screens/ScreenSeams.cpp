#include "screens/ScreenSeams.h"

#include "core/flow/GameController.h"
#include "services/ads/AdsController.h"
#include "services/analytics/PulseLogger.h"

namespace screens {

namespace {

// The screens' events through the game's analytics sender.
class PulseAnalytics : public ScreenAnalyticsRole {
 public:
  using P = services::PulseLogger;
  void LevelSuccess(int mode, int level, int car, int stars, int seconds) override {
    P::LevelSuccess(mode, level, car, stars, seconds);
  }
  void ScreenWinShow(int mode, int level, int car) override { P::ScreenWinShow(mode, level, car); }
  void ScreenWinNext(int mode, int level, int car) override { P::ScreenWinNext(mode, level, car); }
  void ScreenFail(int mode, int level, int car) override { P::ScreenFail(mode, level, car); }
  void ScreenFailReplay(int mode, int level, int car) override { P::ScreenFailReplay(mode, level, car); }
  void LevelRestart(int mode, int level, int car) override { P::LevelRestart(mode, level, car); }
  void LevelRevive(int mode, int level, int car, std::string_view cause) override {
    P::LevelRevive(mode, level, car, cause);
  }
  void EarnVirtualCurrency(int amount, std::string_view name) override { P::EarnVirtualCurrency(amount, name); }
};

}  // namespace

ScreenAnalyticsRole* Analytics() {
  if (ScreenAnalyticsRole* registered = core::flow::Seam<ScreenAnalyticsRole>::Get()) return registered;
  static PulseAnalytics pulse;
  return &pulse;
}

float TimeLoadInter() {
  if (services::AdsController* ads = services::AdsController::Instance.get()) return ads->TimeLoadInter();
  core::GameController* game = core::GameController::Instance.get();
  return game != nullptr && game->remoteConfig ? game->remoteConfig->TimeLoadInter : 0;
}

void ClickButton(std::string_view name, int level) {
  if (core::flow::AnalyticsRole* analytics = core::flow::Seam<core::flow::AnalyticsRole>::Get())
    analytics->ClickButton(name, level);
}

void ShowInter(std::string_view placement, bool allowed, std::function<void()> then) {
  if (core::flow::InterScreenRole* inter = core::flow::Seam<core::flow::InterScreenRole>::Get()) {
    inter->ShowInter(placement, allowed, std::move(then));
  } else if (then) {
    then();
  }
}

}  // namespace screens
