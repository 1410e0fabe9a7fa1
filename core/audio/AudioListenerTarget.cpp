#include "core/audio/AudioListenerTarget.h"

#include <exception>

#include "platform/content/Content.h"
#include "platform/log/Log.h"

ENGINE_REGISTER(AudioListenerTarget)

engine::Handle<AudioListenerTarget> AudioListenerTarget::instance;

bool AudioListenerTarget::IsExist() {
  if (!instance) {
    try {
      if (auto* resource = engine::ResourceStore::Load<engine::Template>("AudioListener")) engine::Instantiate(*resource);
    } catch (const std::exception& e) {
      engine::Log::Exception(e);
    }
  }
  return static_cast<bool>(instance);
}

void AudioListenerTarget::SetTarget(engine::Transform* _target) {
  if (instance) instance->currentTarget = _target;
}

void AudioListenerTarget::OnCreate() {
  if (instance) return;
  instance = this;
  engine::KeepAcrossScenes(&owner());
}

void AudioListenerTarget::OnUpdate() {
  if (currentTarget) transform().set_position(currentTarget->position());
}

// A later duplicate going away leaves the live instance alone.
void AudioListenerTarget::OnDestroy() {
  if (instance.get() == this) instance.reset();
}
