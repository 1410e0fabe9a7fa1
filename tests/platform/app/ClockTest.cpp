#include <gtest/gtest.h>

#include "platform/app/Clock.h"
#include "tests/support/EngineFixture.h"

namespace {

using platform::Clock;
using platform::serial::DateTime;

class ClockTest : public testing_support::EngineTest {
 protected:
  ~ClockTest() override { Clock::Reset(); }
};

TEST_F(ClockTest, ParsesUtcDatesAndTimes) {
  struct Case {
    const char* text;
    int64_t unixSeconds;  // -1: rejected
  };
  const Case cases[] = {
      {"1970-01-01", 0},
      {"2024-02-29T23:59:59Z", 1709251199},
      {"2024-03-01T00:00", 1709251200},
      {"2025-06-15 12:30:05", 1749990605},
      {"2023-02-29", -1},
      {"2024-13-01", -1},
      {"2024-01-01T24:00", -1},
      {"2024-01-01T10", -1},
      {"2024-1-01", -1},
      {"2024-01-01T10:00:00:00", -1},
      {"", -1},
      {"tomorrow", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    DateTime parsed{42, platform::serial::DateKind::Local};
    const bool ok = Clock::Parse(c.text, parsed);
    EXPECT_EQ(ok, c.unixSeconds >= 0);
    if (ok) {
      EXPECT_EQ(parsed.UnixSeconds(), c.unixSeconds);
      EXPECT_EQ(parsed.kind, platform::serial::DateKind::Utc);
    } else {
      EXPECT_EQ(parsed.ticks, 42);
    }
  }
}

TEST_F(ClockTest, ASetClockAdvancesWithTheEngineClock) {
  DateTime start;
  ASSERT_TRUE(Clock::Parse("2025-03-01T23:59:50Z", start));
  engine().RunFor(1);  // time passed before the clock is set does not count
  Clock::SetUtcNow(start);
  EXPECT_TRUE(Clock::IsSet());
  EXPECT_EQ(Clock::UtcNow().ticks, start.ticks);
  const int64_t day = Clock::UtcDay(Clock::UtcNow());
  engine().RunFor(15);
  EXPECT_NEAR(static_cast<double>(Clock::UtcNow().UnixSeconds() - start.UnixSeconds()), 15.0, 1.0);
  EXPECT_EQ(Clock::UtcDay(Clock::UtcNow()), day + 1);
  Clock::Reset();
  EXPECT_FALSE(Clock::IsSet());
  EXPECT_GT(Clock::UtcNow().UnixSeconds(), start.UnixSeconds());  // the system clock again
}

TEST_F(ClockTest, UtcDayChangesAtMidnight) {
  DateTime a, b, c;
  ASSERT_TRUE(Clock::Parse("2025-12-31T23:59:59", a));
  ASSERT_TRUE(Clock::Parse("2026-01-01T00:00:00", b));
  ASSERT_TRUE(Clock::Parse("2026-01-01T23:59:59", c));
  EXPECT_EQ(Clock::UtcDay(b) - Clock::UtcDay(a), 1);
  EXPECT_EQ(Clock::UtcDay(c), Clock::UtcDay(b));
}

}  // namespace
