#include "services/analytics/PulseLogger.h"

#include <charconv>
#include <cstdio>
#include <exception>

#include "core/flow/GameController.h"
#include "platform/log/Log.h"
#include "services/remote/PulseManager.h"

namespace services {
namespace {

using platform::analytics::AnalyticsSdk;
using platform::analytics::Parameter;
using Params = PulseLogger::Params;

bool LogDebug() {
  const core::GameController* gc = core::GameController::Instance.get();
  return gc != nullptr && gc->logDebug;
}

int LogLevelDetail() {
  const core::GameController* gc = core::GameController::Instance.get();
  return gc != nullptr && gc->remoteConfig ? gc->remoteConfig->LogLevelDetail : 10;
}

Parameter Text(const char* name, std::string_view value) { return {name, std::string(value)}; }
Parameter Number(const char* name, int64_t value) { return {name, std::to_string(value)}; }

std::string LevelName(int level, std::string_view tail, int digits = 2) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "Level_%0*d", digits, level);
  return std::string(buffer) + std::string(tail);
}

std::string ValueText(const Parameter& p) {
  return std::visit(
      [](const auto& v) -> std::string {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<V, std::string>) {
          return v;
        } else if constexpr (std::is_same_v<V, double>) {
          return PulseLogger::NumberText(v);
        } else {
          return std::to_string(v);
        }
      },
      p.value);
}

// A sender's debug line and its event.
void Send(std::string_view sender, const std::string& event, const Params& params = {}) {
  if (LogDebug()) {
    std::string line = std::string(PulseLogger::prefix) + std::string(sender) + ", Parameter (";
    for (size_t i = 0; i < params.size(); ++i) {
      line += (i > 0 ? ", " : "") + params[i].name + ": " + ValueText(params[i]);
    }
    platform::Log::Info(line + ")");
  }
  PulseLogger::SendLog(event, params);
}

Params Ids(int mode_id, int level_id, int car_id) {
  return {Number(PulseLogger::MODE_ID, mode_id), Number(PulseLogger::LEVEL_ID, level_id),
          Number(PulseLogger::CAR_ID, car_id)};
}

Params Show(std::string_view typeAds, std::string_view place, int level_id, int mode_id) {
  return {Text(PulseLogger::TYPE_AD, typeAds), Text(PulseLogger::PLACEMENT, place),
          Number(PulseLogger::LEVEL_ID, level_id), Number(PulseLogger::MODE_ID, mode_id)};
}

Params Call(std::string_view typeAds, std::string_view adUnit) {
  return {Text(PulseLogger::TYPE_AD, typeAds), Text(PulseLogger::AD_ID, adUnit)};
}

Params CallFail(std::string_view typeAds, int errorCode, std::string_view adUnit) {
  return {Text(PulseLogger::TYPE_AD, typeAds), Number(PulseLogger::ERROR_CODE, errorCode),
          Text(PulseLogger::AD_ID, adUnit)};
}

Params WithError(Params params, int errorCode) {
  params.push_back(Number(PulseLogger::ERROR_CODE, errorCode));
  return params;
}

// The per-level event, sent only up to the detail level.
void PerLevel(int level_id, const std::string& event, const Params& params = {}) {
  if (level_id > LogLevelDetail()) return;
  if (LogDebug()) platform::Log::Info(std::string(PulseLogger::prefix) + event);
  PulseLogger::SendLog(event, params);
}

}  // namespace

std::string PulseLogger::NumberText(double value) {
  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}
