#pragma once
// The one registry of roles: how a lower library reaches a component built in a library above
// it. A role is an interface the real component implements; the component registers itself
// under it at creation and unregisters at destruction:
//
//   flow::Register<level::LevelHudRole>(*this, *this);   // in OnCreate
//   flow::Unregister<level::LevelHudRole>(*this);        // in OnDestroy
//   if (auto* hud = flow::Find<level::LevelHudRole>()) hud->UpdateScore(score);
//
// Find reads as none while nothing is registered or once the registered component is
// destroyed, and the caller then does nothing. The first lookup of a role that finds nothing
// logs a warning naming the role, once per run, so a missing wiring shows in the first log.
// Every lookup is noted, so a test can list which roles the game looked up and who answered.
// A caller that already links the callee calls it directly instead.
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/core/SceneObject.h"

namespace core {

namespace flow {

namespace roles_detail {

struct Slot {
  explicit Slot(const std::type_info& type);
  std::string name;  // the role's readable name
  platform::Handle<platform::Component> owner;
  void* role = nullptr;
  bool lookedUp = false;  // since the census was last cleared
  bool missed = false;    // a lookup found nothing since the census was last cleared
  bool warned = false;    // the missing role has been logged this run
};

void Missed(Slot& slot);

template <class Role>
Slot& SlotOf() {
  static Slot slot(typeid(Role));
  return slot;
}

}  // namespace roles_detail

template <class Role>
void Register(platform::Component& owner, Role& role) {
  roles_detail::Slot& slot = roles_detail::SlotOf<Role>();
  slot.owner = &owner;
  slot.role = &role;
}

// Leaves the role unanswered when `role` is the one registered (a later registration stays).
template <class Role>
void Unregister(const Role& role) {
  roles_detail::Slot& slot = roles_detail::SlotOf<Role>();
  if (slot.role != &role) return;
  slot.owner.reset();
  slot.role = nullptr;
}

template <class Role>
Role* Find() {
  roles_detail::Slot& slot = roles_detail::SlotOf<Role>();
  slot.lookedUp = true;
  if (slot.owner) return static_cast<Role*>(slot.role);
  roles_detail::Missed(slot);
  return nullptr;
}

// Whether the role is answered now, for a caller that only asks whether its answerer exists in
// this scene (a level, a garage); not a lookup, so it is neither noted nor logged.
template <class Role>
bool Answered() {
  return static_cast<bool>(roles_detail::SlotOf<Role>().owner);
}

// One role as the game has used it since the census was last cleared.
struct RoleUse {
  std::string role;      // the role's name, with its namespace
  std::string answerer;  // the registered component's type name, empty while none is
  bool lookedUp = false;
  bool missed = false;  // some lookup found nothing
};

// Every role registered or looked up so far in this run, sorted by name.
std::vector<RoleUse> Census();
// Forgets which roles have been looked up (registrations stay).
void ClearCensus();

}  // namespace flow

}  // namespace core
