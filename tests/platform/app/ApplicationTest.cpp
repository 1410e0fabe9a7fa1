#include "platform/app/Application.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// Without --memory-mb the first start's quality follows the machine, not a constant.
TEST(ApplicationTest, TheDeviceMemoryIsTheMachinesUnlessOneIsSet) {
  engine::Application::Reset();
  const long long machine =
      static_cast<long long>(::sysconf(_SC_PHYS_PAGES)) * ::sysconf(_SC_PAGE_SIZE) / (1024 * 1024);
  ASSERT_GT(machine, 0);
  EXPECT_EQ(engine::Application::SystemMemorySizeMb(), machine);
  engine::Application::SetSystemMemorySizeMb(3999);
  EXPECT_EQ(engine::Application::SystemMemorySizeMb(), 3999);
  engine::Application::SetSystemMemorySizeMb(-1);
  EXPECT_EQ(engine::Application::SystemMemorySizeMb(), machine);
  engine::Application::Reset();
}

}  // namespace
