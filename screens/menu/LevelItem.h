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

class LevelItem : public engine::Component {
 public:
  ENGINE_TYPE(LevelItem)
  std::shared_ptr<PlayerModel> _player;
  std::shared_ptr<PlayerLevel> _level;
  engine::Handle<engine::ui::Text> txtLevelID;
  const LevelModel* _levelModel = nullptr;
  engine::Handle<engine::ui::Image> bg;
  engine::Handle<engine::ui::Image> thumbnail;
  std::string bgNormal, bgSelected;
  std::string goldenStar, whiteStar;
  engine::Handle<engine::Transform> stars;
  engine::Handle<engine::SceneObject> locked;
  engine::Handle<engine::ui::Button> btnSelectLevel;
  engine::Handle<engine::SceneObject> selected;
  std::string bgPolice, bgPoliceSelected;

  static void Describe(engine::content::Fields<LevelItem>& f);

  void OnEnable() override;
  // Shows `levelModel` (a catalogue level that outlives the card).
  void LoadLevel(const LevelModel* levelModel);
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
  engine::ui::SceneEvent<>::Token click_ = 0;
};
