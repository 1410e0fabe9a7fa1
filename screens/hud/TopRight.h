#pragma once
// The HUD's coin counter (TopRight) and its number label (ScoreTxtCoin), which eases towards its
// target a share of the gap every frame. Both only display: whoever pays has already saved.
#include <memory>
#include <string>

#include "core/profile/PlayerModel.h"
#include "platform/content/Content.h"
#include "platform/content/Fields.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Graphics.h"

namespace screens {

class ScoreTxtCoin : public platform::Component {
 public:
  ENGINE_TYPE(ScoreTxtCoin)
  float duration = 10;

  static void Describe(platform::content::Fields<ScoreTxtCoin>& f) { f.Add("duration", &ScoreTxtCoin::duration); }

  float Duration = 10;
  bool AutoPlay = false;
  std::string Format = "0";
  float Value() const { return _value; }
  // The target; with AutoPlay the count starts.
  void set_Value(float value);
  // Shows `value` at once and stops counting.
  void Snap(float value);
  void Play();
  void ResetCoin();
  bool animating() const { return _animating; }

  void OnStart() override;
  void OnUpdate() override;

 private:
  void Write();
  platform::Handle<platform::ui::Text> _text;
  float _value = 0;
  float _targetValue = 0;
  bool _animating = false;
  bool started_ = false;
};

class TopRight : public platform::Component {
 public:
  ENGINE_TYPE(TopRight)
  platform::Handle<platform::ui::Text> yourCoin;
  std::string spawnObj;  // the flying coin's template
  int amountObj = 100;
  platform::Handle<platform::Transform> spawnZone;
  float timeLife = 1;  // not read
  float timeMove = 1.5f;
  platform::Handle<platform::SceneObject> targetPosition;
  platform::Handle<platform::ui::Text> txtAddCoin;  // not read
  int currentCoin = 0;

  static void Describe(platform::content::Fields<TopRight>& f);

  int Coins() const { return _coin; }
  void set_Coins(int coins);
  // Counts the label up by `addCoin` with the coin sound; the profile is not touched.
  void AddCoin(int addCoin);
  // A burst of coins flies into the counter, then it counts up.
  void SpawnObj(int addAmount);
  void LoadForward() {}

  void OnEnable() override;

 private:
  void DestroySpawn();
  int _coin = 0;
};

// A top-bar holder of the profile; it shows nothing.
class UITop : public platform::Component {
 public:
  ENGINE_TYPE(UITop)
  void OnEnable() override;

 private:
  std::shared_ptr<core::PlayerModel> player_;
};

}  // namespace screens
