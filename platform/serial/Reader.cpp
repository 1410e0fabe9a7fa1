#include "platform/serial/Reader.h"

#include <cstring>
#include <limits>
#include <unordered_map>
#include <unordered_set>

#include "platform/serial/Nrbf.h"

namespace engine::serial {
namespace {

using namespace nrbf;

constexpr int kMaxDepth = 64;

// --- First pass: the records as they stand, no schema types built yet. ---

struct RawMemberType {
  uint8_t binaryType = kObject;
  uint8_t primitive = 0;
  std::string typeName;
};

struct RawClass {
  std::string name;
  std::vector<std::string> names;
  std::vector<RawMemberType> types;  // empty when the record carried no member types
};

enum class RawKind : uint8_t { Null, Primitive, Reference, Object };

struct RawValue {
  RawKind kind = RawKind::Null;
  uint8_t primitive = 0;
  uint64_t bits = 0;  // the primitive's bytes; the id of a reference
  int32_t object = -1;
};

struct RawObject {
  enum Kind : uint8_t { kClass, kString, kArray } kind = kClass;
  int32_t id = 0;
  int32_t meta = -1;  // kClass: index into the class table
  std::string text;   // kString
  // kArray: total length, element type and whether it is a one-dimensional zero-based array.
  int32_t length = 0;
  RawMemberType element;
  bool simple = false;
  std::vector<RawValue> values;    // class members in record order; array: the non-null elements
  std::vector<int32_t> positions;  // array: the index of each of `values`
};

int PrimitiveSize(uint8_t primitive) {
  switch (primitive) {
    case kBoolean:
    case kByte:
    case kSByte: return 1;
    case kInt16:
    case kUInt16: return 2;
    case kInt32:
    case kUInt32:
    case kSingle: return 4;
    case kDouble:
    case kInt64:
    case kUInt64:
    case kTimeSpan:
    case kDateTime: return 8;
    case kChar:
    case kDecimal: return 0;  // variable length
    default: return -1;       // not a primitive type
  }
}

class Parser {
 public:
  explicit Parser(std::string_view in) : in_(in) {
    // A guess from the size (a record takes some tens of bytes); growth past it is fine.
    const size_t guess = in.size() / 24;
    objects_.reserve(guess);
    byId_.reserve(guess);
    metaById_.reserve(guess);
  }

  void Run() {
    if (U8() != kHeader) Fail("not a serialised object stream");
    rootId_ = I32();
    I32();  // header id
    const int32_t major = I32();
    const int32_t minor = I32();
    if (major != 1 || minor != 0) Fail("unsupported stream version");
    for (;;) {
      const size_t at = pos_;
      const uint8_t type = U8();
      if (type == kMessageEnd) return;
      if (type == kLibrary) {
        Library();
      } else if (IsObjectRecord(type)) {
        ObjectRecord(type, 0);
      } else {
        Fail("unexpected record type " + std::to_string(type), at);
      }
    }
  }

  int32_t RootId() const { return rootId_; }
  const std::vector<RawClass>& Classes() const { return classes_; }
  const std::vector<RawObject>& Objects() const { return objects_; }
  int32_t Find(int32_t id) const {
    const auto it = byId_.find(id);
    return it == byId_.end() ? -1 : it->second;
  }

 private:
  [[noreturn]] void Fail(const std::string& what) const { Fail(what, pos_); }
  [[noreturn]] static void Fail(const std::string& what, size_t at) {
    throw FormatError(what + " (offset " + std::to_string(at) + ")");
  }

