/*
 * Runs the open city's interactive objects: challenge markers, speed cameras, time pick-ups,
 * breakable props, labels that face the camera and per-layer draw distances. A marker chooses its
 * offer when the car enters, slows time and opens a popup; accepting starts the job or level,
 * while driving off closes the popup and restores time. The objects share no state directly but
 * meet in the level controller, the game controller and the player's profile. Those are looked up
 * when needed and checked for null, since they may be absent.
 */
#include "level/missions/OpenWorldPoints.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/audio/AudioController.h"
#include "core/data/DataManager.h"
#include "core/data/LocalConfig.h"
#include "core/flow/GameController.h"
#include "core/flow/TimeScale.h"
#include "core/profile/Utility.h"
#include "core/ui/ScreenRoles.h"
#include "core/ui/UIManager.h"
#include "level/controller/LevelController.h"
#include "level/controller/LevelSeams.h"
#include "platform/content/Content.h"
#include "platform/core/Time.h"
#include "platform/log/Log.h"
#include "platform/tween/Tweens.h"

namespace level {

ENGINE_REGISTER(AcceptPoint)
ENGINE_REGISTER(SpeedPoint)
ENGINE_REGISTER(OpenWorldWaypoint)
ENGINE_REGISTER(DamageableItem)
ENGINE_REGISTER(RotateCanvas)
ENGINE_REGISTER(RotateImage)
ENGINE_REGISTER(CameraRenderManager)

namespace {

constexpr float kSlowMotion = 0.3f;      // the time scale while an offer is open
constexpr float kSlowMotionTween = 0.5f;  // unscaled seconds to reach it

// Takes a pointer to a UIManager member, so one helper serves every popup. The result is null when
// there is no manager or its handle is empty, so callers have to check it.
core::PopupBase* Screen(platform::Handle<core::PopupBase> core::UIManager::*which) {
  core::UIManager* ui = core::UIManager::Instance.get();
  return ui != nullptr ? (ui->*which).get() : nullptr;
}

// Relies on the examination modes being consecutive in the enum: a mode inserted between
// EXAMINATION_US and EXAMINATION_IN is treated as an examination too.
bool IsExamination(core::LEVEL_MODE mode) {
  const int m = static_cast<int>(mode);
  return m >= static_cast<int>(core::LEVEL_MODE::EXAMINATION_US) &&
         m <= static_cast<int>(core::LEVEL_MODE::EXAMINATION_IN);
}

void EngineOff() {
  LevelController* controller = LevelController::Instance.get();
  if (auto* car = controller != nullptr ? controller->carController.get() : nullptr) car->ChangeEngine(false);
}

}  // namespace

// ---- challenge marker ----

void AcceptPoint::Describe(platform::content::Fields<AcceptPoint>& f) {
  f.Add("canTrigger", &AcceptPoint::canTrigger)
      .Add("collider", &AcceptPoint::collider)
      .Add("levelMode", &AcceptPoint::levelMode)
      .Add("isFreeCoin", &AcceptPoint::isFreeCoin)
      .Add("isTaxiLevel", &AcceptPoint::isTaxiLevel)
      .Add("taxiData", &AcceptPoint::taxiData);
}

// The offer is chosen before anything visible happens. When none is found the method returns with
// canTrigger still set and time at normal speed, so the next entry tries again. A free-coin marker
// needs no level, and isFreeCoin wins when isTaxiLevel is set as well.
void AcceptPoint::OnCarEnter(platform::Collider& /*car*/) {
  if (!canTrigger) return;
  level = nullptr;
  offered_ = nullptr;
  levelTaxi = nullptr;
  accepted_ = false;
  if (!isFreeCoin && isTaxiLevel) {
    levelTaxi = RandomLevelTaxi();
    if (levelTaxi == nullptr) {
      platform::Log::Warning("[AcceptPoint] " + owner().name() + ": no taxi job to offer");
      return;
    }
  } else if (!isFreeCoin) {
    offered_ = level = RandomLevel();
    if (level == nullptr) {
      platform::Log::Warning("[AcceptPoint] " + owner().name() + ": no level to offer");
      return;
    }
  }
  if (core::PopupBase* mission = Screen(&core::UIManager::MissonEmergency);
      mission != nullptr && mission->owner().effectiveActive()) {
    mission->Hide(true);
  }
  // From here until the offer is accepted or the car leaves, a further enter is ignored; OnCarExit
  // reads the cleared flag as an offer being open.
  canTrigger = false;
  if (isFreeCoin) {
    if (core::PopupBase* popup = Screen(&core::UIManager::AcceptChallenge)) {
      popup->Show(true);
      if (auto* offer = core::flow::Find<level::LevelOfferRole>()) offer->SetData(core::LEVEL_MODE::NONE, nullptr);
    }
  } else if (isTaxiLevel) {
    AddLevelTaxiAction();
  } else {
    AddLevelAction();
  }
  LevelController::SlowTimeForOffer(kSlowMotion, kSlowMotionTween);
}

void AcceptPoint::OnCarExit(platform::Collider& /*car*/) {
  // An accepted offer keeps its level, however the car rolls on.
  if (canTrigger || accepted_) return;
  // offered_ is left alone: StartLevel reads that one, not level.
  level = nullptr;
  canTrigger = true;
  // The choice mirrors OnCarEnter: the taxi popup is opened only for a taxi marker that is not a
  // free-coin one.
  if (core::PopupBase* popup =
          Screen(isTaxiLevel && !isFreeCoin ? &core::UIManager::TaxiChallenge : &core::UIManager::AcceptChallenge)) {
    popup->Hide(true);
  }
  core::flow::RestoreTimeScale();
}

// The job comes from the player's progress, not from chance: currentLevelTaxi is used as a
// zero-based index. With 10 jobs, index 9 offers the last one and 10 starts over at the first.
// Without a profile the first job is offered.
const LevelTaxi* AcceptPoint::RandomLevelTaxi() {
  if (taxiData == nullptr || taxiData->listLevel.empty()) return nullptr;
  core::GameController* game = core::GameController::Instance.get();
  core::PlayerModel* player = game != nullptr ? game->_player.get() : nullptr;
  int index = player != nullptr ? player->currentLevelTaxi : 0;
  if (index < 0 || index >= static_cast<int>(taxiData->listLevel.size())) {
    index = 0;
    if (player != nullptr) player->currentLevelTaxi = 0;  // reaches the file with the next save
  }
  return &taxiData->listLevel[static_cast<size_t>(index)];
}

// An examination is looked up by its mode alone; every other mode asks for its level 1.
const core::LevelModel* AcceptPoint::RandomLevel() const {
  const core::DataManager* data = core::DataManager::Instance.get();
  if (data == nullptr) return nullptr;
  return IsExamination(levelMode) ? data->GetLevelLicenseByMode(levelMode) : data->GetLevel(levelMode, 1);
}

void AcceptPoint::AddLevelTaxiAction() {
  core::PopupBase* popup = Screen(&core::UIManager::TaxiChallenge);
  if (popup == nullptr || levelTaxi == nullptr) return;
  popup->Show(true);
  if (auto* offer = core::flow::Find<level::TaxiOfferRole>()) {
    offer->SetData(*levelTaxi);
    // The popup keeps the callback after this method returns, so it holds a handle instead of a
    // bare this; if the marker is gone by then, accepting does nothing.
    platform::Handle<AcceptPoint> self = this;
    offer->AcceptChallenge([self] {
      if (self) self->StartLevelTaxi();
    });
  }
}

void AcceptPoint::AddLevelAction() {
  core::PopupBase* popup = Screen(&core::UIManager::AcceptChallenge);
  if (popup == nullptr) return;
  popup->Show(true);
  if (auto* offer = core::flow::Find<level::LevelOfferRole>()) {
    offer->SetData(levelMode, level);
    platform::Handle<AcceptPoint> self = this;
    offer->AcceptChallenge([self] {
      if (self) self->StartLevel();
    });
  }
}

void AcceptPoint::StartLevelTaxi() {
  LevelController* controller = LevelController::Instance.get();
  if (levelTaxi == nullptr || controller == nullptr) return;
  // Arms the marker for a later visit and also makes OnCarExit return early, so rolling out of the
  // marker does not touch the popup or the time scale once the job has begun.
  canTrigger = true;
  EngineOff();
  controller->DisableTraffic();
  // Stored before EnterTaxiLevel, so the controller already knows the job when the level is
  // entered.
  controller->levelTaxiData = levelTaxi;
  core::flow::RestoreTimeScale();
  if (core::GameController* game = core::GameController::Instance.get()) game->taxiChallenge = true;
  if (core::PopupBase* popup = Screen(&core::UIManager::TaxiChallenge)) popup->Hide(true);
  controller->EnterTaxiLevel(levelTaxi);
}

// The null check covers the whole branch below: EnterLevel uses offered_ without testing it.
// accepted_ makes a second press harmless and keeps OnCarExit from undoing the offer while the
// level starts. Unlike a taxi job, acceptance leaves canTrigger off.
void AcceptPoint::StartLevel() {
  if (offered_ == nullptr || accepted_) return;
  accepted_ = true;
  if (IsExamination(levelMode)) {
    OnAcceptLicense();
  } else if (levelMode == core::LEVEL_MODE::ACADEMY) {
    OnAcceptAccademy();
  } else if (levelMode == core::LEVEL_MODE::PLAZA) {
    OnAcceptPlaza();
  } else {
    EnterLevel();
  }
  EngineOff();
  if (LevelController* controller = LevelController::Instance.get()) controller->DisableTraffic();
  core::flow::RestoreTimeScale();
  if (core::GameController* game = core::GameController::Instance.get()) game->openWorldChallenge = true;
  if (core::PopupBase* popup = Screen(&core::UIManager::AcceptChallenge)) popup->Hide(true);
}

// For modes played outside the city. The level and mode are written to the profile and saved
// before the game controller starts the level, so the stored profile already names what is about
// to be played.
void AcceptPoint::LeaveCityFor(int levelId) {
  if (core::PopupBase* hud = Screen(&core::UIManager::Ingame)) hud->Hide(true);
  if (core::AudioController* audio = core::AudioController::Instance.get()) audio->Click();
  core::GameController* game = core::GameController::Instance.get();
  if (game == nullptr || !game->_player) return;
  game->loadOpenWorld = false;
  game->_player->currentLevel = levelId;
  game->_player->currentMode = static_cast<int>(levelMode);
  core::Utility::SaveGameData(*game->_player);
  game->StartLevel(false);
}

// Examinations start at level 1 whatever was offered, while academy and plaza use the offered
// level's id. Their fallback of 1 is not reached through StartLevel, which refuses an empty offer.
void AcceptPoint::OnAcceptLicense() { LeaveCityFor(1); }
void AcceptPoint::OnAcceptAccademy() { LeaveCityFor(offered_ != nullptr ? offered_->levelId : 1); }
void AcceptPoint::OnAcceptPlaza() { LeaveCityFor(offered_ != nullptr ? offered_->levelId : 1); }

// For levels played inside the city: the controller prepares them in place, without
// game->StartLevel. The profile gets the mode and level here but is not saved.
void AcceptPoint::EnterLevel() {
  const core::LevelModel* chosen = offered_;
  if (core::PopupBase* hud = Screen(&core::UIManager::Ingame)) hud->Hide(true);
  core::GameController* game = core::GameController::Instance.get();
  if (game != nullptr && game->_player) {
    game->_player->currentMode = static_cast<int>(levelMode);
    game->_player->currentLevel = chosen->levelId;
  }
  core::PopupBase* card = Screen(&core::UIManager::LoadingLevel);
  // Captures the level pointer rather than this, so the preparation does not depend on the marker
  // still existing when the loading card runs it.
  auto prepare = [chosen] {
    if (auto* loading = core::flow::Find<core::LoadingLevelRole>()) loading->LoadLevelOpenWorld();
    if (LevelController* controller = LevelController::Instance.get()) controller->PrepareLevelOpenWorld(chosen);
  };
  if (card == nullptr) {
    // Without a loading card nothing would run the preparation, so it is done at once.
    prepare();
    return;
  }
  card->Show(true, {}, prepare);
}

// ---- speed camera ----

void TargetReward::Describe(platform::content::Fields<TargetReward>& f) {
  f.Add("id", &TargetReward::id)
      .Add("target", &TargetReward::target)
      .Add("reward", &TargetReward::reward)
      .Add("collected", &TargetReward::collected)
      .Add("star", &TargetReward::star);
}

void SpeedPoint::Describe(platform::content::Fields<SpeedPoint>& f) {
  f.Add("targetList", &SpeedPoint::targetList)
      .Add("txtTarget", &SpeedPoint::txtTarget)
      .Add("kmh", &SpeedPoint::kmh)
      .Add("col", &SpeedPoint::col);
}

void SpeedPoint::OnStart() {
  icon_.Take(owner());
  _currentTarget = 1;
  ShowTiers();
}

// Puts the camera back to its first tier. The collider has to be enabled again because OnCarEnter
// turns it off after the last tier.
void SpeedPoint::SetData() {
  _currentTarget = 1;
  for (TargetReward& tier : targetList) tier.collected = false;
  if (platform::Collider* trigger = col.get()) trigger->set_enabled(true);
  ShowTiers();
}

TargetReward* SpeedPoint::GetTargetByID(int id) {
  for (TargetReward& tier : targetList) {
    if (tier.id == id) return &tier;
  }
  return nullptr;
}

void SpeedPoint::OnUpdate() { icon_.Follow(); }

void SpeedPoint::ShowTiers() {
  // One past the last tier is let through on purpose: with three tiers, _currentTarget 4 still
  // refreshes the stars so that the third lights up. No tier has id 4, so the text keeps the last
  // target.
  if (_currentTarget > static_cast<int>(targetList.size()) + 1) return;
  for (TargetReward& tier : targetList) {
    if (platform::SceneObject* star = tier.star.get()) star->SetActive(tier.collected);
    // The id is compared with _currentTarget, which counts up from 1, so the tiers need the ids 1,
    // 2, 3 and so on without gaps.
    if (tier.id != _currentTarget) continue;
    if (platform::ui::Text* text = txtTarget.get()) text->text = std::to_string(tier.target);
    if (platform::SceneObject* unit = kmh.get()) unit->SetActive(true);
  }
}

// A pass can win at most one tier. With targets of 80 and 120, entering at 130 collects the first,
// and the second needs another pass.
void SpeedPoint::OnCarEnter(platform::Collider& /*car*/) {
  const LevelController* controller = LevelController::Instance.get();
  const auto* car = controller != nullptr ? controller->carController.get() : nullptr;
  if (car == nullptr) return;
  // The cast drops the fraction, so 99.9 counts as 99 and misses a target of 100.
  currentSpeed = static_cast<int>(car->speed * core::LocalConfig::speedMul / core::LocalConfig::speedMulDisplay);
  TargetReward* tier = GetTargetByID(_currentTarget);
  auto* hud = core::flow::Find<level::ModeHudRole>();
  // Covers the passes after the last tier, when no tier matches _currentTarget.
  if (tier == nullptr || tier->collected) {
    lastSpeed = currentSpeed;
    return;
  }
  core::AudioController* audio = core::AudioController::Instance.get();
  if (currentSpeed < tier->target) {
    if (hud != nullptr) hud->SetUpSpeedReward(_coinToAdd, currentSpeed, false);
    if (audio != nullptr) audio->CheckPoint();
    lastSpeed = currentSpeed;
    return;
  }
  tier->collected = true;
  _coinToAdd = tier->reward;
  core::GameController* game = core::GameController::Instance.get();
  core::PlayerModel* player = game != nullptr ? game->_player.get() : nullptr;
  // The gold is added before the save further down, so the stored profile includes it. Without a
  // profile the tier still counts as collected and the screen still shows the reward.
  if (player != nullptr) player->currentGold = core::AddSaturated(player->currentGold, tier->reward);
  if (auto* coins = core::flow::Find<street::StreetHudRole>()) coins->UpdateCoin(tier->reward);
  if (hud != nullptr) hud->SetUpSpeedReward(tier->reward, currentSpeed, true);
  if (audio != nullptr) audio->CheckPoint();
  if (player != nullptr) core::Utility::SaveGameData(*player);
  _currentTarget += 1;
  if (_currentTarget > static_cast<int>(targetList.size())) {
    // With nothing left to win the trigger is switched off, until SetData enables it again.
    if (platform::Collider* trigger = col.get()) trigger->set_enabled(false);
  }
  ShowTiers();
  lastSpeed = currentSpeed;
}

// ---- time pick-up ----

void OpenWorldWaypoint::Describe(platform::content::Fields<OpenWorldWaypoint>& f) {
  f.Add("collider", &OpenWorldWaypoint::collider)
      .Add("canTrigger", &OpenWorldWaypoint::canTrigger)
      .Add("timeToIncreased", &OpenWorldWaypoint::timeToIncreased)
      .Add("levelController", &OpenWorldWaypoint::levelController);
}

void OpenWorldWaypoint::OnCreate() {
  if (!levelController) levelController = LevelController::Instance.get();
}

void OpenWorldWaypoint::OnCarEnter(platform::Collider& /*car*/) {
  if (!canTrigger) return;
  // The flag and the collider are both turned off, so the pick-up stays spent even when no
  // collider is assigned.
  canTrigger = false;
  if (platform::Collider* c = collider.get()) c->set_enabled(false);
  IncreasedTime();
}

void OpenWorldWaypoint::IncreasedTime() {
  // Looked up again because the controller may not have existed yet in OnCreate.
  if (!levelController) levelController = LevelController::Instance.get();
  // The handle can hold a component of another type; the time is added only when it really is a
  // LevelController.
  if (auto* controller = dynamic_cast<LevelController*>(levelController.get())) {
    controller->openWorldLevelTime += timeToIncreased;
  }
}

// ---- breakable prop ----

void DamageableItem::Describe(platform::content::Fields<DamageableItem>& f) {
  using D = DamageableItem;
  f.Add("numberMass", &D::numberMass)
      .Add("timeDestroy", &D::timeDestroy)
      .Add("isHumanImpact", &D::isHumanImpact)
      .Add("_particle", &D::_particle)
      .Add("_tagsNoCollision", &D::_tagsNoCollision)
      .Add("_layersNoCollision", &D::_layersNoCollision)
      .Add("_forceDestroy", &D::_forceDestroy)
      .Add("_upDestroy", &D::_upDestroy);
}

void DamageableItem::OnCreate() {
  if (platform::ParticleSystem* effect = _particle.get()) effect->owner().SetActive(false);
}

// A prop with isHumanImpact is a physics body from the start; the others stay fixed until the
// first collision that counts, when OnCollisionBegin calls AddBody.
void DamageableItem::OnStart() {
  if (isHumanImpact) AddBody();
}

void DamageableItem::AddBody() {
  // Repeated calls stop here, so the body is set up once however many hits follow. A body already
  // on the prop is reused, but its mass is overwritten.
  if (_rb) return;
  platform::Rigidbody* body = FindComponent<platform::Rigidbody>();
  if (body == nullptr) body = owner().Attach<platform::Rigidbody>();
  body->set_mass(static_cast<float>(numberMass > 0 ? numberMass : _massDefault));
  _rb = body;
}

void DamageableItem::OnCollisionBegin(const platform::Collision& collision) {
  const platform::SceneObject* other = collision.object;
  // The ignore lists apply only to props without isHumanImpact. A match returns before AddBody, so
  // the touch leaves the prop fixed and plays no effect.
  if (!isHumanImpact && other != nullptr) {
    for (const std::string& tag : _tagsNoCollision) {
      if (other->HasTag(tag)) return;
    }
    const std::string layer = platform::Layers::LayerToName(other->layer());
    for (const std::string& name : _layersNoCollision) {
      // An empty entry in the list matches no layer.
      if (!name.empty() && name == layer) return;
    }
  }
  AddBody();
  if (platform::ParticleSystem* effect = _particle.get()) {
    effect->owner().SetActive(true);
    effect->Play();
  }
  // up().y is the cosine of the tilt: 1 when upright, 0.5 at 60 degrees, 0 when lying on its side.
  // A hit too weak for either test leaves the prop in place, and the next collision checks again.
  if (collision.relativeVelocity.length() >= _forceDestroy || transform().up().y <= _upDestroy) DestroyItemOnMap();
}

// Several collisions may ask for the removal, but only the first one starts the delay. A
// timeDestroy of zero or less selects the default delay rather than immediate removal.
void DamageableItem::DestroyItemOnMap() {
  if (_isDestroy) return;
  _isDestroy = true;
  platform::Handle<DamageableItem> self = this;
  platform::Tween& later = platform::Tweens::DelayedCall(timeDestroy > 0 ? timeDestroy : _timeDestroyDefault, [self] {
    if (self) self->DestroyItem();
  });
  later.SetId("DestroyItem").SetTarget(&owner());
  removal_ = later;
}

void DamageableItem::DestroyItem() { platform::Destroy(&owner()); }

// The prop can be destroyed before its delay ends, for example together with its level, so the
// waiting call is dropped here.
void DamageableItem::OnDestroy() { removal_.Kill(false); }

// ---- facing labels ----

namespace {

platform::Camera* LevelCamera() {
  const LevelController* controller = LevelController::Instance.get();
  return controller != nullptr ? controller->levelCam.get() : nullptr;
}

// Copies the camera's rotation instead of aiming at the camera, which keeps labels parallel to the
// screen. Each frame covers a share of the remaining angle: at speed 5 and a 0.02 s frame that is
// 10 percent, so 90 degrees become 81, and the turn slows down as it closes in.
void TurnTowards(platform::Transform& object, const platform::Camera& camera, float speed) {
  object.set_rotation(platform::Quaternion::Slerp(object.rotation(), camera.transform().rotation(),
                                                  speed * platform::Time::deltaTime()));
}

}  // namespace

void RotateCanvas::Describe(platform::content::Fields<RotateCanvas>& f) {
  using R = RotateCanvas;
  f.Add("cam", &R::cam)
      .Add("objectRotate", &R::objectRotate)
      .Add("objectScale", &R::objectScale)
      .Add("rotateSpeed", &R::rotateSpeed)
      .Add("baseDistance", &R::baseDistance)
      .Add("baseScale", &R::baseScale)
      .Add("heightAdjustmentFactor", &R::heightAdjustmentFactor)
      .Add("heightMulti", &R::heightMulti)
      .Add("minDistance", &R::minDistance)
      .Add("maxDistance", &R::maxDistance)
      .Add("canScale", &R::canScale)
      .Add("canRotate", &R::canRotate);
}

void RotateCanvas::OnStart() {
  if (!cam) cam = LevelCamera();
  // The authored scale and position are kept because OnUpdate overwrites them and has to return to
  // them when the camera is out of range.
  if (const platform::Transform* scaled = objectScale.get()) {
    _defaultScale = scaled->localScale();
    _defaultPosition = scaled->localPosition();
  }
}

// Gives the place of the distance within the range as 0 to 1, or -1 as a marker for outside it.
// With a range of 10 to 60, a distance of 35 gives 0.5 and 61 gives -1; both limits count as
// inside.
float RotateCanvas::ScaleAt(float distance) const {
  if (distance < minDistance || distance > maxDistance) return -1;
  // A range of no width scales nothing.
  const float span = maxDistance - minDistance;
  return span > 0 ? std::clamp((distance - minDistance) / span, 0.0f, 1.0f) : 0.0f;
}

void RotateCanvas::OnUpdate() {
  const platform::Camera* camera = cam.get();
  if (camera == nullptr) {
    // Logged once per object, as this would otherwise repeat every frame.
    if (!warned_) platform::Log::Warning("Main camera not assigned!");
    warned_ = true;
    return;
  }
  if (canRotate) {
    if (platform::Transform* turned = objectRotate.get()) TurnTowards(*turned, *camera, rotateSpeed);
  }
  platform::Transform* scaled = objectScale.get();
  if (!canScale || scaled == nullptr) return;
  const float f = ScaleAt(platform::Vector3::Distance(camera->transform().position(), transform().position()));
  // Out of range the label returns at once to its authored scale and place, without easing.
  if (f < 0) {
    scaled->set_localScale(_defaultScale);
    scaled->set_localPosition(_defaultPosition);
    return;
  }
  // Grows in a straight line from baseScale at minDistance to baseScale * maxDistance /
  // baseDistance at maxDistance, so that far labels stay readable. With baseScale 1, baseDistance
  // 20, maxDistance 100 and f 0.5 the scale is 1 + 0.5 * (5 - 1) = 3. baseDistance must not be
  // zero.
  const float scale = baseScale + f * (baseScale * maxDistance / baseDistance - baseScale);
  scaled->set_localScale({scale, scale, scale});
  // The lift is measured from the stored position, not the current one, so it does not pile up
  // from frame to frame.
  scaled->set_localPosition(_defaultPosition + platform::Vector3(0, heightAdjustmentFactor * f * heightMulti, 0));
}

void RotateImage::Describe(platform::content::Fields<RotateImage>& f) {
  f.Add("cam", &RotateImage::cam).Add("objectRotate", &RotateImage::objectRotate).Add("rotateSpeed", &RotateImage::rotateSpeed);
}

// Replaces any camera stored in cam, whereas RotateCanvas keeps a stored one.
void RotateImage::OnStart() { cam = LevelCamera(); }

void RotateImage::OnUpdate() {
  const platform::Camera* camera = cam.get();
  platform::Transform* turned = objectRotate.get();
  if (camera != nullptr && turned != nullptr) TurnTowards(*turned, *camera, rotateSpeed);
}

// ---- draw distances ----

void CameraRenderManager::Describe(platform::content::Fields<CameraRenderManager>& f) {
  f.Add("m_camera", &CameraRenderManager::m_camera).Add("camLength", &CameraRenderManager::camLength);
}

void CameraRenderManager::OnStart() {
  // An unassigned camera falls back to the one on the same object.
  if (!m_camera) m_camera = FindComponent<platform::Camera>();
  platform::Camera* camera = m_camera.get();
  if (camera == nullptr) return;
  // Entries beyond the 32 layers are ignored; missing ones draw to the far plane.
  std::array<float, 32> distances{};
  // Negative lengths are stored as 0, so they also draw to the far plane: a camLength of 0, 150,
  // -5 limits only the second layer, to 150.
  for (size_t i = 0; i < distances.size() && i < camLength.size(); ++i) distances[i] = camLength[i] > 0 ? camLength[i] : 0;
  camera->layerCullDistances = distances;
}

}  // namespace level
