/*
 * Looks up and numbers taxi jobs, and passes the car's arrival at pick-up, waypoint and drop-off
 * triggers on to the level controller. The pick-up and drop-off ask the controller whether a
 * police run is on and call the matching police or taxi method. Each trigger carries its own flag
 * so that it fires once, and spends it only when a controller exists to take the event. Map icons
 * follow the car's heading through HeadingIcon, and the walking passenger is moved by a tween.
 */
#include "level/missions/LevelTaxi.h"

#include "core/audio/AudioController.h"
#include "core/flow/GameController.h"
#include "level/controller/LevelController.h"
#include "level/controller/LevelSeams.h"
#include "platform/tween/Tweens.h"

namespace level {

ENGINE_REGISTER(TaxiData)
ENGINE_REGISTER(LevelTaxiItem)
ENGINE_REGISTER(GuestPoint)
ENGINE_REGISTER(TaxiEndPoint)
ENGINE_REGISTER(TaxiWaypoint)
ENGINE_REGISTER(CharacterTaxiMode)

void LevelTaxi::Describe(platform::content::Fields<LevelTaxi>& f) {
  f.Add("ID", &LevelTaxi::ID);
  core::catalogue::AddTemplate(f, "Source", &LevelTaxi::Source);
  f.Add("BaseGold", &LevelTaxi::BaseGold).Add("BaseTime", &LevelTaxi::BaseTime).Add("Scene", &LevelTaxi::Scene);
}

void TaxiData::Describe(platform::content::Fields<TaxiData>& f) { f.Add("listLevel", &TaxiData::listLevel); }

// The pointer leads into listLevel itself, so it is good only until the list is changed.
const LevelTaxi* TaxiData::GetLevel(int levelId) const {
  for (const LevelTaxi& job : listLevel) {
    if (job.ID == levelId) return &job;
  }
  return nullptr;
}

void TaxiData::SetLevelID() {
  for (size_t i = 0; i < listLevel.size(); ++i) listLevel[i].ID = static_cast<int>(i) + 1;
}

// With baseGold 200 and multiple 50 the jobs pay 250, 300, 350 and so on: the first job already
// gets one multiple.
void TaxiData::SetLevelBaseGold(int multiple, int baseGold) {
  for (size_t i = 0; i < listLevel.size(); ++i) listLevel[i].BaseGold = baseGold + multiple * static_cast<int>(i + 1);
}

void TaxiData::SetLevelBaseTime(int multiple, int baseTime) {
  for (size_t i = 0; i < listLevel.size(); ++i) listLevel[i].BaseTime = baseTime + multiple * static_cast<int>(i + 1);
}

void LevelTaxiItem::Describe(platform::content::Fields<LevelTaxiItem>& f) {
  using T = LevelTaxiItem;
  f.Add("taxiMode", &T::taxiMode)
      .Add("startPoint", &T::startPoint)
      .Add("endPoint", &T::endPoint)
      .Add("endPointValue", &T::endPointValue)
      .Add("waypoint", &T::waypoint)
      .Add("npcStartPoint", &T::npcStartPoint)
      .Add("npcEndPoint", &T::npcEndPoint)
      .Add("iconCheckPoint", &T::iconCheckPoint);
}

void LevelTaxiItem::OnCreate() {
  level::MinimapRole* minimap = core::flow::Find<level::MinimapRole>();
  // Without a minimap or an icon name the waypoints keep the map icons they have.
  if (minimap == nullptr || iconCheckPoint.empty()) return;
  for (const auto& point : waypoint) {
    if (platform::SceneObject* o = point.get()) minimap->SetItemIcon(*o, iconCheckPoint);
  }
}

void GuestPoint::Describe(platform::content::Fields<GuestPoint>& f) { f.Add("guested", &GuestPoint::guested); }

void GuestPoint::OnCarEnter(platform::Collider& /*car*/) {
  if (guested) return;
  LevelController* controller = LevelController::Instance.get();
  if (controller == nullptr) return;
  // Set only once a controller is found, so a touch without one leaves the pick-up usable. It
  // comes before the calls below so that a repeated enter cannot board the passenger twice.
  guested = true;
  if (controller->PoliceRun()) {
    controller->GuestPolice();
  } else {
    controller->Guest();
  }
  owner().SetActive(false);
}

// The icon is found by position, so it has to stay the last child in the template; a child added
// after it would be turned instead.
void HeadingIcon::Take(platform::SceneObject& owner) {
  const int n = owner.transform().childCount();
  holder = n > 0 ? owner.transform().GetChild(n - 1) : nullptr;
}

void HeadingIcon::Follow() {
  platform::Transform* icon = holder.get();
  const LevelController* controller = LevelController::Instance.get();
  const auto* car = controller != nullptr ? controller->carController.get() : nullptr;
  if (icon == nullptr || car == nullptr) return;
  // Only the yaw is copied: a car heading 90 degrees on a slope gives Euler(0, 90, 0), so the icon
  // stays level.
  icon->set_rotation(platform::Quaternion::Euler(0, car->transform().angles().y, 0));
}

void TaxiEndPoint::Describe(platform::content::Fields<TaxiEndPoint>& f) {
  f.Add("miniMapItemHolder", &TaxiEndPoint::miniMapItemHolder);
}

void TaxiEndPoint::OnStart() {
  _canTrigger = true;
  // miniMapItemHolder only decides whether an icon turns; the transform that turns is the last
  // child found by Take. When it is unset the holder stays empty and Follow does nothing.
  if (miniMapItemHolder) icon_.Take(owner());
}

void TaxiEndPoint::OnCarEnter(platform::Collider& /*car*/) {
  if (!_canTrigger) return;
  LevelController* controller = LevelController::Instance.get();
  if (controller == nullptr) return;
  if (controller->PoliceRun()) {
    controller->CheckPoliceProtectProgress();
  } else {
    controller->CheckTaxiProgress();
  }
  _canTrigger = false;
}

void TaxiWaypoint::Describe(platform::content::Fields<TaxiWaypoint>& f) {
  f.Add("timeToAdd", &TaxiWaypoint::timeToAdd)
      .Add("canTrigger", &TaxiWaypoint::canTrigger)
      .Add("miniMapItemHolder", &TaxiWaypoint::miniMapItemHolder);
}

void TaxiWaypoint::OnCarEnter(platform::Collider& /*car*/) {
  LevelController* controller = LevelController::Instance.get();
  const core::GameController* game = core::GameController::Instance.get();
  // Counts only while a taxi job is running, which AcceptPoint marks by setting taxiChallenge. A
  // car passing at other times does not use the waypoint up.
  if (controller == nullptr || game == nullptr || !game->taxiChallenge || !canTrigger) return;
  canTrigger = false;
  controller->UpdateTimeTaxi(timeToAdd);
  if (core::AudioController* audio = core::AudioController::Instance.get()) audio->CheckPoint();
  owner().SetActive(false);
}

void CharacterTaxiMode::Describe(platform::content::Fields<CharacterTaxiMode>& f) {
  f.Add("target", &CharacterTaxiMode::target);
}

void CharacterTaxiMode::OnEnable() {
  const platform::Transform* to = target.get();
  if (to == nullptr) return;
  // A walk still under way from an earlier showing is ended first, or two tweens would move the
  // passenger at once.
  platform::Tweens::Kill(transform());
  platform::Handle<platform::SceneObject> self = &owner();
  // The target's position is read once, so a target that moves later is not followed. The callback
  // holds a handle because the passenger may be destroyed within the two seconds.
  platform::Tweens::Move(transform(), to->position(), 2.0f).SetEase(platform::Ease::Linear).OnComplete([self] {
    if (self) self->SetActive(false);
  });
}

}  // namespace level
