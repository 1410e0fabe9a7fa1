#pragma once
// Writes an object graph as one binary object stream, record for record as the standard
// formatter of the format lays it out: header, the schema's library, the root class record,
// then every referenced object breadth-first, message end.
#include <string>

#include "platform/serial/Value.h"

namespace engine::serial {

// Throws std::invalid_argument when the graph does not fit its schema (a value of the wrong
// type, an absent member, a class or enumeration the schema does not name).
std::string WriteStream(const Object& root, const Schema& schema);

}  // namespace engine::serial
