#pragma once
// The first start's language screen: one row per language of the list (its flag and its name in
// that language), a Done button that shows a little after the first choice, and a countdown that
// closes the screen without a choice (it then opens again at the next start).
#include <vector>

#include "platform/content/Content.h"
#include "platform/i18n/Localization.h"
#include "platform/ui/Graphics.h"
#include "screens/firststart/FirstStartScreen.h"

namespace screens {

class UISelectLanguage : public FirstStartScreen {
 public:
  ENGINE_TYPE(UISelectLanguage)
  platform::Handle<platform::Transform> Languages;
  const platform::Template* rowTemplate = nullptr;
  std::string bgNormal, bgSelect;
  const platform::i18n::LanguageList* language = nullptr;
  platform::Handle<platform::SceneObject> btnDone;
  platform::Handle<platform::ui::Text> txtAutoClose;

  static void Describe(platform::content::Fields<UISelectLanguage>& f);

  // The list position of the chosen language (0 until one is chosen).
  int currentLanguage() const { return currentLanguage_; }
  float currentTime() const { return currentTime_; }
  bool isSelected() const { return isSelected_; }

  void OnSelectLanguage(int lang);
  void OnSaveLanguage();

  void OnCreate() override;
  void OnEnable() override;
  void OnUpdate() override;

 private:
  void MarkRows();
  std::vector<platform::Handle<platform::ui::Image>> rows_;
  int currentLanguage_ = 0;
  float currentTime_ = 0;
  bool isSelected_ = false;
  bool waitClose_ = true;
};

}  // namespace screens
