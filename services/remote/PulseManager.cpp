#include "services/remote/PulseManager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "core/flow/GameController.h"
#include "platform/app/Clock.h"
#include "platform/log/Log.h"
#include "platform/util/Format.h"
#include "platform/services/AnalyticsSdk.h"
#include "platform/services/MainThreadDispatcher.h"
#include "platform/services/RemoteConfigSdk.h"
#include "services/analytics/PulseLogger.h"

namespace services {

ENGINE_REGISTER(PulseManager)
ENGINE_REGISTER(TrackHelper)

platform::Handle<PulseManager> PulseManager::Instance;
PulseStatus PulseManager::AnalyticStatus = PulseStatus::Initialing;
PulseStatus PulseManager::RemoteStatus = PulseStatus::Initialing;
bool TrackHelper::started = false;

namespace {

using platform::remote::RemoteConfigSdk;

// A remote value the game cannot take: the stored value stays, and the log says why.
void Refuse(std::string_view key, const nlohmann::json& value, std::string_view why, const std::string& stored) {
  platform::Log::Warning("[Pulse Remote] " + std::string(key) + " = " +
                       platform::Printable(value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), 40) +
                       " " + std::string(why) + "; the stored value " + stored + " stays");
}

std::string Text(double value) { return platform::ToInvariantString(value); }

// A number or the text of one; nothing for other types.
std::optional<double> NumberOf(const nlohmann::json& value) {
  if (value.is_number()) return value.get<double>();
  if (!value.is_string()) return std::nullopt;
  const std::string text = value.get<std::string>();
  char* end = nullptr;
  const double d = std::strtod(text.c_str(), &end);
  if (text.empty() || end == nullptr || *end != '\0') return std::nullopt;
  return d;
}

void ReadRemoteBoolean(std::string_view key, bool& field) {
  const auto value = RemoteConfigSdk::GetValue(std::string(key));
  if (!value) return;  // the service's default is the stored value
  const bool text = value->is_string() && (*value == "true" || *value == "false");
  if (!value->is_boolean() && !value->is_number() && !text) {
    Refuse(key, *value, "is not true or false", field ? "true" : "false");
    return;
  }
  field = RemoteConfigSdk::GetBoolean(std::string(key));
}

template <typename T>
void ReadRemoteNumber(const RemoteRange& range, T& field) {
  const auto value = RemoteConfigSdk::GetValue(range.key);
  if (!value) return;
  const std::optional<double> number = NumberOf(*value);
  const std::string stored = Text(static_cast<double>(field));
  if (!number || !std::isfinite(*number)) {
    Refuse(range.key, *value, "is not a number", stored);
  } else if (*number < range.min || *number > range.max) {
    Refuse(range.key, *value, "is outside " + Text(range.min) + " to " + Text(range.max), stored);
  } else {
    // Whole numbers and whole seconds: a fraction is cut toward zero.
    field = static_cast<T>(range.kind == RemoteValueKind::Scale ? *number : std::trunc(*number));
  }
}

}  // namespace

const std::vector<RemoteRange>& RemoteRanges() {
  using K = RemoteValueKind;
  using R = core::RemoteConfig;
  static const std::vector<RemoteRange> ranges{
      {"UsePrimoInter", K::Boolean, 0, 1, &R::UsePrimoInter},
      {"UsePrimoReward", K::Boolean, 0, 1, &R::UsePrimoReward},
      {"UsePrimoBanner", K::Boolean, 0, 1, &R::UsePrimoBanner},
      {"UsePrimoMrec", K::Boolean, 0, 1, &R::UsePrimoMrec},
      {"UsePrimoInterSplash", K::Boolean, 0, 1, &R::UsePrimoInterSplash},
      {"RemoteAds", K::Boolean, 0, 1, &R::RemoteAds},
      {"ShowInter", K::Boolean, 0, 1, &R::ShowInter},
      {"InterFromLevel", K::Whole, 0, 1000, nullptr, &R::InterFromLevel},
      {"InterStartFromLevel", K::Whole, 0, 1000, nullptr, &R::InterStartFromLevel},
      {"DurationBetweenAds", K::Seconds, 0, 3600, nullptr, nullptr, &R::DurationBetweenAds},
      {"TimeFirstInter", K::Seconds, 0, 3600, nullptr, nullptr, &R::TimeFirstInter},
      {"TimeLoadNativeAds", K::Seconds, 0, 3600, nullptr, nullptr, &R::TimeLoadNativeAds},
      {"TimeLoadInter", K::Seconds, 0, 30, nullptr, nullptr, &R::TimeLoadInter},
      {"BannerSize", K::Whole, 0, 4096, nullptr, &R::BannerSize},
      {"BannerSizeScale", K::Scale, 0.1, 4, nullptr, nullptr, &R::BannerSizeScale},
      {"DecreaseNativeBanner", K::Boolean, 0, 1, &R::DecreaseNativeBanner},
      {"OpenWord", K::Whole, 0, 1000, nullptr, &R::OpenWord},
      {"Plaza", K::Whole, 0, 1000, nullptr, &R::Plaza},
      {"DrivingTest", K::Whole, 0, 1000, nullptr, &R::DrivingTest},
      {"PoliceChase", K::Whole, 0, 1000, nullptr, &R::PoliceChase},
  };
  return ranges;
}

