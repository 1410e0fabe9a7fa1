#pragma once
// The open world's mission offer: the mission kind's icon and description, the reward and the
// start button that loads the mission into the city behind the loading card.
#include "core/data/CatalogueRecords.h"
#include "core/ui/PopupBase.h"
#include "level/controller/LevelSeams.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/Selectables.h"

namespace screens {

class UIMissonEmergency : public core::PopupBase, public level::MissionOfferRole {
 public:
  ENGINE_TYPE(UIMissonEmergency)
  platform::Handle<platform::ui::Image> icon;
  platform::Handle<platform::ui::Text> description;
  platform::Handle<platform::ui::Button> btnStart;
  platform::Handle<platform::ui::Text> rewardGold;

  static void Describe(platform::content::Fields<UIMissonEmergency>& f);
  // Fills the offer from `mission` and its kind's entry in the mission catalogue.
  void SetData(const core::OpenWorldMissionLevel& mission) override;
  // The start button: the offer and the HUD go, the mission loads and the loading card shows.
  void OnLoadMission();
  // Where the icon of each mission kind stands.
  static platform::Vector2 IconAnchor(core::MissionMode mode);

  void OnCreate() override;
  void OnDestroy() override;
};

}  // namespace screens
