/*
 * Drives the settings menu, its sub-pages and the separate control choice popup. The menu's
 * handlers open pages through the UI manager; a page copies the player's saved values into its
 * widgets when it is shown or enabled, and a handler writes a change back to the shared player
 * record and saves it. Widgets are refreshed without notifying, so that loading a page does not
 * count as a user's change. Latches re-armed on each opening make a close or back press act once
 * while the popup hides. Instructor cards and language rows are built in OnCreate from data lists,
 * and their position among the siblings must match the IDs in those lists.
 */
#include "screens/settings/UISettings.h"

#include <algorithm>
#include <cctype>

#include "core/audio/AudioController.h"
#include "core/data/DataManager.h"
#include "core/flow/GameController.h"
#include "level/controller/LevelController.h"
#include "platform/app/Application.h"
#include "platform/content/Content.h"
#include "platform/i18n/Localization.h"
#include "platform/tween/Tweens.h"
#include "screens/garage/UIGarage.h"
#include "services/analytics/PulseLogger.h"
#include "vehicle/garage/GarageController.h"
#include "vehicle/sim/VT_CarSettings.h"

namespace screens {

// OnBack is listed once per page type, although its one body below belongs to SettingsPage.
// OnSelectLanguage and ChangeQuality are not listed, since the OnCreate methods attach them as
// listeners with their arguments bound.
ENGINE_REGISTER(UISetting)
ENGINE_REGISTER(UISettingsControl)
ENGINE_REGISTER(UISettingsMusicSFX)
ENGINE_REGISTER(UISettingsInstructor)
ENGINE_REGISTER(UISettingsLanguage)
ENGINE_REGISTER(UISettingQuality)
ENGINE_REGISTER(UISettingsTutorial)
ENGINE_REGISTER(UISelectControl)
ENGINE_METHOD(UISetting, OnSettingsControl)
ENGINE_METHOD(UISetting, OnSettingsMusicSFX)
ENGINE_METHOD(UISetting, OnSettingsInstructor)
ENGINE_METHOD(UISetting, OnSettingsLanguage)
ENGINE_METHOD(UISetting, OnSettingsTutorial)
ENGINE_METHOD(UISetting, OnSettingsQuality)
ENGINE_METHOD(UISetting, OnClose)
ENGINE_METHOD(UISettingsControl, OnSelectSteering)
ENGINE_METHOD(UISettingsControl, OnSelectTouch)
ENGINE_METHOD(UISettingsControl, OnSelectTilt)
ENGINE_METHOD(UISettingsControl, OnFlipControl)
ENGINE_METHOD(UISettingsControl, OnUseMPH)
ENGINE_METHOD(UISettingsControl, OnChangeSenitivity)
ENGINE_METHOD(UISettingsControl, OnBack)
ENGINE_METHOD(UISettingsMusicSFX, OnChangeMusic)
ENGINE_METHOD(UISettingsMusicSFX, OnChangeSFX)
ENGINE_METHOD(UISettingsMusicSFX, OnBack)
ENGINE_METHOD(UISettingsInstructor, OnSelectInstructor)
ENGINE_METHOD(UISettingsInstructor, OnBack)
ENGINE_METHOD(UISettingsLanguage, OnBack)
ENGINE_METHOD(UISettingQuality, OnBack)
ENGINE_METHOD(UISettingsTutorial, OnBack)
ENGINE_METHOD(UISelectControl, OnClickVolant)
ENGINE_METHOD(UISelectControl, OnClickButton)
ENGINE_METHOD(UISelectControl, OnClose)

namespace {

// Writes the text of the child at the given index. The index must be below childCount, so index 1
// needs at least two children; a button with fewer, or a child without a Text, is left as it is.
void SetLabel(platform::Transform* button, int child, const std::string& value) {
  if (button == nullptr || button->childCount() <= child) return;
  if (auto* text = button->GetChild(child)->owner().FindComponent<platform::ui::Text>()) text->text = value;
}

// The background is the Image on child 0, while SetCurrentData writes the label on child 1. Both
// helpers rely on that child order in the button.
void SetBackground(platform::Transform* button, const std::string& sprite) {
  if (button == nullptr || button->childCount() == 0) return;
  if (auto* image = button->GetChild(0)->owner().FindComponent<platform::ui::Image>()) image->sprite = sprite;
}

// The lambda takes unsigned char because std::toupper is undefined for negative values, which
// plain char bytes above 127 can be. The work goes byte by byte, so in the default C locale the
// bytes of multi-byte letters stay unchanged.
std::string Upper(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return s;
}

}  // namespace

// ---- menu ----

void UISetting::Describe(platform::content::Fields<UISetting>& f) {
  // The popup's shared fields are described first, then this type's own. The strings are keys
  // separate from the member names, so renaming a member leaves its key as it was.
  DescribePopup(f);
  f.Add("Content", &UISetting::Content).Add("backIcon", &UISetting::backIcon);
}

void UISetting::OnEnable() {
  core::PopupBase::OnEnable();
  // Each enabling re-arms the latch that OnClose takes; without this the menu could be closed only
  // the first time.
  close_.Open();
}

// Neither hides the menu nor takes close_, so the menu can still be closed after a visit to the
// page. The five handlers after this one work the same way and differ only in the manager member
// they name.
void UISetting::OnSettingsControl() {
  popups::ClickSound();
  popups::ShowScreen(&core::UIManager::SettingsControl);
}
void UISetting::OnSettingsMusicSFX() {
  popups::ClickSound();
  popups::ShowScreen(&core::UIManager::SettingsMusicSFX);
}
void UISetting::OnSettingsInstructor() {
  popups::ClickSound();
  popups::ShowScreen(&core::UIManager::SettingsInstructor);
}
void UISetting::OnSettingsLanguage() {
  popups::ClickSound();
  popups::ShowScreen(&core::UIManager::SettingsLanguage);
}
void UISetting::OnSettingsTutorial() {
  popups::ClickSound();
  popups::ShowScreen(&core::UIManager::SettingsTutorial);
}
void UISetting::OnSettingsQuality() {
  popups::ClickSound();
  popups::ShowScreen(&core::UIManager::SettingsQuality);
}

// What follows the hide depends on where the menu was opened. With a garage controller alive, the
// garage screen is animated back in; with only a level controller, the menu just hides. With
// neither, the press makes its sound and nothing else happens.
void UISetting::OnClose() {
  popups::ClickSound();
  if (vehicle::GarageController::Instance.get() != nullptr) {
    // Taken inside each branch, so the latch is spent only when a hide really follows. A second
    // press during the hide stops here and does not start the garage animation twice.
    if (!close_.Take()) return;
    // The callback captures nothing and looks the manager and garage up when it runs, so it holds
    // no pointer that could go stale while the menu hides.
    Hide(true, [] {
      core::UIManager* manager = core::UIManager::Instance.get();
      if (auto* garage = manager != nullptr ? dynamic_cast<UIGarage*>(manager->Garage.get()) : nullptr) {
        garage->AnimUI(core::Animate::ShowIn, garage->timeAnimationIn);
      }
    });
  } else if (level::LevelController::Instance.get() != nullptr) {
    if (!close_.Take()) return;
    Hide(true);
  }
}

void UISetting::ShowCompleted() {
  if (platform::ui::Image* icon = backIcon.get()) {
    // The icon starts white and fully transparent, which gives the fade below its full range from
    // 0 to 1.
    icon->color = platform::Color(1, 1, 1, 0);
    // The tween's lambdas outlive this call, so they hold a handle instead of the raw pointer. If
    // the image is gone, the getter reports the end value and the setter does nothing.
    platform::Handle<platform::ui::Image> held(icon);
    platform::Tweens::To<float>([held] { return held ? held->color.a : 1.0f; },
                              [held](float a) {
                                if (held) held->color.a = a;
                              },
                              1.0f, 0.25f, icon)
        .SetEase(platform::Ease::Linear);
  }
  if (platform::RectTransform* column = Content.get()) {
    // The start is relative and the end is absolute: a column resting at x = 512 jumps to 512 -
    // 700 = -188 and slides back to 512 in a quarter of a second. HideStart uses the same -188 as
    // its target, so the three numbers must change together.
    column->set_anchoredPosition({column->anchoredPosition().x - 700, column->anchoredPosition().y});
    platform::Tweens::AnchorPosX(*column, 512, 0.25f).SetEase(platform::Ease::Linear);
  }
}

// Mirrors ShowCompleted: the icon fades to 0 while the column slides out, both over 0.25 seconds.
// The fade reads the icon's present alpha, so a hide that comes early does not begin with a jump
// to full opacity.
void UISetting::HideStart() {
  if (platform::ui::Image* icon = backIcon.get()) {
    platform::Handle<platform::ui::Image> held(icon);
    platform::Tweens::To<float>([held] { return held ? held->color.a : 0.0f; },
                              [held](float a) {
                                if (held) held->color.a = a;
                              },
                              0.0f, 0.25f, icon)
        .SetEase(platform::Ease::Linear);
  }
  if (platform::RectTransform* column = Content.get()) {
    platform::Tweens::AnchorPosX(*column, -188, 0.25f).SetEase(platform::Ease::Linear);
  }
}

// ---- sub-screens ----

void SettingsPage::OnEnable() {
  core::PopupBase::OnEnable();
  back_.Open();
}

// The sound plays on every press, but only the first press after an enable hides the page.
void SettingsPage::OnBack() {
  popups::ClickSound();
  if (back_.Take()) Hide(true);
}

void UISettingsControl::Describe(platform::content::Fields<UISettingsControl>& f) {
  DescribePopup(f);
  f.Add("btnSteering", &UISettingsControl::btnSteering)
      .Add("btnTouch", &UISettingsControl::btnTouch)
      .Add("btnTilt", &UISettingsControl::btnTilt)
      .Add("icSteering", &UISettingsControl::icSteering)
      .Add("icTouch", &UISettingsControl::icTouch)
      .Add("icTilt", &UISettingsControl::icTilt)
      .Add("flipControl", &UISettingsControl::flipControl)
      .Add("steeringSlider", &UISettingsControl::steeringSlider)
      .Add("bgNormal", &UISettingsControl::bgNormal)
      .Add("bgSelected", &UISettingsControl::bgSelected)
      .Add("tiltNornal", &UISettingsControl::tiltNornal)
      .Add("tiltFlip", &UISettingsControl::tiltFlip)
      .Add("useMPH", &UISettingsControl::useMPH);
}

void UISettingsControl::ShowStart() {
  SetCurrentData();
  SetFlipSensitivity();
}

// Redraws the whole page from the player record, so the handlers below change the record first and
// then call this. With no player the widgets keep what they show.
void UISettingsControl::SetCurrentData() {
  if (_player == nullptr) return;
  const core::DriveMobile type = _player->driveType;
  const std::pair<platform::Transform*, core::DriveMobile> choices[] = {{btnSteering.get(), core::DriveMobile::Steer},
                                                                        {btnTouch.get(), core::DriveMobile::Button},
                                                                        {btnTilt.get(), core::DriveMobile::Tilt}};
  for (const auto& [button, kind] : choices) {
    // Exactly the button whose kind equals the stored drive type gets the selected look. With Tilt
    // stored, btnTilt shows bgSelected and "Selected", and the other two show bgNormal and
    // "Select".
    SetBackground(button, kind == type ? bgSelected : bgNormal);
    SetLabel(button, 1, kind == type ? platform::i18n::Shown("Selected") : platform::i18n::Shown("Select"));
  }
  const bool right = _player->driveDirect == core::DriveDirect::Right;
  // The steering and touch icons are flipped by rotation, whereas the tilt icon swaps its sprite.
  // Both rotations are set outright and not added to the present one, so repeated refreshes do not
  // build up.
  for (auto* icon : {icSteering.get(), icTouch.get()}) {
    if (icon != nullptr) icon->owner().transform().set_localRotation(right ? flipQuanternion : normalQuanternion);
  }
  if (platform::ui::Image* tilt = icTilt.get()) tilt->sprite = right ? tiltFlip : tiltNornal;
  // Set without notifying because OnFlipControl and OnUseMPH end by calling this method; a
  // notifying write could call them again and save in the middle of a refresh.
  if (platform::ui::Toggle* flip = flipControl.get()) flip->SetIsOnWithoutNotify(right);
  if (platform::ui::Toggle* mph = useMPH.get()) mph->SetIsOnWithoutNotify(_player->useMPH);
}

// The sensitivity lives in the car settings object and not in the player record, so this runs
// apart from SetCurrentData and works without a player.
void UISettingsControl::SetFlipSensitivity() {
  if (platform::ui::Slider* slider = steeringSlider.get()) {
    slider->SetValueWithoutNotify(vehicle::VT_CarSettings::Instance()->gyroSensitivity);
  }
}

// Common path of the three select handlers: store the type, save, then redraw. The redraw comes
// last because it reads driveType back from the player.
void UISettingsControl::Choose(core::DriveMobile type) {
  popups::ClickSound();
  if (_player == nullptr) return;
  _player->driveType = type;
  popups::Save(_player.get());
  if (type == core::DriveMobile::Tilt) vehicle::VT_CarSettings::Instance()->useAccelerometer = true;
  SetCurrentData();
}

void UISettingsControl::OnSelectSteering() { Choose(core::DriveMobile::Steer); }
void UISettingsControl::OnSelectTouch() { Choose(core::DriveMobile::Button); }
void UISettingsControl::OnSelectTilt() { Choose(core::DriveMobile::Tilt); }

void UISettingsControl::OnFlipControl() {
  popups::ClickSound();
  if (_player == nullptr) return;
  const platform::ui::Toggle* flip = flipControl.get();
  // A missing toggle counts as off and stores Left. An on toggle stores Right, which
  // SetCurrentData then shows with the flipped icons.
  _player->driveDirect = flip != nullptr && flip->isOn() ? core::DriveDirect::Right : core::DriveDirect::Left;
  popups::Save(_player.get());
  SetCurrentData();
}

void UISettingsControl::OnUseMPH() {
  popups::ClickSound();
  if (_player == nullptr) return;
  const platform::ui::Toggle* mph = useMPH.get();
  _player->useMPH = mph != nullptr && mph->isOn();
  popups::Save(_player.get());
  SetCurrentData();
}

// Writes the same field that SetFlipSensitivity reads, so the slider comes back at this value on
// the next showing. The player record is not touched, hence no save here.
void UISettingsControl::OnChangeSenitivity() {
  popups::ClickSound();
  if (const platform::ui::Slider* slider = steeringSlider.get())
    vehicle::VT_CarSettings::Instance()->gyroSensitivity = slider->value();
}

void UISettingsMusicSFX::Describe(platform::content::Fields<UISettingsMusicSFX>& f) {
  DescribePopup(f);
  f.Add("sliderMusic", &UISettingsMusicSFX::sliderMusic).Add("sliderSFX", &UISettingsMusicSFX::sliderSFX);
}

void UISettingsMusicSFX::ShowStart() { SetCurrentData(); }

// Sets both sliders without notifying; otherwise opening the page could run the change handlers,
// with their sound and save.
void UISettingsMusicSFX::SetCurrentData() {
  if (_player == nullptr) return;
  if (platform::ui::Slider* music = sliderMusic.get()) music->SetValueWithoutNotify(_player->music);
  if (platform::ui::Slider* sfx = sliderSFX.get()) sfx->SetValueWithoutNotify(_player->sound);
}

// The new volume is stored, applied to the audio controller if there is one, and saved, so the
// choice is kept even when no controller exists. This happens on every change the slider reports,
// not just at the end of a drag.
void UISettingsMusicSFX::OnChangeMusic() {
  popups::ClickSound();
  if (_player == nullptr || !sliderMusic) return;
  _player->music = sliderMusic->value();
  if (core::AudioController* audio = core::AudioController::Instance.get()) audio->SetMusicVolume(_player->music);
  popups::Save(_player.get());
}

void UISettingsMusicSFX::OnChangeSFX() {
  popups::ClickSound();
  if (_player == nullptr || !sliderSFX) return;
  _player->sound = sliderSFX->value();
  if (core::AudioController* audio = core::AudioController::Instance.get()) audio->SetSoundVolume(_player->sound);
  popups::Save(_player.get());
}

// ---- instructor ----

void UISettingsInstructor::Describe(platform::content::Fields<UISettingsInstructor>& f) {
  DescribePopup(f);
  f.Add("Instructors", &UISettingsInstructor::Instructors)
      .Add("InstructorPrefab", &UISettingsInstructor::InstructorPrefab)
      .Add("leftPanel", &UISettingsInstructor::leftPanel)
      .Add("leftPanelTut", &UISettingsInstructor::leftPanelTut);
}

// Builds one card per instructor from the prefab. The prefab's child order matters: child 1 holds
// the picture, child 2 the name and child 3 the selection mark that SetCurrentData switches.
void UISettingsInstructor::OnCreate() {
  core::PopupBase::OnCreate();
  core::DataManager* data = core::DataManager::Instance.get();
  platform::Transform* parent = Instructors.get();
  if (data == nullptr || data->instructors == nullptr || InstructorPrefab == nullptr || parent == nullptr) return;
  // The button listeners capture this handle and check it on each click, so a card that outlives
  // the page does not call into a destroyed object.
  platform::Handle<UISettingsInstructor> self(this);
  for (const core::InstructorModel& model : data->instructors->listInstructor) {
    platform::SceneObject* card = platform::Instantiate(*InstructorPrefab, &parent->owner());
    if (card == nullptr) continue;
    card->set_name("Instructor" + std::to_string(model.ID));
    // Returns null for an index past the end, so a card with fewer children simply goes without
    // that picture or name.
    auto child = [card](int i) { return i < card->childCount() ? card->GetChild(i) : nullptr; };
    if (platform::SceneObject* c = child(1)) {
      if (auto* image = c->FindComponent<platform::ui::Image>()) image->sprite = model.thumb;
    }
    if (platform::SceneObject* c = child(2)) {
      if (auto* label = c->FindComponent<platform::ui::Text>()) label->text = Upper(model.name);
    }
    if (auto* button = card->FindComponent<platform::ui::Button>()) {
      const int id = model.ID;
      button->onClick.AddListener([self, id] {
        if (UISettingsInstructor* s = self.get()) s->OnSelectInstructor(id);
      });
    }
  }
}

void UISettingsInstructor::ShowStart() {
  // Re-armed on showing, so that each showing allows one first-start choice.
  firstChoice_.Open();
  SetCurrentData();
  if (platform::Transform* cards = Instructors.get()) {
    // The container is scaled from nothing to full size over half a second, so all the cards grow
    // together.
    cards->set_localScale({0, 0, 0});
    platform::Tweens::Scale(*cards, 1, 0.5f);
  }
  const bool first = _player != nullptr && _player->firstStart;
  popups::SetActive(leftPanelTut, first);
  popups::SetActive(leftPanel, !first);
  isFirstOpen = false;
}

void UISettingsInstructor::SetCurrentData() {
  platform::Transform* cards = Instructors.get();
  if (cards == nullptr || _player == nullptr) return;
  for (int i = 0; i < cards->childCount(); ++i) {
    platform::SceneObject& card = cards->GetChild(i)->owner();
    // Cards are matched by position, not by ID: the card at index 2 is marked when
    // currentInstructor is 3. This holds only while the list's IDs run 1, 2, 3 in order and the
    // container has no other children before the cards.
    if (card.childCount() > 3) card.GetChild(3)->SetActive(_player->currentInstructor == i + 1);
  }
}

// Has two paths. On the first start a choice also moves the player on: level selection opens, the
// garage hides and this page closes. Later on, a choice only changes the stored instructor and the
// page stays open.
void UISettingsInstructor::OnSelectInstructor(int instructorID) {
  popups::ClickSound();
  if (_player == nullptr) return;
  if (_player->firstStart) {
    // The first-start choice runs once however often a card is pressed while the screen hides.
    if (!firstChoice_.Take()) return;
    isFirstOpen = true;
    if (core::UIManager::Instance.get() != nullptr) {
      popups::ShowScreen(&core::UIManager::SelectLevel);
      if (core::PopupBase* garage = popups::ManagerScreen(&core::UIManager::Garage)) garage->Hide(true);
    }
    // Cleared and saved together with the choice, so the next showing uses leftPanel and the
    // ordinary path. Even picking the instructor already stored gets here, because the equality
    // check comes after this block.
    _player->firstStart = false;
    _player->currentInstructor = instructorID;
    popups::Save(_player.get());
    SetCurrentData();
    Hide(true);
    return;
  }
  // Pressing the card already chosen makes the sound but skips the save and the redraw.
  if (instructorID == _player->currentInstructor) return;
  _player->currentInstructor = instructorID;
  popups::Save(_player.get());
  SetCurrentData();
}

// ---- language ----

void UISettingsLanguage::Describe(platform::content::Fields<UISettingsLanguage>& f) {
  DescribePopup(f);
  f.Add("Languages", &UISettingsLanguage::Languages)
      .Add("LanguagePrefab", &UISettingsLanguage::LanguagePrefab)
      .Add("language", &UISettingsLanguage::language)
      .Add("languageToggleGroup", &UISettingsLanguage::languageToggleGroup);
}

void UISettingsLanguage::OnCreate() {
  core::PopupBase::OnCreate();
  platform::ui::ToggleGroup* group = languageToggleGroup.get();
  // The rows join the group with none of them on, so the group has to accept an all-off state
  // until SetCurrentData forbids it again.
  if (group != nullptr) group->allowSwitchOff = true;
  platform::Transform* parent = Languages.get();
  if (LanguagePrefab == nullptr || parent == nullptr || language == nullptr) return;
  platform::Handle<UISettingsLanguage> self(this);
  for (const platform::i18n::Language& model : language->listLanguage) {
    platform::SceneObject* row = platform::Instantiate(*LanguagePrefab, &parent->owner());
    if (row == nullptr) continue;
    row->set_name("Language" + std::to_string(model.ID));
    if (row->childCount() > 0) {
      if (auto* flag = row->GetChild(0)->FindComponent<platform::ui::Image>()) flag->sprite = model.thumb;
    }
    if (row->childCount() > 1) {
      if (auto* label = row->GetChild(1)->FindComponent<platform::ui::Text>()) {
        label->text = model.nativeName.empty() ? model.name : model.nativeName;  // in its own words
      }
    }
    if (auto* toggle = row->FindComponent<platform::ui::Toggle>()) {
      // Turned off before the group and the listener are attached, so a prefab saved with its
      // toggle on neither claims the selection nor reports a change.
      toggle->SetIsOnWithoutNotify(false);
      toggle->group = languageToggleGroup;
      if (group != nullptr) group->RegisterToggle(toggle);
      // IDs count from 1 and the list from 0, so ID 3 becomes index 2. An ID of 0 gives -1, which
      // OnSelectLanguage rejects.
      const int index = model.ID - 1;
      toggle->onValueChanged.AddListener([self, index](bool on) {
        if (UISettingsLanguage* s = self.get()) s->OnSelectLanguage(on, index);
      });
    }
  }
}

void UISettingsLanguage::OnEnable() {
  SettingsPage::OnEnable();
  SetCurrentData();
}

void UISettingsLanguage::SetCurrentData() {
  platform::Transform* rows = Languages.get();
  if (rows == nullptr) return;
  platform::ui::ToggleGroup* group = languageToggleGroup.get();
  // Switching every row off is only possible while the group allows it; the permission is
  // withdrawn at the end, once the current row is on.
  if (group != nullptr) group->allowSwitchOff = true;
  const std::string current = _player != nullptr ? _player->currentLang : std::string();
  // Every row goes off before the current one goes on, all without notifying: opening the
  // screen plays no sound and writes nothing.
  std::vector<platform::ui::Toggle*> toggles;
  for (int i = 0; i < rows->childCount(); ++i) {
    auto* toggle = rows->GetChild(i)->owner().FindComponent<platform::ui::Toggle>();
    // Rows without a toggle are stored as null instead of being skipped, which keeps index i in
    // this vector equal to row i and to language i in the list.
    toggles.push_back(toggle);
    if (toggle != nullptr) toggle->SetIsOnWithoutNotify(false);
  }
  const size_t count = language != nullptr ? language->listLanguage.size() : 0;
  for (size_t i = 0; i < toggles.size() && i < count; ++i) {
    const std::string& name = language->listLanguage[i].name;
    // A row counts as current when its name occurs anywhere in the stored text, so a stored
    // "English (UK)" lights a row named "English". Empty names are excluded because find reports
    // an empty string as present in every text.
    if (toggles[i] != nullptr && !name.empty() && current.find(name) != std::string::npos) {
      toggles[i]->SetIsOnWithoutNotify(true);
    }
  }
  if (group != nullptr) group->allowSwitchOff = false;
}

// Called for a row going off as well as on; only the row going on changes anything. The index is
// checked against the list before it is used.
void UISettingsLanguage::OnSelectLanguage(bool isOn, int languageID) {
  popups::ClickSound();
  if (!isOn || language == nullptr || languageID < 0 ||
      languageID >= static_cast<int>(language->listLanguage.size()) || _player == nullptr) {
    return;
  }
  const std::string& name = language->listLanguage[static_cast<size_t>(languageID)].name;
  // Uses the same substring test as SetCurrentData, so a row that would already show as current
  // causes no switch and no save.
  if (name.empty() || _player->currentLang.find(name) != std::string::npos) return;
  // A language the game does not offer is stored all the same; what the player reads stays.
  if (platform::i18n::HasLanguage(name)) platform::i18n::SetCurrent(name);
  _player->currentLang = name;
  popups::Save(_player.get());
}

// ---- quality ----

void UISettingQuality::Describe(platform::content::Fields<UISettingQuality>& f) {
  DescribePopup(f);
  f.Add("Loading", &UISettingQuality::Loading)
      .Add("lowQuality", &UISettingQuality::lowQuality)
      .Add("mediumQuality", &UISettingQuality::mediumQuality)
      .Add("highQuality", &UISettingQuality::highQuality)
      .Add("ultraQuality", &UISettingQuality::ultraQuality);
}

void UISettingQuality::OnCreate() {
  core::PopupBase::OnCreate();
  platform::Handle<UISettingQuality> self(this);
  const std::pair<platform::ui::Toggle*, int> toggles[] = {{lowQuality.get(), lowQualityId},
                                                         {mediumQuality.get(), mediumQualityId},
                                                         {highQuality.get(), highQualityId},
                                                         {ultraQuality.get(), ultraQualityId}};
  for (const auto& [toggle, level] : toggles) {
    if (toggle == nullptr) continue;
    // A structured binding cannot be captured by a lambda in C++17, so the level is copied into a
    // plain local first.
    const int q = level;
    toggle->onValueChanged.AddListener([self, q](bool on) {
      if (UISettingQuality* s = self.get()) s->ChangeQuality(on, q);
    });
  }
}

void UISettingQuality::OnEnable() {
  SettingsPage::OnEnable();
  SetCurrentData();
}

void UISettingQuality::SetCurrentData() {
  // Without a player, currentQuality keeps its last value and the toggles are drawn from that.
  if (_player != nullptr) currentQuality = _player->quality;
  SetCurrentQuality();
}

void UISettingQuality::SetCurrentQuality() {
  const std::pair<platform::ui::Toggle*, int> toggles[] = {{lowQuality.get(), lowQualityId},
                                                         {mediumQuality.get(), mediumQualityId},
                                                         {highQuality.get(), highQualityId},
                                                         {ultraQuality.get(), ultraQualityId}};
  // The first pass turns the other levels off and the second turns the current one on, so these
  // writes never leave two toggles on between them. A level that matches none of the four IDs
  // leaves all toggles off.
  for (const auto& [toggle, level] : toggles) {
    if (toggle != nullptr && level != currentQuality) toggle->SetIsOnWithoutNotify(false);
  }
  for (const auto& [toggle, level] : toggles) {
    if (toggle != nullptr && level == currentQuality) toggle->SetIsOnWithoutNotify(true);
  }
}

void UISettingQuality::ChangeQuality(bool isOn, int qualityLevel) {
  // The off callback returns before the sound, so switching from one level to another clicks once.
  if (!isOn) return;
  popups::ClickSound();
  if (_player == nullptr || qualityLevel == _player->quality) return;
  // Set before the redraw and the routine, since both read currentQuality and not the argument.
  // The player is saved before the routine starts, so the choice is stored even if the routine
  // does not finish.
  currentQuality = qualityLevel;
  SetCurrentQuality();
  _player->quality = qualityLevel;
  popups::Save(_player.get());
  StartRoutine(UpdateQuality());
}

void UISettingQuality::UpdateQualityIme() { platform::Application::SetQualityLevel(currentQuality); }

platform::Routine UISettingQuality::UpdateQuality() {
  popups::SetActive(Loading, true);
  // The pause lets the loading panel appear before the quality level changes. The level is read
  // after the wait, so two switches within 0.25 seconds both apply the later one.
  co_await platform::WaitGameSeconds(0.25f);
  platform::Application::SetQualityLevel(currentQuality);
  popups::SetActive(Loading, false);
}

// ---- control choice ----

void UISelectControl::Describe(platform::content::Fields<UISelectControl>& f) {
  DescribePopup(f);
  f.Add("imgVolantTick", &UISelectControl::imgVolantTick).Add("imgButtonTick", &UISelectControl::imgButtonTick);
}

void UISelectControl::OnEnable() {
  core::PopupBase::OnEnable();
  close_.Open();
  if (_player == nullptr) return;
  // The ticks cover only Steer and Button; a player with Tilt stored sees neither of them until
  // one is clicked.
  popups::SetActive(imgVolantTick, _player->driveType == core::DriveMobile::Steer);
  popups::SetActive(imgButtonTick, _player->driveType == core::DriveMobile::Button);
}

// Changes the tick and the record in memory only. Nothing is saved until OnClose, so the player
// can switch back and forth without a write each time.
void UISelectControl::OnClickVolant() {
  popups::SetActive(imgVolantTick, true);
  popups::SetActive(imgButtonTick, false);
  if (_player != nullptr) _player->driveType = core::DriveMobile::Steer;
}

void UISelectControl::OnClickButton() {
  popups::SetActive(imgVolantTick, false);
  popups::SetActive(imgButtonTick, true);
  if (_player != nullptr) _player->driveType = core::DriveMobile::Button;
}

void UISelectControl::OnClose() {
  // Guards the whole close, so a double press cannot log the event twice or start the level twice.
  if (!close_.Take()) return;
  // Only Steer, or a missing player, is logged as Control_Volant; any other drive type, Tilt
  // included, goes out as Control_Button.
  const bool steer = _player == nullptr || _player->driveType == core::DriveMobile::Steer;
  services::PulseLogger::RegularEvent(steer ? "Control_Volant" : "Control_Button", 0);
  popups::Save(_player.get());
  // The level is started from the hide callback and not directly, and the game controller is
  // looked up at that moment. The choice has been saved by then.
  Hide(true, [] {
    if (core::GameController* game = core::GameController::Instance.get()) game->StartLevel(false);
  });
}

}  // namespace screens
