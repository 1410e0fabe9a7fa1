#include "screens/results/UIClaim.h"

#include "core/audio/AudioController.h"
#include "core/data/DataManager.h"
#include "core/profile/Coins.h"
#include "core/profile/Utility.h"
#include "core/ui/UIManager.h"
#include "platform/tween/Tweens.h"
#include "platform/util/Format.h"
#include "screens/ScreenSeams.h"
#include "screens/results/UIComplete.h"
#include "platform/i18n/Localization.h"

ENGINE_REGISTER(LevelUpPanel)
ENGINE_REGISTER(UIClaim)
ENGINE_REGISTER(UIClear)
ENGINE_METHOD(UIClaim, OnClaim)
ENGINE_METHOD(UIClaim, OnClose)
ENGINE_METHOD(UIClaim, OnClickAds)
ENGINE_METHOD(UIClear, OnClaim)
ENGINE_METHOD(UIClear, OnClaimAds)

namespace {

void SetShownScaled(const engine::Handle<engine::SceneObject>& object, bool shown, float scale) {
  if (engine::SceneObject* o = object.get()) {
    o->SetActive(shown);
    o->transform().set_localScale({scale, scale, scale});
  }
}

}  // namespace

void RefreshCoinDisplays() {
  UIManager* manager = UIManager::Instance.get();
  if (manager == nullptr) return;
  if (auto* win = dynamic_cast<UIComplete*>(manager->Complete.get()); win != nullptr && win->isActiveAndEnabled()) {
    win->UpdateCoin();
  }
  if (auto* garage = dynamic_cast<GarageCurrencyRole*>(manager->Garage.get())) garage->UpdateCurrency();
}

// ---- level-up banner ----

void LevelUpPanel::StartAnim() {
  if (owner().effectiveActive()) StartRoutine(Animate());
}

engine::Routine LevelUpPanel::Animate() {
  engine::RectTransform* box = panel ? panel->rectTransform() : nullptr;
  engine::RectTransform* above = levelLineAbove ? levelLineAbove->rectTransform() : nullptr;
  engine::RectTransform* below = levelLineBelow ? levelLineBelow->rectTransform() : nullptr;
  if (box != nullptr) box->set_sizeOffset({box->sizeOffset().x, 314});
  if (above != nullptr) above->set_anchoredPosition({835, above->anchoredPosition().y});
  if (below != nullptr) below->set_anchoredPosition({-835, below->anchoredPosition().y});
  for (const auto* o : {&buttons, &gold, &money}) SetShownScaled(*o, false, 0);
  if (above != nullptr) engine::Tweens::AnchorPosX(*above, -235, 1).SetSnapping(true);
  if (below != nullptr) engine::Tweens::AnchorPosX(*below, 235, 1).SetSnapping(true);
  co_await engine::WaitGameSeconds(1);
  if (box != nullptr && panel) engine::Tweens::Size(*box, {box->sizeOffset().x, 788}, 1.5f).SetSnapping(true);
  co_await engine::WaitGameSeconds(1.5f);
  for (const auto* o : {&buttons, &gold, &money}) {
    if (engine::SceneObject* obj = o->get()) {
      obj->SetActive(true);
      engine::Tweens::Scale(obj->transform(), 1, 0.5f);
    }
  }
}

// ---- level-up claim ----

void UIClaim::Describe(engine::content::Fields<UIClaim>& f) {
  DescribePopup(f);
  f.Add("title", &UIClaim::title)
      .Add("_goldObj", &UIClaim::_goldObj)
      .Add("txtGold", &UIClaim::txtGold)
      .Add("thumb", &UIClaim::thumb)
      .Add("description", &UIClaim::description)
      .Add("thumbDefault", &UIClaim::thumbDefault)
      .Add("levelupPanel", &UIClaim::levelupPanel)
      .Add("titleLevelUp", &UIClaim::titleLevelUp);
}

void UIClaim::set_Value(int value) {
  _value = value;
  if (engine::ui::Text* t = txtGold.get()) t->text = "+" + engine::FormatNumber(value, "N0", engine::Culture::German);
}

void UIClaim::SetData(CLAIM_TYPE type, const std::string& icon, int goldAmount) {
  adPaid_ = false;
  if (type == CLAIM_TYPE::LEVEL_UP) {
    if (engine::ui::Text* t = title.get()) t->text = titleLevelUp;
    if (LevelUpPanel* banner = levelupPanel.get()) banner->StartAnim();
    if (engine::ui::Text* d = description.get(); d != nullptr && _player) {
      d->text = engine::i18n::Format("LEVEL: {0:00}", {_player->currentPlayerLevel});
    }
    count_.Kill();
    engine::Handle<UIClaim> self(this);
    count_ = engine::Tweens::To<int>(
                 [self] { return self ? self->_value : 0; },
                 [self](int v) {
                   if (UIClaim* s = self.get()) s->set_Value(v);
                 },
                 goldAmount, 0.5f, this)
                 .SetDelay(2.5f)
                 .SetEase(engine::Ease::Linear)
                 .OnStart([] {
                   if (AudioController* audio = AudioController::Instance.get()) audio->CoinSound();
                 });
  }
  if (engine::ui::Image* picture = thumb.get()) {
    picture->sprite = icon.empty() ? thumbDefault : icon;
    picture->SetNativeSize();
  }
}

void UIClaim::OnClaim() {
  RefreshCoinDisplays();
  Hide(true);
}

void UIClaim::OnClose() { Hide(true); }

void UIClaim::OnClickAds() {
  if (adPaid_ || !_player) return;  // once per show, whatever reports the pay-out
  adPaid_ = true;
  const DataManager* data = DataManager::Instance.get();
  const LevelPlayerData* table = data != nullptr ? data->levelPlayer : nullptr;
  const int row = _player->currentPlayerLevel - 1;
  int coins = 0;
  if (table != nullptr && row >= 0 && row < static_cast<int>(table->listLevelPlayer.size())) {
    coins = table->listLevelPlayer[static_cast<size_t>(row)].rewardedGold;
  }
  screens::ClickButton("Claim_X2", _player->currentLevel);
  if (ScreenAnalyticsRole* analytics = screens::Analytics()) analytics->EarnVirtualCurrency(coins, "X2 coins");
  Coins::Add(_player->currentGold, coins);
  Utility::SaveGameData(*_player);
  RefreshCoinDisplays();
  Hide(true);
}

// ---- mode cleared ----

void UIClear::SetUpData(const std::string& des, const std::string& thumbSprite, int coinAmount) {
  adPaid_ = false;
  _coin = coinAmount;
  if (engine::ui::Text* t = txtCoin.get()) t->text = "+ " + std::to_string(coinAmount);
  if (engine::ui::Text* t = txtDes.get()) t->text = des;
  if (engine::ui::Image* picture = thumb.get()) picture->sprite = thumbSprite;
}

void UIClear::ShowCompleted() {
  PopupBase::ShowCompleted();
  if (Velto::ScreenAdsRole* ads = screens::Ads()) ads->ShowMrec("Mrec_Daily", true);
}

void UIClear::HideStart() {
  PopupBase::HideStart();
  if (Velto::ScreenAdsRole* ads = screens::Ads()) ads->HideMrec("Mrec_Daily");
}

void UIClear::OnClaim() {
  RefreshCoinDisplays();
  Hide(true);
}

void UIClear::OnClaimAds() {
  if (adPaid_ || !_player) return;
  adPaid_ = true;
  Coins::Add(_player->currentGold, _coin);
  Utility::SaveGameData(*_player);
  RefreshCoinDisplays();
  Hide(true);
}
