#pragma once
// The settings: a menu screen with six sub-screens (controls, music and sound, instructor,
// language, graphics quality, help) and the one-question control choice before a level. Every
// choice is written to the profile and saved at once (the control choice when it closes, the
// tilt sensitivity never); opening a screen only shows the stored values: it plays no sound and
// writes nothing.
#include <string>
#include <vector>

#include "core/ui/PopupBase.h"
#include "platform/content/Content.h"
#include "platform/i18n/Localization.h"
#include "platform/math/Quaternion.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/Selectables.h"
#include "screens/PopupHelpers.h"

namespace screens {

class UISetting : public core::PopupBase {
 public:
  ENGINE_TYPE(UISetting)
  platform::Handle<platform::RectTransform> Content;
  platform::Handle<platform::ui::Image> backIcon;

  static void Describe(platform::content::Fields<UISetting>& f);
  void OnSettingsControl();
  void OnSettingsMusicSFX();
  void OnSettingsInstructor();
  void OnSettingsLanguage();
  void OnSettingsTutorial();
  void OnSettingsQuality();
  void OnClose();
  void OnEnable() override;
  void ShowCompleted() override;
  void HideStart() override;

 private:
  popups::Latch close_;
};

// The common back button of the sub-screens.
class SettingsPage : public core::PopupBase {
 public:
  void OnBack();
  void OnEnable() override;

 private:
  popups::Latch back_;
};

class UISettingsControl : public SettingsPage {
 public:
  ENGINE_TYPE(UISettingsControl)
  platform::Handle<platform::Transform> btnSteering, btnTouch, btnTilt;
  platform::Handle<platform::ui::Image> icSteering, icTouch, icTilt;
  platform::Handle<platform::ui::Toggle> flipControl;
  platform::Handle<platform::ui::Slider> steeringSlider;
  std::string bgNormal, bgSelected, tiltNornal, tiltFlip;
  platform::Handle<platform::ui::Toggle> useMPH;
  platform::Quaternion flipQuanternion = platform::Quaternion::Euler(0, 180, 0);
  platform::Quaternion normalQuanternion = platform::Quaternion::identity();

  static void Describe(platform::content::Fields<UISettingsControl>& f);
  void ShowStart() override;
  void OnSelectSteering();
  void OnSelectTouch();
  void OnSelectTilt();
  void OnFlipControl();
  void OnUseMPH();
  void OnChangeSenitivity();
  void SetCurrentData();
  void SetFlipSensitivity();

 private:
  void Choose(core::DriveMobile type);
};

class UISettingsMusicSFX : public SettingsPage {
 public:
  ENGINE_TYPE(UISettingsMusicSFX)
  platform::Handle<platform::ui::Slider> sliderMusic, sliderSFX;

  static void Describe(platform::content::Fields<UISettingsMusicSFX>& f);
  void ShowStart() override;
  void OnChangeMusic();
  void OnChangeSFX();
  void SetCurrentData();
};

class UISettingsInstructor : public SettingsPage {
 public:
  ENGINE_TYPE(UISettingsInstructor)
  platform::Handle<platform::Transform> Instructors;
  platform::Template* InstructorPrefab = nullptr;
  platform::Handle<platform::SceneObject> leftPanel, leftPanelTut;
  bool isFirstOpen = false;

  static void Describe(platform::content::Fields<UISettingsInstructor>& f);
  // The cards are made at creation, so the very first showing already marks the chosen one.
  void OnCreate() override;
  void ShowStart() override;
  void OnSelectInstructor(int instructorID);
  void SetCurrentData();

 private:
  popups::Latch firstChoice_;
};

class UISettingsLanguage : public SettingsPage {
 public:
  ENGINE_TYPE(UISettingsLanguage)
  platform::Handle<platform::Transform> Languages;
  platform::Template* LanguagePrefab = nullptr;
  // The languages the game offers (the localisation layer's list).
  const platform::i18n::LanguageList* language = nullptr;
  platform::Handle<platform::ui::ToggleGroup> languageToggleGroup;

  static void Describe(platform::content::Fields<UISettingsLanguage>& f);
  void OnCreate() override;
  void OnEnable() override;
  void OnSelectLanguage(bool isOn, int languageID);
  void SetCurrentData();
};

class UISettingQuality : public SettingsPage {
 public:
  ENGINE_TYPE(UISettingQuality)
  platform::Handle<platform::SceneObject> Loading;
  platform::Handle<platform::ui::Toggle> lowQuality, mediumQuality, highQuality, ultraQuality;
  int currentQuality = 0;
  int lowQualityId = 0, mediumQualityId = 1, highQualityId = 2, ultraQualityId = 3;

  static void Describe(platform::content::Fields<UISettingQuality>& f);
  void OnCreate() override;
  void OnEnable() override;
  void ChangeQuality(bool isOn, int qualityLevel);
  void UpdateQualityIme();
  void SetCurrentData();
  void SetCurrentQuality();

 private:
  platform::Routine UpdateQuality();
};

class UISettingsTutorial : public SettingsPage {
 public:
  ENGINE_TYPE(UISettingsTutorial)
  platform::Handle<platform::ui::Image> bg;
  static void Describe(platform::content::Fields<UISettingsTutorial>& f) {
    DescribePopup(f);
    f.Add("bg", &UISettingsTutorial::bg);
  }
};

class UISelectControl : public core::PopupBase {
 public:
  ENGINE_TYPE(UISelectControl)
  platform::Handle<platform::SceneObject> imgVolantTick, imgButtonTick;

  static void Describe(platform::content::Fields<UISelectControl>& f);
  void OnEnable() override;
  void OnClickVolant();
  void OnClickButton();
  void OnClose();

 private:
  popups::Latch close_;
};

}  // namespace screens
