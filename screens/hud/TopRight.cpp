/*
 * Shows the coin balance and animates additions to it. TopRight keeps the integer balance in
 * currentCoin and hands start and target to the ScoreTxtCoin on its label, which closes the gap
 * over later frames in OnUpdate. SpawnObj dresses up the same AddCoin with a burst of coin objects
 * and a scale effect on the label. The profile is only read, in the OnEnable methods.
 */
#include "screens/hud/TopRight.h"

#include <algorithm>
#include <cmath>

#include "core/audio/AudioController.h"
#include "core/flow/GameController.h"
#include "core/profile/Coins.h"
#include "platform/core/Time.h"
#include "platform/tween/Tweens.h"
#include "platform/util/Format.h"
#include "platform/util/Random.h"

namespace screens {

ENGINE_REGISTER(ScoreTxtCoin)
ENGINE_REGISTER(TopRight)
ENGINE_REGISTER(UITop)

namespace {
std::string CoinText(float value, const std::string& format) {
  // N0 is paired with the German culture here and in TopRight::OnEnable, so the text written
  // directly and the counter's own text agree.
  const platform::Culture culture = format == "N0" ? platform::Culture::German : platform::Culture::Invariant;
  return platform::FormatNumber(value, format, culture);
}
}  // namespace

// ---- ScoreTxtCoin ----

void ScoreTxtCoin::OnStart() {
  _text = FindComponent<platform::ui::Text>();
  // The defaults are applied on the first start only, so a repeated OnStart would leave a Format
  // set since then alone.
  if (!started_) {
    Format = "0";
    AutoPlay = false;
    Duration = duration;
  }
  started_ = true;
}

void ScoreTxtCoin::set_Value(float value) {
  _targetValue = value;
  if (AutoPlay) Play();
}

void ScoreTxtCoin::Snap(float value) {
  _value = _targetValue = value;
  _animating = false;
  // Snap may be called before OnStart has found the label, so it looks for the label itself.
  if (!_text) _text = FindComponent<platform::ui::Text>();
  Write();
}

void ScoreTxtCoin::Play() { _animating = std::abs(_value - _targetValue) > 0.01f; }

void ScoreTxtCoin::ResetCoin() {
  _animating = false;
  if (!_text) _text = FindComponent<platform::ui::Text>();
  if (platform::ui::Text* text = _text.get()) text->text = "100";
  _value = 100;
  Duration = duration;
}

void ScoreTxtCoin::Write() {
  platform::ui::Text* text = _text.get();
  if (text == nullptr) return;
  const std::string shown = CoinText(_value, Format);
  if (text->text != shown) text->text = shown;
}

void ScoreTxtCoin::OnUpdate() {
  if (!_animating) return;
  // Duration acts as a rate, not a time: at 10 and a frame of 0.02 s the step is 0.2, so a gap of
  // 100 shrinks to 80, then 64. The clamp keeps a frame longer than 0.1 s from overshooting the
  // target.
  const float step = std::clamp(Duration * platform::Time::deltaTime(), 0.0f, 1.0f);
  _value += (_targetValue - _value) * step;
  // Each step closes only a share of the gap, so the count would go on creeping nearer; the last
  // hundredth is closed outright.
  if (std::abs(_value - _targetValue) < 0.01f) {
    _value = _targetValue;
    _animating = false;
  }
  Write();
}

// ---- TopRight ----

void TopRight::Describe(platform::content::Fields<TopRight>& f) {
  f.Add("yourCoin", &TopRight::yourCoin)
      .Add("spawnObj", &TopRight::spawnObj)
      .Add("amountObj", &TopRight::amountObj)
      .Add("spawnZone", &TopRight::spawnZone)
      .Add("timeLife", &TopRight::timeLife)
      .Add("timeMove", &TopRight::timeMove)
      .Add("targetPosition", &TopRight::targetPosition)
      .Add("txtAddCoin", &TopRight::txtAddCoin);
}

void TopRight::OnEnable() {
  if (spawnZone) {
    if (platform::SceneObject* zone = platform::SceneObject::FindWithTag("UIanimation")) spawnZone = &zone->transform();
  }
  core::GameController* game = core::GameController::Instance.get();
  if (game != nullptr && game->_player) currentCoin = game->_player->currentGold;
  if (platform::ui::Text* label = yourCoin.get()) {
    label->text = platform::FormatNumber(currentCoin, "N0", platform::Culture::German);
    // The number label writes in its own format: the balance's, as every count-up does.
    if (auto* counter = label->FindComponent<ScoreTxtCoin>()) {
      counter->Format = "N0";
      counter->Snap(static_cast<float>(currentCoin));
    }
  }
}

void TopRight::set_Coins(int coins) {
  _coin = coins;
  if (platform::ui::Text* label = yourCoin.get()) label->text = std::to_string(coins);
}

void TopRight::AddCoin(int addCoin) {
  const int target = core::Coins::Added(currentCoin, addCoin);
  if (platform::ui::Text* label = yourCoin.get()) {
    if (auto* counter = label->FindComponent<ScoreTxtCoin>()) {
      // Set again for each count, because the counter's first OnStart puts Format back to "0".
      counter->Format = "N0";
      // currentCoin already holds the full result of the previous addition. If that one is still
      // counting from 500 to 600, the label jumps to 600 and the new count starts there.
      counter->Snap(static_cast<float>(currentCoin));
      counter->set_Value(static_cast<float>(target));
      // AutoPlay is off by default, and then set_Value only stores the target.
      counter->Play();
    }
  }
  currentCoin = target;
  if (core::AudioController* audio = core::AudioController::Instance.get()) audio->CoinSound();
}

void TopRight::DestroySpawn() {
  platform::Transform* zone = spawnZone.get();
  if (zone == nullptr) return;
  // Walks backwards so that a child leaving the list can't shift those still to be visited. Every
  // child of the zone goes, not just spawned coins.
  for (int i = zone->childCount() - 1; i >= 0; --i) platform::Destroy(&zone->GetChild(i)->owner());
}

void TopRight::SpawnObj(int addAmount) {
  platform::Transform* zone = spawnZone.get();
  const platform::Template* coinTemplate =
      spawnObj.empty() ? nullptr : platform::ResourceStore::Load<platform::Template>(spawnObj);
  // A missing template or zone only drops the burst; the balance is still counted up below.
  if (coinTemplate != nullptr && zone != nullptr) {
    const platform::Vector3 target =
        targetPosition ? targetPosition->transform().position() : platform::Vector3::zero();
    for (int i = 0; i < amountObj; ++i) {
      platform::SceneObject* coin = platform::Instantiate(*coinTemplate, &zone->owner());
      coin->transform().set_localPosition({static_cast<float>(platform::Random::Range(-450, 450)),
                                           static_cast<float>(platform::Random::Range(-260, 260)), 0});
      platform::Tweens::Move(coin->transform(), target - platform::Vector3(21, 0, 0), timeMove)
          .SetEase(platform::Ease::OutElastic);
    }
  }
  // The delayed call goes through a handle, so it can find this component gone. Its delay equals
  // the coins' flight time, timeMove.
  platform::Handle<TopRight> self(this);
  CallLater("DestroySpawn", timeMove, [self] {
    if (TopRight* t = self.get()) t->DestroySpawn();
  });
  AddCoin(addAmount);
  if (platform::ui::Text* label = yourCoin.get()) {
    label->transform().set_localScale({0.2f, 0.2f, 0.2f});
    platform::Tweens::Scale(label->transform(), 1, 0.5f).SetEase(platform::Ease::InElastic);
  }
}

// ---- UITop ----

void UITop::OnEnable() {
  if (core::GameController* game = core::GameController::Instance.get()) player_ = game->_player;
}

}  // namespace screens
