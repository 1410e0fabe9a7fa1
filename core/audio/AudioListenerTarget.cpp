#include "core/audio/AudioListenerTarget.h"

#include <exception>

#include "platform/content/Content.h"
#include "platform/log/Log.h"

namespace core {

ENGINE_REGISTER(AudioListenerTarget)

platform::Handle<AudioListenerTarget> AudioListenerTarget::instance;

bool AudioListenerTarget::IsExist() {
  if (!instance) {
    try {
      if (auto* resource = platform::ResourceStore::Load<platform::Template>("AudioListener"))
        platform::Instantiate(*resource);
    } catch (const std::exception& e) {
      platform::Log::Exception(e);
    }
  }
  return static_cast<bool>(instance);
}

void AudioListenerTarget::SetTarget(platform::Transform* _target) {
  if (instance) instance->currentTarget = _target;
}

void AudioListenerTarget::OnCreate() {
  if (instance) return;
  instance = this;
  platform::KeepAcrossScenes(&owner());
}

void AudioListenerTarget::OnUpdate() {
  if (currentTarget) transform().set_position(currentTarget->position());
}

// A later duplicate going away leaves the live instance alone.
void AudioListenerTarget::OnDestroy() {
  if (instance.get() == this) instance.reset();
}

}  // namespace core
