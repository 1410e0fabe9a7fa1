#pragma once
// One level card of the level menu: number, thumbnail, stars, lock and the highlight of the
// current level. Pressing an unlocked card starts its level at once.
#include <memory>
#include <string>

#include "core/data/CatalogueRecords.h"
#include "core/profile/PlayerModel.h"
#include "platform/content/Fields.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/Selectables.h"

namespace screens {

class LevelItem : public platform::Component {
 public:
  ENGINE_TYPE(LevelItem)
  std::shared_ptr<core::PlayerModel> _player;
  std::shared_ptr<core::PlayerLevel> _level;
  platform::Handle<platform::ui::Text> txtLevelID;
  const core::LevelModel* _levelModel = nullptr;
  platform::Handle<platform::ui::Image> bg;
  platform::Handle<platform::ui::Image> thumbnail;
  std::string bgNormal, bgSelected;
  std::string goldenStar, whiteStar;
  platform::Handle<platform::Transform> stars;
  platform::Handle<platform::SceneObject> locked;
  platform::Handle<platform::ui::Button> btnSelectLevel;
  platform::Handle<platform::SceneObject> selected;
  std::string bgPolice, bgPoliceSelected;

  static void Describe(platform::content::Fields<LevelItem>& f);

  void OnEnable() override;
  // Shows `levelModel` (a catalogue level that outlives the card).
  void LoadLevel(const core::LevelModel* levelModel);
  // Starts this card's level.
  void OnClickLevel();
  // Starts `levelid` of the current mode and ends the first-play state.
  void OnClickLevel(int levelid);
  void StartLevel();

  bool unlocked() const { return unlocked_; }
  bool isCurrent() const { return current_; }

 private:
  void SetLevelData();
  bool unlocked_ = false;
  bool current_ = false;
  platform::ui::SceneEvent<>::Token click_ = 0;
};

}  // namespace screens
