#pragma once
// Stand-ins for the analytics and the attribution services. Every event goes to the capture sink
// (Events, for tests) and as one JSON line {"sink", "name", "params", "time"} to analytics.jsonl
// in the data folder. Names and parameters are checked against the limits the service enforces:
// what it would drop is dropped with a warning naming the event. The state belongs to the
// running engine, so every test starts fresh.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace platform::analytics {

struct Parameter {
  std::string name;
  std::variant<std::string, int64_t, double> value;
};

enum class DependencyStatus {
  Available = 0,
  UnavailableDisabled,
  UnavailableInvalid,
  UnavailableMissing,
  UnavailablePermission,
  UnavailableUpdating,
  UnavailableUpdaterequired,
  UnavailableOther,
};
const char* StatusName(DependencyStatus status);

struct RecordedEvent {
  std::string sink;  // "analytics" or "attribution"
  std::string name;
  std::vector<Parameter> params;
  double time = 0;  // unscaled engine seconds
};

// The service's limits.
inline constexpr size_t kMaxNameLength = 40;
inline constexpr size_t kMaxParameters = 25;
inline constexpr size_t kMaxTextValueLength = 100;

class AnalyticsSdk {
 public:
  // The service's standard names.
  static constexpr const char* kEventLevelUp = "level_up";
  static constexpr const char* kEventEarnVirtualCurrency = "earn_virtual_currency";
  static constexpr const char* kEventSpendVirtualCurrency = "spend_virtual_currency";
  static constexpr const char* kParameterLevel = "level";
  static constexpr const char* kParameterCharacter = "character";
  static constexpr const char* kParameterValue = "value";
  static constexpr const char* kParameterCurrency = "currency";
  static constexpr const char* kParameterVirtualCurrencyName = "virtual_currency_name";

  // Checks the service's dependencies; `done` runs on the main loop at the next frame.
  static void CheckAndFixDependencies(std::function<void(DependencyStatus)> done);
  // What the check answers (Available unless set; tests).
  static void SetDependencyStatus(DependencyStatus status);
  // Logs an event; a name the service refuses drops it.
  static void LogEvent(const std::string& name, const std::vector<Parameter>& params = {});
  // Makes LogEvent throw (tests of the callers' error handling).
  static void SetThrowOnLog(bool throwOnLog);

  static const std::vector<RecordedEvent>& Events();
  // The analytics events only, by name.
  static std::vector<std::string> EventNames();
  static int Count(const std::string& name);
};

class AttributionSdk {
 public:
  static constexpr const char* kRevenueKey = "revenue";
  static void StartAdRevenue();
  static int AdRevenueStarts();
  static void LogAdRevenue(const std::string& network, int mediationKind, double amount, const std::string& currency,
                           const std::map<std::string, std::string>& extra);
  static void SendCustomEvent(const std::string& name, const std::map<std::string, std::string>& values);
};

}  // namespace platform::analytics
