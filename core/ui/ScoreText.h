#pragma once
// Animated coin labels: the player's balance (ScoreText) and a "+" amount (TotalGold). A
// count-up pops the coin icon, counts the label to its target and shrinks the icon back; a
// coin burst may fly into the counter first (AddCurrency). The counters only display: the
// screens change and save the coins before they animate.
#include <string>
#include <vector>

#include "platform/content/Fields.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Graphics.h"

// What plays the coin burst of a counter (the coin particle flight component implements it).
namespace core {

class CoinFlight : public platform::Component {
 public:
  virtual void Emit(platform::Transform* start, platform::Transform* end, bool lookAtTarget) = 0;
};

// The behaviour both counters share; only the label text differs.
class CoinCounter : public platform::Component {
 public:
  platform::Handle<CoinFlight> currencyParticle;
  platform::Handle<platform::SceneObject> hardFXPos;
  platform::Handle<platform::Transform> startDefault;
  float ScaleDuration = 0.15f;
  float CountDuration = 0.5f;
  platform::Handle<platform::Transform> Icon;
  platform::Handle<platform::ui::Text> txtValue;
  bool ResetValue = true;

  template <typename T>
  static void DescribeCounter(platform::content::Fields<T>& f) {
    f.Add("currencyParticle", &T::currencyParticle)
        .Add("hardFXPos", &T::hardFXPos)
        .Add("startDefault", &T::startDefault)
        .Add("ScaleDuration", &T::ScaleDuration)
        .Add("CountDuration", &T::CountDuration)
        .Add("Icon", &T::Icon)
        .Add("txtValue", &T::txtValue)
        .Add("ResetValue", &T::ResetValue);
  }

  int Value() const { return _value; }
  // Stores the value and writes the label.
  void set_Value(int value);

  // Counts the label up to `targetValue`; started by the caller on this component.
  platform::Routine StartAnim(int targetValue, bool sound);
  // A coin burst, then a count-up to the profile's coins at that moment.
  platform::Routine AddCurrency(int targetValue);
  // Plays the coin burst when `_moneyValue` is above 0 and a burst is set; a missing start is
  // `startDefault`, a missing end `hardFXPos`.
  void Emit(platform::Transform* _start, platform::Transform* _end, bool lookAtTarget, float _moneyValue);

  // Closing the counter's screen finishes its own count at once (other tweens are left alone).
  void OnDisable() override;

 protected:
  virtual std::string Label(int value) const = 0;

 private:
  platform::Tween& Own(platform::Tween& tween);
  // Tweens the icon's uniform scale to `to` over ScaleDuration.
  platform::Tween& ScaleIcon(float to);
  void CountTo(int targetValue, bool ticks);
  int _value = 0;
  std::vector<platform::TweenHandle> tweens_;
};

// The player's coin balance: "12.500".
class ScoreText : public CoinCounter {
 public:
  ENGINE_TYPE(ScoreText)
  static void Describe(platform::content::Fields<ScoreText>& f) { DescribeCounter(f); }

 protected:
  std::string Label(int value) const override;
};

}  // namespace core