std::string PulseLogger::NumberText(float value) {
  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

void PulseLogger::SendLog(const std::string& logName, const Params& param) {
  try {
    const Params copy(param.begin(), param.end());
    if (PulseManager::AnalyticStatus != PulseStatus::Initialized) return;  // no queue: lost
    AnalyticsSdk::LogEvent(logName, copy);
  } catch (const std::exception& error) {
    platform::Log::Exception(error);
  } catch (...) {
    platform::Log::Exception("analytics: an unknown error while sending " + logName);
  }
}

// ---- ad funnel ----

void PulseLogger::InterCall(std::string_view t, std::string_view u) { Send("InterCall", AD_INTER_CALL, Call(t, u)); }
void PulseLogger::InterReady(std::string_view t, std::string_view u) { Send("InterReady", AD_INTER_READY, Call(t, u)); }
void PulseLogger::InterCallFail(std::string_view t, int e, std::string_view u) {
  Send("InterCallFail", AD_INTER_CALL_FAIL, CallFail(t, e, u));
}
void PulseLogger::InterShow(std::string_view t, std::string_view p, int l, int m) {
  Send("InterShow", AD_INTER_SHOW, Show(t, p, l, m));
}
void PulseLogger::InterShowNotReady(std::string_view t, std::string_view p, int l, int m) {
  Send("InterShowNotReady", AD_INTER_SHOW_NOT_READY, Show(t, p, l, m));
}
void PulseLogger::InterShowSuccess(std::string_view t, std::string_view p, int l, int m) {
  Send("InterShowSuccess", AD_INTER_SHOW_SUCCESS, Show(t, p, l, m));
}
void PulseLogger::InterShowFail(std::string_view t, std::string_view p, int l, int m, int e) {
  Send("InterShowFail", AD_INTER_SHOW_FAIL, WithError(Show(t, p, l, m), e));
}
void PulseLogger::RewardCall(std::string_view t, std::string_view u) { Send("RewardCall", AD_REWARD_CALL, Call(t, u)); }
void PulseLogger::RewardReady(std::string_view t, std::string_view u) {
  Send("RewardReady", AD_REWARD_READY, Call(t, u));
}
void PulseLogger::RewardCallFail(std::string_view t, int e, std::string_view u) {
  Send("RewardCallFail", AD_REWARD_CALL_FAIL, CallFail(t, e, u));
}
void PulseLogger::RewardShow(std::string_view t, std::string_view p, int l, int m) {
  Send("RewardShow", AD_REWARD_SHOW, Show(t, p, l, m));
}
void PulseLogger::RewardShowNotReady(std::string_view t, std::string_view p, int l, int m) {
  // This one lists the mode before the level.
  Send("RewardShowNotReady", AD_REWARD_SHOW_NOT_READY,
       {Text(TYPE_AD, t), Text(PLACEMENT, p), Number(MODE_ID, m), Number(LEVEL_ID, l)});
}
void PulseLogger::RewardShowSuccess(std::string_view t, std::string_view p, int l, int m) {
  Send("RewardShowSuccess", AD_REWARD_SHOW_SUCCESS, Show(t, p, l, m));
}
void PulseLogger::RewardShowFail(std::string_view t, std::string_view p, int l, int m, int e) {
  Send("RewardShowFail", AD_REWARD_SHOW_FAIL, WithError(Show(t, p, l, m), e));
}
void PulseLogger::BannerCall(std::string_view t, std::string_view u) { Send("BannerCall", AD_BANNER_CALL, Call(t, u)); }
void PulseLogger::BannerReady(std::string_view t, std::string_view u) {
  Send("BannerReady", AD_BANNER_READY, Call(t, u));
}
void PulseLogger::BannerCallFail(std::string_view t, int e, std::string_view u) {
  Send("BannerCallFail", AD_BANNER_CALL_FAIL, CallFail(t, e, u));
}
void PulseLogger::NativeCall(std::string_view id) { Send("NativeCall", NATIVE_CALL, {Text(AD_ID, id)}); }
void PulseLogger::NativeReady(std::string_view id) { Send("NativeReady", NATIVE_READY, {Text(AD_ID, id)}); }
void PulseLogger::NativeCallFail(std::string_view id) { Send("NativeCallFail", NATIVE_CALL_FAIL, {Text(AD_ID, id)}); }
void PulseLogger::NativeImpression(std::string_view id) {
  Send("NativeImpression", NATIVE_IMPRESSION, {Text(AD_ID, id)});
}
void PulseLogger::OpenadsCall() { Send("OpenadsCall", AD_OPEN_CALL); }
void PulseLogger::OpenadsReady() { Send("OpenadsReady", AD_OPEN_READY); }
void PulseLogger::OpenadsFail(int e) { Send("OpenadsFail", AD_OPEN_CALL_FAIL, {Number(ERROR_CODE, e)}); }
void PulseLogger::OpenadsShow() { Send("OpenadsShow", AD_OPEN_SHOW); }
void PulseLogger::OpenadsShowSuccess() { Send("OpenadsShowSuccess", AD_OPEN_SHOW_SUCCESS); }
void PulseLogger::OpenadsShowFail(int e) { Send("OpenadsShowFail", AD_OPEN_SHOW_FAIL, {Number(ERROR_CODE, e)}); }
void PulseLogger::OpenadsNotReady() { Send("OpenadsNotReady", AD_OPEN_NOT_READY); }

void PulseLogger::OnImpressAds(int64_t valueMicros, const std::string& currencyCode) {
  const double amount = static_cast<double>(valueMicros) / microValue;
  if (LogDebug())
    platform::Log::Info(std::string(prefix) + "Primo ad paid " + NumberText(amount) + " " + currencyCode + ".");
  try {
    platform::analytics::AttributionSdk::LogAdRevenue("primo", 1, amount, currencyCode, {});
    const PulseManager* manager = PulseManager::Instance.get();
    if (manager != nullptr && manager->PushPrimoCustom) {
      platform::analytics::AttributionSdk::SendCustomEvent(
          AD_PAID_CUSTOM, {{platform::analytics::AttributionSdk::kRevenueKey, NumberText(amount)}});
    }
    const Params params{{AnalyticsSdk::kParameterCurrency, currencyCode}, {AnalyticsSdk::kParameterValue, amount}};
    if (manager != nullptr && manager->PushPrimoRev) SendLog(AD_PAID, params);
    if (manager != nullptr && manager->PushPrimoAndroid) SendLog(AD_PAID_ANDROID, params);
  } catch (const std::exception& error) {
    platform::Log::Exception(error);
  }
}

void PulseLogger::TroasRevenue(double revenue) {
  Send("TroasRevenue", AD_ROAS_DAILY, {{AnalyticsSdk::kParameterCurrency, std::string(CURRENCY)}, {AnalyticsSdk::kParameterValue, revenue}});
}

// ---- levels ----

void PulseLogger::LevelStart(int m, int l, int c) {
  Send("LevelStart", LEVEL_START, Ids(m, l, c));
  PerLevel(l, LevelName(l, "_start"));
}

void PulseLogger::LevelSuccess(int m, int l, int c, int star, double time) {
  Params params = Ids(m, l, c);
  params.push_back(Number(STAR, star));
  params.push_back({TIME_PLAY, time});
  Send("LevelSuccess", LEVEL_SUCCESS, params);
  const Params carAndTime{Number(CAR_ID, c), {TIME_PLAY, time}};
  if (l <= LogLevelDetail()) {
    LevelUp(l, c);
    PerLevel(l, LevelName(l, "_win"), carAndTime);
  }
  char stars[16];
  std::snprintf(stars, sizeof stars, "_%02d", star);
  SendLog(LevelName(l, stars), carAndTime);  // the level and its stars, for every level
}

void PulseLogger::LevelUp(int l, int c) {
  Send("LevelUp", AnalyticsSdk::kEventLevelUp,
       {Text(AnalyticsSdk::kParameterLevel, std::to_string(l)), Text(AnalyticsSdk::kParameterCharacter, std::to_string(c))});
}

void PulseLogger::LevelFail(int m, int l, int c, std::string_view failType) {
  Params params = Ids(m, l, c);
  params.push_back(Text(FAIL_REASON, failType));
  Send("LevelFail", LEVEL_FAIL, params);
  PerLevel(l, LevelName(l, "_failed"));
}
void PulseLogger::LevelFailTimeup(int m, int l, int c) {
  Send("LevelFailTimeup", LEVEL_FAIL_TIMEUP, Ids(m, l, c));
  PerLevel(l, LevelName(l, "_failed_timeup"));
}
void PulseLogger::LevelFailCrashed(int m, int l, int c) {
  Send("LevelFailCrashed", LEVEL_FAIL_CRASHED, Ids(m, l, c));
  PerLevel(l, LevelName(l, "_failed_crashed"));
}
void PulseLogger::LevelRestart(int m, int l, int c) {
  Send("LevelRestart", LEVEL_RESTART, Ids(m, l, c));
  PerLevel(l, LevelName(l, "_restart"));
}
void PulseLogger::LevelRevive(int m, int l, int c, std::string_view failType) {
  Params params = Ids(m, l, c);
  params.push_back(Text(FAIL_REASON, failType));
  Send("LevelRevive", LEVEL_REVIVE, params);
  PerLevel(l, LevelName(l, "_revive_" + std::string(failType), 3));
}

// ---- screens and the rest ----

void PulseLogger::ScreenWinShow(int m, int l, int c) { Send("ScreenWinShow", SCREEN_WIN_SHOW, Ids(m, l, c)); }
void PulseLogger::ScreenWinX3(int m, int l, int c) { Send("ScreenWinX3", SCREEN_WIN_X3, Ids(m, l, c)); }
void PulseLogger::ScreenWinNext(int m, int l, int c) { Send("ScreenWinNext", SCREEN_WIN_NEXT, Ids(m, l, c)); }
void PulseLogger::ScreenHomeClick(std::string_view b) { Send("ScreenHomeClick", SCREEN_HOME_CLICK, {Text(BUTTON_NAME, b)}); }
void PulseLogger::ScreenGetCarAds(std::string_view b, int m, int l) {
  Send("ScreenGetCarAds", SCREEN_GET_CAR_ADS, {Text(BUTTON_NAME, b), Number(MODE_ID, m), Number(LEVEL_ID, l)});
}
void PulseLogger::ScreenFail(int m, int l, int c) { Send("ScreenFail", SCREEN_FAIL, Ids(m, l, c)); }
void PulseLogger::ScreenFailResumeAds(int m, int l, int c) {
  Send("ScreenFailResumeAds", SCREEN_FAIL_RESUMEADS, Ids(m, l, c));
}
void PulseLogger::ScreenFailReplay(int m, int l, int c) { Send("ScreenFailReplay", SCREEN_FAIL_REPLAY, Ids(m, l, c)); }
void PulseLogger::ScreenFailHome(int m, int l, int c) { Send("ScreenFailHome", SCREEN_FAIL_HOME, Ids(m, l, c)); }
void PulseLogger::ScreenTimeup(int m, int l, int c) { Send("ScreenTimeup", SCREEN_TIMEUP, Ids(m, l, c)); }
void PulseLogger::ScreenTimeupContinueAds(int m, int l, int c) {
  Send("ScreenTimeupContinueAds", SCREEN_TIMEUP_CONTINUEADS, Ids(m, l, c));
}
void PulseLogger::ScreenTimeupHome(int m, int l, int c) { Send("ScreenTimeupHome", SCREEN_TIMEUP_HOME, Ids(m, l, c)); }
void PulseLogger::ScreenTimeupReplay(int m, int l, int c) {
  Send("ScreenTimeupReplay", SCREEN_TIMEUP_REPLAY, Ids(m, l, c));
}
void PulseLogger::ClickButton(std::string_view name, int l) {
  Send("ClickButton", CLICK_BUTTON, {Text(BUTTON_NAME, name), Number(LEVEL_ID, l)});
}
void PulseLogger::RegularEvent(std::string_view name, float time) {
  Send("RegularEvent", std::string(name), {Text(TIME_WAIT, NumberText(time))});
}
void PulseLogger::BuyCar(int m, int l, int c, std::string_view type_buy) {
  Send("BuyCar", BUY_CAR + std::to_string(c), {Number(MODE_ID, m), Text(BUY_TYPE, type_buy), Number(LEVEL_ID, l)});
}
void PulseLogger::BuyItem(std::string_view name, std::string_view type, int l) {
  Send("BuyItem", BUY_ITEM, {Text(ITEM_NAME, name), Text(BUY_TYPE, type), Number(LEVEL_ID, l)});
}
void PulseLogger::DayRetention(int day, int l) {
  Send("DayRetention", "D" + std::to_string(day) + RETENTION, {Number(LEVEL_ID, l)});
}
void PulseLogger::EarnVirtualCurrency(int64_t value, std::string_view name) {
  Send("EarnVirtualCurrency", AnalyticsSdk::kEventEarnVirtualCurrency,
       {{AnalyticsSdk::kParameterValue, value}, Text(AnalyticsSdk::kParameterVirtualCurrencyName, name)});
}
void PulseLogger::SpendVirtualCurrency(int64_t value, std::string_view name) {
  Send("SpendVirtualCurrency", AnalyticsSdk::kEventSpendVirtualCurrency,
       {{AnalyticsSdk::kParameterValue, value}, Text(AnalyticsSdk::kParameterVirtualCurrencyName, name)});
}

}  // namespace services
