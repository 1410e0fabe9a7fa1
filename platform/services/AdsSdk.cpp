#include "platform/services/AdsSdk.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <nlohmann/json.hpp>
#include <random>
#include <utility>

#include "platform/app/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/io/Files.h"
#include "platform/services/MainThreadDispatcher.h"
#include "platform/content/Content.h"
#include "platform/log/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/SceneEvent.h"

namespace platform::ads {
namespace {

// ---- the outcome script (set by the command line before the engine starts) ----

struct ScriptState {
  std::map<std::string, std::deque<AdOutcome>> byUnit;
  std::deque<AdOutcome> any;
  AdOutcome fallback;
  bool seeded = false;
  std::mt19937 random;
};
ScriptState& Script() {
  static ScriptState state;
  return state;
}

AdOutcome Drawn(std::mt19937& random) {
  std::uniform_real_distribution<float> unit(0, 1);
  AdOutcome o;
  const float load = unit(random);
  o.load = load < 0.7f ? AdOutcome::Load::Fill : load < 0.85f ? AdOutcome::Load::NoFill : AdOutcome::Load::Failure;
  o.code = o.load == AdOutcome::Load::NoFill ? 3 : 0;
  o.message = o.load == AdOutcome::Load::NoFill ? "No fill." : o.load == AdOutcome::Load::Failure ? "Internal error." : "";
  o.latency = 0.05f + unit(random) * 2.0f;
  const float close = unit(random);
  o.close = close < 0.8f ? AdOutcome::Close::End : close < 0.93f ? AdOutcome::Close::Early : AdOutcome::Close::ShowFails;
  o.showTime = 1 + unit(random) * 5;
  o.reward = unit(random) < 0.9f;
  o.paidMicros = static_cast<int64_t>(unit(random) * 5000);
  return o;
}

// The full-screen ad on screen: "Advertisement", the time left, and a close button once the ad
// may be closed (content/ui/screens/AdOverlay.json).
class AdOverlayView : public Component {
 public:
  ENGINE_TYPE(AdOverlayView)
  Handle<ui::Text> label;
  Handle<SceneObject> closeButton;
  static void Describe(content::Fields<AdOverlayView>& f) {
    f.Add("label", &AdOverlayView::label).Add("closeButton", &AdOverlayView::closeButton);
  }
  void OnUpdate() override;
  void Close() {
    if (FullScreenAd* ad = AdsSdk::Showing()) ad->Close();
  }
};
ENGINE_REGISTER(AdOverlayView)
ENGINE_METHOD(AdOverlayView, Close)

// ---- the per-engine SDK ----

struct Timed {
  double due;
  std::function<void()> action;
};

class AdsSystem : public EngineSystem {
 public:
  bool initialized = false;
  bool playerCloses = false;
  float scale = 0;
  float safeWidth = 0;
  std::vector<AdsSdk::Call> calls;
  std::vector<Timed> timed;
  std::vector<std::weak_ptr<FullScreenAd>> fullScreen;
  std::vector<std::weak_ptr<BannerView>> banners;
  std::vector<std::weak_ptr<NativeLoader>> natives;
  std::vector<std::shared_ptr<FullScreenAd>> onScreen;  // a showing ad lives on
  Handle<SceneObject> overlay;

  void ShowOverlay() {
    if (overlay) return;
    if (Template* layout = ResourceStore::Load<Template>("ui/screens/AdOverlay")) {
      try {
        SceneObject* view = Instantiate(*layout);
        KeepAcrossScenes(view);
        overlay = view;
      } catch (const std::exception& error) {
        Log::Exception(error);
      }
    }
  }
  void HideOverlay() {
    if (SceneObject* view = overlay.get()) Destroy(view);
    overlay.reset();
  }
  Event<AppState> appState;

  static double Now() { return Time::realTimeAsDouble(); }
  void After(float seconds, std::function<void()> action) {
    timed.push_back({Now() + std::max(0.0f, seconds), std::move(action)});
  }
  void Record(std::string what, std::string unit, AdFormat format) {
    calls.push_back({std::move(what), std::move(unit), format, Now()});
  }

