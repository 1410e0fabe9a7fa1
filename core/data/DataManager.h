#pragma once
// The data catalogue: the read-only cars, levels by mode, paints, rims, tyres, experience table
// and instructors, with look-ups by id and by the profile's current selections, the two
// interstitial gates and the mode-unlock thresholds. Every look-up gives the first match in list
// order, or none; none is also the answer without a profile or without the asset.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/data/CatalogueAssets.h"
#include "core/profile/PlayerModel.h"
#include "platform/core/SceneObject.h"

namespace core {

class DataManager : public platform::Component {
 public:
  ENGINE_TYPE(DataManager)
  static platform::Handle<DataManager> Instance;

  CarData* cars = nullptr;
  LevelData* levels = nullptr;
  CustomData* colors = nullptr;
  CustomData* wheels = nullptr;
  CustomData* tires = nullptr;
  LevelPlayerData* levelPlayer = nullptr;
  InstructorData* instructors = nullptr;
  int version = 230201100;  // data version shown by the version label

  // Where the look-ups find the game controller's live profile and its remote-configuration
  // record; read afresh by every look-up that uses them. Unset, both read as none.
  struct ProfileLink {
    std::function<std::shared_ptr<PlayerModel>()> player;
    std::function<std::shared_ptr<RemoteConfig>()> remoteConfig;
  };
  void LinkProfile(ProfileLink link) { link_ = std::move(link); }

  // Sets Instance, renumbers the cars 1, 2, 3, ... by position and reports entries that refer
  // to catalogue items that do not exist.
  void OnCreate() override;

  CarModel* CurrentCar();
  LevelModel* CurrentLevel();
  CustomModel* CurrentColor();
  CustomModel* CurrentWheel();
  CustomModel* CurrentTire();
  CustomModel* BaseColor(int carId) const;
  CustomModel* GetColor(int colorId) const;
  CustomModel* GetWheel(int wheelId) const;
  CustomModel* GetTire(int tireId) const;
  CarModel* GetCar(int carId) const;
  // In the profile's current mode.
  LevelModel* GetLevel(int levelId);
  LevelModel* GetLevel(LEVEL_MODE mode, int levelId) const;
  // A new list of the mode's levels by ascending levelId (ties keep the authored order); empty
  // for a mode that is not in the catalogue.
  std::vector<LevelModel*> GetLevelByMode(LEVEL_MODE mode) const;
  // The first authored level of the mode; none when the mode is missing or has no level.
  LevelModel* GetLevelLicenseByMode(LEVEL_MODE mode) const;
  // Levels of every mode but the open world.
  int TotalLevel() const;
  bool IsShowInterStart();
  bool IsShowInter();
  // Levels to complete before the mode opens.
  int GetConditionUnlockMode(LEVEL_MODE mode) const;

  // Catalogue entries that name an item missing from another asset, one line each naming the
  // file and the entry; logged as errors at creation.
  std::vector<std::string> CheckReferences() const;

  static void Describe(platform::content::Fields<DataManager>& f);

 private:
  PlayerModel* RefreshPlayer();
  LevelMode* FindMode(LEVEL_MODE mode) const;

  std::shared_ptr<PlayerModel> _player;  // cache of the live profile
  ProfileLink link_;
};

}  // namespace core
