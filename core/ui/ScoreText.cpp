#include "core/ui/ScoreText.h"

#include "core/audio/AudioController.h"
#include "core/flow/GameController.h"
#include "platform/tween/Tweens.h"
#include "platform/util/Format.h"

namespace core {

ENGINE_REGISTER(ScoreText)

namespace {
// The live profile's balance, or none while the game controller has no profile.
const int* ProfileCoins() {
  GameController* game = GameController::Instance.get();
  return game != nullptr && game->_player != nullptr ? &game->_player->currentGold : nullptr;
}
}  // namespace

std::string ScoreText::Label(int value) const { return platform::FormatNumber(value, "N0", platform::Culture::German); }

void CoinCounter::set_Value(int value) {
  _value = value;
  if (txtValue) txtValue->text = Label(value);
}

platform::Tween& CoinCounter::Own(platform::Tween& tween) {
  std::erase_if(tweens_, [](const platform::TweenHandle& h) { return !h.IsActive(); });
  tweens_.emplace_back(tween);
  return tween.SetTarget(this);
}

platform::Tween& CoinCounter::ScaleIcon(float to) {
  // Through a handle: an icon beside the label may go mid-count while the counter stays.
  platform::Handle<platform::Transform> icon = Icon;
  return Own(
      platform::Tweens::To<platform::Vector3>([icon] { return icon ? icon->localScale() : platform::Vector3::one(); },
                                              [icon](platform::Vector3 scale) {
                                                if (platform::Transform* t = icon.get()) t->set_localScale(scale);
                                              },
                                              platform::Vector3{to, to, to}, ScaleDuration));
}

void CoinCounter::CountTo(int targetValue, bool ticks) {
  auto& count =
      platform::Tweens::To<int>([this] { return _value; }, [this](int v) { set_Value(v); }, targetValue, CountDuration);
  Own(count);
  if (!ticks) return;
  count.OnUpdate([] {
    if (AudioController* audio = AudioController::Instance.get()) audio->CounterTick();
  });
}

platform::Routine CoinCounter::StartAnim(int targetValue, bool sound) {
  set_Value(ResetValue ? 0 : _value);
  if (AudioController* audio = AudioController::Instance.get()) audio->CoinSound();
  if (Icon && targetValue > 0) {
    ScaleIcon(1.5f).SetEase(platform::Ease::InOutSine).OnComplete([this, targetValue, sound] {
      CountTo(targetValue, sound);
      tweens_.back().get()->OnComplete([this] { ScaleIcon(1.0f); });
    });
    co_await platform::WaitGameSeconds(ScaleDuration * 2 + CountDuration);
  } else {
    CountTo(targetValue, false);
    co_await platform::NextFrame();
  }
}

platform::Routine CoinCounter::AddCurrency(int targetValue) {
  co_await platform::WaitGameSeconds(0.2f);
  Emit(nullptr, nullptr, true, static_cast<float>(targetValue));
  co_await platform::WaitGameSeconds(1.5f);
  const int* coins = ProfileCoins();
  StartRoutine(StartAnim(coins != nullptr ? *coins : _value, true));
}

void CoinCounter::Emit(platform::Transform* _start, platform::Transform* _end, bool lookAtTarget, float _moneyValue) {
  if (_moneyValue <= 0 || !currencyParticle) return;
  if (_start == nullptr) _start = startDefault.get();
  if (_end == nullptr && hardFXPos) _end = &hardFXPos->transform();
  currencyParticle->Emit(_start, _end, lookAtTarget);
}

void CoinCounter::OnDisable() {
  // Completing one step may start the next (pop, count, shrink); those are finished too.
  while (!tweens_.empty()) {
    platform::TweenHandle handle = tweens_.front();
    tweens_.erase(tweens_.begin());
    handle.Complete();
  }
}

}  // namespace core
