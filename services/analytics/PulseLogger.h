#pragma once
// The one place that turns game and ad happenings into analytics events: static senders, each
// building a fixed event name and an ordered list of parameters, and one send gate that passes
// events only while analytics is ready (no queue: what comes before or after is lost). It also
// reports ad revenue to the attribution service and, when switched on, as analytics events.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/AnalyticsSdk.h"

namespace services {

class PulseLogger {
 public:
  // Parameter names.
  static constexpr const char* MODE_ID = "mode_id";
  static constexpr const char* LEVEL_ID = "level_id";
  static constexpr const char* CAR_ID = "car_id";
  static constexpr const char* STAR = "star";
  static constexpr const char* TIME_PLAY = "time_play";
  static constexpr const char* TYPE_AD = "TypeAds";
  static constexpr const char* ERROR_CODE = "Error";
  static constexpr const char* PLACEMENT = "Placement";
  static constexpr const char* BUTTON_NAME = "name";
  static constexpr const char* ITEM_NAME = "name_item";
  static constexpr const char* BUY_TYPE = "type_buy";
  static constexpr const char* AD_ID = "ad_id";
  static constexpr const char* FAIL_REASON = "fail_type";
  static constexpr const char* CURRENCY = "USD";
  static constexpr const char* prefix = "===[Pulse Log] Send event: ";
  static constexpr double microValue = 1000000.0;

  // Event names.
  static constexpr const char* AD_INTER_CALL = "Ad_inters_call";
  static constexpr const char* AD_INTER_READY = "Ad_inters_call_available";
  static constexpr const char* AD_INTER_CALL_FAIL = "Ad_inters_call_failed";
  static constexpr const char* AD_INTER_SHOW = "Ad_inters_show_Active";
  static constexpr const char* AD_INTER_SHOW_NOT_READY = "Ad_inters_show_unavailable";
  static constexpr const char* AD_INTER_SHOW_SUCCESS = "Ad_inters_show_Success";
  static constexpr const char* AD_INTER_SHOW_FAIL = "Ad_inters_show_Failed";
  static constexpr const char* AD_REWARD_CALL = "Ad_reward_call";
  static constexpr const char* AD_REWARD_READY = "Ad_reward_call_available";
  static constexpr const char* AD_REWARD_CALL_FAIL = "Ad_reward_call_failed";
  static constexpr const char* AD_REWARD_SHOW = "Ad_reward_show_Active";
  static constexpr const char* AD_REWARD_SHOW_NOT_READY = "Ad_reward_show_unavailable";
  static constexpr const char* AD_REWARD_SHOW_SUCCESS = "Ad_reward_show_Success";
  static constexpr const char* AD_REWARD_SHOW_FAIL = "Ad_reward_show_Failed";
  static constexpr const char* AD_BANNER_CALL = "Ad_banner_call";
  static constexpr const char* AD_BANNER_READY = "Ad_banner_ready";
  static constexpr const char* AD_BANNER_CALL_FAIL = "Ad_banner_call_fail";
  static constexpr const char* NATIVE_CALL = "Ad_native_call";
  static constexpr const char* NATIVE_READY = "Ad_native_ready";
  static constexpr const char* NATIVE_CALL_FAIL = "Ad_native_call_fail";
  static constexpr const char* NATIVE_IMPRESSION = "Ad_native_impression";
  static constexpr const char* AD_OPEN_CALL = "Ad_open_call";
  static constexpr const char* AD_OPEN_READY = "Ad_open_ready";
  static constexpr const char* AD_OPEN_CALL_FAIL = "Ad_open_call_fail";
  static constexpr const char* AD_OPEN_SHOW = "Ad_open_show";
  static constexpr const char* AD_OPEN_SHOW_SUCCESS = "Ad_open_show_success";
  static constexpr const char* AD_OPEN_SHOW_FAIL = "Ad_open_show_fail";
  static constexpr const char* AD_OPEN_NOT_READY = "Ad_open_not_ready";
  static constexpr const char* AD_PAID = "ad_impression";
  static constexpr const char* AD_PAID_ANDROID = "ad_impression_ios";
  static constexpr const char* AD_PAID_IOS = "ad_impression_ios";
  static constexpr const char* AD_PAID_CUSTOM = "ad_imperssion_custom";
  static constexpr const char* AD_ROAS_DAILY = "Daily_Ads_Revenue";
  static constexpr const char* LEVEL_START = "Level_all_start";
  static constexpr const char* LEVEL_SUCCESS = "Level_all_win";
  static constexpr const char* LEVEL_FAIL = "Level_all_fail";
  static constexpr const char* LEVEL_FAIL_TIMEUP = "Level_all_failed_timeup";
  static constexpr const char* LEVEL_FAIL_CRASHED = "Level_all_failed_crashed";
  static constexpr const char* LEVEL_RESTART = "Level_all_restart";
  static constexpr const char* LEVEL_REVIVE = "Level_all_revive";
  static constexpr const char* SCREEN_WIN_SHOW = "Screen_win_show";
  static constexpr const char* SCREEN_WIN_X3 = "Screen_win_x3";
  static constexpr const char* SCREEN_WIN_NEXT = "Screen_win_next";
  static constexpr const char* SCREEN_HOME_CLICK = "Screen_home_click";
  static constexpr const char* SCREEN_GET_CAR_ADS = "Screen_GetCarAds";
  static constexpr const char* SCREEN_FAIL = "Screen_failed";
  static constexpr const char* SCREEN_FAIL_RESUMEADS = "Screen_failed_resumeAds";
  static constexpr const char* SCREEN_FAIL_REPLAY = "Screen_failed_replay";
  static constexpr const char* SCREEN_FAIL_HOME = "Screen_failed_home";
  static constexpr const char* SCREEN_TIMEUP = "Screen_timeup";
  static constexpr const char* SCREEN_TIMEUP_CONTINUEADS = "Screen_timeup_continueAds";
  static constexpr const char* SCREEN_TIMEUP_HOME = "Screen_timeup_home";
  static constexpr const char* SCREEN_TIMEUP_REPLAY = "Screen_timeup_replay";
  static constexpr const char* CLICK_BUTTON = "ClickButton";
  static constexpr const char* BUY_CAR = "Buy_Car_";
  static constexpr const char* BUY_ITEM = "BuyItem_Character";
  static constexpr const char* RETENTION = "Retention";
  static constexpr const char* TIME_WAIT = "time_wait";

