#pragma once
// The facade's ad slots: one named entry of a scene-configured list, each with its ordered list of
// ad-unit ids tried one after another (a waterfall). Only one load runs per slot: a new load
// supersedes the old, whose late answer is ignored; an empty id list settles as a failure; an ad
// that is on screen is never destroyed by a reload. The operations live on the facade
// (AdsController), which owns the gates.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/content/Fields.h"
#include "platform/math/Vector2.h"
#include "platform/services/AdsSdk.h"
#include "services/ads/AdsEnums.h"

namespace services {

struct PrimoInter {
  InterName interName = InterName::None;
  bool preload = false;
  std::vector<std::string> inter_android;
  std::vector<std::string> inter_ios;  // not read here
  std::string logPrefix = "[AdsController] ";
  std::string currentPlacement = "start";
  double timeLoadInter = 0;
  std::function<void()> OnInterComplete;
  std::shared_ptr<platform::ads::FullScreenAd> inter;
  int interRetry = 0;
  bool isLoading = false;
  uint64_t generation = 0;  // the load whose answer counts

  static void Describe(platform::content::Fields<PrimoInter>& f) {
    f.Add("interName", &PrimoInter::interName)
        .Add("preload", &PrimoInter::preload)
        .Add("inter_android", &PrimoInter::inter_android)
        .Add("inter_ios", &PrimoInter::inter_ios);
  }
  std::string_view Inter_name() const { return NameOf(interName); }
  bool IsReady() const { return inter && inter->CanShow(); }
};

struct PrimoReward {
  RewardName rewardName = RewardName::None;
  bool preload = false;
  std::vector<std::string> rw_android;
  std::vector<std::string> rw_ios;  // not read here
  std::string logPrefix = "[AdsController] ";
  std::string currentPlacement = "start";
  std::shared_ptr<platform::ads::FullScreenAd> rewardedAd;
  int rewardRetry = 0;
  bool isLoading = false;
  uint64_t generation = 0;

  static void Describe(platform::content::Fields<PrimoReward>& f) {
    f.Add("rewardName", &PrimoReward::rewardName)
        .Add("preload", &PrimoReward::preload)
        .Add("rw_android", &PrimoReward::rw_android)
        .Add("rw_ios", &PrimoReward::rw_ios);
  }
  std::string_view Reward_name() const { return NameOf(rewardName); }
  bool IsReady() const { return rewardedAd && rewardedAd->CanShow(); }
};

struct Vector2Int {
  int x = 0;
  int y = 0;
};

struct MrecBanner {
  MrecName mrecName = MrecName::None;
  bool ForceLoadOnCall = false;
  RectanglePosition mrec_pos = RectanglePosition::BottomLeft;
  platform::Vector2 mrec_offset;
  std::vector<std::string> mrec_android;
  std::vector<std::string> mrec_ios;  // not read here
  float timeExpire = 90;
  std::string logPrefix = "[AdsController] ";
  bool showMrec = false;
  std::shared_ptr<platform::ads::BannerView> mrecBanner;
  int mrecRetry = 0;
  bool isDisplayed = false;
  bool isAvailable = false;
  bool isLoading = false;
  double timeLoad = -1e18;  // when the current request was made (monotonic seconds)
  uint64_t generation = 0;

  static void Describe(platform::content::Fields<MrecBanner>& f) {
    f.Add("mrecName", &MrecBanner::mrecName)
        .Add("ForceLoadOnCall", &MrecBanner::ForceLoadOnCall)
        .Add("mrec_pos", &MrecBanner::mrec_pos)
        .Add("mrec_offset", &MrecBanner::mrec_offset)
        .Add("mrec_android", &MrecBanner::mrec_android)
        .Add("mrec_ios", &MrecBanner::mrec_ios)
        .Add("timeExpire", &MrecBanner::timeExpire);
  }
  std::string_view Mrec_name() const { return NameOf(mrecName); }
};

class PrimoNativeUI;

struct PrimoNative {
  NativeName nativeName = NativeName::None;
  std::vector<std::string> native_android;
  std::vector<std::string> native_ios;  // not read here
  std::string adIconSprite;
  bool firstClickNative = false;
  std::shared_ptr<platform::ads::NativeAd> nativeAd;
  std::shared_ptr<platform::ads::NativeLoader> loader;
  int nativeRetry = 0;
  std::string logPrefix = "[AdsController] ";
  bool isLoading = false;
  float bannerSizeW = 2500;
  int bannerSizeH = 240;
  int iconSizeW = 140;
  uint64_t generation = 0;

  static void Describe(platform::content::Fields<PrimoNative>& f) {
    f.Add("nativeName", &PrimoNative::nativeName)
        .Add("native_android", &PrimoNative::native_android)
        .Add("native_ios", &PrimoNative::native_ios)
        .Add("adIconSprite", &PrimoNative::adIconSprite);
  }
  std::string_view Native_name() const { return NameOf(nativeName); }
};

}  // namespace services
