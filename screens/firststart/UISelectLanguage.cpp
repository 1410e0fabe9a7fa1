/*
 * Builds a row per listed language, marks the chosen one and stores it in the profile, or closes
 * after a wait without a choice. The rows are made in OnCreate; a press sends its list position
 * through OnSelectLanguage to currentLanguage_, from which MarkRows repaints the rows and
 * OnSaveLanguage picks the name to apply and save. Pressing a row does not yet switch the
 * language; Done does.
 */
#include "screens/firststart/UISelectLanguage.h"

#include "core/profile/Utility.h"
#include "platform/core/Time.h"
#include "platform/ui/Selectables.h"
#include "services/analytics/PulseLogger.h"

namespace screens {

ENGINE_REGISTER(UISelectLanguage)
ENGINE_METHOD(UISelectLanguage, OnSelectLanguage)
ENGINE_METHOD(UISelectLanguage, OnSaveLanguage)

void UISelectLanguage::Describe(platform::content::Fields<UISelectLanguage>& f) {
  DescribePopup(f);
  f.Add("Languages", &UISelectLanguage::Languages)
      .Add("rowTemplate", &UISelectLanguage::rowTemplate)
      .Add("bgNormal", &UISelectLanguage::bgNormal)
      .Add("bgSelect", &UISelectLanguage::bgSelect)
      .Add("language", &UISelectLanguage::language)
      .Add("btnDone", &UISelectLanguage::btnDone)
      .Add("txtAutoClose", &UISelectLanguage::txtAutoClose);
}

void UISelectLanguage::OnCreate() {
  FirstStartScreen::OnCreate();
  platform::Transform* parent = Languages.get();
  if (language == nullptr || rowTemplate == nullptr || parent == nullptr) return;
  for (const platform::i18n::Language& model : language->listLanguage) {
    platform::SceneObject* row = platform::Instantiate(*rowTemplate, &parent->owner());
    row->set_name("Language" + std::to_string(model.ID));  // found by its place, as a player sees it
    auto* background = row->FindComponent<platform::ui::Image>();
    if (background != nullptr) background->sprite = bgNormal;
    // Added even when the row has no image, so that an index in rows_ stays the row's position in
    // the list.
    rows_.emplace_back(background);
    // The template's children are read by position: the first takes the flag, the second the name.
    // A part that is missing is skipped.
    if (platform::Transform* flag = row->transform().childCount() > 0 ? row->transform().GetChild(0) : nullptr) {
      if (auto* image = flag->owner().FindComponent<platform::ui::Image>()) image->sprite = model.thumb;
    }
    if (platform::Transform* name = row->transform().childCount() > 1 ? row->transform().GetChild(1) : nullptr) {
      if (auto* label = name->owner().FindComponent<platform::ui::Text>()) {
        label->text = model.nativeName.empty() ? model.name : model.nativeName;
      }
    }
    if (auto* button = row->FindComponent<platform::ui::Button>()) {
      // The listener holds a handle and not a bare this, so a press after the screen is gone finds
      // null and does nothing.
      platform::Handle<UISelectLanguage> self(this);
      // IDs count from 1 and positions from 0, so ID 3 gives position 2. MarkRows and
      // OnSaveLanguage use it as an index, so the IDs must follow the list order without gaps.
      const int position = model.ID - 1;
      button->onClick.AddListener([self, position] {
        if (UISelectLanguage* screen = self.get()) screen->OnSelectLanguage(position);
      });
    }
  }
}

void UISelectLanguage::OnEnable() {
  FirstStartScreen::OnEnable();
  currentTime_ = 0;
  waitClose_ = true;
  isSelected_ = false;
  if (platform::SceneObject* done = btnDone.get()) done->SetActive(false);
  if (platform::ui::Text* label = txtAutoClose.get()) label->owner().SetActive(true);
}

void UISelectLanguage::OnUpdate() {
  currentTime_ += platform::Time::deltaTime();
  if (platform::ui::Text* label = txtAutoClose.get()) {
    label->text = platform::i18n::Format("Auto close after {0}s and show in next time.", {SecondsLeft(currentTime_)});
  }
  if (isSelected_) return;
  // A choice made in time keeps the screen open until Done. waitClose_ lets the timeout be logged
  // once, though this runs each frame.
  if (currentTime_ > AutoCloseTime() && waitClose_) {
    waitClose_ = false;
    services::PulseLogger::RegularEvent("On_wait_over_time", 0);
    Close();
  }
}

void UISelectLanguage::OnSelectLanguage(int lang) {
  PlayClick();
  if (!isSelected_) StartDoneDelay(btnDone.get());
  isSelected_ = true;
  if (platform::ui::Text* label = txtAutoClose.get()) label->owner().SetActive(false);
  currentLanguage_ = lang;
  MarkRows();
  services::PulseLogger::RegularEvent("On_select_language", 0);
}

void UISelectLanguage::MarkRows() {
  for (size_t i = 0; i < rows_.size(); ++i) {
    if (platform::ui::Image* bg = rows_[i].get()) bg->sprite = static_cast<int>(i) == currentLanguage_ ? bgSelect : bgNormal;
  }
}

void UISelectLanguage::OnSaveLanguage() {
  if (closing()) return;
  PlayClick();
  if (_player) {
    _player->chooseLang = true;
    // The choice is kept in the profile too, so it is applied again at the next start.
    if (language != nullptr && currentLanguage_ >= 0 &&
        currentLanguage_ < static_cast<int>(language->listLanguage.size())) {
      const std::string& name = language->listLanguage[static_cast<size_t>(currentLanguage_)].name;
      // A language that i18n does not have is not switched to, but its name still goes into the
      // profile.
      if (platform::i18n::HasLanguage(name)) platform::i18n::SetCurrent(name);
      _player->currentLang = name;
    }
    core::Utility::SaveGameData(*_player);
  }
  services::PulseLogger::RegularEvent("On_save_language", 0);
  Close();
}

}  // namespace screens
