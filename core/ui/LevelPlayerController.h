#pragma once
// The experience bar of the win screen: applies a gain to the profile (levels 1 to 30, each
// level left paying its coins) and animates the bar towards it, opening the level-up claim at
// every level the bar passes.
#include <memory>

#include "core/data/CatalogueAssets.h"
#include "core/data/GameEnums.h"
#include "core/profile/PlayerModel.h"
#include "platform/content/Fields.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Graphics.h"

// The level-up claim popup's data, answered by its screen (a role of core/flow/Roles.h).
namespace core {

class LevelUpClaimRole {
 public:
  virtual ~LevelUpClaimRole() = default;
  virtual void SetData(CLAIM_TYPE type, int coins) = 0;
};

class LevelPlayerController : public platform::Component {
 public:
  ENGINE_TYPE(LevelPlayerController)
  static constexpr int kMaxLevel = 30;

  platform::Handle<platform::ui::Text> txtValue;
  platform::Handle<platform::ui::Image> fill;
  int expReceived = 0;
  int currentExp = 0;
  std::shared_ptr<PlayerModel> _player;
  platform::Handle<platform::RectTransform> handle;

  static void Describe(platform::content::Fields<LevelPlayerController>& f);

  // Applies a gain of `expAmount` to `player` by the experience table: level-ups pay the row's
  // coins, the rest of a gain at level 30 is dropped, a negative gain changes nothing.
  static void CalculateLevel(PlayerModel& player, const LevelPlayerData& table, int expAmount);

  int Level() const { return level_; }
  void set_Level(int level);
  void SetLevelPlayer(int expAmount);
  // Only the bar's run towards a gain already in the profile (the win screen pays first).
  void AnimateGain(int expAmount);
  void Handle();

  void OnEnable() override;
  void OnDisable() override;

 private:
  platform::Routine AnimateBar();
  int Required(int level) const;
  int level_ = 1;
};

}  // namespace core
