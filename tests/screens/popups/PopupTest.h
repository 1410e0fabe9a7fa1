#pragma once
// The garage's popups on the real base scene, its ad facade on the platform's ad stand-in (started
// by the popups that show videos; a view is watched to its end by running the clock), and helpers
// to reach the popups the screen manager holds.
#include <functional>
#include <vector>

#include "core/ui/UIManager.h"
#include "platform/app/Clock.h"
#include "tests/screens/ScreenFixture.h"
#include "tests/screens/ScreenServices.h"

namespace screens_test {

class PopupTest : public ScreenTest {
 protected:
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

  StartedAds ads;
};

}  // namespace screens_test
