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

ENGINE_REGISTER(ScoreTxtCoin)
ENGINE_REGISTER(TopRight)
ENGINE_REGISTER(UITop)

namespace {
std::string CoinText(float value, const std::string& format) {
  const engine::Culture culture = format == "N0" ? engine::Culture::German : engine::Culture::Invariant;
  return engine::FormatNumber(value, format, culture);
}
}  // namespace

// ---- ScoreTxtCoin ----

void ScoreTxtCoin::OnStart() {
  _text = FindComponent<engine::ui::Text>();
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
  if (!_text) _text = FindComponent<engine::ui::Text>();
  Write();
}

void ScoreTxtCoin::Play() { _animating = std::abs(_value - _targetValue) > 0.01f; }

void ScoreTxtCoin::ResetCoin() {
  _animating = false;
  if (!_text) _text = FindComponent<engine::ui::Text>();
  if (engine::ui::Text* text = _text.get()) text->text = "100";
  _value = 100;
  Duration = duration;
}

void ScoreTxtCoin::Write() {
  engine::ui::Text* text = _text.get();
  if (text == nullptr) return;
  const std::string shown = CoinText(_value, Format);
  if (text->text != shown) text->text = shown;
}

void ScoreTxtCoin::OnUpdate() {
  if (!_animating) return;
  const float step = std::clamp(Duration * engine::Time::deltaTime(), 0.0f, 1.0f);
  _value += (_targetValue - _value) * step;
  if (std::abs(_value - _targetValue) < 0.01f) {
    _value = _targetValue;
    _animating = false;
  }
  Write();
}

// ---- TopRight ----

void TopRight::Describe(engine::content::Fields<TopRight>& f) {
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
    if (engine::SceneObject* zone = engine::SceneObject::FindWithTag("UIanimation")) spawnZone = &zone->transform();
  }
  GameController* game = GameController::Instance.get();
  if (game != nullptr && game->_player) currentCoin = game->_player->currentGold;
  if (engine::ui::Text* label = yourCoin.get()) {
    label->text = engine::FormatNumber(currentCoin, "N0", engine::Culture::German);
    // The number label writes in its own format: the balance's, as every count-up does.
    if (auto* counter = label->FindComponent<ScoreTxtCoin>()) {
      counter->Format = "N0";
      counter->Snap(static_cast<float>(currentCoin));
    }
  }
}

void TopRight::set_Coins(int coins) {
  _coin = coins;
  if (engine::ui::Text* label = yourCoin.get()) label->text = std::to_string(coins);
}

void TopRight::AddCoin(int addCoin) {
  const int target = Coins::Added(currentCoin, addCoin);
  if (engine::ui::Text* label = yourCoin.get()) {
    if (auto* counter = label->FindComponent<ScoreTxtCoin>()) {
      counter->Format = "N0";
      counter->Snap(static_cast<float>(currentCoin));
      counter->set_Value(static_cast<float>(target));
      counter->Play();
    }
  }
  currentCoin = target;
  if (AudioController* audio = AudioController::Instance.get()) audio->CoinSound();
}

void TopRight::DestroySpawn() {
  engine::Transform* zone = spawnZone.get();
  if (zone == nullptr) return;
  for (int i = zone->childCount() - 1; i >= 0; --i) engine::Destroy(&zone->GetChild(i)->owner());
}

void TopRight::SpawnObj(int addAmount) {
  engine::Transform* zone = spawnZone.get();
  const engine::Template* coinTemplate =
      spawnObj.empty() ? nullptr : engine::ResourceStore::Load<engine::Template>(spawnObj);
  if (coinTemplate != nullptr && zone != nullptr) {
    const engine::Vector3 target = targetPosition ? targetPosition->transform().position() : engine::Vector3::zero();
    for (int i = 0; i < amountObj; ++i) {
      engine::SceneObject* coin = engine::Instantiate(*coinTemplate, &zone->owner());
      coin->transform().set_localPosition({static_cast<float>(engine::Random::Range(-450, 450)),
                                           static_cast<float>(engine::Random::Range(-260, 260)), 0});
      engine::Tweens::Move(coin->transform(), target - engine::Vector3(21, 0, 0), timeMove)
          .SetEase(engine::Ease::OutElastic);
    }
  }
  engine::Handle<TopRight> self(this);
  CallLater("DestroySpawn", timeMove, [self] {
    if (TopRight* t = self.get()) t->DestroySpawn();
  });
  AddCoin(addAmount);
  if (engine::ui::Text* label = yourCoin.get()) {
    label->transform().set_localScale({0.2f, 0.2f, 0.2f});
    engine::Tweens::Scale(label->transform(), 1, 0.5f).SetEase(engine::Ease::InElastic);
  }
}

// ---- UITop ----

void UITop::OnEnable() {
  if (GameController* game = GameController::Instance.get()) player_ = game->_player;
}
