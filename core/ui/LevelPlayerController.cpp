#include "core/ui/LevelPlayerController.h"

#include <algorithm>

#include "core/data/DataManager.h"
#include "core/flow/GameController.h"
#include "core/profile/Coins.h"
#include "core/profile/LevelProgress.h"
#include "core/profile/Utility.h"
#include "core/ui/UIManager.h"
#include "platform/tween/Tweens.h"
#include "platform/i18n/Localization.h"

namespace core {

ENGINE_REGISTER(LevelPlayerController)

namespace {
constexpr float kFillSeconds = 1.0f;
constexpr float kPassPause = 1.2f;

const LevelPlayerData* Table() {
  const DataManager* data = DataManager::Instance.get();
  return data != nullptr ? data->levelPlayer : nullptr;
}

const LevelPlayer* Row(const LevelPlayerData& table, int level) {
  if (level < 0 || level >= static_cast<int>(table.listLevelPlayer.size())) return nullptr;
  return &table.listLevelPlayer[static_cast<size_t>(level)];
}
}  // namespace

void LevelPlayerController::Describe(platform::content::Fields<LevelPlayerController>& f) {
  using L = LevelPlayerController;
  f.Add("txtValue", &L::txtValue).Add("fill", &L::fill).Add("handle", &L::handle);
}

void LevelPlayerController::CalculateLevel(PlayerModel& player, const LevelPlayerData& table, int expAmount) {
  if (player.currentPlayerLevel >= kMaxLevel || expAmount < 0) return;
  int64_t gain = expAmount;
  while (true) {
    const LevelPlayer* row = Row(table, player.currentPlayerLevel);
    if (row == nullptr) break;
    gain = gain + player.currentExp - row->expRequired;
    if (gain < 0) {
      player.currentExp = static_cast<int>(std::clamp<int64_t>(gain + row->expRequired, 0, INT32_MAX));
      break;
    }
    player.currentPlayerLevel += 1;
    player.currentExp = 0;
    Coins::Add(player.currentGold, row->rewardedGold);
    if (player.currentPlayerLevel >= kMaxLevel) break;
  }
  Utility::SaveGameData(player);
}

int LevelPlayerController::Required(int level) const {
  const LevelPlayerData* table = Table();
  const LevelPlayer* row = table != nullptr ? Row(*table, level) : nullptr;
  return row != nullptr ? row->expRequired : 0;
}

void LevelPlayerController::set_Level(int level) {
  level_ = level;
  if (platform::ui::Text* label = txtValue.get()) label->text = platform::i18n::Format("LEVEL :{0}", {level});
}

void LevelPlayerController::AnimateGain(int expAmount) {
  expReceived = expAmount;
  StartRoutine(AnimateBar());
}

void LevelPlayerController::SetLevelPlayer(int expAmount) {
  AnimateGain(expAmount);
  if (!_player) return;
  if (_player->currentPlayerLevel < kMaxLevel) {
    if (const LevelPlayerData* table = Table()) CalculateLevel(*_player, *table, expAmount);
  }
  Utility::SaveGameData(*_player);
}

platform::Routine LevelPlayerController::AnimateBar() {
  while (true) {
    if (!_player || _player->currentPlayerLevel >= kMaxLevel) co_return;
    const int required = Required(Level());
    expReceived = static_cast<int>(std::clamp<int64_t>(static_cast<int64_t>(expReceived) + currentExp - required,
                                                       INT32_MIN, INT32_MAX));
    currentExp = 0;
    platform::Handle<platform::ui::Image> bar = fill;
    auto setFill = [bar](float v) {
      if (bar) bar->set_fillAmount(v);
    };
    auto getFill = [bar] { return bar ? bar->fillAmount() : 0.0f; };
    if (expReceived < 0) {
      currentExp = expReceived + required;
      const float target = required > 0 ? static_cast<float>(currentExp) / static_cast<float>(required) : 1.0f;
      platform::Tweens::To<float>(getFill, setFill, target, kFillSeconds, this).SetEase(platform::Ease::Linear);
    } else {
      platform::Handle<LevelPlayerController> self = this;
      platform::Tweens::To<float>(getFill, setFill, 1.0f, kFillSeconds, this)
          .SetEase(platform::Ease::Linear)
          .OnComplete([self, setFill] {
            if (!self) return;
            self->set_Level(self->Level() + 1);
            setFill(0);
            UIManager* ui = UIManager::Instance.get();
            PopupBase* claim = ui != nullptr ? ui->LevelUp.get() : nullptr;
            if (claim == nullptr) return;
            claim->Show(true, [self] {
              const LevelPlayerData* table = Table();
              if (!self || !self->_player || table == nullptr) return;
              // The coins of the level just left.
              const LevelPlayer* row = Row(*table, self->Level() - 1);
              if (auto* data = flow::Find<LevelUpClaimRole>()) {
                data->SetData(CLAIM_TYPE::LEVEL_UP, row != nullptr ? row->rewardedGold : 0);
              }
            });
          });
    }
    co_await platform::WaitGameSeconds(kPassPause);
    if (expReceived <= 0) co_return;
  }
}

void LevelPlayerController::Handle() {
  platform::RectTransform* marker = handle.get();
  const platform::ui::Image* bar = fill.get();
  const platform::RectTransform* rect = bar != nullptr ? bar->owner().rectTransform() : nullptr;
  if (marker == nullptr || rect == nullptr) return;
  marker->set_anchoredPosition({rect->size().x * bar->fillAmount(), 0});
}

void LevelPlayerController::OnEnable() {
  const GameController* game = GameController::Instance.get();
  if (game == nullptr) return;
  _player = game->_player;
  if (!_player) return;
  set_Level(_player->currentPlayerLevel);
  currentExp = _player->currentExp;
  if (Table() == nullptr) return;
  if (platform::ui::Image* bar = fill.get()) {
    const int required = Required(Level());
    bar->set_fillAmount(Level() >= kMaxLevel || required <= 0 ? 1.0f
                                                              : static_cast<float>(currentExp) / static_cast<float>(required));
  }
}

void LevelPlayerController::OnDisable() { platform::Tweens::CompleteAll(); }

}  // namespace core