  size_t Left() const { return in_.size() - pos_; }
  void Need(size_t n) const {
    if (n > Left()) Fail("stream truncated");
  }
  uint8_t U8() {
    Need(1);
    return static_cast<uint8_t>(in_[pos_++]);
  }
  uint64_t Bytes(int n) {
    Need(static_cast<size_t>(n));
    uint64_t v = 0;
    std::memcpy(&v, in_.data() + pos_, static_cast<size_t>(n));
    pos_ += static_cast<size_t>(n);
    return v;
  }
  int32_t I32() { return static_cast<int32_t>(static_cast<uint32_t>(Bytes(4))); }
  // A count that must be covered by at least `perItem` bytes each of what is left.
  int32_t Count(size_t perItem) {
    const int32_t n = I32();
    if (n < 0) Fail("negative count");
    if (static_cast<size_t>(n) > Left() / perItem) Fail("count " + std::to_string(n) + " exceeds the stream");
    return n;
  }
  std::string String() {
    uint32_t length = 0;
    for (int shift = 0;; shift += 7) {
      if (shift > 28) Fail("bad string length");
      const uint8_t b = U8();
      length |= static_cast<uint32_t>(b & 0x7F) << shift;
      if ((b & 0x80) == 0) break;
    }
    if (length > std::numeric_limits<int32_t>::max()) Fail("bad string length");
    if (length > Left()) Fail("string longer than the stream");
    std::string out(in_.substr(pos_, length));
    pos_ += length;
    return out;
  }

  static bool IsObjectRecord(uint8_t type) {
    return (type >= kClassWithId && type <= kBinaryArray) ||
           (type >= kArraySinglePrimitive && type <= kArraySingleString);
  }

  void Library() {
    const int32_t id = I32();
    String();
    if (!libraries_.insert(id).second) Fail("duplicate library id " + std::to_string(id));
  }

  void SkipLibraries() {
    while (pos_ < in_.size() && static_cast<uint8_t>(in_[pos_]) == kLibrary) {
      ++pos_;
      Library();
    }
  }

  uint8_t PrimitiveType() {
    const uint8_t p = U8();
    if (PrimitiveSize(p) < 0) Fail("bad primitive type " + std::to_string(p));
    return p;
  }

  RawValue Primitive(uint8_t primitive) {
    RawValue v{RawKind::Primitive, primitive};
    const int size = PrimitiveSize(primitive);
    if (size > 0) {
      v.bits = Bytes(size);
    } else if (primitive == kDecimal) {
      String();
    } else {  // kChar: one UTF-8 sequence
      const uint8_t lead = U8();
      const int extra = lead < 0x80 ? 0 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
      if (extra < 0) Fail("bad character");
      Bytes(extra == 0 ? 0 : extra);
      v.bits = lead;
    }
    return v;
  }

  void MemberTypes(RawClass& meta) {
    const size_t count = meta.names.size();
    Need(count);
    meta.types.resize(count);
    for (auto& type : meta.types) {
      type.binaryType = U8();
      if (type.binaryType > kPrimitiveArray) Fail("bad member type " + std::to_string(type.binaryType));
    }
    for (auto& type : meta.types) {
      switch (type.binaryType) {
        case kPrimitive:
        case kPrimitiveArray: type.primitive = PrimitiveType(); break;
        case kSystemClass: type.typeName = String(); break;
        case kClass:
          type.typeName = String();
          I32();  // library id: any library is accepted
          break;
        default: break;
      }
    }
  }

  void Register(int32_t id, int32_t index) {
    if (id == 0) Fail("object id 0");
    if (!byId_.emplace(id, index).second) Fail("duplicate object id " + std::to_string(id));
  }

  // One object record whose type byte has been read; returns its index.
  int32_t ObjectRecord(uint8_t type, int depth) {
    if (depth > kMaxDepth) Fail("records nested too deeply");
    RawObject object;
    object.id = I32();
    const auto index = static_cast<int32_t>(objects_.size());
    objects_.emplace_back();
    Register(object.id, index);
    switch (type) {
      case kClassWithId: {
        const int32_t metaId = I32();
        const auto it = metaById_.find(metaId);
        if (it == metaById_.end()) Fail("ClassWithId names unknown metadata " + std::to_string(metaId));
        object.meta = it->second;
        metaById_.emplace(object.id, object.meta);
        ClassValues(object, depth);
        break;
      }
      case kSystemClassWithMembers:
      case kClassWithMembers:
      case kSystemClassWithMembersAndTypes:
      case kClassWithMembersAndTypes: {
        RawClass meta;
        meta.name = String();
        const int32_t count = Count(1);
        meta.names.reserve(static_cast<size_t>(count));
        for (int32_t i = 0; i < count; ++i) meta.names.push_back(String());
        if (type == kSystemClassWithMembersAndTypes || type == kClassWithMembersAndTypes) MemberTypes(meta);
        if (type == kClassWithMembers || type == kClassWithMembersAndTypes) I32();  // library id
        object.meta = static_cast<int32_t>(classes_.size());
        classes_.push_back(std::move(meta));
        metaById_.emplace(object.id, object.meta);
        ClassValues(object, depth);
        break;
      }
      case kObjectString:
        object.kind = RawObject::kString;
        object.text = String();
        break;
      case kBinaryArray: BinaryArray(object, depth); break;
      case kArraySinglePrimitive: {
        object.kind = RawObject::kArray;
        object.length = I32();
        if (object.length < 0) Fail("negative array length");
        object.element.binaryType = kPrimitive;
        object.element.primitive = PrimitiveType();
        object.simple = true;
        PrimitiveElements(object.length, object.element.primitive);
        break;
      }
      case kArraySingleObject:
      case kArraySingleString:
        object.kind = RawObject::kArray;
        object.length = I32();
        if (object.length < 0) Fail("negative array length");
        object.element.binaryType = type == kArraySingleObject ? kObject : kString;
        object.simple = true;
        Elements(object, depth);
        break;
      default: Fail("unexpected record type " + std::to_string(type));
    }
    objects_[static_cast<size_t>(index)] = std::move(object);
    return index;
  }

