#pragma once
// The one screen manager of the game: a typed reference to every screen, the registry of screens
// (found by object name or type, hidden all at once), the start-up screen, the app-open ad
// overlay and the forwarding of level notifications to the HUD. Reached through Instance.
#include <string>
#include <vector>

#include "core/data/GameEnums.h"
#include "core/flow/Services.h"
#include "core/ui/PopupBase.h"
#include "core/ui/UIToast.h"
#include "platform/core/Event.h"

class UIManager : public engine::Component, public flow::ScreensRole {
 public:
  ENGINE_TYPE(UIManager)
  static engine::Handle<UIManager> Instance;
  static engine::Handle<engine::Transform> RootTransform;
  static engine::Handle<engine::RectTransform> RootRectTransform;
  // Every screen shown or registered so far, in that order; it never shrinks.
  static std::vector<engine::Handle<PopupBase>> PopupList;

  engine::Handle<engine::SceneObject> IngameCanvas;
  engine::Handle<engine::SceneObject> UIDrag;
  engine::Handle<PopupBase> Ingame;
  engine::Handle<PopupBase> Age;
  engine::Handle<PopupBase> Language;
  engine::Handle<PopupBase> Garage;
  engine::Handle<PopupBase> Shop;
  engine::Handle<PopupBase> SelectLevel;
  engine::Handle<PopupBase> Rate;
  engine::Handle<PopupBase> Complete;
  engine::Handle<PopupBase> Fail;
  engine::Handle<PopupBase> Pause;
  engine::Handle<PopupBase> Settings;
  engine::Handle<PopupBase> SettingsControl;
  engine::Handle<PopupBase> SettingsInstructor;
  engine::Handle<PopupBase> SettingsMusicSFX;
  engine::Handle<PopupBase> SettingsTutorial;
  engine::Handle<PopupBase> SettingsLanguage;
  engine::Handle<PopupBase> SettingsQuality;
  engine::Handle<PopupBase> Exit;
  engine::Handle<PopupBase> LoadingLevel;
  engine::Handle<PopupBase> Loading;
  engine::Handle<PopupBase> Claim;
  engine::Handle<PopupBase> LevelUp;
  engine::Handle<UIToast> Toast;
  engine::Handle<PopupBase> uiLoadingAds;
  engine::Handle<PopupBase> Spam;
  engine::Handle<PopupBase> Daily;
  engine::Handle<PopupBase> Spin;
  engine::Handle<PopupBase> ModeClear;
  engine::Handle<PopupBase> ExamTutorial;
  engine::Handle<PopupBase> AcceptChallenge;
  engine::Handle<PopupBase> TaxiChallenge;
  engine::Handle<PopupBase> MissonEmergency;
  bool ingameActive = false;

  static void Describe(engine::content::Fields<UIManager>& f);

  // Adds a screen to PopupList unless it is there already.
  static void Register(PopupBase* screen);
  // The first listed screen of type T (or derived from it), or nullptr.
  template <typename T>
  static T* GetUI() {
    for (const auto& h : PopupList) {
      if (auto* t = dynamic_cast<T*>(h.get())) return t;
    }
    return nullptr;
  }
  // The listed screen whose object bears the name of `value`, or nullptr.
  static PopupBase* Find(popup value);
  // The off-screen anchored position of `rect` for `position`.
  static engine::Vector2 GetPosBy(engine::RectTransform* rect, MoveDirection position);

  void HandlePopup(popup _pop, bool sound, bool isShow, bool anim);
  void HidePopup(bool sound = false, bool isBlur = false);

  void ShowLanguage() override;
  void ShowAge() override;
  void ShowExitGame();
  void ShowSetting();
  void ShowRate();
  void ShowShop();
  void InitGarage() override;
  void InitGarageClearMode(const std::string& des, const std::string& thumb, int coin) override;
  void CompleteGame() override;
  void FailGame() override;
  void ResumeGame();

  void ResetLevelUI();
  void ShowNotification(const std::string& message, const std::string& sprite = {});
  void ShowNotificationAlert(const std::string& message, const std::string& sprite = {});
  void ShowNotificationReward(const std::string& message, const std::string& sprite = {});
  void HandleVTCCanvas(bool active, bool interactable);

  void LoadingAds(bool active);
  void ShowLoadingAds();
  void HideLoadingAds();

  // The rest of the flow's screen role.
  void HideAllPopups() override { HidePopup(false, false); }
  void ShowLoading() override { HandlePopup(popup::Loading, false, true, true); }
  void ShowLoadingLevel(std::function<void()> shown) override;
  // Forwarded to the loading card registered as LoadingLevelRole; nothing while none is.
  void LoadingLevelLoadScene() override;
  void LoadingLevelNotLoadScene() override;
  void LoadingLevelLoadOpenWorld() override;

  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;

 private:
  engine::Routine CanvasRoutine();
  // Hides Language, Age and Loading before the garage opens.
  void HideFirstScreens();
  static bool ActiveAndEnabled(const engine::Handle<PopupBase>& screen);
  engine::Event<bool>::Token appOpenToken_ = 0;
  bool appOpenSubscribed_ = false;
};
