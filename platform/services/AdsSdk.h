#pragma once
// Stand-in for the phone's mobile ads SDK: interstitial, rewarded and app-open ads, banner views
// (standard, adaptive, medium rectangle) and native ads, with an executor for the main loop and an
// app-foreground notifier. Nothing is fetched: every load ends as the outcome script says for that
// ad unit (AdsScript), after its latency on the unscaled clock, so runs are reproducible.
//
// What a player meets: a shown full-screen ad is an "Advertisement" overlay over the whole screen;
// headless it closes itself after its show time, in a window (SetPlayerCloses) its close button
// appears after the show time and the player closes it. Visible banners are panels at their
// positions. Every call the game makes is recorded (Calls) so tests can check what was asked and
// when. The state belongs to the running engine, so every test starts fresh.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Event.h"

namespace platform::ads {

struct AdError {
  int code = 0;
  std::string message;
};

// A paid event: the value in micro-units of `currencyCode`.
struct AdValue {
  int64_t valueMicros = 0;
  std::string currencyCode = "USD";
};

enum class AdFormat { Interstitial, Rewarded, AppOpen, Banner, MediumRectangle, Native };
const char* FormatName(AdFormat format);

// One scripted ad: how its load ends and, for a full-screen ad, how its showing goes.
struct AdOutcome {
  enum class Load { Fill, NoFill, Failure, Never };
  enum class Close { End, Early, ShowFails, Never };
  Load load = Load::Fill;
  int code = 3;  // error code of a no-fill or failure
  std::string message;
  float latency = 0.25f;    // seconds until the load completes
  Close close = Close::End;  // End: after the show time; Early: halfway, without the reward
  float showTime = 3;        // seconds on screen
  bool reward = true;        // rewarded: earned at the end of the show time
  int rewardCount = 1;       // how often the reward callback comes (a misbehaving SDK: 2)
  int64_t paidMicros = 1500;  // paid event when the ad opens (banners, natives: when loaded); 0: none
  float expiresAfter = 3600;  // seconds after the load when it can no longer show
};

// The outcomes of the run. Each entry serves one load of its ad unit ("*": any unit), in order;
// a unit with nothing left gets a drawn outcome when a seed is set, else the default.
class AdsScript {
 public:
  static void Reset();
  static void Push(const std::string& unit, const AdOutcome& outcome);
  static void SetDefault(const AdOutcome& outcome);
  // Draws the outcome of every unscripted load from `seed`.
  static void UseSeed(unsigned seed);
  // A JSON list of entries {"unit", "result": "fill"|"no-fill"|"failure"|"never", "code",
  // "message", "latency", "showTime", "close": "end"|"early"|"show-fails"|"never", "reward",
  // "rewardCount", "paid", "expiresAfter"}; false with `error` set when it is not one.
  static bool Load(const std::string& path, std::string& error);
  static bool Parse(const std::string& text, std::string& error);
  // The outcome for the next load of `unit` (consumes a scripted entry).
  static AdOutcome Next(const std::string& unit);
};

enum class AppState { Foreground, Background };

// A loaded interstitial, rewarded or app-open ad. Its events run on the main loop.
class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
 public:
  AdFormat format() const { return format_; }
  const std::string& unit() const { return unit_; }
  bool CanShow() const;
  // Shows the ad; rewarded ads call `onRewardEarned` when the reward is earned.
  void Show(std::function<void()> onRewardEarned = {});
  void Destroy();
  bool showing() const { return showing_; }
  bool destroyed() const { return destroyed_; }

  std::function<void()> OnOpened;
  std::function<void()> OnClosed;
  std::function<void(const AdError&)> OnFailedToShow;
  std::function<void(const AdValue&)> OnPaid;

  // The player's close (the overlay's button, or a test).
  void Close();

  // For the SDK.
  FullScreenAd(AdFormat format, std::string unit, AdOutcome outcome, double loadedAt);
  void Advance(double now);
  bool rewardDue() const;

 private:
  AdFormat format_;
  std::string unit_;
  AdOutcome outcome_;
  double loadedAt_;
  double shownAt_ = -1;
  bool shown_ = false;
  bool showing_ = false;
  bool opened_ = false;
  bool rewarded_ = false;
  bool destroyed_ = false;
  std::function<void()> onReward_;
  void Finish(bool closeNow);
};

enum class BannerSize { Standard, Adaptive, MediumRectangle };
enum class BannerPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center, Custom };

