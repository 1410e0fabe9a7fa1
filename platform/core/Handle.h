#pragma once
// Weak handles to engine objects. A handle reads as none once its object is destroyed, so
// "when set" checks never touch a dead object.
#include <cstdint>
#include <memory>
#include <string>

namespace platform {

class Object;

// Shared between an object and every handle to it; outlives the object.
struct ObjectToken {
  Object* object = nullptr;
  bool alive = true;
};

// Base of everything that can be destroyed: scene objects, components and assets.
class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  const std::string& name() const { return name_; }
  virtual void set_name(std::string name) { name_ = std::move(name); }
  int64_t instance_id() const { return id_; }
  // False once the object is destroyed (or being torn down).
  bool alive() const { return token_->alive; }
  const std::shared_ptr<ObjectToken>& token() const { return token_; }

 protected:
  void MarkDead() { token_->alive = false; }

 private:
  std::string name_;
  int64_t id_;
  std::shared_ptr<ObjectToken> token_;
};

template <typename T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}  // NOLINT(google-explicit-constructor)
  Handle(T* object)          // NOLINT(google-explicit-constructor)
      : ptr_(object), token_(object != nullptr ? object->token() : nullptr) {}
  template <typename U>
  Handle(const Handle<U>& other)  // NOLINT(google-explicit-constructor)
      : ptr_(other.ptr_), token_(other.token_) {}

  // The object, or nullptr when none was set or it has been destroyed.
  T* get() const { return token_ != nullptr && token_->alive ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }
  template <typename U>
  bool operator==(const Handle<U>& other) const {
    return get() == other.get();
  }
  bool operator==(const T* other) const { return get() == other; }
  void reset() {
    ptr_ = nullptr;
    token_.reset();
  }

 private:
  template <typename U>
  friend class Handle;
  T* ptr_ = nullptr;
  std::shared_ptr<ObjectToken> token_;
};

// True when `object` is set and alive.
template <typename T>
bool IsAlive(const Handle<T>& handle) {
  return static_cast<bool>(handle);
}

}  // namespace platform
