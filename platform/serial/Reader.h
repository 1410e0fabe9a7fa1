#pragma once
// Reads one binary object stream, bound to a schema. It accepts every record the format's
// writers produce for the schema's classes (with or without member types, ClassWithId, forward
// and backward references, null runs, libraries anywhere between values), matches members by
// name (unknown members are skipped, missing ones are never set) and refuses everything else.
// Hostile input fails with FormatError: counts and lengths are checked against the bytes left,
// ids must be unique, every record is built at most once, cycles and type mismatches are
// refused, nesting is bounded, and memory stays within a small multiple of the input size.
//
// The reader builds the caller's own objects through a Builder; ReadStream without one builds
// the value model of Value.h.
#include <memory>
#include <stdexcept>
#include <string_view>

#include "platform/log/Log.h"
#include "platform/serial/Value.h"

namespace platform::serial {

// Its message may quote names from the stream: they are escaped, so a hostile file cannot split
// or forge a log line.
class FormatError : public std::runtime_error {
 public:
  explicit FormatError(const std::string& what) : std::runtime_error(Printable(what, 400)) {}
};

// One member as read, in the form its declared type gives: `number` for Bool, Int32, Int64 and
// Enum, `single` for Single, `date` for DateTime, `text` for String (a view into the input, valid
// while the read runs), `object` for Class and List (what the builder made for it). `null` is a
// null reference, for strings, classes and lists only.
struct MemberValue {
  int64_t number = 0;
  DateTime date;
  std::string_view text;
  const std::shared_ptr<void>* object = nullptr;
  float single = 0;
  bool null = false;
};

// Makes the instances the stream holds. Every object and list is complete (all its members or
// items set) before it is handed to another as a member or item.
class Builder {
 public:
  virtual ~Builder() = default;
  // A new instance of `def`, every member at the caller's default.
  virtual std::shared_ptr<void> NewObject(const ClassDef& def) = 0;
  // The members the stream holds for `object`: values[m] for def.members[m] wherever given[m] != 0.
  virtual void SetMembers(void* object, const ClassDef& def, const MemberValue* values, const uint8_t* given) = 0;
  // A list of `size` entries of class `element`, at most `entries` of them not null (the reader has
  // checked both against the input); the non-null entries follow in ascending order.
  virtual std::shared_ptr<void> NewList(const ClassDef& element, size_t size, size_t entries, int32_t version) = 0;
  virtual void SetItem(void* list, const ClassDef& element, size_t index, const std::shared_ptr<void>& item) = 0;
};

// The root object, which must be an instance of the schema class `rootClass`, as `builder` made it.
std::shared_ptr<void> ReadStream(std::string_view bytes, const Schema& schema, std::string_view rootClass,
                                 Builder& builder);
ObjectPtr ReadStream(std::string_view bytes, const Schema& schema, std::string_view rootClass);

// Hands a value graph to `builder` as the reader would hand over the same stream: absent members
// are not set, shared instances are built once.
std::shared_ptr<void> BuildFromGraph(const Object& root, const Schema& schema, Builder& builder);

}  // namespace platform::serial
