#pragma once
// The one screen manager of the game: a typed reference to every screen, the registry of screens
// (found by object name or type, hidden all at once), the start-up screen, the app-open ad
// overlay and the forwarding of level notifications to the HUD. Reached through Instance.
#include <functional>
#include <string>
#include <vector>

#include "core/data/GameEnums.h"
#include "core/ui/PopupBase.h"
#include "core/ui/UIToast.h"
#include "platform/core/Event.h"

namespace core {

class UIManager : public platform::Component {
 public:
  ENGINE_TYPE(UIManager)
  static platform::Handle<UIManager> Instance;
  static platform::Handle<platform::Transform> RootTransform;
  static platform::Handle<platform::RectTransform> RootRectTransform;
  // Every screen shown or registered so far, in that order; it never shrinks.
  static std::vector<platform::Handle<PopupBase>> PopupList;

  platform::Handle<platform::SceneObject> IngameCanvas;
  platform::Handle<platform::SceneObject> UIDrag;
  platform::Handle<PopupBase> Ingame;
  platform::Handle<PopupBase> Age;
  platform::Handle<PopupBase> Language;
  platform::Handle<PopupBase> Garage;
  platform::Handle<PopupBase> Shop;
  platform::Handle<PopupBase> SelectLevel;
  platform::Handle<PopupBase> Rate;
  platform::Handle<PopupBase> Complete;
  platform::Handle<PopupBase> Fail;
  platform::Handle<PopupBase> Pause;
  platform::Handle<PopupBase> Settings;
  platform::Handle<PopupBase> SettingsControl;
  platform::Handle<PopupBase> SettingsInstructor;
  platform::Handle<PopupBase> SettingsMusicSFX;
  platform::Handle<PopupBase> SettingsTutorial;
  platform::Handle<PopupBase> SettingsLanguage;
  platform::Handle<PopupBase> SettingsQuality;
  platform::Handle<PopupBase> Exit;
  platform::Handle<PopupBase> LoadingLevel;
  platform::Handle<PopupBase> Loading;
  platform::Handle<PopupBase> Claim;
  platform::Handle<PopupBase> LevelUp;
  platform::Handle<UIToast> Toast;
  platform::Handle<PopupBase> uiLoadingAds;
  platform::Handle<PopupBase> Spam;
  platform::Handle<PopupBase> Daily;
  platform::Handle<PopupBase> Spin;
  platform::Handle<PopupBase> ModeClear;
  platform::Handle<PopupBase> ExamTutorial;
  platform::Handle<PopupBase> AcceptChallenge;
  platform::Handle<PopupBase> TaxiChallenge;
  platform::Handle<PopupBase> MissonEmergency;
  bool ingameActive = false;

  static void Describe(platform::content::Fields<UIManager>& f);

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
  static platform::Vector2 GetPosBy(platform::RectTransform* rect, MoveDirection position);

  void HandlePopup(popup _pop, bool sound, bool isShow, bool anim);
  void HidePopup(bool sound = false, bool isBlur = false);

  void ShowLanguage();
  void ShowAge();
  void ShowExitGame();
  void ShowSetting();
  void ShowRate();
  void ShowShop();
  void InitGarage();
  void InitGarageClearMode(const std::string& des, const std::string& thumb, int coin);
  void CompleteGame();
  void FailGame();
  void ResumeGame();

  void ResetLevelUI();
  void ShowNotification(const std::string& message, const std::string& sprite = {});
  void ShowNotificationAlert(const std::string& message, const std::string& sprite = {});
  void ShowNotificationReward(const std::string& message, const std::string& sprite = {});
  void HandleVTCCanvas(bool active, bool interactable);

  void LoadingAds(bool active);
  void ShowLoadingAds();
  void HideLoadingAds();

  // Hides every popup without sound or blur.
  void HideAllPopups() { HidePopup(false, false); }
  // Shows the `Loading` popup, animated and without sound.
  void ShowLoading() { HandlePopup(popup::Loading, false, true, true); }
  // Shows the level loading card animated; `shown` runs when its show has completed.
  void ShowLoadingLevel(std::function<void()> shown);
  // Forwarded to the loading card registered as LoadingLevelRole; nothing while none is.
  void LoadingLevelLoadScene();
  void LoadingLevelNotLoadScene();
  void LoadingLevelLoadOpenWorld();

  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;

 private:
  platform::Routine CanvasRoutine();
  // Hides Language, Age and Loading before the garage opens.
  void HideFirstScreens();
  static bool ActiveAndEnabled(const platform::Handle<PopupBase>& screen);
  platform::Event<bool>::Token appOpenToken_ = 0;
  bool appOpenSubscribed_ = false;
};

}  // namespace core