namespace {

std::string IsoTime(const platform::serial::DateTime& t) {
  const int64_t s = t.UnixSeconds();
  const int64_t days = s >= 0 ? s / 86400 : (s - 86399) / 86400;
  const int64_t rem = s - days * 86400;
  // Civil date from days since 1970-01-01.
  int64_t z = days + 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  const int64_t d = doy - (153 * mp + 2) / 5 + 1;
  const int64_t m = mp < 10 ? mp + 3 : mp - 9;
  const int64_t y = yoe + era * 400 + (m <= 2 ? 1 : 0);
  char buffer[128];
  std::snprintf(buffer, sizeof buffer, "%04lld-%02lld-%02lldT%02lld:%02lld:%02lldZ", static_cast<long long>(y),
                static_cast<long long>(m), static_cast<long long>(d), static_cast<long long>(rem / 3600),
                static_cast<long long>(rem % 3600 / 60), static_cast<long long>(rem % 60));
  return buffer;
}

}  // namespace

void PulseManager::Describe(platform::content::Fields<PulseManager>& f) {
  f.Add("PushPrimoRev", &PulseManager::PushPrimoRev)
      .Add("PushPrimoIos", &PulseManager::PushPrimoIos)
      .Add("PushPrimoAndroid", &PulseManager::PushPrimoAndroid)
      .Add("PushPrimoCustom", &PulseManager::PushPrimoCustom)
      .Add("logDebug", &PulseManager::logDebug);
}

const std::vector<std::string_view>& PulseManager::RemoteKeys() {
  static const std::vector<std::string_view> keys = [] {
    std::vector<std::string_view> out;
    for (const RemoteRange& range : RemoteRanges()) out.emplace_back(range.key);
    return out;
  }();
  return keys;
}

void PulseManager::OnCreate() {
  if (!Instance) Instance = this;
  platform::KeepAcrossScenes(&owner());
  core::flow::Register<core::flow::AnalyticsRole>(*this, *this);
  core::flow::Register<core::flow::LevelAnalyticsRole>(*this, *this);
  core::flow::Register<core::flow::StreetAnalyticsRole>(*this, *this);
}

void PulseManager::OnDestroy() {
  core::flow::Unregister<core::flow::AnalyticsRole>(*this);
  core::flow::Unregister<core::flow::LevelAnalyticsRole>(*this);
  core::flow::Unregister<core::flow::StreetAnalyticsRole>(*this);
}

void PulseManager::InitPulse(std::function<void()> onSuccess) {
  OnRemoteSuccess = std::move(onSuccess);
  platform::Handle<PulseManager> self = this;
  platform::analytics::AnalyticsSdk::CheckAndFixDependencies([self](platform::analytics::DependencyStatus status) {
    if (self) self->OnDependencies(static_cast<int>(status));
  });
}

void PulseManager::OnDependencies(int status) {
  AnalyticStatus = PulseStatus::Initialing;
  const auto dependency = static_cast<platform::analytics::DependencyStatus>(status);
  if (dependency != platform::analytics::DependencyStatus::Available) {
    AnalyticStatus = PulseStatus::UnkownError;
    if (logDebug) {
      platform::Log::Info(std::string("[Pulse] Could not resolve all Pulse dependencies: ") +
                        platform::analytics::StatusName(dependency));
    }
    return;
  }
  AnalyticStatus = PulseStatus::Initialized;
  if (logDebug) platform::Log::Info("[Pulse] Init pulse successful");
  FetchRemote();
}