  using Params = std::vector<platform::analytics::Parameter>;

  // The gate: sends when analytics is ready, else drops; never throws.
  static void SendLog(const std::string& logName, const Params& param = {});

  // Ad funnel.
  static void InterCall(std::string_view typeAds, std::string_view adUnit);
  static void InterReady(std::string_view typeAds, std::string_view adUnit);
  static void InterCallFail(std::string_view typeAds, int errorCode, std::string_view adUnit);
  static void InterShow(std::string_view typeAds, std::string_view place, int level_id, int mode_id);
  static void InterShowNotReady(std::string_view typeAds, std::string_view place, int level_id, int mode_id);
  static void InterShowSuccess(std::string_view typeAds, std::string_view place, int level_id, int mode_id);
  static void InterShowFail(std::string_view typeAds, std::string_view place, int level_id, int mode_id, int errorCode);
  static void RewardCall(std::string_view typeAds, std::string_view adUnit);
  static void RewardReady(std::string_view typeAds, std::string_view adUnit);
  static void RewardCallFail(std::string_view typeAds, int errorCode, std::string_view adUnit);
  static void RewardShow(std::string_view typeAds, std::string_view place, int level_id, int mode_id);
  static void RewardShowNotReady(std::string_view typeAds, std::string_view place, int level_id, int mode_id);
  static void RewardShowSuccess(std::string_view typeAds, std::string_view place, int level_id, int mode_id);
  static void RewardShowFail(std::string_view typeAds, std::string_view place, int level_id, int mode_id, int errorCode);
  static void BannerCall(std::string_view typeAds, std::string_view adUnit);
  static void BannerReady(std::string_view typeAds, std::string_view adUnit);
  static void BannerCallFail(std::string_view typeAds, int errorCode, std::string_view adUnit);
  static void NativeCall(std::string_view adId);
  static void NativeReady(std::string_view adId);
  static void NativeCallFail(std::string_view adId);
  static void NativeImpression(std::string_view adId);
  static void OpenadsCall();
  static void OpenadsReady();
  static void OpenadsFail(int errorCode);
  static void OpenadsShow();
  static void OpenadsShowSuccess();
  static void OpenadsShowFail(int errorCode);
  static void OpenadsNotReady();
  // Revenue of one paid ad.
  static void OnImpressAds(int64_t valueMicros, const std::string& currencyCode);
  static void TroasRevenue(double revenue);

  // Levels.
  static void LevelStart(int mode_id, int level_id, int car_id);
  static void LevelSuccess(int mode_id, int level_id, int car_id, int star, double time);
  static void LevelUp(int level_id, int car_id);
  static void LevelFail(int mode_id, int level_id, int car_id, std::string_view failType);
  static void LevelFailTimeup(int mode_id, int level_id, int car_id);
  static void LevelFailCrashed(int mode_id, int level_id, int car_id);
  static void LevelRestart(int mode_id, int level_id, int car_id);
  static void LevelRevive(int mode_id, int level_id, int car_id, std::string_view failType);

  // Screens, purchases and named moments.
  static void ScreenWinShow(int mode_id, int level_id, int car_id);
  static void ScreenWinX3(int mode_id, int level_id, int car_id);
  static void ScreenWinNext(int mode_id, int level_id, int car_id);
  static void ScreenHomeClick(std::string_view button);
  static void ScreenGetCarAds(std::string_view button, int mode_id, int level_id);
  static void ScreenFail(int mode_id, int level_id, int car_id);
  static void ScreenFailResumeAds(int mode_id, int level_id, int car_id);
  static void ScreenFailReplay(int mode_id, int level_id, int car_id);
  static void ScreenFailHome(int mode_id, int level_id, int car_id);
  static void ScreenTimeup(int mode_id, int level_id, int car_id);
  static void ScreenTimeupContinueAds(int mode_id, int level_id, int car_id);
  static void ScreenTimeupHome(int mode_id, int level_id, int car_id);
  static void ScreenTimeupReplay(int mode_id, int level_id, int car_id);
  static void ClickButton(std::string_view name, int level_id);
  static void RegularEvent(std::string_view name, float time);
  static void BuyCar(int mode_id, int level_id, int car_id, std::string_view type_buy);
  static void BuyItem(std::string_view name, std::string_view type, int level_id);
  static void DayRetention(int day, int level_id);
  static void EarnVirtualCurrency(int64_t value, std::string_view name);
  static void SpendVirtualCurrency(int64_t value, std::string_view name);

  // Shortest round-trip text of a number, with a '.' whatever the locale.
  static std::string NumberText(double value);
  static std::string NumberText(float value);
};

}  // namespace services
