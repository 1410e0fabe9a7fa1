#pragma once
// The profile as JSON text for maintainers: its stream's value graph, member by member.
#include <string>

#include "core/profile/PlayerModel.h"

namespace core {

// Every member of the graph EncodeProfile writes, indented by two spaces. Throws when the
// profile holds a text that is not valid UTF-8 (the decoder never makes one).
std::string DumpProfile(const PlayerModel& model);

}  // namespace core
