#pragma once
// Component bases with one static instance per type. StaticInstance takes whatever was created
// last; Singleton keeps the first and destroys later duplicates; PersistentSingleton also keeps
// its object across scene loads. Only the live instance clears Instance when it goes, so a
// destroyed duplicate never leaves the type without its instance.
#include "platform/core/SceneObject.h"

namespace core {

template <typename T>
class StaticInstance : public platform::Component {
 public:
  static inline platform::Handle<T> Instance;

  void OnCreate() override { Instance = static_cast<T*>(this); }
  void OnApplicationQuit() override {
    if (!IsInstance()) return;
    StopAllRoutines();
    Instance.reset();
    platform::Destroy(&owner());
  }
  void OnDestroy() override {
    if (!IsInstance()) return;
    StopAllRoutines();
    Instance.reset();
  }

 protected:
  bool IsInstance() const { return Instance.get() == static_cast<const T*>(this); }
};

template <typename T>
class Singleton : public StaticInstance<T> {
 public:
  void OnCreate() override {
    if (StaticInstance<T>::Instance.get() != nullptr) {
      platform::Destroy(&this->owner());
      return;
    }
    StaticInstance<T>::OnCreate();
  }
};

template <typename T>
class PersistentSingleton : public Singleton<T> {
 public:
  void OnCreate() override {
    Singleton<T>::OnCreate();
    if (this->IsInstance()) platform::KeepAcrossScenes(&this->owner());
  }
};

}  // namespace core