class BannerView {
 public:
  BannerView(std::string unit, BannerSize size, BannerPosition position);
  void Load(const std::map<std::string, std::string>& extras = {});
  void Show();
  void Hide();
  void Destroy();
  void SetPosition(BannerPosition position);
  // A custom place in density-independent units from the top-left corner.
  void SetPosition(int x, int y);
  float WidthPixels() const;
  float HeightPixels() const;

  std::function<void()> OnLoaded;
  std::function<void(const AdError&)> OnFailed;
  std::function<void(const AdValue&)> OnPaid;

  const std::string& unit() const { return unit_; }
  BannerSize size() const { return size_; }
  BannerPosition position() const { return position_; }
  int x() const { return x_; }
  int y() const { return y_; }
  bool visible() const { return visible_ && !destroyed_; }
  bool loaded() const { return loaded_; }
  bool destroyed() const { return destroyed_; }
  const std::map<std::string, std::string>& extras() const { return extras_; }

 private:
  std::string unit_;
  BannerSize size_;
  BannerPosition position_;
  int x_ = 0;
  int y_ = 0;
  bool visible_ = true;
  bool loaded_ = false;
  bool destroyed_ = false;
  std::map<std::string, std::string> extras_;
};

// A loaded native ad: its parts and the registration of the views that show them.
struct NativeAd {
  std::string unit;
  std::string headline, body, callToAction, advertiser, price, store;
  double starRating = 0;
  int iconWidth = 0, iconHeight = 0;               // 0: no icon
  std::vector<std::pair<int, int>> imageSizes;     // image textures
  bool hasAdChoices = true;
  std::vector<std::string> registered;             // asset kinds registered so far
  bool RegisterAsset(const std::string& kind);
  std::function<void(const AdValue&)> OnPaid;
};

class NativeLoader {
 public:
  explicit NativeLoader(std::string unit) : unit_(std::move(unit)) {}
  void Load();
  std::function<void(std::shared_ptr<NativeAd>)> OnLoaded;
  std::function<void(const std::string&)> OnFailed;
  std::function<void()> OnClicked;
  std::function<void()> OnImpression;
  const std::string& unit() const { return unit_; }
  std::shared_ptr<NativeAd> ad() const { return ad_; }
  void SetAd(std::shared_ptr<NativeAd> ad) { ad_ = std::move(ad); }

 private:
  std::string unit_;
  std::shared_ptr<NativeAd> ad_;
};

class AdsSdk {
 public:
  using LoadDone = std::function<void(std::shared_ptr<FullScreenAd>, const AdError*)>;

  // Settings the game makes before starting the SDK.
  static void SetPauseAppInBackground(bool pause);
  static void SetRaiseEventsOnMainThread(bool mainThread);
  static void DisableMediationInitialization();
  // Starts the SDK; `done` runs on the main loop when it is ready.
  static void Initialize(std::function<void()> done);
  static bool Initialized();
  // Runs `action` in the next main-loop update, after those queued before it.
  static void RunOnMainLoop(std::function<void()> action);

  static void LoadFullScreen(AdFormat format, const std::string& unit, LoadDone done);
  static std::shared_ptr<BannerView> CreateBanner(const std::string& unit, BannerSize size, BannerPosition position);
  static std::shared_ptr<NativeLoader> CreateNativeLoader(const std::string& unit);

  // The device: scale (pixels per density-independent unit) and safe width in those units.
  static float DeviceScale();
  static float SafeWidth();
  static void SetDevice(float scale, float safeWidth);

  // Foreground and background of the app.
  static Event<AppState>& AppStateChanged();
  static void SetAppState(AppState state);

  // A window: full-screen ads wait for the player's close after their show time.
  static void SetPlayerCloses(bool playerCloses);
  static bool PlayerCloses();

  // What is on screen.
  static FullScreenAd* Showing();
  static std::vector<std::shared_ptr<BannerView>> VisibleBanners();
  // A native ad of `unit` as if the player tapped it / the SDK counted an impression.
  static void ClickNative(const std::string& unit);

  // Every call of the game, in order: {"what", unit, real time}.
  struct Call {
    std::string what;  // "init", "load", "show", "banner.load", "banner.show", "native.load", ...
    std::string unit;
    AdFormat format = AdFormat::Interstitial;
    double time = 0;
  };
  static const std::vector<Call>& Calls();
  // Loads, shows and banner requests made so far (the init call not counted).
  static int AdRequestCount();
};

}  // namespace platform::ads
