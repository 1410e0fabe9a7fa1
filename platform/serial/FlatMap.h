#pragma once
// A small open-addressing map from a key (an integer id or a pointer) to an int32, for the
// reader's and writer's id tables: one allocation that grows by doubling, no node per entry.
// The zero key is kept apart, so every key value is allowed.
#include <cstdint>
#include <type_traits>
#include <vector>

namespace platform::serial {

template <class Key>
class FlatMap {
 public:
  explicit FlatMap(size_t expected = 16) {
    size_t capacity = 16;
    while (capacity < expected * 2) capacity *= 2;
    slots_.resize(capacity);
  }

  // The value stored for `key`, inserting `value` when the key is new; `added` tells which.
  int32_t& Emplace(Key key, int32_t value, bool& added) {
    if (key == Key{}) {
      added = !hasZero_;
      if (added) zero_ = value;
      hasZero_ = true;
      return zero_;
    }
    if ((used_ + 1) * 2 > slots_.size()) Grow();
    Slot& slot = Probe(key);
    added = slot.key == Key{};
    if (added) {
      slot = Slot{key, value};
      ++used_;
    }
    return slot.value;
  }

  // The value of `key`, or nullptr.
  const int32_t* Find(Key key) const {
    if (key == Key{}) return hasZero_ ? &zero_ : nullptr;
    const Slot& slot = const_cast<FlatMap*>(this)->Probe(key);
    return slot.key == Key{} ? nullptr : &slot.value;
  }

 private:
  struct Slot {
    Key key{};
    int32_t value = 0;
  };

  static uint64_t Hash(Key key) {
    uint64_t h;
    if constexpr (std::is_pointer_v<Key>) {
      h = reinterpret_cast<uint64_t>(key);
    } else {
      h = static_cast<uint64_t>(static_cast<uint32_t>(key));
    }
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ull;
    return h ^ (h >> 33);
  }

  Slot& Probe(Key key) {
    const size_t mask = slots_.size() - 1;
    for (size_t i = Hash(key) & mask;; i = (i + 1) & mask) {
      if (slots_[i].key == key || slots_[i].key == Key{}) return slots_[i];
    }
  }

  void Grow() {
    std::vector<Slot> old(slots_.size() * 2);
    old.swap(slots_);
    for (const Slot& slot : old) {
      if (slot.key != Key{}) Probe(slot.key) = slot;
    }
  }

  std::vector<Slot> slots_;
  size_t used_ = 0;
  bool hasZero_ = false;
  int32_t zero_ = 0;
};

}  // namespace platform::serial
