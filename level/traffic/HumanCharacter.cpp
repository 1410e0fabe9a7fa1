#include "level/traffic/HumanCharacter.h"

#include <exception>

#include "level/traffic/StreetLevel.h"
#include "platform/log/Log.h"
#include "platform/tween/Tweens.h"

namespace level {

void HumanCharacter::Describe(platform::content::Fields<HumanCharacter>& f) {
  f.Add("humanAction", &HumanCharacter::humanAction)
      .Add("radius", &HumanCharacter::radius)
      .Add("Character", &HumanCharacter::Character)
      .Add("timeMove", &HumanCharacter::timeMove)
      .Add("timeRotate", &HumanCharacter::timeRotate)
      .Add("WaypointContainer", &HumanCharacter::WaypointContainer)
      .Add("runWithoutTrigger", &HumanCharacter::runWithoutTrigger)
      .Add("anim", &HumanCharacter::anim)
      .Add("currentWaypoint", &HumanCharacter::currentWaypoint)
      .Add("animWalk", &HumanCharacter::animWalk)
      .Add("animClap", &HumanCharacter::animClap)
      .Add("animTalk", &HumanCharacter::animTalk)
      .Add("animListen", &HumanCharacter::animListen);
}
ENGINE_REGISTER(HumanCharacter)
ENGINE_REGISTER(AITrigger)

platform::BoxCollider* HumanCharacter::OwnBox() const {
  for (platform::BoxCollider* box : owner().FindComponents<platform::BoxCollider>()) {
    if (!box->isTrigger()) return box;
  }
  return nullptr;
}

void HumanCharacter::OnEnable() {
  // Only this figure's own walk jumps to its end (no callbacks): other tweens of the game
  // (screens, previews) are not this figure's to finish.
  platform::Tween* walk = sequence.get();
  if (walk == nullptr) return;
  RovaWaypointsContainer* route = WaypointContainer.get();
  if (route != nullptr && route->count() > 0) {
    platform::Transform* last = route->At(route->count() - 1);
    platform::Transform* before = route->count() > 1 ? route->At(route->count() - 2) : nullptr;
    if (last != nullptr) {
      const platform::Vector3 from = before != nullptr ? before->position() : transform().position();
      transform().set_position(last->position());
      platform::Vector3 d = last->position() - from;
      if (d.lengthSquared() > 1e-8f) transform().set_rotation(platform::Quaternion::LookRotation(d));
    }
  }
  walk->Kill(false);
  isRunning = false;
}

void HumanCharacter::OnStart() {
  if (!anim) {
    if (platform::Transform* model = Character.get()) anim = model->FindComponent<platform::ui::Animator>();
  }
  if (runWithoutTrigger) runAnim(humanAction);
  doneAnim = false;
}

void HumanCharacter::runAnim(HUMAN_ANIM action) {
  humanAction = action;
  if (!anim) return;
  platform::Transform* model = Character.get();
  platform::ui::Animator* animator = model != nullptr ? model->FindComponent<platform::ui::Animator>() : nullptr;
  if (animator == nullptr) return;
  animator->set_enabled(true);
  // The walk is stopped here, so a walk asked for next starts again from the current waypoint
  // (else a car passing a walking figure's trigger would leave it frozen on the road).
  sequence.Kill(false);
  isRunning = false;
  switch (action) {
    case HUMAN_ANIM::CLAP: animator->Play(animClap); break;
    case HUMAN_ANIM::LISTEN: animator->Play(animListen); break;
    case HUMAN_ANIM::TALK: animator->Play(animTalk); break;
    case HUMAN_ANIM::WALK: StartMove(); break;
  }
}

void HumanCharacter::StartMove() {
  if (platform::Transform* model = Character.get()) model->set_localRotation(platform::Quaternion::identity());
  StepMove();
}

void HumanCharacter::StepMove() {
  if (isRunning) return;
  isRunning = true;
  RovaWaypointsContainer* route = WaypointContainer.get();
  if (route == nullptr || route->count() == 0) {
    runAnim(HUMAN_ANIM::LISTEN);
    return;
  }
  if (platform::Transform* model = Character.get()) {
    if (auto* animator = model->FindComponent<platform::ui::Animator>()) animator->Play(animWalk);
  }
  platform::Sequence& walk = platform::Tweens::CreateSequence();
  walk.SetTarget(&owner());
  const int last = route->count() - 1;
  for (int i = std::max(currentWaypoint, 0); i <= last; ++i) {
    platform::Transform* wp = route->At(i);
    if (wp == nullptr) continue;
    const platform::Vector3 from =
        i == 0 ? transform().position()
               : (route->At(i - 1) != nullptr ? route->At(i - 1)->position() : transform().position());
    const float distance = (wp->position() - from).length();
    walk.Append(platform::Tweens::LookAt(transform(), wp->position(), timeRotate));
    platform::Handle<HumanCharacter> self(this);
    const bool isLast = i == last;
    walk.Append(platform::Tweens::Move(transform(), wp->position(), timeMove * distance)
                    .SetEase(platform::Ease::Linear)
                    .OnComplete([self, isLast] {
                      HumanCharacter* h = self.get();
                      if (h == nullptr) return;
                      ++h->currentWaypoint;
                      if (isLast) h->doneAnim = true;
                    }));
  }
  platform::Handle<HumanCharacter> self(this);
  walk.OnComplete([self] {
    HumanCharacter* h = self.get();
    if (h == nullptr) return;
    h->runAnim(HUMAN_ANIM::LISTEN);
    h->isRunning = false;
  });
  sequence = walk;
}

void HumanCharacter::OnCarBlock() {
  runAnim(HUMAN_ANIM::LISTEN);
  if (platform::BoxCollider* box = OwnBox()) box->set_enabled(true);
  isRunning = false;
}

void HumanCharacter::OnCarExit(platform::Collider& /*car*/) {
  if (platform::BoxCollider* box = OwnBox()) box->set_enabled(false);
  runAnim(HUMAN_ANIM::WALK);
}

void AITrigger::Report(const std::string& message) {
  if (reported_) return;
  reported_ = true;
  platform::Log::Exception(" Exception: " + message);
  if (auto* analytics = core::flow::Find<core::flow::StreetAnalyticsRole>())
    analytics->RegularEvent("Exception_" + owner().name(), 0);
}

void AITrigger::OnTriggerOngoing(platform::Collider& other) {
  try {
    TrafficLight* light = trafficLight.get();
    if (light != nullptr && isUnderTrafficLight && light->isGreen) return;
    if (level::CarContact::CarOf(other, core::LocalConfig::playerTag) == nullptr) return;
    for (const auto& h : humans) {
      if (HumanCharacter* human = h.get()) {
        human->runAnim(action);
      } else {
        Report("a figure of the crossing is missing");
      }
    }
    owner().SetActive(false);
  } catch (const std::exception& e) {
    Report(e.what());
  }
}

}  // namespace level
