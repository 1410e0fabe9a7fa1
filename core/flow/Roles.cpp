/*
 * Keeps the list of role slots behind the header's templates. A slot adds itself on first use, and
 * Census and ClearCensus walk that list to report or reset lookups.
 */
#include "core/flow/Roles.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "platform/log/Log.h"

namespace core {

namespace flow {

namespace roles_detail {

namespace {

// A function-local static, so the list exists even when a role is first used during static
// initialization.
std::vector<Slot*>& Slots() {
  static std::vector<Slot*> slots;
  return slots;
}

std::string Readable(const std::type_info& type) {
  int status = 0;
  // The demangler returns malloc memory, hence std::free; on failure the raw type name is used.
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

std::string TypeNameOf(const platform::Component& component) {
  const std::string_view registered = component.TypeName();
  return registered.empty() ? Readable(typeid(component)) : std::string(registered);
}

}  // namespace

Slot::Slot(const std::type_info& type) : name(Readable(type)) { Slots().push_back(this); }

void Missed(Slot& slot) {
  // Noted before the early return, so the census records repeated misses though the warning
  // appears once.
  slot.missed = true;
  if (slot.warned) return;
  slot.warned = true;
  platform::Log::Warning("No component answers the role " + slot.name);
}

}  // namespace roles_detail

std::vector<RoleUse> Census() {
  std::vector<RoleUse> uses;
  for (const roles_detail::Slot* slot : roles_detail::Slots()) {
    const platform::Component* owner = slot->owner.get();
    uses.push_back({slot->name, owner != nullptr ? roles_detail::TypeNameOf(*owner) : std::string(), slot->lookedUp,
                    slot->missed});
  }
  std::sort(uses.begin(), uses.end(), [](const RoleUse& a, const RoleUse& b) { return a.role < b.role; });
  return uses;
}

void ClearCensus() {
  for (roles_detail::Slot* slot : roles_detail::Slots()) {
    slot->lookedUp = false;
    slot->missed = false;
  }
}

}  // namespace flow

}  // namespace core
