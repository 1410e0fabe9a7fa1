#pragma once
// Keeps the audio listener's object on a chosen transform (the player's car). The first one
// created is the instance and survives scene loads.
#include "platform/content/Fields.h"
#include "platform/core/SceneObject.h"

namespace core {

class AudioListenerTarget : public platform::Component {
 public:
  ENGINE_TYPE(AudioListenerTarget)
  static platform::Handle<AudioListenerTarget> instance;
  platform::Handle<platform::Transform> currentTarget;

  static void Describe(platform::content::Fields<AudioListenerTarget>& f) {
    f.Add("currentTarget", &AudioListenerTarget::currentTarget);
  }

  // Creates the listener from the built-in resource "AudioListener" when there is none;
  // answers whether an instance exists.
  static bool IsExist();
  static void SetTarget(platform::Transform* _target);

  void OnCreate() override;
  void OnUpdate() override;
  void OnDestroy() override;
};

}  // namespace core
