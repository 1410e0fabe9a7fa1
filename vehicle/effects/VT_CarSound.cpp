#include "vehicle/effects/VT_CarSound.h"

#include <algorithm>

#include "core/flow/GameController.h"
#include "platform/core/Time.h"
#include "platform/math/Scalar.h"
#include "vehicle/sim/CarSeams.h"
#include "vehicle/sim/VT_CarController.h"
#include "vehicle/sim/VT_CarSettings.h"

namespace vehicle {

using platform::Scalar::Clamp01;

ENGINE_REGISTER(VT_CarSound)

void VT_CarSound::Describe(platform::content::Fields<VT_CarSound>& f) {
  using S = VT_CarSound;
  f.Add("engineClipOn", &S::engineClipOn)
      .Add("engineClipIdle", &S::engineClipIdle)
      .Add("minEnginePitch", &S::minEnginePitch)
      .Add("maxEnginePitch", &S::maxEnginePitch)
      .Add("minEngineVolume", &S::minEngineVolume)
      .Add("maxEngineVolume", &S::maxEngineVolume)
      .Add("minSpeed", &S::minSpeed)
      .Add("maxSpeed", &S::maxSpeed)
      .Add("minPitch", &S::minPitch)
      .Add("maxPitch", &S::maxPitch)
      .Add("carSpeedMax", &S::carSpeedMax);
}

float VT_CarSound::PlayerSound() const {
  core::GameController* game = core::GameController::Instance.get();
  if (game == nullptr || game->_player == nullptr) return 1;
  return game->_player->sound;
}

platform::AudioClip* VT_CarSound::reversingClip() const {
  VT_CarSettings* s = VT_CarSettings::Instance();
  return s != nullptr ? s->reversingClip : nullptr;
}

platform::AudioClip* VT_CarSound::brakeClip() const {
  VT_CarSettings* s = VT_CarSettings::Instance();
  return s != nullptr ? s->brakeClip : nullptr;
}

float VT_CarSound::MaxBrakeVolume() const {
  VT_CarSettings* s = VT_CarSettings::Instance();
  return s != nullptr ? s->maxBrakeVolume : 0.0f;
}

platform::AudioSource* VT_CarSound::CreateSource(const std::string& name, platform::AudioClip* clip, bool playNow) {
  platform::Transform* found = transform().Find("All Audio Sources");
  platform::SceneObject* holder =
      found != nullptr ? &found->owner() : platform::SceneObject::Create("All Audio Sources", &owner());
  auto* object = platform::SceneObject::Create(name);
  object->transform().SetPositionAndRotation(transform().position(), transform().rotation());
  auto* source = object->Attach<platform::AudioSource>();
  source->playOnCreate = false;
  source->minDistance = 300;
  source->maxDistance = 1000;
  source->volume = 1;
  source->clip = clip;
  source->loop = true;
  source->dopplerLevel = 0;
  source->spread = 180;
  source->spatialBlend = 1;
  if (playNow) source->Play();
  object->transform().SetParent(&holder->transform(), true);
  return source;
}

void VT_CarSound::OnCreate() {
  engineSoundOn = CreateSource("Engine On", engineClipOn, true);
  engineSoundIdle = CreateSource("Engine Idle", engineClipIdle, true);
  reversingSound = CreateSource("Reverse Sound", reversingClip(), false);
  brakeSound = CreateSource("Brake Sound", brakeClip(), true);
  // The squeal loops from the start: silent until the brakes ask for it.
  brakeSound->volume = 0;
}

void VT_CarSound::OnStart() {
  carAudio = FindComponent<platform::AudioSource>();
  carRb = FindComponent<platform::Rigidbody>();
  _car = FindComponent<VT_CarController>();
}

void VT_CarSound::OnUpdate() { EngineSound(); }

void VT_CarSound::ResumeCarSound() {
  for (auto* source : {engineSoundOn.get(), engineSoundIdle.get()}) {
    if (source == nullptr || source->isPlaying()) continue;
    if (source->isPaused()) {
      source->UnPause();
    } else {
      source->Play();
    }
  }
}

void VT_CarSound::PauseCarSound() {
  for (auto* source : {engineSoundOn.get(), engineSoundIdle.get(), reversingSound.get(), brakeSound.get()}) {
    if (source != nullptr && source->isPlaying()) source->Pause();
  }
}

void VT_CarSound::ApplyEngineSound() {
  VT_CarController* car = _car.get();
  platform::AudioSource* on = engineSoundOn.get();
  platform::AudioSource* idle = engineSoundIdle.get();
  if (car == nullptr || on == nullptr || idle == nullptr) return;
  const float follow = Clamp01(50 * platform::Time::physicsDeltaTime());
  if (car->engineRunning) {
    if (!on->isPlaying()) on->Play();
    if (!idle->isPlaying()) idle->Play();
  } else {
    on->pitch += (0 - on->pitch) * follow;
    idle->pitch += (0 - idle->pitch) * follow;
    if (on->pitch <= 0.1f && idle->pitch <= 0.1f) {
      on->Stop();
      idle->Stop();
      return;
    }
  }
  const float rpm = car->maxEngineRPM > 0 ? car->engineRPM / car->maxEngineRPM : 0.0f;
  const float pitch = minEnginePitch + (maxEnginePitch - minEnginePitch) * Clamp01(rpm);
  on->volume = PlayerSound();
  on->pitch += (pitch - on->pitch) * follow;
  idle->volume = maxEngineVolume * PlayerSound() * (1 - Clamp01(rpm / 0.5f));
  idle->pitch += (pitch - idle->pitch) * follow;
}

void VT_CarSound::GearSound() {
  VT_CarController* car = _car.get();
  platform::AudioSource* beeper = reversingSound.get();
  if (car == nullptr || beeper == nullptr) return;
  if (car->direction == -1) {
    if (!beeper->isPlaying()) beeper->Play();
    beeper->volume = PlayerSound() * Clamp01(carSpeedMax > 0 ? car->speed / carSpeedMax : 1.0f);
    beeper->pitch = beeper->volume;
  } else {
    beeper->Stop();
    beeper->volume = 0;
    beeper->pitch = 0;
  }
}

void VT_CarSound::PeripheralSounds() {
  VT_CarController* car = _car.get();
  platform::AudioSource* squeal = brakeSound.get();
  if (car == nullptr || squeal == nullptr) return;
  if (car->direction != 1) {
    squeal->volume = 0;
    return;
  }
  auto brakeOf = [](const platform::Handle<VT_WheelCollider>& w) {
    return w && w->wheelCollider() != nullptr ? w->wheelCollider()->brakeTorque : 0.0f;
  };
  const float b = car->brakeTorque > 0
                      ? Clamp01((brakeOf(car->FLCollider) + brakeOf(car->FRCollider)) / (2 * car->brakeTorque))
                      : 0.0f;
  const float rpm =
      car->FLCollider && car->FLCollider->wheelCollider() != nullptr ? car->FLCollider->wheelCollider()->rpm() : 0.0f;
  squeal->volume = MaxBrakeVolume() * PlayerSound() * Clamp01(b * Clamp01(rpm / 50));
}

void VT_CarSound::EngineSound() {
  platform::AudioSource* loop = carAudio.get();
  VT_CarController* car = _car.get();
  if (loop == nullptr) return;
  const bool heard = !CarSeams::garageShowroom && PlayerSound() > 0 && car != nullptr && car->canControl;
  if (!heard) {
    loop->set_enabled(false);
    return;
  }
  const float v = carRb ? carRb->velocity().length() : 0.0f;
  currentSpeed = v;
  pitchFromCar = v / 60;
  if (currentSpeed < minSpeed) {
    loop->pitch = minPitch;
  } else if (currentSpeed > minSpeed && currentSpeed < maxSpeed) {
    loop->pitch = pitchFromCar + minPitch;
  } else if (currentSpeed > maxSpeed) {
    loop->pitch = maxPitch;
  }
  if (car->enabled() && !loop->enabled()) loop->set_enabled(true);
}

}  // namespace vehicle