  void ClassValues(RawObject& object, int depth) {
    const size_t count = classes_[static_cast<size_t>(object.meta)].names.size();
    const bool typed = !classes_[static_cast<size_t>(object.meta)].types.empty();
    Need(count);  // every value takes at least one byte
    object.values.reserve(count);
    for (size_t i = 0; i < count; ++i) {
      // Copy the member type: nested records may grow the class table.
      const RawMemberType type = typed ? classes_[static_cast<size_t>(object.meta)].types[i] : RawMemberType{};
      if (type.binaryType == kPrimitive) {
        object.values.push_back(Primitive(type.primitive));
      } else {
        object.values.push_back(RecordValue(depth));
      }
    }
  }

  // A value written as a record: null, a reference, a boxed primitive or a nested object.
  RawValue RecordValue(int depth) {
    SkipLibraries();
    const size_t at = pos_;
    const uint8_t type = U8();
    return RecordValueOfType(type, depth, at);
  }

  RawValue RecordValueOfType(uint8_t type, int depth, size_t at) {
    switch (type) {
      case kObjectNull: return RawValue{};
      case kMemberReference: {
        RawValue v{RawKind::Reference};
        v.bits = static_cast<uint32_t>(I32());
        return v;
      }
      case kMemberPrimitiveTyped: return Primitive(PrimitiveType());
      default:
        if (!IsObjectRecord(type)) Fail("unexpected record type " + std::to_string(type), at);
        RawValue v{RawKind::Object};
        v.object = ObjectRecord(type, depth + 1);
        return v;
    }
  }

  void PrimitiveElements(int32_t length, uint8_t primitive) {
    const int size = PrimitiveSize(primitive);
    if (size > 0) {
      Need(static_cast<size_t>(length) * static_cast<size_t>(size));
      pos_ += static_cast<size_t>(length) * static_cast<size_t>(size);
      return;
    }
    Need(static_cast<size_t>(length));
    for (int32_t i = 0; i < length; ++i) Primitive(primitive);
  }

  void Elements(RawObject& array, int depth) {
    int64_t filled = 0;
    while (filled < array.length) {
      SkipLibraries();
      const size_t at = pos_;
      const uint8_t type = U8();
      int64_t nulls = 0;
      if (type == kObjectNull) {
        nulls = 1;
      } else if (type == kObjectNullMultiple256) {
        nulls = U8();
      } else if (type == kObjectNullMultiple) {
        nulls = I32();
      } else {
        array.values.push_back(RecordValueOfType(type, depth, at));
        array.positions.push_back(static_cast<int32_t>(filled));
        ++filled;
        continue;
      }
      if (nulls < 1 || nulls > array.length - filled) Fail("bad null run", at);
      filled += nulls;
    }
  }

