#pragma once
// The garage showroom: places the chosen car on the holder, settles the holder on the floor,
// restores the car's stored vertex snapshots, announces the paint, rim and tyre to show and saves
// the profile. Its four static events connect the garage screen and lists to the car's paint,
// rim and tyre components.
#include <memory>

#include "core/flow/Services.h"
#include "core/profile/PlayerModel.h"
#include "platform/content/Fields.h"
#include "platform/core/Event.h"
#include "platform/fx/ParticleSystem.h"

namespace vehicle {

// The garage screen, answered through the role registry while it exists.
class GarageScreenLink {
 public:
  virtual ~GarageScreenLink() = default;
  virtual bool GarageScreenActive() const = 0;
  virtual void ShowCarInfo(int carId) = 0;
  virtual void SetActiveButton(int carId) = 0;
};

class GarageController : public platform::Component {
 public:
  ENGINE_TYPE(GarageController)
  static platform::Handle<GarageController> Instance;
  static inline platform::Event<int> OnCarLoaded;    // car id
  static inline platform::Event<int> OnColorSelect;  // paint id
  static inline platform::Event<int> OnWheelSelect;  // rim id
  static inline platform::Event<int> OnTireSelect;   // tyre id

  int groundMask = 0;  // authored as a list of layer names
  std::shared_ptr<core::PlayerModel> _player;
  int currentCar = 0;
  platform::Handle<platform::SceneObject> carInstance;
  platform::Handle<platform::SceneObject> carModel;
  platform::Handle<platform::ParticleSystem> loadParticle, unlockParticle, repairParticle;
  platform::Handle<platform::Transform> carHolder;

  static void Describe(platform::content::Fields<GarageController>& f);
  // Whether a live showroom exists.
  static bool Exists() { return static_cast<bool>(Instance); }

  void OnCreate() override;
  void OnEnable() override;
  void OnStart() override;

  void LoadCar(int current);
  void ChangeColor(int colorId) { OnColorSelect.Invoke(colorId); }
  void ChangeWheel(int wheelId) { OnWheelSelect.Invoke(wheelId); }
  void ChangeTire(int decalId) { OnTireSelect.Invoke(decalId); }

 private:
  void RestoreSnapshots(platform::SceneObject& car);
  void AnnounceParts(int current, int baseColor);
};

}  // namespace vehicle
