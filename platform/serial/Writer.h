#pragma once
// Writes an object graph as one binary object stream, record for record as the standard
// formatter of the format lays it out: header, the schema's library, the root class record,
// then every referenced object breadth-first, message end. The writer reads the caller's own
// objects through a Source; WriteStream of an Object writes the value model of Value.h.
#include <string>
#include <string_view>

#include "platform/serial/Value.h"

namespace platform::serial {

// One member as written, in the form its declared type gives (as MemberValue of Reader.h):
// `number` for Bool, Int32, Int64 and Enum, `single`, `date`, `text` for String (valid until
// the write returns), `object` for Class and List (the caller's instance, its identity the
// object's identity in the stream). `null` for a null string, class or list.
struct MemberOut {
  bool null = false;
  int64_t number = 0;
  float single = 0;
  DateTime date;
  std::string_view text;
  const void* object = nullptr;
};

// Gives the writer the caller's objects. An instance passed as a Class member or list entry is
// an instance of the member's declared class (or the list's element class).
class Source {
 public:
  virtual ~Source() = default;
  // Every member of `object`, an instance of `def`: out[i] for def.members[i].
  virtual void Members(const void* object, const ClassDef& def, MemberOut* out) = 0;
  virtual size_t ListSize(const void* list, const ClassDef& element) = 0;
  // Entry `index` of the list, or nullptr.
  virtual const void* ListItem(const void* list, const ClassDef& element, size_t index) = 0;
  virtual int32_t ListVersion(const void* list, const ClassDef& element) = 0;
};

std::string WriteStream(const void* root, const ClassDef& rootDef, const Schema& schema, Source& source);

// Throws std::invalid_argument when the graph does not fit its schema (a value of the wrong
// type, an absent member, a class or enumeration the schema does not name).
std::string WriteStream(const Object& root, const Schema& schema);

}  // namespace platform::serial
