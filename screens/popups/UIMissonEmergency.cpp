/*
 * Presents an open-world mission and, once accepted, hands the screen over to the loading card.
 * The popup registers itself as the mission offer role in OnCreate and withdraws in OnDestroy, so
 * callers can fill it through that role. SetData fills the widgets and binds the start button to
 * OnLoadMission, which hides the offer, then the HUD, and then asks the level controller to load.
 */
#include "screens/popups/UIMissonEmergency.h"

#include "core/flow/Roles.h"
#include "core/ui/UIManager.h"
#include "level/controller/LevelController.h"
#include "platform/ui/SceneEvent.h"
#include "screens/loading/UILoadingLevel.h"

namespace screens {

ENGINE_REGISTER(UIMissonEmergency)
ENGINE_METHOD(UIMissonEmergency, OnLoadMission)

void UIMissonEmergency::Describe(platform::content::Fields<UIMissonEmergency>& f) {
  DescribePopup(f);
  f.Add("icon", &UIMissonEmergency::icon)
      .Add("description", &UIMissonEmergency::description)
      .Add("btnStart", &UIMissonEmergency::btnStart)
      .Add("rewardGold", &UIMissonEmergency::rewardGold);
}

void UIMissonEmergency::OnCreate() {
  PopupBase::OnCreate();
  core::flow::Register<level::MissionOfferRole>(*this, *this);
}

void UIMissonEmergency::OnDestroy() {
  core::flow::Unregister<level::MissionOfferRole>(*this);
  PopupBase::OnDestroy();
}

// A mode without a case of its own gets {0, 0}.
platform::Vector2 UIMissonEmergency::IconAnchor(core::MissionMode mode) {
  switch (mode) {
    case core::MissionMode::TAXI:
      return {196.6f, 0};
    case core::MissionMode::TAXI_DANGEROUS:
      return {169.5f, 8.6f};
    case core::MissionMode::POLICE:
      return {233.2f, 0};
    case core::MissionMode::DELIVERY:
      return {215.1f, 0};
    case core::MissionMode::COLLECTION:
      return {216.2f, 0};
  }
  return {0, 0};
}

void UIMissonEmergency::SetData(const core::OpenWorldMissionLevel& mission) {
  const level::LevelController* run = level::LevelController::Instance.get();
  // Stays null when there is no level controller, no mission data or no entry for this mode. The
  // icon then keeps its sprite and place and the description is emptied, but the reward is still
  // shown. With duplicate entries the first one wins.
  const core::OpenWorldMissionMode* kind = nullptr;
  if (run != nullptr && run->missionData != nullptr) {
    for (const core::OpenWorldMissionMode& entry : run->missionData->listMissionModes) {
      if (entry.mode == mission.mode) {
        kind = &entry;
        break;
      }
    }
  }
  if (platform::ui::Image* picture = icon.get(); picture != nullptr && kind != nullptr) {
    picture->sprite = kind->icon;
    picture->SetNativeSize();
    if (platform::RectTransform* rect = picture->owner().rectTransform()) rect->set_anchoredPosition(IconAnchor(mission.mode));
  }
  if (platform::ui::Text* text = description.get()) text->text = kind != nullptr ? kind->Description : std::string();
  if (platform::ui::Text* text = rewardGold.get()) text->text = "+" + std::to_string(mission.baseGold);
  if (platform::ui::Button* start = btnStart.get()) {
    // Without this, filling the offer again would stack a second listener and one press would run
    // OnLoadMission twice.
    start->onClick.RemoveAllListeners();
    platform::Handle<UIMissonEmergency> self = this;
    start->onClick.AddListener([self] {
      if (self) self->OnLoadMission();
    });
  }
}

void UIMissonEmergency::OnLoadMission() {
  Hide(true);
  core::UIManager* ui = core::UIManager::Instance.get();
  core::PopupBase* hud = ui != nullptr ? ui->Ingame.get() : nullptr;
  // Handed to the HUD's hide when there is a HUD, called at once otherwise. The loading card is
  // raised only if the controller accepts the mission.
  auto load = [] {
    level::LevelController* run = level::LevelController::Instance.get();
    if (run == nullptr || !run->LoadOpenWorldMission()) return;  // refused: free roam goes on
    core::UIManager* manager = core::UIManager::Instance.get();
    if (manager == nullptr) return;
    // The card waits for the mission once it has shown (its show resets what it waits for).
    platform::Handle<UILoadingLevel> card = dynamic_cast<UILoadingLevel*>(manager->LoadingLevel.get());
    manager->ShowLoadingLevel([card] {
      if (UILoadingLevel* loading = card.get()) loading->LoadMissonOpenWorld();
    });
  };
  if (hud != nullptr) {
    hud->Hide(true, load);
  } else {
    load();
  }
}

}  // namespace screens
