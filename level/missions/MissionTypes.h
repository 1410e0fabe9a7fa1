#pragma once
// The kinds of the city's missions that more than one library reads.
#include <cstdint>

// What a police chase asks the player to do.
namespace level {

enum class MISSON_POLICE_TYPE : int32_t { TIME_CHASING = 0, PROTECT_TARGET = 1, DISTANCE = 2 };

// How a taxi job starts: after the passenger's boarding scene, or at once.
enum class TAXIMODE : int32_t { NORMAL = 0, SPECIAL = 1 };

}  // namespace level
