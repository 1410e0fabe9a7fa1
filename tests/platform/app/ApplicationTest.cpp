#include "platform/app/Application.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// Without --memory-mb the first start's quality follows the machine, not a constant.
TEST(ApplicationTest, TheDeviceMemoryIsTheMachinesUnlessOneIsSet) {
  platform::Application::Reset();
  const long long machine =
      static_cast<long long>(::sysconf(_SC_PHYS_PAGES)) * ::sysconf(_SC_PAGE_SIZE) / (1024 * 1024);
  ASSERT_GT(machine, 0);
  EXPECT_EQ(platform::Application::SystemMemorySizeMb(), machine);
  platform::Application::SetSystemMemorySizeMb(3999);
  EXPECT_EQ(platform::Application::SystemMemorySizeMb(), 3999);
  platform::Application::SetSystemMemorySizeMb(-1);
  EXPECT_EQ(platform::Application::SystemMemorySizeMb(), machine);
  platform::Application::Reset();
}

}  // namespace
