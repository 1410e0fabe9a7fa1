#include "core/ui/UIManager.h"

#include <algorithm>

#include "core/ui/ScreenRoles.h"
#include "core/ui/Sounds.h"
#include "platform/core/Engine.h"
#include "platform/fx/Vibration.h"
#include "platform/log/Log.h"
#include "platform/tween/Tweens.h"

namespace core {

ENGINE_REGISTER(UIManager)
ENGINE_METHOD(UIManager, ShowExitGame)
ENGINE_METHOD(UIManager, ShowSetting)
ENGINE_METHOD(UIManager, ShowRate)
ENGINE_METHOD(UIManager, ShowShop)
ENGINE_METHOD(UIManager, ResumeGame)
ENGINE_METHOD(UIManager, ShowLoadingAds)
ENGINE_METHOD(UIManager, HideLoadingAds)

platform::Handle<UIManager> UIManager::Instance;
platform::Handle<platform::Transform> UIManager::RootTransform;
platform::Handle<platform::RectTransform> UIManager::RootRectTransform;
std::vector<platform::Handle<PopupBase>> UIManager::PopupList;

namespace {

const char* PopupName(popup value) {
  static const char* kNames[] = {"None",
                                 "Age",
                                 "Language",
                                 "Garage",
                                 "Shop",
                                 "SelectLevel",
                                 "Rate",
                                 "Complete",
                                 "Fail",
                                 "Pause",
                                 "Settings",
                                 "SettingsControl",
                                 "SettingsInstructor",
                                 "SettingsMusicSFX",
                                 "SettingsTutorial",
                                 "SettingsLanguage",
                                 "SettingsQuality",
                                 "LoadingLevel",
                                 "Claim",
                                 "Loading"};
  const auto index = static_cast<size_t>(value);
  return index < std::size(kNames) ? kNames[index] : "";
}

void ShowIfSet(const platform::Handle<PopupBase>& screen) {
  if (PopupBase* p = screen.get()) p->Show(true);
}

void HideIfSet(const platform::Handle<PopupBase>& screen) {
  if (PopupBase* p = screen.get()) p->Hide(true);
}

}  // namespace

void UIManager::Describe(platform::content::Fields<UIManager>& f) {
  f.Add("IngameCanvas", &UIManager::IngameCanvas)
      .Add("UIDrag", &UIManager::UIDrag)
      .Add("Ingame", &UIManager::Ingame)
      .Add("Age", &UIManager::Age)
      .Add("Language", &UIManager::Language)
      .Add("Garage", &UIManager::Garage)
      .Add("Shop", &UIManager::Shop)
      .Add("SelectLevel", &UIManager::SelectLevel)
      .Add("Rate", &UIManager::Rate)
      .Add("Complete", &UIManager::Complete)
      .Add("Fail", &UIManager::Fail)
      .Add("Pause", &UIManager::Pause)
      .Add("Settings", &UIManager::Settings)
      .Add("SettingsControl", &UIManager::SettingsControl)
      .Add("SettingsInstructor", &UIManager::SettingsInstructor)
      .Add("SettingsMusicSFX", &UIManager::SettingsMusicSFX)
      .Add("SettingsTutorial", &UIManager::SettingsTutorial)
      .Add("SettingsLanguage", &UIManager::SettingsLanguage)
      .Add("SettingsQuality", &UIManager::SettingsQuality)
      .Add("Exit", &UIManager::Exit)
      .Add("LoadingLevel", &UIManager::LoadingLevel)
      .Add("Loading", &UIManager::Loading)
      .Add("Claim", &UIManager::Claim)
      .Add("LevelUp", &UIManager::LevelUp)
      .Add("Toast", &UIManager::Toast)
      .Add("uiLoadingAds", &UIManager::uiLoadingAds)
      .Add("Spam", &UIManager::Spam)
      .Add("Daily", &UIManager::Daily)
      .Add("Spin", &UIManager::Spin)
      .Add("ModeClear", &UIManager::ModeClear)
      .Add("ExamTutorial", &UIManager::ExamTutorial)
      .Add("AcceptChallenge", &UIManager::AcceptChallenge)
      .Add("TaxiChallenge", &UIManager::TaxiChallenge)
      .Add("MissonEmergency", &UIManager::MissonEmergency);
}

void UIManager::Register(PopupBase* screen) {
  // Screens live for the whole run; entries only die with the engine that held them.
  std::erase_if(PopupList, [](const platform::Handle<PopupBase>& h) { return h.get() == nullptr; });
  if (screen == nullptr) return;
  const bool listed =
      std::any_of(PopupList.begin(), PopupList.end(), [screen](const auto& h) { return h.get() == screen; });
  if (!listed) PopupList.emplace_back(screen);
}

PopupBase* UIManager::Find(popup value) {
  const std::string name = PopupName(value);
  for (const auto& h : PopupList) {
    if (PopupBase* p = h.get(); p != nullptr && p->owner().name() == name) return p;
  }
  return nullptr;
}

platform::Vector2 UIManager::GetPosBy(platform::RectTransform* rect, MoveDirection position) {
  if (UIManager* manager = Instance.get()) {
    if (!RootTransform) RootTransform = &manager->transform();
    if (!RootRectTransform) RootRectTransform = manager->owner().rectTransform();
  }
  platform::RectTransform* root = RootRectTransform.get();
  if (root == nullptr || rect == nullptr) {
    const std::string name = rect != nullptr ? rect->owner().name() : "";
    platform::Log::Error("[UIManager] GetPosition: " + name + " " +
                       (root == nullptr ? "no root rect transform" : "no rect transform") + "\n");
    return {};
  }
  const platform::Vector2 frame = root->size();
  const platform::Vector2 own = rect->size();
  const platform::Vector2 pivot = rect->pivot();
  switch (position) {
    case MoveDirection::ParentPosition:
      return root->anchoredPosition();
    case MoveDirection::TopScreenEdge:
      return {0, frame.y * 0.5f + own.y * pivot.y};
    case MoveDirection::BottomScreenEdge:
      return {0, -(frame.y * 0.5f + own.y * pivot.y)};
    case MoveDirection::RightScreenEdge:
      return {frame.x * 0.5f + own.x * pivot.x, 0};
    case MoveDirection::LeftScreenEdge:
      return {-(frame.x * 0.5f + own.x * pivot.x), 0};
  }
  platform::Log::Warning("[UIManager] This should not happen! DoMoveIn in UIAnimator went to the default setting!");
  return {};
}

void UIManager::HandlePopup(popup _pop, bool sound, bool isShow, bool anim) {
  PopupBase* screen = Find(_pop);
  if (screen == nullptr) return;
  if (!isShow) {
    screen->Hide(anim);
    return;
  }
  HidePopup();
  screen->Show(anim);
  if (sound) ui_sounds::Click();
}

void UIManager::HidePopup(bool /*sound*/, bool /*isBlur*/) {
  const auto list = PopupList;
  for (const auto& h : list) {
    if (PopupBase* p = h.get()) p->owner().SetActive(false);
  }
}

bool UIManager::ActiveAndEnabled(const platform::Handle<PopupBase>& screen) {
  return screen.get() != nullptr && screen->isActiveAndEnabled();
}

void UIManager::ShowLanguage() {
  if (ActiveAndEnabled(Loading)) Loading->Hide(true);
  ShowIfSet(Language);
}

void UIManager::ShowAge() {
  if (ActiveAndEnabled(Loading)) Loading->Hide(true);
  ShowIfSet(Age);
}

void UIManager::ShowExitGame() { ShowIfSet(Exit); }
void UIManager::ShowSetting() { ShowIfSet(Settings); }
void UIManager::ShowRate() { ShowIfSet(Rate); }
void UIManager::ShowShop() { ShowIfSet(Shop); }

void UIManager::HideFirstScreens() {
  if (Language && Language->owner().ownActive()) Language->Hide(true);
  if (Age && Age->owner().ownActive()) Age->Hide(true);
  if (Loading && Loading->owner().ownActive()) Loading->Hide(true);
}

void UIManager::InitGarage() {
  HideFirstScreens();
  if (auto* ads = flow::Find<AppOpenAdsRole>()) ads->set_inGarage(true);
  ShowIfSet(Garage);
  if (platform::SceneObject* drag = UIDrag.get()) drag->SetActive(true);
}

void UIManager::InitGarageClearMode(const std::string& des, const std::string& thumb, int coin) {
  HideFirstScreens();
  if (PopupBase* garage = Garage.get()) {
    platform::Handle<PopupBase> held(garage);
    garage->Show(true, {}, [des, thumb, coin] {
      if (auto* g = flow::Find<GarageScreenRole>()) g->ShowAcademyClear(des, thumb, coin);
    });
    if (auto* g = flow::Find<GarageScreenRole>()) g->set_spamDisplayed(true);
  }
  if (platform::SceneObject* drag = UIDrag.get()) drag->SetActive(true);
}

void UIManager::CompleteGame() {
  HideIfSet(Ingame);
  PopupBase* complete = Complete.get();
  if (complete == nullptr) return;
  platform::Handle<UIManager> self(this);
  complete->Show(
      true,
      [] {
        if (auto* r = flow::Find<WinScreenRole>()) r->SetLevelData();
      },
      [self] {
        auto* r = flow::Find<WinScreenRole>();
        if (r != nullptr && self.get() != nullptr) self->StartRoutine(r->StarAnimation());
      });
}

void UIManager::FailGame() {
  HideIfSet(Ingame);
  PopupBase* fail = Fail.get();
  if (fail == nullptr) return;
  fail->Show(
      true,
      [] {
        if (auto* r = flow::Find<FailScreenRole>()) r->SetLevelData();
      },
      [] { ui_sounds::GameOver(); });
}

void UIManager::ResumeGame() {
  if (ActiveAndEnabled(Fail)) Fail->Hide(true);
  ShowIfSet(Ingame);
}

void UIManager::ResetLevelUI() {
  if (auto* hud = flow::Find<HudScreenRole>()) hud->ResetUI();
}

void UIManager::ShowNotification(const std::string& message, const std::string& /*sprite*/) {
  if (auto* hud = flow::Find<HudScreenRole>()) hud->ShowNotification(message, {});
}

void UIManager::ShowNotificationAlert(const std::string& message, const std::string& sprite) {
  if (auto* hud = flow::Find<HudScreenRole>()) hud->ShowNotificationALert(message, sprite);
  platform::Vibration::Vibrate(100);
}

void UIManager::ShowNotificationReward(const std::string& message, const std::string& sprite) {
  if (auto* hud = flow::Find<HudScreenRole>()) hud->ShowNotificationReward(message, sprite);
}

void UIManager::HandleVTCCanvas(bool active, bool interactable) {
  if (platform::SceneObject* canvas = IngameCanvas.get()) canvas->SetActive(active);
  if (PopupBase* hud = Ingame.get()) hud->owner().SetActive(active);
  if (!active) return;
  auto apply = [interactable](platform::SceneObject* object) {
    if (object == nullptr) return;
    if (auto* group = object->FindComponent<platform::ui::CanvasGroup>()) {
      group->alpha = interactable ? 1.0f : 0.0f;
      group->interactable = interactable;
    }
  };
  apply(IngameCanvas.get());
  apply(Ingame ? &Ingame->owner() : nullptr);
  if (auto* hud = flow::Find<HudScreenRole>()) hud->AnimUI(Animate::ShowIn);
}

void UIManager::LoadingAds(bool active) {
  if (active) {
    if (ActiveAndEnabled(Ingame)) {
      ingameActive = true;
      Ingame->Hide(true);
    }
    ShowIfSet(Loading);
    return;
  }
  platform::Handle<UIManager> self(this);
  platform::Tweens::DelayedCall(0.25f, [self] {
    UIManager* m = self.get();
    if (m == nullptr) return;
    HideIfSet(m->Loading);
    if (m->ingameActive) {
      ShowIfSet(m->Ingame);
      m->ingameActive = false;
    }
  }).SetRealClock(true);
}

void UIManager::ShowLoadingAds() {
  ShowIfSet(uiLoadingAds);
  HideIfSet(Ingame);
}

void UIManager::HideLoadingAds() { HideIfSet(uiLoadingAds); }

void UIManager::ShowLoadingLevel(std::function<void()> shown) {
  if (PopupBase* card = LoadingLevel.get()) card->Show(true, {}, std::move(shown));
}

void UIManager::LoadingLevelLoadScene() {
  if (LoadingLevelRole* card = flow::Find<LoadingLevelRole>()) card->LoadScene();
}
void UIManager::LoadingLevelNotLoadScene() {
  if (LoadingLevelRole* card = flow::Find<LoadingLevelRole>()) card->NotLoadScene();
}
void UIManager::LoadingLevelLoadOpenWorld() {
  if (LoadingLevelRole* card = flow::Find<LoadingLevelRole>()) card->LoadOpenWorld();
}

platform::Routine UIManager::CanvasRoutine() {
  IngameCanvas->SetActive(false);
  Ingame->owner().SetActive(true);
  co_await platform::WaitGameSeconds(1);
  if (platform::SceneObject* canvas = IngameCanvas.get()) canvas->SetActive(true);
  if (PopupBase* hud = Ingame.get()) hud->owner().SetActive(false);
}

void UIManager::OnCreate() {
  if (Instance.get() != nullptr && Instance.get() != this) {
    platform::Destroy(&owner());
    return;
  }
  Instance = this;
  if (!RootTransform) RootTransform = &transform();
  if (!RootRectTransform) RootRectTransform = owner().rectTransform();
  if (IngameCanvas && Ingame) StartRoutine(CanvasRoutine());

  const platform::Handle<PopupBase>* order[] = {&Age,
                                              &Language,
                                              &Garage,
                                              &Shop,
                                              &SelectLevel,
                                              &Rate,
                                              &Complete,
                                              &Fail,
                                              &Pause,
                                              &Settings,
                                              &SettingsControl,
                                              &SettingsInstructor,
                                              &SettingsMusicSFX,
                                              &SettingsTutorial,
                                              &SettingsLanguage,
                                              &SettingsQuality,
                                              &Exit,
                                              &LoadingLevel,
                                              &Loading,
                                              &Claim};
  std::erase_if(PopupList, [](const platform::Handle<PopupBase>& h) { return h.get() == nullptr; });
  for (const auto* screen : order) {
    if (PopupBase* p = screen->get()) PopupList.emplace_back(p);
  }
  if (UIToast* toast = Toast.get()) PopupList.emplace_back(toast);
  if (PopupBase* p = uiLoadingAds.get()) PopupList.emplace_back(p);
  if (PopupBase* p = MissonEmergency.get()) PopupList.emplace_back(p);

  if (owner().childCount() > 0) {
    platform::SceneObject* holder = owner().GetChild(0);
    // Each screen is created before it is hidden, so the roles it answers are answered from the
    // start of the run rather than from its first show.
    for (const auto& child : holder->children()) {
      if (PopupBase* screen = child->FindComponent<PopupBase>()) platform::Engine::Current().Created(*screen);
      child->SetActive(false);
    }
  }
  if (PopupBase* loading = Loading.get()) loading->owner().SetActive(true);
}

void UIManager::OnStart() {
  if (Instance.get() != this) return;
  if (auto* ads = flow::Find<AppOpenAdsRole>()) {
    platform::Handle<UIManager> self(this);
    appOpenToken_ = ads->OnAppOpenLoad().Add([self](bool active) {
      if (UIManager* m = self.get()) m->LoadingAds(active);
    });
    appOpenSubscribed_ = true;
  }
}

void UIManager::OnDestroy() {
  if (appOpenSubscribed_) {
    if (auto* ads = flow::Find<AppOpenAdsRole>()) ads->OnAppOpenLoad().Remove(appOpenToken_);
  }
  if (Instance.get() == this) Instance.reset();
}

}  // namespace core
