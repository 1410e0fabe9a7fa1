#include "services/remote/PulseManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/flow/GameController.h"
#include "platform/app/Clock.h"
#include "platform/log/Log.h"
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

int32_t ToInt32(int64_t value) {
  // A remote number beyond the field's range is held at the range's end, never wrapped.
  return static_cast<int32_t>(
      std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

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
  static const std::vector<std::string_view> keys{
      "UsePrimoInter",     "UsePrimoReward",      "UsePrimoBanner", "UsePrimoMrec",      "UsePrimoInterSplash",
      "RemoteAds",         "ShowInter",           "InterFromLevel", "InterStartFromLevel", "DurationBetweenAds",
      "TimeFirstInter",    "TimeLoadNativeAds",   "TimeLoadInter",  "BannerSize",        "BannerSizeScale",
      "DecreaseNativeBanner", "OpenWord",         "Plaza",          "DrivingTest",       "PoliceChase"};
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
  auto b = [](const char* key) { return RemoteConfigSdk::GetBoolean(key); };
  auto i = [](const char* key) { return ToInt32(RemoteConfigSdk::GetLong(key)); };
  // Whole seconds: a fractional value is cut toward zero.
  auto seconds = [](const char* key) { return static_cast<float>(RemoteConfigSdk::GetLong(key)); };
  r.UsePrimoInter = b("UsePrimoInter");
  r.UsePrimoReward = b("UsePrimoReward");
  r.UsePrimoBanner = b("UsePrimoBanner");
  r.UsePrimoMrec = b("UsePrimoMrec");
  r.UsePrimoInterSplash = b("UsePrimoInterSplash");
  r.RemoteAds = b("RemoteAds");
  r.ShowInter = b("ShowInter");
  r.InterFromLevel = i("InterFromLevel");
  r.InterStartFromLevel = i("InterStartFromLevel");
  r.DurationBetweenAds = seconds("DurationBetweenAds");
  r.TimeFirstInter = seconds("TimeFirstInter");
  r.TimeLoadNativeAds = seconds("TimeLoadNativeAds");
  r.TimeLoadInter = seconds("TimeLoadInter");
  r.BannerSize = i("BannerSize");
  const double scale = RemoteConfigSdk::GetDouble("BannerSizeScale");
  if (std::isfinite(scale)) r.BannerSizeScale = static_cast<float>(scale);  // not a number: the stored value stays
  r.DecreaseNativeBanner = b("DecreaseNativeBanner");
  r.OpenWord = i("OpenWord");
  r.Plaza = i("Plaza");
  r.DrivingTest = i("DrivingTest");
  r.PoliceChase = i("PoliceChase");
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