void PulseManager::FetchRemote() {
  RemoteStatus = PulseStatus::Initialing;
  const core::GameController* gc = core::GameController::Instance.get();
  const core::RemoteConfig record = gc != nullptr && gc->remoteConfig ? *gc->remoteConfig : core::RemoteConfig{};
  using V = platform::remote::DefaultValue;
  RemoteConfigSdk::SetDefaults({
      {"UsePrimoInter", V(record.UsePrimoInter)},
      {"UsePrimoReward", V(record.UsePrimoReward)},
      {"UsePrimoBanner", V(record.UsePrimoBanner)},
      {"UsePrimoMrec", V(record.UsePrimoMrec)},
      {"UsePrimoInterSplash", V(record.UsePrimoInterSplash)},
      {"RemoteAds", V(record.RemoteAds)},
      {"ShowInter", V(record.ShowInter)},
      {"InterFromLevel", V(static_cast<int32_t>(record.InterFromLevel))},
      {"InterStartFromLevel", V(static_cast<int32_t>(record.InterStartFromLevel))},
      {"DurationBetweenAds", V(record.DurationBetweenAds)},
      {"TimeFirstInter", V(record.TimeFirstInter)},
      {"TimeLoadNativeAds", V(record.TimeLoadNativeAds)},
      {"TimeLoadInter", V(record.TimeLoadInter)},
      {"BannerSize", V(static_cast<int32_t>(record.BannerSize))},
      {"BannerSizeScale", V(record.BannerSizeScale)},
      {"DecreaseNativeBanner", V(record.DecreaseNativeBanner)},
      {"OpenWord", V(static_cast<int32_t>(record.OpenWord))},
      {"Plaza", V(static_cast<int32_t>(record.Plaza))},
      {"DrivingTest", V(static_cast<int32_t>(record.DrivingTest))},
      {"PoliceChase", V(static_cast<int32_t>(record.PoliceChase))},
  });
  platform::Handle<PulseManager> self = this;
  // The service completes on a worker thread: everything after it runs on the main loop.
  RemoteConfigSdk::FetchAsync(0, [self] {
    platform::MainThreadDispatcher::Post([self] {
      if (self) self->OnFetched();
    });
  });
}

void PulseManager::OnFetched() {
  const platform::remote::FetchInfo info = RemoteConfigSdk::LastFetch();
  switch (info.status) {
    case platform::remote::FetchStatus::Success: {
      platform::Handle<PulseManager> self = this;
      RemoteConfigSdk::ActivateAsync([self] {
        platform::MainThreadDispatcher::Post([self] {
          if (self) self->StoreValues();
        });
      });
      return;
    }
    case platform::remote::FetchStatus::Failure:
      RemoteStatus = PulseStatus::UnkownError;
      if (info.reason == platform::remote::FailureReason::Throttled) {
        platform::Log::Info("[Pulse Remote] Fetch throttled until " + IsoTime(info.throttledUntil));
      } else if (info.reason == platform::remote::FailureReason::Error) {
        platform::Log::Info("[Pulse Remote] Fetch failed for unknown reason");
      }
      return;
    case platform::remote::FetchStatus::Pending:
      RemoteStatus = PulseStatus::Pending;
      platform::Log::Info("[Pulse Remote] Latest Fetch call still pending.");
      return;
    default:
      RemoteStatus = PulseStatus::UnkownError;
      return;
  }
}

void PulseManager::ReadRemoteValues(core::RemoteConfig& r) {
  using K = RemoteValueKind;
  for (const RemoteRange& range : RemoteRanges()) {
    switch (range.kind) {
      case K::Boolean: ReadRemoteBoolean(range.key, r.*range.flag); break;
      case K::Whole: ReadRemoteNumber(range, r.*range.whole); break;
      case K::Seconds:
      case K::Scale: ReadRemoteNumber(range, r.*range.number); break;
    }
  }
}

void PulseManager::StoreValues() {
  core::GameController* gc = core::GameController::Instance.get();
  if (gc == nullptr || !gc->remoteConfig) return;
  ReadRemoteValues(*gc->remoteConfig);  // the same record object stays in the profile
  RemoteStatus = PulseStatus::Initialized;
  if (OnRemoteSuccess) OnRemoteSuccess();
}

void PulseManager::ClickButton(std::string_view name, int level) { PulseLogger::ClickButton(name, level); }
void PulseManager::LevelStart(int m, int l, int c) { PulseLogger::LevelStart(m, l, c); }
void PulseManager::LevelFail(int m, int l, int c, std::string_view failType) { PulseLogger::LevelFail(m, l, c, failType); }
void PulseManager::LevelFailCrashed(int m, int l, int c) { PulseLogger::LevelFailCrashed(m, l, c); }
void PulseManager::RegularEvent(const std::string& name, float time) { PulseLogger::RegularEvent(name, time); }

// ---- TrackHelper ----

void TrackHelper::OnCreate() {
  core::flow::Register<core::flow::AttributionRole>(*this, *this);
  if (checkAtAwake) StartRoutine(DOCheckTrack());
}

void TrackHelper::OnDestroy() { core::flow::Unregister<core::flow::AttributionRole>(*this); }

platform::Routine TrackHelper::DOCheckTrack() {
  if (!started) {
    platform::analytics::AttributionSdk::StartAdRevenue();
    platform::Log::Warning("[TrackHelper] Ad revenue tracking started");
    started = true;
  }
  co_await platform::WaitGameSeconds(0.1f);
}

}  // namespace services