  void BinaryArray(RawObject& array, int depth) {
    array.kind = RawObject::kArray;
    const uint8_t shape = U8();
    if (shape > kRectangularOffset) Fail("bad array shape");
    const int32_t rank = Count(4);
    if (rank < 1 || rank > 32) Fail("bad array rank");
    int64_t total = 1;
    for (int32_t i = 0; i < rank; ++i) {
      const int32_t length = I32();
      if (length < 0) Fail("negative array length");
      total *= length;
      if (total > std::numeric_limits<int32_t>::max()) Fail("array too large");
    }
    bool zeroBased = true;
    if (shape == kSingleOffset || shape == kJaggedOffset || shape == kRectangularOffset) {
      for (int32_t i = 0; i < rank; ++i) zeroBased = I32() == 0 && zeroBased;
    }
    array.length = static_cast<int32_t>(total);
    array.simple = rank == 1 && zeroBased && (shape == kSingleArray || shape == kSingleOffset);
    array.element.binaryType = U8();
    switch (array.element.binaryType) {
      case kPrimitive:
      case kPrimitiveArray: array.element.primitive = PrimitiveType(); break;
      case kSystemClass: array.element.typeName = String(); break;
      case kClass:
        array.element.typeName = String();
        I32();
        break;
      case kString:
      case kObject:
      case kObjectArray:
      case kStringArray: break;
      default: Fail("bad array element type");
    }
    if (array.element.binaryType == kPrimitive) {
      PrimitiveElements(array.length, array.element.primitive);
    } else {
      Elements(array, depth);
    }
  }

  std::string_view in_;
  size_t pos_ = 0;
  int32_t rootId_ = 0;
  std::vector<RawClass> classes_;
  std::vector<RawObject> objects_;
  std::unordered_map<int32_t, int32_t> byId_;
  std::unordered_map<int32_t, int32_t> metaById_;
  std::unordered_set<int32_t> libraries_;
};

// --- Second pass: build schema values from the records, following the declared types. ---

bool IsListOf(std::string_view name, std::string_view element) {
  if (name.substr(0, kListPrefix.size()) != kListPrefix) return false;
  name.remove_prefix(kListPrefix.size());
  if (name.substr(0, 2) != "[[") return false;
  name.remove_prefix(2);
  const size_t end = name.find_first_of(",]");
  return end != std::string_view::npos && name.substr(0, end) == element;
}

const char* KindName(TypeKind kind) {
  switch (kind) {
    case TypeKind::Bool: return "bool";
    case TypeKind::Int32: return "int";
    case TypeKind::Int64: return "long";
    case TypeKind::Single: return "float";
    case TypeKind::DateTime: return "date-time";
    case TypeKind::String: return "string";
    case TypeKind::Enum: return "enumeration";
    case TypeKind::Class: return "class";
    case TypeKind::List: return "list";
  }
  return "?";
}

class Resolver {
 public:
  Resolver(const Parser& parser, const Schema& schema, size_t inputSize)
      : parser_(parser), schema_(schema), inputSize_(inputSize), slots_(parser.Objects().size()) {}

  ObjectPtr Root(std::string_view rootClass) {
    const int32_t index = parser_.Find(parser_.RootId());
    if (index < 0) throw FormatError("the root object is missing");
    const RawObject& root = Object(index);
    if (root.kind != RawObject::kClass) throw FormatError("the root is not a class instance");
    const std::string& name = parser_.Classes()[static_cast<size_t>(root.meta)].name;
    if (name != rootClass) throw FormatError("the root is a " + name + ", not a " + std::string(rootClass));
    rootType_ = TypeRef{TypeKind::Class, std::string(rootClass)};
    Value value = ResolveObject(index, rootType_, 0);
    return std::get<ObjectPtr>(value);
  }

 private:
  struct Slot {
    enum State : uint8_t { kNone, kBusy, kDone } state = kNone;
    TypeKind kind = TypeKind::Int32;
    const std::string* name = nullptr;  // owned by the schema or the caller's TypeRef
    Value value;
    bool arrayUsed = false;
  };

  // Where each member of a stream class lands in a schema class (-1: unknown, skipped).
  struct Binding {
    const ClassDef* def = nullptr;
    std::vector<int> members;
  };

