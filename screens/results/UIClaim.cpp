#include "screens/results/UIClaim.h"

#include "core/audio/AudioController.h"
#include "core/data/DataManager.h"
#include "core/profile/Coins.h"
#include "core/profile/Utility.h"
#include "core/ui/UIManager.h"
#include "platform/tween/Tweens.h"
#include "platform/util/Format.h"
#include "screens/ScreenSeams.h"
#include "screens/garage/UIGarage.h"
#include "screens/results/UIComplete.h"
#include "platform/i18n/Localization.h"
#include "services/analytics/PulseLogger.h"

namespace screens {

ENGINE_REGISTER(LevelUpPanel)
ENGINE_REGISTER(UIClaim)
ENGINE_REGISTER(UIClear)
ENGINE_METHOD(UIClaim, OnClaim)
ENGINE_METHOD(UIClaim, OnClose)
ENGINE_METHOD(UIClaim, OnClickAds)
ENGINE_METHOD(UIClear, OnClaim)
ENGINE_METHOD(UIClear, OnClaimAds)

namespace {

void SetShownScaled(const platform::Handle<platform::SceneObject>& object, bool shown, float scale) {
  if (platform::SceneObject* o = object.get()) {
    o->SetActive(shown);
    o->transform().set_localScale({scale, scale, scale});
  }
}

}  // namespace

void RefreshCoinDisplays() {
  core::UIManager* manager = core::UIManager::Instance.get();
  if (manager == nullptr) return;
  if (auto* win = dynamic_cast<UIComplete*>(manager->Complete.get()); win != nullptr && win->isActiveAndEnabled()) {
    win->UpdateCoin();
  }
  if (auto* garage = dynamic_cast<UIGarage*>(manager->Garage.get())) garage->UpdateCurrency();
}

// ---- level-up banner ----

void LevelUpPanel::StartAnim() {
  if (owner().effectiveActive()) StartRoutine(Animate());
}

platform::Routine LevelUpPanel::Animate() {
  platform::RectTransform* box = panel ? panel->rectTransform() : nullptr;
  platform::RectTransform* above = levelLineAbove ? levelLineAbove->rectTransform() : nullptr;
  platform::RectTransform* below = levelLineBelow ? levelLineBelow->rectTransform() : nullptr;
  if (box != nullptr) box->set_sizeOffset({box->sizeOffset().x, 314});
  if (above != nullptr) above->set_anchoredPosition({835, above->anchoredPosition().y});
  if (below != nullptr) below->set_anchoredPosition({-835, below->anchoredPosition().y});
  for (const auto* o : {&buttons, &gold, &money}) SetShownScaled(*o, false, 0);
  if (above != nullptr) platform::Tweens::AnchorPosX(*above, -235, 1).SetSnapping(true);
  if (below != nullptr) platform::Tweens::AnchorPosX(*below, 235, 1).SetSnapping(true);
  co_await platform::WaitGameSeconds(1);
  if (box != nullptr && panel) platform::Tweens::Size(*box, {box->sizeOffset().x, 788}, 1.5f).SetSnapping(true);
  co_await platform::WaitGameSeconds(1.5f);
  for (const auto* o : {&buttons, &gold, &money}) {
    if (platform::SceneObject* obj = o->get()) {
      obj->SetActive(true);
      platform::Tweens::Scale(obj->transform(), 1, 0.5f);
    }
  }
}

// ---- level-up claim ----

void UIClaim::Describe(platform::content::Fields<UIClaim>& f) {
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

void UIClaim::OnCreate() {
  core::PopupBase::OnCreate();
  core::flow::Register<core::LevelUpClaimRole>(*this, *this);
}

void UIClaim::OnDestroy() { core::flow::Unregister<core::LevelUpClaimRole>(*this); }

void UIClaim::set_Value(int value) {
  _value = value;
  if (platform::ui::Text* t = txtGold.get())
    t->text = "+" + platform::FormatNumber(value, "N0", platform::Culture::German);
}

void UIClaim::SetData(core::CLAIM_TYPE type, const std::string& icon, int goldAmount) {
  adPaid_ = false;
  if (type == core::CLAIM_TYPE::LEVEL_UP) {
    if (platform::ui::Text* t = title.get()) t->text = titleLevelUp;
    if (LevelUpPanel* banner = levelupPanel.get()) banner->StartAnim();
    if (platform::ui::Text* d = description.get(); d != nullptr && _player) {
      d->text = platform::i18n::Format("LEVEL: {0:00}", {_player->currentPlayerLevel});
    }
    count_.Kill();
    platform::Handle<UIClaim> self(this);
    count_ = platform::Tweens::To<int>(
                 [self] { return self ? self->_value : 0; },
                 [self](int v) {
                   if (UIClaim* s = self.get()) s->set_Value(v);
                 },
                 goldAmount, 0.5f, this)
                 .SetDelay(2.5f)
                 .SetEase(platform::Ease::Linear)
                 .OnStart([] {
                   if (core::AudioController* audio = core::AudioController::Instance.get()) audio->CoinSound();
                 });
  }
  if (platform::ui::Image* picture = thumb.get()) {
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
  const core::DataManager* data = core::DataManager::Instance.get();
  const core::LevelPlayerData* table = data != nullptr ? data->levelPlayer : nullptr;
  const int level = _player->currentPlayerLevel;  // counts from 1; checked before any arithmetic
  int coins = 0;
  if (table != nullptr && level >= 1 && level <= static_cast<int>(table->listLevelPlayer.size())) {
    coins = table->listLevelPlayer[static_cast<size_t>(level) - 1].rewardedGold;
  }
  services::PulseLogger::ClickButton("Claim_X2", _player->currentLevel);
  services::PulseLogger::EarnVirtualCurrency(coins, "X2 coins");
  core::Coins::Add(_player->currentGold, coins);
  core::Utility::SaveGameData(*_player);
  RefreshCoinDisplays();
  Hide(true);
}

// ---- mode cleared ----

void UIClear::SetUpData(const std::string& des, const std::string& thumbSprite, int coinAmount) {
  adPaid_ = false;
  _coin = coinAmount;
  if (platform::ui::Text* t = txtCoin.get()) t->text = "+ " + std::to_string(coinAmount);
  if (platform::ui::Text* t = txtDes.get()) t->text = des;
  if (platform::ui::Image* picture = thumb.get()) picture->sprite = thumbSprite;
}

void UIClear::ShowCompleted() {
  core::PopupBase::ShowCompleted();
  if (services::AdsController* ads = screens::Ads()) ads->ShowMrec("Mrec_Daily", true);
}

void UIClear::HideStart() {
  core::PopupBase::HideStart();
  if (services::AdsController* ads = screens::Ads()) ads->HideMrec("Mrec_Daily");
}

void UIClear::OnClaim() {
  RefreshCoinDisplays();
  Hide(true);
}

void UIClear::OnClaimAds() {
  if (adPaid_ || !_player) return;
  adPaid_ = true;
  core::Coins::Add(_player->currentGold, _coin);
  core::Utility::SaveGameData(*_player);
  RefreshCoinDisplays();
  Hide(true);
}

}  // namespace screens
