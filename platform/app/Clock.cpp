#include "platform/app/Clock.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/core/Time.h"

namespace platform {
namespace {

constexpr int64_t kTicksPerDay = 86400 * serial::DateTime::kTicksPerSecond;

struct ClockState {
  bool set = false;
  serial::DateTime start;
  double unscaledAtSet = 0;
};

ClockState& State() {
  static ClockState state;
  return state;
}

// Days from 1970-01-01 to the given proleptic Gregorian date.
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
  y -= m <= 2 ? 1 : 0;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

bool IsLeap(int64_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// Reads exactly `count` digits at `pos`.
bool Digits(std::string_view text, size_t pos, size_t count, int64_t& out) {
  if (pos + count > text.size()) return false;
  out = 0;
  for (size_t i = pos; i < pos + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    out = out * 10 + (text[i] - '0');
  }
  return true;
}

}  // namespace

serial::DateTime Clock::UtcNow() {
  const ClockState& s = State();
  if (!s.set) return serial::DateTime::UtcNow();
  const double elapsed = std::max(0.0, Time::realTimeAsDouble() - s.unscaledAtSet);
  const auto ticks = static_cast<int64_t>(std::llround(elapsed * serial::DateTime::kTicksPerSecond));
  return serial::DateTime{std::min(serial::DateTime::kMaxTicks, s.start.ticks + ticks), serial::DateKind::Utc};
}

void Clock::SetUtcNow(serial::DateTime start) {
  ClockState& s = State();
  s.set = true;
  s.start = serial::DateTime{start.ticks, serial::DateKind::Utc};
  s.unscaledAtSet = Time::realTimeAsDouble();
}

void Clock::Reset() { State() = ClockState{}; }

bool Clock::IsSet() { return State().set; }

int64_t Clock::UtcDay(const serial::DateTime& instant) { return instant.ticks / kTicksPerDay; }

bool Clock::Parse(std::string_view text, serial::DateTime& out) {
  if (!text.empty() && text.back() == 'Z') text.remove_suffix(1);
  int64_t y = 0, mo = 0, d = 0, h = 0, mi = 0, sec = 0;
  if (!Digits(text, 0, 4, y) || text.size() < 10 || text[4] != '-' || !Digits(text, 5, 2, mo) || text[7] != '-' ||
      !Digits(text, 8, 2, d)) {
    return false;
  }
  if (text.size() != 10) {
    const bool shapeOk = (text.size() == 16 || text.size() == 19) && (text[10] == 'T' || text[10] == ' ') &&
                         text[13] == ':' && (text.size() == 16 || text[16] == ':');
    if (!shapeOk || !Digits(text, 11, 2, h) || !Digits(text, 14, 2, mi)) return false;
    if (text.size() == 19 && !Digits(text, 17, 2, sec)) return false;
  }
  static constexpr int kDaysInMonth[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (y < 1 || mo < 1 || mo > 12 || d < 1 || h > 23 || mi > 59 || sec > 59) return false;
  const int64_t monthDays = kDaysInMonth[mo - 1] + (mo == 2 && IsLeap(y) ? 1 : 0);
  if (d > monthDays) return false;
  const int64_t seconds = DaysFromCivil(y, mo, d) * 86400 + h * 3600 + mi * 60 + sec;
  out = serial::DateTime::FromUnixSeconds(seconds, serial::DateKind::Utc);
  return true;
}

}  // namespace platform
