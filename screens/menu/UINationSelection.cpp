#include "screens/menu/UINationSelection.h"

#include "core/flow/GameController.h"

namespace screens {

ENGINE_REGISTER(NationButton)
ENGINE_REGISTER(UINationSelection)
ENGINE_METHOD(UINationSelection, OnNextLevel)
ENGINE_METHOD(UINationSelection, OnPreLevel)

void NationButton::Describe(platform::content::Fields<NationButton>& f) {
  f.Add("mode", &NationButton::mode)
      .Add("nationIcon", &NationButton::nationIcon)
      .Add("currentScore", &NationButton::currentScore)
      .Add("passedIcon", &NationButton::passedIcon)
      .Add("scoreGO", &NationButton::scoreGO)
      .Add("fx", &NationButton::fx);
}

void NationButton::Fill(const core::PlayerModel& player) {
  if (scoreGO) scoreGO->SetActive(false);
  if (fx) fx->SetActive(player.currentMode == static_cast<int>(mode));
  std::shared_ptr<core::PlayerLevel> record;
  for (const auto& r : player.levelData) {
    if (r != nullptr && r->Mode == mode) {
      record = r;
      break;
    }
  }
  if (record == nullptr) return;  // the score label keeps what it showed
  if (scoreGO) scoreGO->SetActive(!record->firstTime);
  const int score = record->score;
  if (platform::ui::Text* label = currentScore.get()) {
    if (score == 0) {
      label->color = platform::Color(1, 0, 0, 1);
    } else if (score < UINationSelection::kPassScore) {
      label->color = platform::Color(1, 0.92156863f, 0.015686275f, 1);
    } else {
      label->color = platform::Color(0, 1, 0, 1);
    }
    label->text = std::to_string(score);
  }
  if (passedIcon) passedIcon->SetActive(score >= UINationSelection::kPassScore);
}

void UINationSelection::Describe(platform::content::Fields<UINationSelection>& f) {
  f.Add("NationButtonPrefab", &UINationSelection::NationButtonPrefab)
      .Add("scrollviewContent", &UINationSelection::scrollviewContent)
      .Add("scrollbar", &UINationSelection::scrollbar)
      .Add("listButton", &UINationSelection::listButton);
}

void UINationSelection::OnEnable() {
  const core::GameController* game = core::GameController::Instance.get();
  if (game == nullptr || game->_player == nullptr) return;
  for (const auto& button : listButton) {
    if (NationButton* b = button.get()) b->Fill(*game->_player);
  }
}

void UINationSelection::OnNextLevel() { scroll_.Next(scrollviewContent.get(), scrollbar.get(), &owner()); }

void UINationSelection::OnPreLevel() { scroll_.Previous(scrollviewContent.get(), scrollbar.get(), &owner()); }

}  // namespace screens
