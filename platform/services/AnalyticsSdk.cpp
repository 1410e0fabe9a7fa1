#include "platform/services/AnalyticsSdk.h"

#include <cctype>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <utility>

#include "platform/app/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/io/Files.h"
#include "platform/log/Log.h"

namespace platform::analytics {
namespace {

struct Pending {
  std::function<void(DependencyStatus)> done;
};

class AnalyticsSystem : public EngineSystem {
 public:
  DependencyStatus status = DependencyStatus::Available;
  bool throwOnLog = false;
  int revenueStarts = 0;
  std::vector<RecordedEvent> events;
  std::vector<Pending> checks;

  void BeginFrame() override {
    auto due = std::move(checks);
    checks.clear();
    for (auto& check : due) {
      if (check.done) Engine::Guard([&] { check.done(status); });
    }
  }
};

AnalyticsSystem& Sdk() { return Engine::Current().System<AnalyticsSystem>(); }

bool ValidName(const std::string& name) {
  if (name.empty() || name.size() > kMaxNameLength || std::isalpha(static_cast<unsigned char>(name[0])) == 0) {
    return false;
  }
  for (char c : name) {
    if (std::isalnum(static_cast<unsigned char>(c)) == 0 && c != '_') return false;
  }
  return true;
}

nlohmann::json ToJson(const std::vector<Parameter>& params) {
  nlohmann::json out = nlohmann::json::object();
  for (const auto& p : params) {
    std::visit([&](const auto& v) { out[p.name] = v; }, p.value);
  }
  return out;
}

void Record(RecordedEvent event) {
  event.time = Time::realTimeAsDouble();
  nlohmann::json line = {{"sink", event.sink}, {"name", event.name}, {"params", ToJson(event.params)}, {"time", event.time}};
  const std::string path = files::Join(Application::PersistentDataPath(), "analytics.jsonl");
  std::string error;
  if (!files::AppendLine(path, line.dump(), &error)) Log::Warning("[Analytics] Event not written: " + error);
  Sdk().events.push_back(std::move(event));
}

}  // namespace

const char* StatusName(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available: return "Available";
    case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
    case DependencyStatus::UnavailablePermission: return "UnavailablePermission";
    case DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
    case DependencyStatus::UnavailableUpdaterequired: return "UnavailableUpdaterequired";
    case DependencyStatus::UnavailableOther: return "UnavailableOther";
  }
  return "UnavailableOther";
}

void AnalyticsSdk::CheckAndFixDependencies(std::function<void(DependencyStatus)> done) {
  Sdk().checks.push_back({std::move(done)});
}
void AnalyticsSdk::SetDependencyStatus(DependencyStatus status) { Sdk().status = status; }
void AnalyticsSdk::SetThrowOnLog(bool throwOnLog) { Sdk().throwOnLog = throwOnLog; }

void AnalyticsSdk::LogEvent(const std::string& name, const std::vector<Parameter>& params) {
  if (Sdk().throwOnLog) throw std::runtime_error("analytics: the service refused the call");
  if (!ValidName(name)) {
    Log::Warning("[Analytics] Event '" + name + "' dropped: a name is 1 to 40 letters, digits or '_', starting with a letter");
    return;
  }
  RecordedEvent event{"analytics", name, {}, 0};
  for (const auto& p : params) {
    if (event.params.size() == kMaxParameters) {
      Log::Warning("[Analytics] Event '" + name + "': parameters after the 25th dropped");
      break;
    }
    if (!ValidName(p.name)) {
      Log::Warning("[Analytics] Event '" + name + "': parameter '" + p.name + "' dropped: not a valid name");
      continue;
    }
    Parameter kept = p;
    if (auto* text = std::get_if<std::string>(&kept.value); text != nullptr && text->size() > kMaxTextValueLength) {
      Log::Warning("[Analytics] Event '" + name + "': parameter '" + p.name + "' cut to 100 characters");
      text->resize(kMaxTextValueLength);
    }
    event.params.push_back(std::move(kept));
  }
  Record(std::move(event));
}

const std::vector<RecordedEvent>& AnalyticsSdk::Events() { return Sdk().events; }

std::vector<std::string> AnalyticsSdk::EventNames() {
  std::vector<std::string> names;
  for (const auto& e : Sdk().events) {
    if (e.sink == "analytics") names.push_back(e.name);
  }
  return names;
}

int AnalyticsSdk::Count(const std::string& name) {
  int n = 0;
  for (const auto& e : Sdk().events) n += e.sink == "analytics" && e.name == name ? 1 : 0;
  return n;
}

void AttributionSdk::StartAdRevenue() { Sdk().revenueStarts += 1; }
int AttributionSdk::AdRevenueStarts() { return Sdk().revenueStarts; }

void AttributionSdk::LogAdRevenue(const std::string& network, int mediationKind, double amount,
                                  const std::string& currency, const std::map<std::string, std::string>& extra) {
  RecordedEvent event{"attribution", "ad_revenue", {}, 0};
  event.params.push_back({"network", network});
  event.params.push_back({"mediation", static_cast<int64_t>(mediationKind)});
  event.params.push_back({"amount", amount});
  event.params.push_back({"currency", currency});
  for (const auto& [k, v] : extra) event.params.push_back({k, v});
  Record(std::move(event));
}

void AttributionSdk::SendCustomEvent(const std::string& name, const std::map<std::string, std::string>& values) {
  RecordedEvent event{"attribution", name, {}, 0};
  for (const auto& [k, v] : values) event.params.push_back({k, v});
  Record(std::move(event));
}

}  // namespace platform::analytics