  const Binding& BindingOf(int32_t meta, const ClassDef& def) {
    if (bindings_.empty()) bindings_.resize(parser_.Classes().size());
    Binding& b = bindings_[static_cast<size_t>(meta)];
    if (b.def != &def) {
      const RawClass& raw = parser_.Classes()[static_cast<size_t>(meta)];
      b.def = &def;
      b.members.clear();
      std::vector<bool> seen(def.members.size());
      for (const std::string& name : raw.names) {
        const int member = def.IndexOf(name);
        if (member >= 0) {
          if (seen[static_cast<size_t>(member)]) throw FormatError("member " + name + " given twice");
          seen[static_cast<size_t>(member)] = true;
        }
        b.members.push_back(member);
      }
    }
    return b;
  }

  const RawObject& Object(int32_t index) const { return parser_.Objects()[static_cast<size_t>(index)]; }
  const RawClass& ClassOf(const RawObject& object) const {
    return parser_.Classes()[static_cast<size_t>(object.meta)];
  }

  [[noreturn]] static void Mismatch(const TypeRef& type, const std::string& found) {
    std::string want = KindName(type.kind);
    if (!type.name.empty()) want += " " + type.name;
    throw FormatError("expected a " + want + ", found " + found);
  }

  int32_t Target(const RawValue& raw) const {
    if (raw.kind == RawKind::Object) return raw.object;
    const int32_t index = parser_.Find(static_cast<int32_t>(static_cast<uint32_t>(raw.bits)));
    if (index < 0) throw FormatError("reference to a missing object " + std::to_string(static_cast<int32_t>(raw.bits)));
    return index;
  }

  Value Resolve(const RawValue& raw, const TypeRef& type, int depth) {
    uint8_t primitive = 0;
    switch (type.kind) {
      case TypeKind::Bool: primitive = kBoolean; break;
      case TypeKind::Int32: primitive = kInt32; break;
      case TypeKind::Int64: primitive = kInt64; break;
      case TypeKind::Single: primitive = kSingle; break;
      case TypeKind::DateTime: primitive = kDateTime; break;
      default: break;
    }
    if (primitive != 0) {
      if (raw.kind != RawKind::Primitive || raw.primitive != primitive) Mismatch(type, "another value");
      switch (type.kind) {
        case TypeKind::Bool: return raw.bits != 0;
        case TypeKind::Int32: return static_cast<int32_t>(static_cast<uint32_t>(raw.bits));
        case TypeKind::Int64: return static_cast<int64_t>(raw.bits);
        case TypeKind::Single: {
          float f;
          const auto bits = static_cast<uint32_t>(raw.bits);
          std::memcpy(&f, &bits, sizeof f);
          return f;
        }
        default: {
          DateTime date;
          if (!DateTime::Decode(raw.bits, date)) throw FormatError("date-time out of range");
          return date;
        }
      }
    }
    if (raw.kind == RawKind::Primitive) Mismatch(type, "a primitive value");
    if (raw.kind == RawKind::Null) {
      if (type.kind == TypeKind::Enum) Mismatch(type, "null");
      return Null{};
    }
    return ResolveObject(Target(raw), type, depth + 1);
  }

  Value ResolveObject(int32_t index, const TypeRef& type, int depth) {
    if (depth > kMaxDepth) throw FormatError("object graph nested too deeply");
    Slot& slot = slots_[static_cast<size_t>(index)];
    if (slot.state == Slot::kBusy) throw FormatError("cycle through object " + std::to_string(Object(index).id));
    if (slot.state == Slot::kDone) {
      if (slot.kind != type.kind || *slot.name != type.name) Mismatch(type, "an object used as another type");
      return slot.value;
    }
    slot.state = Slot::kBusy;
    Value value = Build(Object(index), type, depth);
    Slot& done = slots_[static_cast<size_t>(index)];
    done.state = Slot::kDone;
    done.kind = type.kind;
    done.name = &type.name;
    done.value = value;
    return value;
  }

  Value Build(const RawObject& object, const TypeRef& type, int depth) {
    if (type.kind == TypeKind::String) {
      if (object.kind != RawObject::kString) Mismatch(type, "another record");
      return object.text;
    }
    if (object.kind != RawObject::kClass) Mismatch(type, "an array or string");
    const RawClass& meta = ClassOf(object);
    switch (type.kind) {
      case TypeKind::Enum: {
        if (meta.name != type.name || !schema_.HasEnum(type.name)) Mismatch(type, meta.name);
        for (size_t i = 0; i < meta.names.size(); ++i) {
          if (meta.names[i] == kEnumValueMember) {
            const Value v = Resolve(object.values[i], TypeRef{TypeKind::Int32, {}}, depth);
            return EnumValue{std::get<int32_t>(v)};
          }
        }
        throw FormatError("enumeration " + meta.name + " without a value");
      }
      case TypeKind::Class: return BuildClass(object, meta, type, depth);
      case TypeKind::List: return BuildList(object, meta, type, depth);
      default: Mismatch(type, meta.name);
    }
  }

