#pragma once
// Reads one binary object stream into the value model, bound to a schema. It accepts every
// record the format's writers produce for the schema's classes (with or without member types,
// ClassWithId, forward and backward references, null runs, libraries anywhere between values),
// matches members by name (unknown members are skipped, missing ones are left Absent) and
// refuses everything else. Hostile input fails with FormatError: counts and lengths are checked
// against the bytes left, ids must be unique, cycles and type mismatches are refused, nesting is
// bounded, and memory stays within a small multiple of the input size.
#include <stdexcept>
#include <string_view>

#include "platform/serial/Value.h"

namespace engine::serial {

class FormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The root object, which must be an instance of the schema class `rootClass`.
ObjectPtr ReadStream(std::string_view bytes, const Schema& schema, std::string_view rootClass);

}  // namespace engine::serial
