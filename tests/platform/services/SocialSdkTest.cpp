#include <gtest/gtest.h>

#include "platform/services/SocialSdk.h"
#include "tests/support/EngineFixture.h"

namespace {

using platform::SocialSdk;

class SocialSdkTest : public testing_support::EngineTest {};

TEST_F(SocialSdkTest, InitCompletesOnTheNextFrame) {
  int completions = 0;
  EXPECT_FALSE(SocialSdk::ActivateApp());  // not initialised yet
  SocialSdk::Init([&] { ++completions; });
  SocialSdk::Init([&] { ++completions; });
  EXPECT_FALSE(SocialSdk::IsInitialized());
  EXPECT_EQ(completions, 0);
  engine().Frame();
  EXPECT_TRUE(SocialSdk::IsInitialized());
  EXPECT_EQ(completions, 2);
  engine().Frame();
  EXPECT_EQ(completions, 2);
  EXPECT_TRUE(SocialSdk::ActivateApp());
  EXPECT_EQ(SocialSdk::InitCalls(), 2);
  EXPECT_EQ(SocialSdk::ActivateCalls(), 1);
}

}  // namespace
