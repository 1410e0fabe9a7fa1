#pragma once
// The garage's popups on the real base scene: a fake rewarded path (every view waits for the test
// to finish it) and helpers to reach the popups the screen manager holds.
#include <functional>
#include <vector>

#include "core/ui/UIManager.h"
#include "platform/app/Clock.h"
#include "services/ads/AdSeams.h"
#include "tests/screens/ScreenFixture.h"

namespace screens_test {

class FakeRewardedAds : public platform::Component, public services::RewardedAdsRole {
 public:
  bool IsRewardReady() const override { return true; }
  void LoadReward() override {}
  void ShowReward(core::ADTYPE kind, std::function<void()> onPaid, std::function<void(bool)> onEnded) override {
    kinds.push_back(kind);
    paid = std::move(onPaid);
    ended = std::move(onEnded);
  }
  platform::Event<>& RewardLoaded() override { return loaded; }
  // The view is watched to its end.
  void Watch() {
    auto p = std::move(paid);
    auto e = std::move(ended);
    if (p) p();
    if (e) e(true);
  }
  std::vector<core::ADTYPE> kinds;
  std::function<void()> paid;
  std::function<void(bool)> ended;
  platform::Event<> loaded;
};

class PopupTest : public ScreenTest {
 protected:
  PopupTest() {
    auto* ads = Game().owner().Attach<FakeRewardedAds>();
    core::flow::Register<services::RewardedAdsRole>(*ads, *ads);
    rewarded = ads;
  }
  ~PopupTest() override { platform::Clock::Reset(); }

  template <typename T>
  T& Screen(platform::Handle<core::PopupBase> core::UIManager::*field) const {
    return *dynamic_cast<T*>((core::UIManager::Instance.get()->*field).get());
  }
  static bool Open(platform::Handle<core::PopupBase> core::UIManager::*field) {
    core::PopupBase* p = (core::UIManager::Instance.get()->*field).get();
    return p != nullptr && p->owner().ownActive();
  }
  static void SetNow(const char* when) {
    platform::serial::DateTime t;
    ASSERT_TRUE(platform::Clock::Parse(when, t)) << when;
    platform::Clock::SetUtcNow(t);
  }

  FakeRewardedAds* rewarded = nullptr;
};

}  // namespace screens_test