  void BeginFrame() override {
    const double now = Now();
    // Due actions in the order they fall due (then in the order they were made).
    std::vector<Timed> due;
    std::vector<Timed> later;
    for (auto& t : timed) (t.due <= now ? due : later).push_back(std::move(t));
    timed = std::move(later);
    std::stable_sort(due.begin(), due.end(), [](const Timed& a, const Timed& b) { return a.due < b.due; });
    for (auto& t : due) Engine::Guard(t.action);
    for (auto it = fullScreen.begin(); it != fullScreen.end();) {
      if (auto ad = it->lock()) {
        ad->Advance(now);
        ++it;
      } else {
        it = fullScreen.erase(it);
      }
    }
  }

  void LateFrame() override { ShowBanners(); }

  // What a player sees of the banners: each shown, loaded banner as a panel at its place and
  // size, in a layer of its own above the game's screens and below a full-screen ad.
  static constexpr int kBannerLayerOrder = 30;  // the full-screen ad's canvas sorts at 50
  Handle<SceneObject> bannerLayer;
  std::vector<Handle<SceneObject>> bannerPanels;

  SceneObject* BannerPanel(size_t index) {
    while (bannerPanels.size() <= index) {
      SceneObject* panel = SceneObject::Create("Banner", bannerLayer.get(), true);
      panel->rectTransform()->set_anchorMin({0, 0});
      panel->rectTransform()->set_anchorMax({0, 0});
      panel->rectTransform()->set_pivot({0, 0});
      auto* back = panel->Attach<ui::Image>();
      back->color = Color(0.13f, 0.15f, 0.2f, 1);
      back->raycastTarget = false;
      SceneObject* label = SceneObject::Create("Label", panel, true);
      label->rectTransform()->set_anchorMin({0, 0});
      label->rectTransform()->set_anchorMax({1, 1});
      label->rectTransform()->set_sizeOffset({0, 0});
      auto* text = label->Attach<ui::Text>();
      text->color = Color(1, 1, 0.6f, 1);
      text->alignment = ui::TextAnchor::MiddleCenter;
      text->raycastTarget = false;
      bannerPanels.emplace_back(panel);
    }
    return bannerPanels[index].get();
  }

