#pragma once
// Which of a few component types the components of an object are, for passes that look at every
// object of a tree each frame: the type test is worked out once per concrete component type and
// then answered by comparing type identities, instead of a dynamic_cast per component and look.
#include <cstddef>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/core/SceneObject.h"

namespace platform::ui {

template <typename... Kinds>
class ComponentKinds {
  static_assert(sizeof...(Kinds) <= 32);

 public:
  // Bit i is set when the component is a Kinds[i] (or derived from it).
  unsigned Of(const Component& component) {
    const std::type_info* type = &typeid(component);
    for (const auto& [seen, bits] : seen_) {
      if (seen == type) return bits;
    }
    unsigned bits = 0;
    unsigned bit = 1;
    ((bits |= dynamic_cast<const Kinds*>(&component) != nullptr ? bit : 0u, bit <<= 1), ...);
    seen_.emplace_back(type, bits);
    return bits;
  }

  // The component as a T, or nullptr.
  template <typename T>
  T* As(Component& component) {
    return (Of(component) & (1u << IndexOf<T>())) != 0 ? static_cast<T*>(&component) : nullptr;
  }

  // The object's first live component that is a T, as SceneObject::FindComponent finds it.
  template <typename T>
  T* First(const SceneObject& object) {
    for (const auto& c : object.components()) {
      if (!c->alive()) continue;
      if (T* t = As<T>(*c)) return t;
    }
    return nullptr;
  }

 private:
  template <typename T>
  static constexpr size_t IndexOf() {
    static_assert((std::is_same_v<T, Kinds> || ...), "not one of the kinds");
    size_t index = 0;
    bool found = false;
    ((found = found || std::is_same_v<T, Kinds>, index += found ? 0 : 1), ...);
    return index;
  }
  std::vector<std::pair<const std::type_info*, unsigned>> seen_;
};

}  // namespace platform::ui
