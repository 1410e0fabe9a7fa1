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
#include "platform/math/Quaternion.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/Selectables.h"
#include "screens/PopupHelpers.h"

class UISetting : public PopupBase {
 public:
  ENGINE_TYPE(UISetting)
  engine::Handle<engine::RectTransform> Content;
  engine::Handle<engine::ui::Image> backIcon;

  static void Describe(engine::content::Fields<UISetting>& f);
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
class SettingsPage : public PopupBase {
 public:
  void OnBack();
  void OnEnable() override;

 private:
  popups::Latch back_;
};

class UISettingsControl : public SettingsPage {
 public:
  ENGINE_TYPE(UISettingsControl)
  engine::Handle<engine::Transform> btnSteering, btnTouch, btnTilt;
  engine::Handle<engine::ui::Image> icSteering, icTouch, icTilt;
  engine::Handle<engine::ui::Toggle> flipControl;
  engine::Handle<engine::ui::Slider> steeringSlider;
  std::string bgNormal, bgSelected, tiltNornal, tiltFlip;
  engine::Handle<engine::ui::Toggle> useMPH;
  engine::Quaternion flipQuanternion = engine::Quaternion::Euler(0, 180, 0);
  engine::Quaternion normalQuanternion = engine::Quaternion::identity();

  static void Describe(engine::content::Fields<UISettingsControl>& f);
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
  void Choose(DriveMobile type);
};

class UISettingsMusicSFX : public SettingsPage {
 public:
  ENGINE_TYPE(UISettingsMusicSFX)
  engine::Handle<engine::ui::Slider> sliderMusic, sliderSFX;

  static void Describe(engine::content::Fields<UISettingsMusicSFX>& f);
  void ShowStart() override;
  void OnChangeMusic();
  void OnChangeSFX();
  void SetCurrentData();
};

class UISettingsInstructor : public SettingsPage {
 public:
  ENGINE_TYPE(UISettingsInstructor)
  engine::Handle<engine::Transform> Instructors;
  engine::Template* InstructorPrefab = nullptr;
  engine::Handle<engine::SceneObject> leftPanel, leftPanelTut;
  bool isFirstOpen = false;

  static void Describe(engine::content::Fields<UISettingsInstructor>& f);
  // The cards are made at creation, so the very first showing already marks the chosen one.
  void OnCreate() override;
  void ShowStart() override;
  void OnSelectInstructor(int instructorID);
  void SetCurrentData();

 private:
  popups::Latch firstChoice_;
};

// One language row: a 1-based id, the name the localisation matches and its flag.
struct LanguageModel {
  int ID = 0;
  std::string name;
  std::string thumb;
  static void Describe(engine::content::Fields<LanguageModel>& f) {
    f.Add("ID", &LanguageModel::ID).Add("name", &LanguageModel::name).Add("thumb", &LanguageModel::thumb);
  }
};

class UISettingsLanguage : public SettingsPage {
 public:
  ENGINE_TYPE(UISettingsLanguage)
  engine::Handle<engine::Transform> Languages;
  engine::Template* LanguagePrefab = nullptr;
  std::vector<LanguageModel> listLanguage;
  engine::Handle<engine::ui::ToggleGroup> languageToggleGroup;

  static void Describe(engine::content::Fields<UISettingsLanguage>& f);
  void OnCreate() override;
  void OnEnable() override;
  void OnSelectLanguage(bool isOn, int languageID);
  void SetCurrentData();
};

class UISettingQuality : public SettingsPage {
 public:
  ENGINE_TYPE(UISettingQuality)
  engine::Handle<engine::SceneObject> Loading;
  engine::Handle<engine::ui::Toggle> lowQuality, mediumQuality, highQuality, ultraQuality;
  int currentQuality = 0;
  int lowQualityId = 0, mediumQualityId = 1, highQualityId = 2, ultraQualityId = 3;

  static void Describe(engine::content::Fields<UISettingQuality>& f);
  void OnCreate() override;
  void OnEnable() override;
  void ChangeQuality(bool isOn, int qualityLevel);
  void UpdateQualityIme();
  void SetCurrentData();
  void SetCurrentQuality();

 private:
  engine::Routine UpdateQuality();
};

class UISettingsTutorial : public SettingsPage {
 public:
  ENGINE_TYPE(UISettingsTutorial)
  engine::Handle<engine::ui::Image> bg;
  static void Describe(engine::content::Fields<UISettingsTutorial>& f) {
    DescribePopup(f);
    f.Add("bg", &UISettingsTutorial::bg);
  }
};

class UISelectControl : public PopupBase {
 public:
  ENGINE_TYPE(UISelectControl)
  engine::Handle<engine::SceneObject> imgVolantTick, imgButtonTick;

  static void Describe(engine::content::Fields<UISelectControl>& f);
  void OnEnable() override;
  void OnClickVolant();
  void OnClickButton();
  void OnClose();

 private:
  popups::Latch close_;
};