  Value BuildClass(const RawObject& object, const RawClass& meta, const TypeRef& type, int depth) {
    const ClassDef* def = schema_.FindClass(type.name);
    if (meta.name != type.name || def == nullptr) Mismatch(type, meta.name);
    auto result = std::make_shared<serial::Object>(*def);
    const Binding& binding = BindingOf(object.meta, *def);
    for (size_t i = 0; i < binding.members.size(); ++i) {
      const int member = binding.members[i];
      if (member < 0) continue;  // a member this build does not know
      result->members[static_cast<size_t>(member)] =
          Resolve(object.values[i], def->members[static_cast<size_t>(member)].type, depth);
    }
    return result;
  }

  Value BuildList(const RawObject& object, const RawClass& meta, const TypeRef& type, int depth) {
    if (!IsListOf(meta.name, type.name) || schema_.FindClass(type.name) == nullptr) Mismatch(type, meta.name);
    const RawValue* items = nullptr;
    int32_t size = -1;
    auto list = std::make_shared<List>();
    for (size_t i = 0; i < meta.names.size(); ++i) {
      const RawValue& raw = object.values[i];
      if (meta.names[i] == "_items") {
        items = &raw;
      } else if (meta.names[i] == "_size") {
        size = std::get<int32_t>(Resolve(raw, TypeRef{TypeKind::Int32, {}}, depth));
      } else if (meta.names[i] == "_version") {
        list->version = std::get<int32_t>(Resolve(raw, TypeRef{TypeKind::Int32, {}}, depth));
      }
    }
    if (items == nullptr || size < 0) throw FormatError("list without its items or size");
    if (items->kind != RawKind::Reference && items->kind != RawKind::Object) {
      throw FormatError("list items are not an array");
    }
    const int32_t arrayIndex = Target(*items);
    const RawObject& array = Object(arrayIndex);
    if (array.kind != RawObject::kArray || !array.simple) throw FormatError("list items are not an array");
    const uint8_t element = array.element.binaryType;
    const bool elementOk = element == kObject || ((element == kClass || element == kSystemClass) &&
                                                  array.element.typeName == type.name);
    if (!elementOk) throw FormatError("list of " + type.name + " over an array of another type");
    if (size > array.length) throw FormatError("list size beyond its array");
    if (static_cast<size_t>(size) > inputSize_) throw FormatError("list size beyond the stream");
    Slot& arraySlot = slots_[static_cast<size_t>(arrayIndex)];
    if (arraySlot.arrayUsed && array.length > 0) throw FormatError("array shared by two lists");
    arraySlot.arrayUsed = true;
    list->items.resize(static_cast<size_t>(size));
    // Kept by the resolver: element slots point at its name.
    const TypeRef& elementType =
        elementTypes_.try_emplace(type.name, TypeRef{TypeKind::Class, type.name}).first->second;
    for (size_t i = 0; i < array.values.size(); ++i) {
      const int32_t position = array.positions[i];
      if (position >= size) break;
      Value v = Resolve(array.values[i], elementType, depth);
      if (auto* item = std::get_if<ObjectPtr>(&v)) list->items[static_cast<size_t>(position)] = std::move(*item);
    }
    return list;
  }

  const Parser& parser_;
  const Schema& schema_;
  size_t inputSize_;
  std::vector<Slot> slots_;
  std::vector<Binding> bindings_;
  TypeRef rootType_;
  std::unordered_map<std::string, TypeRef> elementTypes_;
};

}  // namespace

ObjectPtr ReadStream(std::string_view bytes, const Schema& schema, std::string_view rootClass) {
  Parser parser(bytes);
  parser.Run();
  return Resolver(parser, schema, bytes.size()).Root(rootClass);
}

}  // namespace engine::serial