  void ShowBanners() {
    const float w = static_cast<float>(Application::ScreenWidth());
    const float h = static_cast<float>(Application::ScreenHeight());
    const float px = scale > 0 ? scale : 2.8125f;
    size_t shown = 0;
    for (auto& weak : banners) {
      auto banner = weak.lock();
      if (!banner || !banner->visible() || !banner->loaded()) continue;
      if (!bannerLayer) {
        SceneObject* layer = SceneObject::Create("AdBanners", nullptr, true);
        layer->Attach<ui::Canvas>()->sortingOrder = kBannerLayerOrder;
        KeepAcrossScenes(layer);
        bannerLayer = layer;
        bannerPanels.clear();
      }
      const float bw = banner->WidthPixels();
      const float bh = banner->HeightPixels();
      float x = (w - bw) * 0.5f;  // from the left
      float y = h - bh;           // from the top
      switch (banner->position()) {
        case BannerPosition::Top: y = 0; break;
        case BannerPosition::TopLeft: x = 0; y = 0; break;
        case BannerPosition::TopRight: x = w - bw; y = 0; break;
        case BannerPosition::BottomLeft: x = 0; break;
        case BannerPosition::BottomRight: x = w - bw; break;
        case BannerPosition::Center: y = (h - bh) * 0.5f; break;
        case BannerPosition::Custom: x = banner->x() * px; y = banner->y() * px; break;
        case BannerPosition::Bottom: break;
      }
      SceneObject* panel = BannerPanel(shown++);
      panel->SetActive(true);
      panel->rectTransform()->set_anchoredPosition({x, h - y - bh});  // the canvas counts from the bottom
      panel->rectTransform()->set_sizeOffset({bw, bh});
      auto* text = panel->GetChild(0)->FindComponent<ui::Text>();
      text->text = banner->size() == BannerSize::MediumRectangle ? "Advertisement (medium rectangle)"
                                                                   : "Advertisement (banner)";
      text->fontSize = static_cast<int>(std::clamp(bh * 0.25f, 10.0f, 28.0f));
    }
    for (size_t i = shown; i < bannerPanels.size(); ++i) {
      if (SceneObject* panel = bannerPanels[i].get()) panel->SetActive(false);
    }
  }
};

AdsSystem& Sdk() {
  MainThreadDispatcher::Attach();
  return Engine::Current().System<AdsSystem>();
}

AdOutcome::Load ParseLoad(const std::string& text, std::string& error) {
  if (text == "fill") return AdOutcome::Load::Fill;
  if (text == "no-fill") return AdOutcome::Load::NoFill;
  if (text == "failure") return AdOutcome::Load::Failure;
  if (text == "never") return AdOutcome::Load::Never;
  error = "unknown result '" + text + "'";
  return AdOutcome::Load::Fill;
}
AdOutcome::Close ParseClose(const std::string& text, std::string& error) {
  if (text == "end") return AdOutcome::Close::End;
  if (text == "early") return AdOutcome::Close::Early;
  if (text == "show-fails") return AdOutcome::Close::ShowFails;
  if (text == "never") return AdOutcome::Close::Never;
  error = "unknown close '" + text + "'";
  return AdOutcome::Close::End;
}

}  // namespace

const char* FormatName(AdFormat format) {
  switch (format) {
    case AdFormat::Interstitial: return "interstitial";
    case AdFormat::Rewarded: return "rewarded";
    case AdFormat::AppOpen: return "app-open";
    case AdFormat::Banner: return "banner";
    case AdFormat::MediumRectangle: return "medium rectangle";
    case AdFormat::Native: return "native";
  }
  return "ad";
}

// ---- script ----

void AdsScript::Reset() {
  Script().byUnit.clear();
  Script().any.clear();
  Script().fallback = AdOutcome{};
  Script().seeded = false;
}
void AdsScript::Push(const std::string& unit, const AdOutcome& outcome) {
  if (unit == "*") {
    Script().any.push_back(outcome);
  } else {
    Script().byUnit[unit].push_back(outcome);
  }
}
void AdsScript::SetDefault(const AdOutcome& outcome) { Script().fallback = outcome; }
void AdsScript::UseSeed(unsigned seed) {
  Script().seeded = true;
  Script().random.seed(seed);
}

bool AdsScript::Parse(const std::string& text, std::string& error) {
  const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
  if (json.is_discarded() || !json.is_array()) {
    error = "the ad script is not a JSON list";
    return false;
  }
  std::vector<std::pair<std::string, AdOutcome>> entries;
  for (size_t i = 0; i < json.size(); ++i) {
    const auto& e = json[i];
    const std::string where = "entry " + std::to_string(i) + ": ";
    if (!e.is_object()) {
      error = where + "not an object";
      return false;
    }
    AdOutcome o;
    std::string unit = "*";
    try {
      for (const auto& [key, value] : e.items()) {
        if (key == "unit") unit = value.get<std::string>();
        else if (key == "result") o.load = ParseLoad(value.get<std::string>(), error);
        else if (key == "code") o.code = value.get<int>();
        else if (key == "message") o.message = value.get<std::string>();
        else if (key == "latency") o.latency = value.get<float>();
        else if (key == "showTime") o.showTime = value.get<float>();
        else if (key == "close") o.close = ParseClose(value.get<std::string>(), error);
        else if (key == "reward") o.reward = value.get<bool>();
        else if (key == "rewardCount") o.rewardCount = value.get<int>();
        else if (key == "paid") o.paidMicros = value.get<int64_t>();
        else if (key == "expiresAfter") o.expiresAfter = value.get<float>();
        else error = "unknown key '" + key + "'";
        if (!error.empty()) break;
      }
    } catch (const nlohmann::json::exception&) {
      error = "a value of the wrong type";
    }
    if (!error.empty()) {
      error = where + error;
      return false;
    }
    if (!std::isfinite(o.latency) || o.latency < 0 || !std::isfinite(o.showTime) || o.showTime < 0) {
      error = where + "latency and showTime must be seconds of 0 or more";
      return false;
    }
    if (o.message.empty() && o.load != AdOutcome::Load::Fill) o.message = o.load == AdOutcome::Load::NoFill ? "No fill." : "Internal error.";
    entries.emplace_back(unit, o);
  }
  for (const auto& [unit, outcome] : entries) Push(unit, outcome);
  return true;
}

bool AdsScript::Load(const std::string& path, std::string& error) {
  const auto text = files::ReadAll(path);
  if (!text) {
    error = "cannot read " + path;
    return false;
  }
  return Parse(*text, error);
}

AdOutcome AdsScript::Next(const std::string& unit) {
  ScriptState& s = Script();
  if (auto it = s.byUnit.find(unit); it != s.byUnit.end() && !it->second.empty()) {
    AdOutcome o = it->second.front();
    it->second.pop_front();
    return o;
  }
  if (!s.any.empty()) {
    AdOutcome o = s.any.front();
    s.any.pop_front();
    return o;
  }
  return s.seeded ? Drawn(s.random) : s.fallback;
}

// ---- full-screen ads ----

FullScreenAd::FullScreenAd(AdFormat format, std::string unit, AdOutcome outcome, double loadedAt)
    : format_(format), unit_(std::move(unit)), outcome_(std::move(outcome)), loadedAt_(loadedAt) {}

bool FullScreenAd::CanShow() const {
  return !destroyed_ && !shown_ && AdsSystem::Now() - loadedAt_ < outcome_.expiresAfter;
}

void FullScreenAd::Show(std::function<void()> onRewardEarned) {
  AdsSystem& sdk = Sdk();
  sdk.Record("show", unit_, format_);
  std::weak_ptr<FullScreenAd> weak = weak_from_this();
  if (!CanShow() || outcome_.close == AdOutcome::Close::ShowFails) {
    const AdError error = !CanShow() ? AdError{1, shown_ ? "The ad has already been shown." : "The ad is not ready."}
                                     : AdError{outcome_.code == 3 ? 1 : outcome_.code, "The ad failed to show."};
    shown_ = true;
    sdk.After(0, [weak, error] {
      auto self = weak.lock();
      if (self && !self->destroyed_ && self->OnFailedToShow) self->OnFailedToShow(error);
    });
    return;
  }
  shown_ = true;
  onReward_ = std::move(onRewardEarned);
  showing_ = true;
  shownAt_ = AdsSystem::Now();
  sdk.onScreen.push_back(shared_from_this());  // on screen until it closes, whoever holds it
  sdk.ShowOverlay();
}

bool FullScreenAd::rewardDue() const { return showing_ && AdsSystem::Now() - shownAt_ >= outcome_.showTime; }

void FullScreenAd::Advance(double now) {
  if (!showing_) return;
  if (!opened_) {
    opened_ = true;
    if (OnOpened) OnOpened();
    if (outcome_.paidMicros > 0 && OnPaid) OnPaid(AdValue{outcome_.paidMicros, "USD"});
    if (!showing_) return;
  }
  const double shownFor = now - shownAt_;
  if (outcome_.close == AdOutcome::Close::Early && shownFor >= outcome_.showTime * 0.5) {
    Finish(true);
    return;
  }
  if (shownFor < outcome_.showTime) return;
  if (format_ == AdFormat::Rewarded && outcome_.reward && !rewarded_) {
    rewarded_ = true;
    for (int i = 0; i < outcome_.rewardCount; ++i) {
      if (onReward_) onReward_();
    }
  }
  if (outcome_.close == AdOutcome::Close::End && !AdsSdk::PlayerCloses()) Finish(true);
}

void FullScreenAd::Close() {
  if (!showing_) return;
  Finish(true);
}

void FullScreenAd::Finish(bool) {
  if (!showing_) return;
  showing_ = false;
  auto keep = shared_from_this();
  std::erase(Sdk().onScreen, keep);
  if (Sdk().onScreen.empty()) Sdk().HideOverlay();
  if (OnClosed) OnClosed();
}

void FullScreenAd::Destroy() {
  destroyed_ = true;
  // A destroyed ad that is on screen is taken off it as a close, so no one waits for it.
  if (showing_) Finish(true);
  OnOpened = nullptr;
  OnClosed = nullptr;
  OnFailedToShow = nullptr;
  OnPaid = nullptr;
  onReward_ = nullptr;
}

// ---- banners ----

BannerView::BannerView(std::string unit, BannerSize size, BannerPosition position)
    : unit_(std::move(unit)), size_(size), position_(position) {}

void BannerView::Load(const std::map<std::string, std::string>& extras) {
  AdsSystem& sdk = Sdk();
  extras_ = extras;
  sdk.Record("banner.load", unit_, size_ == BannerSize::MediumRectangle ? AdFormat::MediumRectangle : AdFormat::Banner);
  const AdOutcome o = AdsScript::Next(unit_);
  if (o.load == AdOutcome::Load::Never) return;
  std::weak_ptr<BannerView> weak;
  for (auto& b : sdk.banners) {
    if (auto locked = b.lock(); locked.get() == this) weak = locked;
  }
  sdk.After(o.latency, [weak, o] {
    auto self = weak.lock();
    if (!self || self->destroyed_) return;
    if (o.load == AdOutcome::Load::Fill) {
      self->loaded_ = true;
      if (self->OnLoaded) self->OnLoaded();
      if (o.paidMicros > 0 && self->OnPaid) self->OnPaid(AdValue{o.paidMicros, "USD"});
    } else if (self->OnFailed) {
      self->OnFailed(AdError{o.code, o.message});
    }
  });
}
void BannerView::Show() { visible_ = true; }
void BannerView::Hide() { visible_ = false; }
void BannerView::Destroy() {
  destroyed_ = true;
  OnLoaded = nullptr;
  OnFailed = nullptr;
  OnPaid = nullptr;
}
void BannerView::SetPosition(BannerPosition position) { position_ = position; }
void BannerView::SetPosition(int x, int y) {
  position_ = BannerPosition::Custom;
  x_ = x;
  y_ = y;
}
float BannerView::WidthPixels() const {
  const float scale = AdsSdk::DeviceScale() > 0 ? AdsSdk::DeviceScale() : 2.8125f;
  switch (size_) {
    case BannerSize::Standard: return 320 * scale;
    case BannerSize::Adaptive: return (AdsSdk::SafeWidth() > 0 ? AdsSdk::SafeWidth() : 384) * scale;
    case BannerSize::MediumRectangle: return 300 * scale;
  }
  return 0;
}
float BannerView::HeightPixels() const {
  const float scale = AdsSdk::DeviceScale() > 0 ? AdsSdk::DeviceScale() : 2.8125f;
  return (size_ == BannerSize::MediumRectangle ? 250 : 50) * scale;
}

// ---- natives ----

bool NativeAd::RegisterAsset(const std::string& kind) {
  registered.push_back(kind);
  return true;
}

void NativeLoader::Load() {
  AdsSystem& sdk = Sdk();
  sdk.Record("native.load", unit_, AdFormat::Native);
  const AdOutcome o = AdsScript::Next(unit_);
  if (o.load == AdOutcome::Load::Never) return;
  std::weak_ptr<NativeLoader> weak;
  for (auto& n : sdk.natives) {
    if (auto locked = n.lock(); locked.get() == this) weak = locked;
  }
  sdk.After(o.latency, [weak, o] {
    auto self = weak.lock();
    if (!self) return;
    if (o.load != AdOutcome::Load::Fill) {
      if (self->OnFailed) self->OnFailed(o.message);
      return;
    }
    auto ad = std::make_shared<NativeAd>();
    ad->unit = self->unit_;
    ad->headline = "Drive further";
    ad->body = "An advertisement shown by the stand-in ads service.";
    ad->callToAction = "Install";
    ad->advertiser = "Advertiser";
    ad->starRating = 4.5;
    ad->iconWidth = 512;
    ad->iconHeight = 256;
    ad->imageSizes = {{1200, 628}};
    self->ad_ = ad;
    if (self->OnLoaded) self->OnLoaded(ad);
    if (o.paidMicros > 0 && ad->OnPaid) ad->OnPaid(AdValue{o.paidMicros, "USD"});
    if (self->OnImpression) self->OnImpression();
  });
}

void AdOverlayView::OnUpdate() {
  FullScreenAd* ad = AdsSdk::Showing();
  const bool closable = ad != nullptr && ad->rewardDue() && AdsSdk::PlayerCloses();
  if (SceneObject* button = closeButton.get()) button->SetActive(closable);
  if (ui::Text* text = label.get(); text != nullptr && ad != nullptr) {
    text->text = std::string("Advertisement (") + FormatName(ad->format()) + ")";
  }
}

// ---- the SDK ----

void AdsSdk::SetPauseAppInBackground(bool) { Sdk().Record("setting.pause-in-background", "", AdFormat::Interstitial); }
void AdsSdk::SetRaiseEventsOnMainThread(bool) { Sdk().Record("setting.events-on-main-thread", "", AdFormat::Interstitial); }
void AdsSdk::DisableMediationInitialization() { Sdk().Record("setting.no-mediation-init", "", AdFormat::Interstitial); }

void AdsSdk::Initialize(std::function<void()> done) {
  AdsSystem& sdk = Sdk();
  sdk.Record("init", "", AdFormat::Interstitial);
  sdk.After(0.1f, [done = std::move(done)] {
    Sdk().initialized = true;
    if (done) done();
  });
}
bool AdsSdk::Initialized() { return Sdk().initialized; }

void AdsSdk::RunOnMainLoop(std::function<void()> action) { MainThreadDispatcher::Post(std::move(action)); }

void AdsSdk::LoadFullScreen(AdFormat format, const std::string& unit, LoadDone done) {
  AdsSystem& sdk = Sdk();
  sdk.Record("load", unit, format);
  const AdOutcome o = AdsScript::Next(unit);
  if (o.load == AdOutcome::Load::Never) return;
  sdk.After(o.latency, [format, unit, o, done = std::move(done)] {
    if (o.load != AdOutcome::Load::Fill) {
      const AdError error{o.code, o.message};
      if (done) done(nullptr, &error);
      return;
    }
    auto ad = std::make_shared<FullScreenAd>(format, unit, o, AdsSystem::Now());
    Sdk().fullScreen.push_back(ad);
    if (done) done(ad, nullptr);
  });
}

std::shared_ptr<BannerView> AdsSdk::CreateBanner(const std::string& unit, BannerSize size, BannerPosition position) {
  auto view = std::make_shared<BannerView>(unit, size, position);
  Sdk().banners.push_back(view);
  return view;
}

std::shared_ptr<NativeLoader> AdsSdk::CreateNativeLoader(const std::string& unit) {
  auto loader = std::make_shared<NativeLoader>(unit);
  Sdk().natives.push_back(loader);
  return loader;
}

float AdsSdk::DeviceScale() { return Sdk().scale; }
float AdsSdk::SafeWidth() { return Sdk().safeWidth; }
void AdsSdk::SetDevice(float scale, float safeWidth) {
  Sdk().scale = scale;
  Sdk().safeWidth = safeWidth;
}

Event<AppState>& AdsSdk::AppStateChanged() { return Sdk().appState; }
void AdsSdk::SetAppState(AppState state) { Sdk().appState.Invoke(state); }

void AdsSdk::SetPlayerCloses(bool playerCloses) { Sdk().playerCloses = playerCloses; }
bool AdsSdk::PlayerCloses() { return Sdk().playerCloses; }

FullScreenAd* AdsSdk::Showing() {
  for (auto& weak : Sdk().fullScreen) {
    if (auto ad = weak.lock(); ad && ad->showing()) return ad.get();
  }
  return nullptr;
}

std::vector<std::shared_ptr<BannerView>> AdsSdk::VisibleBanners() {
  std::vector<std::shared_ptr<BannerView>> out;
  for (auto& weak : Sdk().banners) {
    if (auto b = weak.lock(); b && b->visible() && b->loaded()) out.push_back(b);
  }
  return out;
}

void AdsSdk::ClickNative(const std::string& unit) {
  for (auto& weak : Sdk().natives) {
    if (auto n = weak.lock(); n && n->unit() == unit && n->ad() && n->OnClicked) n->OnClicked();
  }
}

const std::vector<AdsSdk::Call>& AdsSdk::Calls() { return Sdk().calls; }

int AdsSdk::AdRequestCount() {
  int n = 0;
  for (const auto& c : Sdk().calls) {
    if (c.what == "load" || c.what == "show" || c.what == "banner.load" || c.what == "native.load") ++n;
  }
  return n;
}

}  // namespace platform::ads
