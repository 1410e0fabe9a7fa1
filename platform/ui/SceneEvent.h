#pragma once
// Events whose listeners are bound in content files to public methods of components, by name.
//
// A component makes a method callable from files once, in its .cpp:
//
//   ENGINE_METHOD(UIGarage, OnPlay)          // void OnPlay()
//   ENGINE_METHOD(UIGarage, SelectTab)       // void SelectTab(int) — one int, float, string or bool
//
// A listener entry in a file names the target object, the component type on it, the method and an
// optional argument: {"target": {"ref": "shop"}, "component": "UIShop", "method": "Open", "arg": 2}.
// An entry without "arg" on an event that carries one such value passes the event's value. A method
// registered for a base class is found for every component derived from it.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "platform/content/Fields.h"
#include "platform/core/Event.h"
#include "platform/core/Handle.h"
#include "platform/core/SceneObject.h"

namespace platform::ui {

using MethodArg = std::variant<std::monostate, int, float, std::string, bool>;

class Methods {
 public:
  // Calls the method on `target`; false when none of that name accepts the component and argument.
  using Call = std::function<bool(Component& target, const MethodArg& arg)>;

  static void Add(std::string method, Call call);
  template <typename T>
  static void Register(std::string method, void (T::*member)()) {
    Add(std::move(method), [member](Component& c, const MethodArg&) {
      T* self = dynamic_cast<T*>(&c);
      if (self == nullptr) return false;
      (self->*member)();
      return true;
    });
  }
  template <typename T, typename A>
  static void Register(std::string method, void (T::*member)(A)) {
    using Value = std::remove_cvref_t<A>;
    Add(std::move(method), [member](Component& c, const MethodArg& arg) {
      T* self = dynamic_cast<T*>(&c);
      Value value{};
      if (self == nullptr || !Convert(arg, value)) return false;
      (self->*member)(value);
      return true;
    });
  }
  static bool Exists(std::string_view method);
  static bool Invoke(Component& target, std::string_view method, const MethodArg& arg);

  static bool Convert(const MethodArg& arg, int& out);
  static bool Convert(const MethodArg& arg, float& out);
  static bool Convert(const MethodArg& arg, std::string& out);
  static bool Convert(const MethodArg& arg, bool& out);

 private:
  static std::map<std::string, std::vector<Call>, std::less<>>& Table();
};

template <typename T>
struct MethodRegistrar {
  template <typename M>
  MethodRegistrar(const char* name, M member) {
    Methods::Register<T>(name, member);
  }
};

// One listener bound in a file.
struct PersistentCall {
  Handle<SceneObject> target;
  std::string component;
  std::string method;
  MethodArg arg;  // monostate: none given
  // Runs the call with `eventValue` when no argument was authored. Logs and skips a broken call.
  void Run(const MethodArg& eventValue) const;
};

namespace detail {
inline MethodArg EventValue() { return {}; }
template <typename A>
MethodArg EventValue(const A& value) {
  using V = std::remove_cvref_t<A>;
  if constexpr (std::is_same_v<V, int> || std::is_same_v<V, float> || std::is_same_v<V, std::string> ||
                std::is_same_v<V, bool>) {
    return MethodArg(value);
  } else {
    return {};
  }
}
template <typename A, typename B, typename... Rest>
MethodArg EventValue(const A&, const B&, const Rest&...) {
  return {};
}
}  // namespace detail

// Bound listeners run first, in file order, then the listeners added in code.
template <typename... Args>
class SceneEvent {
 public:
  using Listener = std::function<void(Args...)>;
  using Token = typename Event<Args...>::Token;

  Token AddListener(Listener listener) { return runtime_.Add(std::move(listener)); }
  void RemoveListener(Token token) { runtime_.Remove(token); }
  // Removes the listeners added in code; bound ones stay.
  void RemoveAllListeners() { runtime_.Clear(); }
  void Invoke(Args... args) const {
    const MethodArg value = detail::EventValue(args...);
    const auto bound = persistent;
    for (const auto& call : bound) call.Run(value);
    runtime_.Invoke(args...);
  }
  size_t listenerCount() const { return runtime_.size(); }

  std::vector<PersistentCall> persistent;

 private:
  Event<Args...> runtime_;
};

void ReadPersistentCalls(const content::Json& json, std::vector<PersistentCall>& out, content::LoadContext& ctx);

}  // namespace platform::ui

namespace platform::content {
template <typename... Args>
struct Codec<ui::SceneEvent<Args...>> {
  static void Read(const Json& json, ui::SceneEvent<Args...>& out, LoadContext& ctx) {
    ui::ReadPersistentCalls(json, out.persistent, ctx);
  }
};
}  // namespace platform::content

#define ENGINE_METHOD(Type, Method) ENGINE_METHOD_AT(Type, Method, __LINE__)
#define ENGINE_METHOD_AT(Type, Method, line) ENGINE_METHOD_AT2(Type, Method, line)
#define ENGINE_METHOD_AT2(Type, Method, line) \
  [[maybe_unused]] static const ::platform::ui::MethodRegistrar<Type> engine_method_##line(#Method, &Type::Method);
