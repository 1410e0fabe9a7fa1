#include "screens/loading/UILoadingLevel.h"

#include <cmath>
#include <memory>

#include "core/data/DataManager.h"
#include "core/data/LocalConfig.h"
#include "core/flow/GameController.h"
#include "core/scenes/SceneHelper.h"
#include "core/ui/ScreenRoles.h"
#include "core/ui/UIManager.h"
#include "core/ui/UIToast.h"
#include "level/controller/LevelController.h"
#include "platform/core/Time.h"
#include "platform/log/Log.h"
#include "screens/ScreenSeams.h"
#include "screens/loading/LevelStart.h"

namespace screens {

ENGINE_REGISTER(UILoadingLevel)
ENGINE_METHOD(UILoadingLevel, OnOk)

namespace {
constexpr std::string_view kMrecStartLevel = "Mrec_Start_Level";
constexpr int kPoliceChase = static_cast<int>(core::LEVEL_MODE::POLICE_CHASE);
}  // namespace

void UILoadingLevel::Describe(platform::content::Fields<UILoadingLevel>& f) {
  DescribePopup(f);
  f.Add("thumb", &UILoadingLevel::thumb)
      .Add("description", &UILoadingLevel::description)
      .Add("title", &UILoadingLevel::title)
      .Add("loading", &UILoadingLevel::loading)
      .Add("imgFill", &UILoadingLevel::imgFill)
      .Add("percent", &UILoadingLevel::percent)
      .Add("btnOk", &UILoadingLevel::btnOk)
      .Add("maxTimeLoad", &UILoadingLevel::maxTimeLoad)
      .Add("speedLoad", &UILoadingLevel::speedLoad)
      .Add("_timeStep", &UILoadingLevel::_timeStep)
      .Add("mrecWait", &UILoadingLevel::mrecWait)
      .Add("sameSceneWait", &UILoadingLevel::sameSceneWait)
      .Add("loadFailedToast", &UILoadingLevel::loadFailedToast);
}

void UILoadingLevel::OnCreate() {
  core::PopupBase::OnCreate();
  core::flow::Register<core::LoadingLevelRole>(*this, *this);
}

void UILoadingLevel::OnDestroy() { core::flow::Unregister<core::LoadingLevelRole>(*this); }

void UILoadingLevel::ReSetData() {
  // A wait or load report of an earlier show must not count for this one.
  StopAllRoutines();
  ++show_;
  isLoadMrec = false;
  loaded = false;
  loadFailed_ = false;
  gaveUp_ = false;
  okPressed_ = false;
  fullFor_ = 0;
  targetLoad = 0;
  currentTimeLoad = 0;
  if (platform::SceneObject* indicator = loading.get()) indicator->SetActive(true);
  if (platform::ui::Image* fill = imgFill.get()) fill->set_fillAmount(0);
  if (platform::ui::Button* ok = btnOk.get()) ok->owner().SetActive(false);
}

void UILoadingLevel::LoadDataLevel() {
  core::DataManager* data = core::DataManager::Instance.get();
  core::LevelModel* level = data != nullptr ? data->CurrentLevel() : nullptr;
  platform::ui::Image* picture = thumb.get();
  if (level != nullptr) {
    if (picture != nullptr) {
      picture->sprite = level->thumbnail;
      const bool police = _player && _player->currentMode == kPoliceChase;
      if (police) {
        picture->SetNativeSize();
        picture->transform().set_localScale(platform::Vector3::one());
      } else {
        if (platform::RectTransform* rect = picture->owner().rectTransform()) rect->set_sizeOffset({188, 188});
        picture->transform().set_localScale({2, 2, 2});
      }
    }
    if (description) description->text = level->description;
    if (title) title->text = level->levelName;
  }
  if (!missionOpenWorld) return;
  const level::LevelController* run = level::LevelController::Instance.get();
  if (run == nullptr || run->missionData == nullptr || run->missionLevel == nullptr) return;
  for (const core::OpenWorldMissionMode& entry : run->missionData->listMissionModes) {
    if (entry.mode != run->missionLevel->mode) continue;
    if (picture != nullptr) {
      picture->sprite = entry.thumb;
      picture->SetNativeSize();
      picture->transform().set_localScale(platform::Vector3::one());
    }
    if (description) description->text = entry.Description;
    if (title) title->text = entry.Name;
    return;
  }
}

void UILoadingLevel::ShowStart() {
  core::PopupBase::ShowStart();
  ReSetData();
  LoadDataLevel();
}

void UILoadingLevel::ShowCompleted() {
  core::PopupBase::ShowCompleted();
  if (services::AdsController* ads = screens::Ads()) ads->ShowMrec(kMrecStartLevel, true);
}

void UILoadingLevel::HideStart() {
  core::PopupBase::HideStart();
  if (services::AdsController* ads = screens::Ads()) ads->HideMrec(kMrecStartLevel);
}

platform::Routine UILoadingLevel::LoadSceneRoutine(std::string scene) {
  co_await platform::WaitGameSeconds(0.1f);
  if (scene.empty()) co_return;
  platform::Handle<UILoadingLevel> self(this);
  const int show = show_;
  core::SceneHelper::LoadScene(scene, [self, show, scene](bool ok) {
    UILoadingLevel* card = self.get();
    if (card == nullptr || card->show_ != show) return;
    card->loaded = ok;
    if (!ok) {
      card->loadFailed_ = true;
      platform::Log::Error("[UILoadingLevel] Could not load " + scene);
    }
  });
}

platform::Routine UILoadingLevel::Wait() {
  co_await platform::WaitGameSeconds(sameSceneWait);
  loaded = true;
}

void UILoadingLevel::LoadScene() {
  newScene = true;
  std::string scene;
  core::GameController* game = core::GameController::Instance.get();
  core::DataManager* data = core::DataManager::Instance.get();
  core::LevelModel* level = data != nullptr ? data->CurrentLevel() : nullptr;
  if ((game == nullptr || !game->loadOpenWorld) && level != nullptr) scene = level->scene;
  StartRoutine(LoadSceneRoutine(scene));
}

void UILoadingLevel::NotLoadScene() {
  newScene = false;
  StartRoutine(Wait());
}

void UILoadingLevel::LoadOpenWorld() {
  newScene = true;
  StartRoutine(LoadSceneRoutine(std::string(core::LocalConfig::sceneName[3])));
}

void UILoadingLevel::LoadLevelOpenWorld() {
  newScene = false;
  levelOpenWorld = true;
  StartRoutine(Wait());
}

void UILoadingLevel::LoadMissonOpenWorld() {
  newScene = false;
  missionOpenWorld = true;
  StartRoutine(Wait());
}

// A level that cannot be loaded goes back to the garage with a word to the player, instead of a
// full bar that waits for ever.
void UILoadingLevel::GiveUp() {
  gaveUp_ = true;
  if (core::UIToast* toast = core::UIToast::Instance.get()) toast->Toast(loadFailedToast, 2);
  if (core::GameController* game = core::GameController::Instance.get()) game->BackGarage();
}

void UILoadingLevel::OnUpdate() {
  const float fill = imgFill ? imgFill->fillAmount() : std::min(1.0f, currentTimeLoad / maxTimeLoad);
  if (fill >= 1 && loaded) {
    fullFor_ += platform::Time::deltaTime();
    // Without an ad facade, or once the view has been awaited long enough, OK shows anyway.
    if (isLoadMrec || screens::Ads() == nullptr || fullFor_ >= mrecWait) {
      if (platform::SceneObject* indicator = loading.get()) indicator->SetActive(false);
      if (platform::ui::Button* ok = btnOk.get(); ok != nullptr && !okPressed_) ok->owner().SetActive(true);
    }
  } else {
    if (platform::ui::Image* bar = imgFill.get()) bar->set_fillAmount(currentTimeLoad / maxTimeLoad);
    if (loaded) targetLoad = 1;
    if (fill >= 1 && loadFailed_ && !gaveUp_) GiveUp();
  }
  if (currentTimeLoad < maxTimeLoad) {
    currentTimeLoad += platform::Time::deltaTime() * (targetLoad >= 1 ? speedLoad : 1);
  }
  if (platform::Time::time() - _startTime >= _timeStep) {
    if (platform::ui::Text* label = percent.get()) {
      const float shown = imgFill ? imgFill->fillAmount() : fill;
      label->text = std::to_string(static_cast<int>(std::floor(shown * 100))) + "%";
    }
    _startTime = platform::Time::time();
  }
  core::GameController* game = core::GameController::Instance.get();
  services::AdsController* ads = screens::Ads();
  if ((ads != nullptr && (ads->CheckMrec(kMrecStartLevel) || ads->AdsOff())) ||
      (game != nullptr && game->DisabledAds())) {
    isLoadMrec = true;
  }
}

void UILoadingLevel::OnOk() {
  if (okPressed_ || hiding()) return;  // one start per show
  okPressed_ = true;
  if (platform::ui::Button* ok = btnOk.get()) ok->owner().SetActive(false);
  services::AdsController* ads = screens::Ads();
  if (ads != nullptr && ads->inGarage()) {
    ads->set_inGarage(false);
    if (core::GameController* game = core::GameController::Instance.get()) game->ShowNativeDefault();
  }
  core::GameController* game = core::GameController::Instance.get();
  const bool openWorld = game != nullptr && game->loadOpenWorld;
  const bool police = _player && _player->currentMode == kPoliceChase;
  LevelStart step = LevelStart::None;
  if (!openWorld && LevelStartExists()) {
    if (levelOpenWorld) {
      step = LevelStart::StartLevel;
    } else if (newScene) {
      step = police ? LevelStart::StartLevelPolice : LevelStart::StartLevel;
    } else {
      step = police ? LevelStart::PrepareLevelPolice : LevelStart::PrepareNextLevel;
    }
  } else {
    step = missionOpenWorld ? LevelStart::StartMissonLevel : LevelStart::StartCity;
  }
  const bool clearLevelOpenWorld = !openWorld && LevelStartExists() && levelOpenWorld;
  const bool clearMission = (openWorld || !LevelStartExists()) && missionOpenWorld;
  Hide(true, [step] { RunLevelStart(step); });
  if (clearLevelOpenWorld) levelOpenWorld = false;
  if (clearMission) missionOpenWorld = false;
}

}  // namespace screens
