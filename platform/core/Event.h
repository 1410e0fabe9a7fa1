#pragma once
// Multicast events. Listeners are added with a token and removed by it; an invocation calls
// the listeners present when it started, so a listener may add or remove listeners.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace platform {

template <typename... Args>
class Event {
 public:
  using Listener = std::function<void(Args...)>;
  using Token = int64_t;

  Token Add(Listener listener) {
    const Token token = next_++;
    listeners_.push_back({token, std::make_shared<Listener>(std::move(listener))});
    return token;
  }
  void Remove(Token token) {
    std::erase_if(listeners_, [token](const Entry& e) { return e.token == token; });
  }
  void Clear() { listeners_.clear(); }
  size_t size() const { return listeners_.size(); }
  bool empty() const { return listeners_.empty(); }

  void Invoke(Args... args) const {
    const auto snapshot = listeners_;
    for (const auto& entry : snapshot) (*entry.listener)(args...);
  }

 private:
  struct Entry {
    Token token;
    std::shared_ptr<Listener> listener;
  };
  std::vector<Entry> listeners_;
  Token next_ = 1;
};

// Removes its listener when it goes out of scope.
template <typename... Args>
class Subscription {
 public:
  Subscription() = default;
  Subscription(Event<Args...>& event, typename Event<Args...>::Listener listener)
      : event_(&event), token_(event.Add(std::move(listener))) {}
  ~Subscription() { Reset(); }
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  Subscription(Subscription&& other) noexcept { *this = std::move(other); }
  Subscription& operator=(Subscription&& other) noexcept {
    if (this != &other) {
      Reset();
      event_ = std::exchange(other.event_, nullptr);
      token_ = other.token_;
    }
    return *this;
  }
  void Reset() {
    if (event_ != nullptr) event_->Remove(token_);
    event_ = nullptr;
  }

 private:
  Event<Args...>* event_ = nullptr;
  typename Event<Args...>::Token token_ = 0;
};

}  // namespace platform
