#include "platform/serial/Reader.h"

#include <cstring>
#include <limits>
#include <unordered_map>

#include "platform/serial/FlatMap.h"
#include "platform/serial/Nrbf.h"

namespace platform::serial {
namespace {

using namespace nrbf;

constexpr int kMaxDepth = 64;

// --- First pass: the records as they stand, in flat tables; texts are views into the input. ---

struct RawMemberType {
  uint8_t binaryType = kObject;
  uint8_t primitive = 0;
  uint8_t size = 0;  // kPrimitive: the primitive's size when fixed, else 0
  std::string_view typeName;
};

// A class record's metadata; its member names and types are names_[first, first + count) and
// types_[first, first + count) of the parser (types are kObject when the record carried none).
struct RawClass {
  std::string_view name;
  uint32_t first = 0;
  uint32_t count = 0;
};

enum class RawKind : uint8_t { Null, Primitive, Reference, Object };

// Sixteen bytes, so that it travels in registers.
struct RawValue {
  uint64_t bits = 0;     // Primitive: its bytes; Object: index of the nested record; Reference: the id
  int32_t position = 0;  // array elements: the index in the array
  RawKind kind = RawKind::Null;
  uint8_t primitive = 0;
  int32_t Target() const { return static_cast<int32_t>(static_cast<uint32_t>(bits)); }
};
static_assert(sizeof(RawValue) == 16);

struct RawObject {
  enum Kind : uint8_t { kClass, kString, kArray } kind = kClass;
  bool simple = false;  // kArray: one-dimensional and zero-based
  int32_t id = 0;
  int32_t meta = -1;      // kClass: index into the class table
  std::string_view text;  // kString
  int32_t length = 0;     // kArray: total length
  RawMemberType element;  // kArray: element type
  // Class members in record order, or the non-null elements of an array: values_[first, first + count).
  uint32_t first = 0;
  uint32_t count = 0;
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
  explicit Parser(std::string_view in) : in_(in), libraries_(4) {}

  void Run() {
    if (U8() != kHeader) Fail("not a serialised object stream");
    rootId_ = I32();
    I32();  // header id
    const int32_t major = I32();
    const int32_t minor = I32();
    if (major != 1 || minor != 0) Fail("unsupported stream version");
    Reserve();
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

  // Every object record takes at least five bytes and every value one, so the tables' final
  // sizes are bounded by the input; these guesses, made once the header has been read and capped
  // at a stream far larger than any the game writes, only save regrowth on typical streams.
  void Reserve() {
    const size_t guess = std::min<size_t>(in_.size(), kReserveFor);
    byId_ = FlatMap<int32_t>(guess / 20);
    objects_.reserve(guess / 20);
    values_.reserve(guess / 6);
    classes_.reserve(16);
    names_.reserve(guess / 64);
    types_.reserve(guess / 64);
    stack_.reserve(64);
  }
  static constexpr size_t kReserveFor = 1 << 20;

  int32_t RootId() const { return rootId_; }
  const RawClass& Class(int32_t meta) const { return classes_[static_cast<size_t>(meta)]; }
  std::string_view MemberName(const RawClass& meta, size_t i) const { return names_[meta.first + i]; }
  const RawObject& Object(int32_t index) const { return objects_[static_cast<size_t>(index)]; }
  size_t ObjectCount() const { return objects_.size(); }
  size_t ClassCount() const { return classes_.size(); }
  const RawValue& Value(const RawObject& object, size_t i) const { return values_[object.first + i]; }
  int32_t Find(int32_t id) const {
    const int32_t* index = byId_.Find(id);
    return index == nullptr ? -1 : *index;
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
  template <class T>
  T Read() {
    Need(sizeof(T));
    T v;
    std::memcpy(&v, in_.data() + pos_, sizeof(T));
    pos_ += sizeof(T);
    return v;
  }
  // A primitive of `n` bytes (1, 2, 4 or 8), read at its own width.
  uint64_t Bytes(int n) {
    switch (n) {
      case 1: return U8();
      case 2: return Read<uint16_t>();
      case 4: return Read<uint32_t>();
      default: return Read<uint64_t>();
    }
  }
  void Skip(size_t n) {
    Need(n);
    pos_ += n;
  }
  int32_t I32() { return Read<int32_t>(); }
  // A count that must be covered by at least `perItem` bytes each of what is left.
  int32_t Count(size_t perItem) {
    const int32_t n = I32();
    if (n < 0) Fail("negative count");
    if (static_cast<size_t>(n) > Left() / perItem) Fail("count " + std::to_string(n) + " exceeds the stream");
    return n;
  }
  std::string_view String() {
    uint32_t length = 0;
    for (int shift = 0;; shift += 7) {
      if (shift > 28) Fail("bad string length");
      const uint8_t b = U8();
      length |= static_cast<uint32_t>(b & 0x7F) << shift;
      if ((b & 0x80) == 0) break;
    }
    if (length > std::numeric_limits<int32_t>::max()) Fail("bad string length");
    if (length > Left()) Fail("string longer than the stream");
    const std::string_view out = in_.substr(pos_, length);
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
    bool added = false;
    libraries_.Emplace(id, 0, added);
    if (!added) Fail("duplicate library id " + std::to_string(id));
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
    RawValue v;
    PrimitiveInto(primitive, v);
    return v;
  }

  // Reads into `v` in place (the hot path of typed class records).
  void PrimitiveInto(uint8_t primitive, RawValue& v) {
    v.kind = RawKind::Primitive;
    v.primitive = primitive;
    const int size = PrimitiveSize(primitive);
    if (size > 0) {
      v.bits = Bytes(size);
    } else if (primitive == kDecimal) {
      String();
    } else {  // kChar: one UTF-8 sequence
      const uint8_t lead = U8();
      const int extra = lead < 0x80 ? 0 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
      if (extra < 0) Fail("bad character");
      Skip(static_cast<size_t>(extra));
      v.bits = lead;
    }
  }

  // The additional type information of a member or array element of binary type `type.binaryType`.
  void TypeInfo(RawMemberType& type) {
    switch (type.binaryType) {
      case kPrimitive:
      case kPrimitiveArray:
        type.primitive = PrimitiveType();
        type.size = static_cast<uint8_t>(PrimitiveSize(type.primitive));
        break;
      case kSystemClass: type.typeName = String(); break;
      case kClass:
        type.typeName = String();
        I32();  // library id: any library is accepted
        break;
      default: break;
    }
  }

  void MemberTypes(const RawClass& meta) {
    Need(meta.count);
    for (uint32_t i = 0; i < meta.count; ++i) {
      RawMemberType& type = types_[meta.first + i];
      type.binaryType = U8();
      if (type.binaryType > kPrimitiveArray) Fail("bad member type " + std::to_string(type.binaryType));
    }
    for (uint32_t i = 0; i < meta.count; ++i) TypeInfo(types_[meta.first + i]);
  }

  void Register(int32_t id, int32_t index) {
    if (id == 0) Fail("object id 0");
    bool added = false;
    byId_.Emplace(id, index, added);
    if (!added) Fail("duplicate object id " + std::to_string(id));
  }

  RawObject& At(int32_t index) { return objects_[static_cast<size_t>(index)]; }

  // One object record whose type byte has been read; returns its index. Nested records grow the
  // tables, so the record is reached by index, never by a reference held across them.
  int32_t ObjectRecord(uint8_t type, int depth) {
    if (depth > kMaxDepth) Fail("records nested too deeply");
    const int32_t id = I32();
    const auto index = static_cast<int32_t>(objects_.size());
    objects_.emplace_back();
    objects_.back().id = id;
    Register(id, index);
    switch (type) {
      case kClassWithId: {
        const int32_t metaId = I32();
        const int32_t metaIndex = Find(metaId);
        if (metaIndex < 0 || At(metaIndex).kind != RawObject::kClass || At(metaIndex).meta < 0) {
          Fail("ClassWithId names unknown metadata " + std::to_string(metaId));
        }
        At(index).meta = At(metaIndex).meta;
        ClassValues(index, depth);
        break;
      }
      case kSystemClassWithMembers:
      case kClassWithMembers:
      case kSystemClassWithMembersAndTypes:
      case kClassWithMembersAndTypes: {
        RawClass meta;
        meta.name = String();
        meta.count = static_cast<uint32_t>(Count(1));
        meta.first = static_cast<uint32_t>(names_.size());
        for (uint32_t i = 0; i < meta.count; ++i) names_.push_back(String());
        types_.resize(names_.size());
        if (type == kSystemClassWithMembersAndTypes || type == kClassWithMembersAndTypes) MemberTypes(meta);
        if (type == kClassWithMembers || type == kClassWithMembersAndTypes) I32();  // library id
        At(index).meta = static_cast<int32_t>(classes_.size());
        classes_.push_back(meta);
        ClassValues(index, depth);
        break;
      }
      case kObjectString:
        At(index).kind = RawObject::kString;
        At(index).text = String();
        break;
      case kBinaryArray: BinaryArray(index, depth); break;
      case kArraySinglePrimitive: {
        RawObject& array = SingleArray(index, kPrimitive);
        array.element.primitive = PrimitiveType();
        PrimitiveElements(array.length, array.element.primitive);
        break;
      }
      case kArraySingleObject:
      case kArraySingleString:
        SingleArray(index, type == kArraySingleObject ? kObject : kString);
        Elements(index, depth);
        break;
      default: Fail("unexpected record type " + std::to_string(type));
    }
    return index;
  }

  // The length of a one-dimensional array record (ArraySingle...) and its element type.
  RawObject& SingleArray(int32_t index, uint8_t elementType) {
    const int32_t length = I32();
    if (length < 0) Fail("negative array length");
    RawObject& array = At(index);
    array.kind = RawObject::kArray;
    array.length = length;
    array.simple = true;
    array.element.binaryType = elementType;
    return array;
  }

  void ClassValues(int32_t index, int depth) {
    const RawClass meta = classes_[static_cast<size_t>(At(index).meta)];
    Need(meta.count);  // every value takes at least one byte
    const auto first = static_cast<uint32_t>(values_.size());
    At(index).first = first;
    At(index).count = meta.count;
    values_.resize(values_.size() + meta.count);
    for (uint32_t i = 0; i < meta.count; ++i) {
      // A nested record may grow the type and value tables: `type` is not used past RecordValue,
      // and its result is stored once it has returned.
      const RawMemberType& type = types_[meta.first + i];
      if (type.binaryType == kPrimitive && type.size != 0) {
        RawValue& v = values_[first + i];
        v.kind = RawKind::Primitive;
        v.primitive = type.primitive;
        v.bits = Bytes(type.size);
      } else if (type.binaryType == kPrimitive) {
        PrimitiveInto(type.primitive, values_[first + i]);
      } else {
        const RawValue v = RecordValue(depth);
        values_[first + i] = v;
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
    RawValue v;
    switch (type) {
      case kObjectNull: return v;
      case kMemberReference:
        v.kind = RawKind::Reference;
        v.bits = static_cast<uint32_t>(I32());
        return v;
      case kMemberPrimitiveTyped: return Primitive(PrimitiveType());
      default:
        if (!IsObjectRecord(type)) Fail("unexpected record type " + std::to_string(type), at);
        v.kind = RawKind::Object;
        v.bits = static_cast<uint32_t>(ObjectRecord(type, depth + 1));
        return v;
    }
  }

  void PrimitiveElements(int32_t length, uint8_t primitive) {
    const int size = PrimitiveSize(primitive);
    if (size > 0) {
      Skip(static_cast<size_t>(length) * static_cast<size_t>(size));
      return;
    }
    Need(static_cast<size_t>(length));
    for (int32_t i = 0; i < length; ++i) Primitive(primitive);
  }

  // The elements of an array collect on a stack (nested arrays stack above and leave before this
  // one goes on), then move to the value table in one piece.
  void Elements(int32_t index, int depth) {
    const int64_t length = At(index).length;
    const size_t base = stack_.size();
    int64_t filled = 0;
    while (filled < length) {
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
        RawValue v = RecordValueOfType(type, depth, at);
        v.position = static_cast<int32_t>(filled);
        stack_.push_back(v);
        ++filled;
        continue;
      }
      if (nulls < 1 || nulls > length - filled) Fail("bad null run", at);
      filled += nulls;
    }
    At(index).first = static_cast<uint32_t>(values_.size());
    At(index).count = static_cast<uint32_t>(stack_.size() - base);
    values_.insert(values_.end(), stack_.begin() + static_cast<std::ptrdiff_t>(base), stack_.end());
    stack_.resize(base);
  }

  void BinaryArray(int32_t index, int depth) {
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
    RawMemberType element;
    element.binaryType = U8();
    if (element.binaryType > kPrimitiveArray) Fail("bad array element type");
    TypeInfo(element);
    RawObject& array = At(index);
    array.kind = RawObject::kArray;
    array.length = static_cast<int32_t>(total);
    array.simple = rank == 1 && zeroBased && (shape == kSingleArray || shape == kSingleOffset);
    array.element = element;
    if (element.binaryType == kPrimitive) {
      PrimitiveElements(array.length, element.primitive);
    } else {
      Elements(index, depth);
    }
  }

  std::string_view in_;
  size_t pos_ = 0;
  int32_t rootId_ = 0;
  std::vector<RawClass> classes_;
  std::vector<std::string_view> names_;
  std::vector<RawMemberType> types_;
  std::vector<RawObject> objects_;
  std::vector<RawValue> values_;
  std::vector<RawValue> stack_;
  FlatMap<int32_t> byId_;
  FlatMap<int32_t> libraries_;
};

// --- Second pass: hand the records to the builder, following the declared types. ---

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

// A declared type: its kind and, for enumerations, classes and lists, the (element) class name.
struct Want {
  TypeKind kind;
  std::string_view name;
};

class Resolver {
 public:
  Resolver(const Parser& parser, const Schema& schema, Builder& builder, size_t inputSize)
      : parser_(parser),
        schema_(schema),
        builder_(builder),
        inputSize_(inputSize),
        slots_(parser.ObjectCount()),
        bindings_(parser.ClassCount()) {}

  std::shared_ptr<void> Root(std::string_view rootClass) {
    const int32_t index = parser_.Find(parser_.RootId());
    if (index < 0) throw FormatError("the root object is missing");
    const RawObject& root = parser_.Object(index);
    if (root.kind != RawObject::kClass) throw FormatError("the root is not a class instance");
    const std::string_view name = parser_.Class(root.meta).name;
    if (name != rootClass) {
      throw FormatError("the root is a " + std::string(name) + ", not a " + std::string(rootClass));
    }
    MemberValue out;
    ResolveObject(index, Want{TypeKind::Class, rootClass}, 0, out);
    return *out.object;
  }

 private:
  struct Slot {
    enum State : uint8_t { kNone, kBusy, kDone } state = kNone;
    bool arrayUsed = false;
    TypeKind kind = TypeKind::Int32;
    int32_t number = 0;     // an enumeration's value
    std::string_view name;  // of the type it was built as
    std::shared_ptr<void> made;
  };

  // Where each member of a stream class lands in its schema class (-1: unknown, skipped), and the
  // declared type name the class was last found to match (a view into the schema).
  struct Bound {
    int member = -1;
    uint8_t primitive = 0;  // the stream code of a primitive type (resolved without nested records), else 0
    Want want{TypeKind::Int32, {}};
  };
  struct Binding {
    const ClassDef* def = nullptr;
    std::vector<Bound> members;
    const char* matched = nullptr;
    int enumValue = -2;  // an enumeration's value member; -1: none, -2: not looked for yet
  };

  // Whether stream class `meta` may be built as `type`; `check` decides the first time per type.
  template <class Check>
  bool Matches(int32_t meta, const Want& type, Check check) {
    Binding& b = bindings_[static_cast<size_t>(meta)];
    if (b.matched == type.name.data() && b.matched != nullptr) return true;
    if (!check()) return false;
    b.matched = type.name.data();
    return true;
  }

  const Binding& BindingOf(int32_t meta, const ClassDef& def) {
    Binding& b = bindings_[static_cast<size_t>(meta)];
    if (b.def == &def) return b;
    const RawClass& raw = parser_.Class(meta);
    b.def = &def;
    b.members.assign(raw.count, Bound{});
    std::vector<bool> seen(def.members.size());
    for (size_t i = 0; i < raw.count; ++i) {
      const std::string_view name = parser_.MemberName(raw, i);
      // Streams of this build list the members in the schema's order: try that place first.
      const int member =
          i < def.members.size() && def.members[i].name == name ? static_cast<int>(i) : def.IndexOf(name);
      if (member < 0) continue;
      if (seen[static_cast<size_t>(member)]) throw FormatError("member " + std::string(name) + " given twice");
      seen[static_cast<size_t>(member)] = true;
      const TypeRef& declared = def.members[static_cast<size_t>(member)].type;
      b.members[i] = Bound{member, PrimitiveOf(declared.kind), Want{declared.kind, declared.name}};
    }
    return b;
  }

  [[noreturn]] static void Mismatch(const Want& type, std::string_view found) {
    std::string want = KindName(type.kind);
    if (!type.name.empty()) want += " " + std::string(type.name);
    throw FormatError("expected a " + want + ", found " + std::string(found));
  }

  int32_t Target(const RawValue& raw) const {
    if (raw.kind == RawKind::Object) return raw.Target();
    const int32_t index = parser_.Find(raw.Target());
    if (index < 0) throw FormatError("reference to a missing object " + std::to_string(raw.Target()));
    return index;
  }

  // Fills `out`, a fresh MemberValue (filled in place: the builder reads it straight away).
  void Resolve(const RawValue& raw, const Want& type, int depth, MemberValue& out) {
    if (const uint8_t primitive = PrimitiveOf(type.kind); primitive != 0) return Primitive(raw, type, primitive, out);
    if (raw.kind == RawKind::Primitive) Mismatch(type, "a primitive value");
    if (raw.kind == RawKind::Null) {
      if (type.kind == TypeKind::Enum) Mismatch(type, "null");
      out.null = true;
      return;
    }
    ResolveObject(Target(raw), type, depth + 1, out);
  }

  // A value of a primitive type (`primitive` its stream code): sets `null` and the typed field only.
  static void Primitive(const RawValue& raw, const Want& type, uint8_t primitive, MemberValue& out) {
    if (raw.kind != RawKind::Primitive || raw.primitive != primitive) Mismatch(type, "another value");
    out.null = false;
    switch (type.kind) {
      case TypeKind::Bool: out.number = raw.bits != 0; break;
      case TypeKind::Int32: out.number = static_cast<int32_t>(static_cast<uint32_t>(raw.bits)); break;
      case TypeKind::Int64: out.number = static_cast<int64_t>(raw.bits); break;
      case TypeKind::Single: {
        const auto bits = static_cast<uint32_t>(raw.bits);
        std::memcpy(&out.single, &bits, sizeof out.single);
        break;
      }
      default:
        if (!DateTime::Decode(raw.bits, out.date)) throw FormatError("date-time out of range");
        break;
    }
  }

  void ResolveObject(int32_t index, const Want& type, int depth, MemberValue& out) {
    if (depth > kMaxDepth) throw FormatError("object graph nested too deeply");
    Slot& slot = slots_[static_cast<size_t>(index)];
    if (slot.state == Slot::kBusy)
      throw FormatError("cycle through object " + std::to_string(parser_.Object(index).id));
    if (slot.state == Slot::kNone) {
      slot.state = Slot::kBusy;
      Build(index, type, depth);
      slot.state = Slot::kDone;
      slot.kind = type.kind;
      slot.name = type.name;
    } else if (slot.kind != type.kind || slot.name != type.name) {
      Mismatch(type, "an object used as another type");
    }
    switch (type.kind) {
      case TypeKind::String: out.text = parser_.Object(index).text; break;
      case TypeKind::Enum: out.number = slot.number; break;
      default: out.object = &slot.made; break;
    }
  }

  // Builds record `index` as `type` into its slot (which stays put: the slot table never grows).
  void Build(int32_t index, const Want& type, int depth) {
    const RawObject& object = parser_.Object(index);
    Slot& slot = slots_[static_cast<size_t>(index)];
    if (type.kind == TypeKind::String) {
      if (object.kind != RawObject::kString) Mismatch(type, "another record");
      return;
    }
    if (object.kind != RawObject::kClass) Mismatch(type, "an array or string");
    const RawClass& meta = parser_.Class(object.meta);
    switch (type.kind) {
      case TypeKind::Enum: {
        if (!Matches(object.meta, type, [&] { return meta.name == type.name && schema_.HasEnum(type.name); })) {
          Mismatch(type, meta.name);
        }
        int& member = bindings_[static_cast<size_t>(object.meta)].enumValue;
        for (size_t i = 0; member == -2 && i <= meta.count; ++i) {
          if (i == meta.count || parser_.MemberName(meta, i) == kEnumValueMember) member = i < meta.count ? int(i) : -1;
        }
        if (member < 0) throw FormatError("enumeration " + std::string(meta.name) + " without a value");
        slot.number = Int32Of(parser_.Value(object, static_cast<size_t>(member)), depth);
        return;
      }
      case TypeKind::Class: slot.made = BuildClass(object, meta, type, depth); return;
      case TypeKind::List: slot.made = BuildList(object, meta, type, depth); return;
      default: Mismatch(type, meta.name);
    }
  }

  std::shared_ptr<void> BuildClass(const RawObject& object, const RawClass& meta, const Want& type, int depth) {
    if (!Matches(object.meta, type, [&] { return meta.name == type.name; })) Mismatch(type, meta.name);
    const Binding* binding = &bindings_[static_cast<size_t>(object.meta)];
    if (binding->def == nullptr) {
      const ClassDef* def = schema_.FindClass(type.name);
      if (def == nullptr) Mismatch(type, meta.name);
      binding = &BindingOf(object.meta, *def);
    }
    const ClassDef& def = *binding->def;
    std::shared_ptr<void> made = builder_.NewObject(def);
    // The members collect above those of the objects being built around this one.
    const size_t base = top_;
    top_ += def.members.size();
    if (values_.size() < top_) {
      values_.resize(top_);
      given_.resize(top_);
    }
    std::fill_n(given_.begin() + static_cast<std::ptrdiff_t>(base), def.members.size(), uint8_t{0});
    // The record's values and bindings stay put; the member table may grow under nested objects,
    // so its pointers are taken again after each of those.
    const Bound* bounds = binding->members.data();
    const size_t count = binding->members.size();
    MemberValue* values = values_.data() + base;
    uint8_t* given = given_.data() + base;
    for (size_t i = 0; i < count; ++i) {
      const Bound& bound = bounds[i];
      if (bound.member < 0) continue;  // a member this build does not know
      const auto member = static_cast<size_t>(bound.member);
      const RawValue& raw = parser_.Value(object, i);
      if (bound.primitive != 0) {
        Primitive(raw, bound.want, bound.primitive, values[member]);
      } else {
        MemberValue value;
        Resolve(raw, bound.want, depth, value);
        values = values_.data() + base;
        given = given_.data() + base;
        values[member] = value;
      }
      given[member] = 1;
    }
    builder_.SetMembers(made.get(), def, values_.data() + base, given_.data() + base);
    top_ = base;
    return made;
  }

  // A value that must be a 32-bit integer (an enumeration's value, a list's size or version).
  int32_t Int32Of(const RawValue& raw, int depth) {
    MemberValue v;
    Resolve(raw, {TypeKind::Int32, {}}, depth, v);
    return static_cast<int32_t>(v.number);
  }

  std::shared_ptr<void> BuildList(const RawObject& object, const RawClass& meta, const Want& type, int depth) {
    const ClassDef* element = schema_.FindClass(type.name);
    if (!IsListOf(meta.name, type.name) || element == nullptr) Mismatch(type, meta.name);
    const RawValue* items = nullptr;
    int32_t size = -1;
    int32_t version = 0;
    for (size_t i = 0; i < meta.count; ++i) {
      const RawValue& raw = parser_.Value(object, i);
      const std::string_view name = parser_.MemberName(meta, i);
      if (name == "_items") {
        items = &raw;
      } else if (name == "_size") {
        size = Int32Of(raw, depth);
      } else if (name == "_version") {
        version = Int32Of(raw, depth);
      }
    }
    if (items == nullptr || size < 0) throw FormatError("list without its items or size");
    if (items->kind != RawKind::Reference && items->kind != RawKind::Object) {
      throw FormatError("list items are not an array");
    }
    const int32_t arrayIndex = Target(*items);
    const RawObject& array = parser_.Object(arrayIndex);
    if (array.kind != RawObject::kArray || !array.simple) throw FormatError("list items are not an array");
    const uint8_t kind = array.element.binaryType;
    const bool elementOk =
        kind == kObject || ((kind == kClass || kind == kSystemClass) && array.element.typeName == type.name);
    if (!elementOk) throw FormatError("list of " + std::string(type.name) + " over an array of another type");
    if (size > array.length) throw FormatError("list size beyond its array");
    if (static_cast<size_t>(size) > inputSize_) throw FormatError("list size beyond the stream");
    Slot& arraySlot = slots_[static_cast<size_t>(arrayIndex)];
    if (arraySlot.arrayUsed && array.length > 0) throw FormatError("array shared by two lists");
    arraySlot.arrayUsed = true;
    size_t entries = 0;  // the elements below `size` (they come in ascending order)
    while (entries < array.count && parser_.Value(array, entries).position < size) ++entries;
    std::shared_ptr<void> list = builder_.NewList(*element, static_cast<size_t>(size), entries, version);
    const Want elementType{TypeKind::Class, type.name};
    for (size_t i = 0; i < entries; ++i) {
      const RawValue& raw = parser_.Value(array, i);
      MemberValue v;
      Resolve(raw, elementType, depth, v);
      if (!v.null) builder_.SetItem(list.get(), *element, static_cast<size_t>(raw.position), *v.object);
    }
    return list;
  }

  const Parser& parser_;
  const Schema& schema_;
  Builder& builder_;
  size_t inputSize_;
  std::vector<Slot> slots_;
  std::vector<Binding> bindings_;
  std::vector<MemberValue> values_;  // [0, top_) in use
  std::vector<uint8_t> given_;
  size_t top_ = 0;
};

// Builds the value model of Value.h.
class GraphBuilder final : public Builder {
 public:
  std::shared_ptr<void> NewObject(const ClassDef& def) override { return std::make_shared<serial::Object>(def); }

  void SetMembers(void* object, const ClassDef& def, const MemberValue* values, const uint8_t* given) override {
    for (size_t i = 0; i < def.members.size(); ++i) {
      if (given[i]) Set(static_cast<serial::Object*>(object)->members[i], def.members[i].type.kind, values[i]);
    }
  }

 private:
  static void Set(serial::Value& out, TypeKind kind, const MemberValue& v) {
    if (v.null) {
      out = Null{};
      return;
    }
    switch (kind) {
      case TypeKind::Bool: out = v.number != 0; break;
      case TypeKind::Int32: out = static_cast<int32_t>(v.number); break;
      case TypeKind::Int64: out = v.number; break;
      case TypeKind::Single: out = v.single; break;
      case TypeKind::DateTime: out = v.date; break;
      case TypeKind::String: out = DecodeUtf8(v.text); break;
      case TypeKind::Enum: out = EnumValue{static_cast<int32_t>(v.number)}; break;
      case TypeKind::Class: out = std::static_pointer_cast<serial::Object>(*v.object); break;
      case TypeKind::List: out = std::static_pointer_cast<List>(*v.object); break;
    }
  }

 public:
  std::shared_ptr<void> NewList(const ClassDef&, size_t size, size_t, int32_t version) override {
    auto list = std::make_shared<List>();
    list->items.resize(size);
    list->version = version;
    return list;
  }

  void SetItem(void* list, const ClassDef&, size_t index, const std::shared_ptr<void>& item) override {
    static_cast<List*>(list)->items[index] = std::static_pointer_cast<serial::Object>(item);
  }
};

// Walks a value graph into a builder, each shared instance once.
class GraphWalker {
 public:
  GraphWalker(const Schema& schema, Builder& builder) : schema_(schema), builder_(builder) {}

  const std::shared_ptr<void>& Object(const serial::Object& object) {
    auto [it, added] = made_.try_emplace(&object);
    std::shared_ptr<void>& slot = it->second;  // map entries stay put while the map grows
    if (!added) return slot;
    slot = builder_.NewObject(*object.type);
    void* made = slot.get();
    const ClassDef& def = *object.type;
    std::vector<MemberValue> values(def.members.size());
    std::vector<uint8_t> given(def.members.size());
    for (size_t i = 0; i < def.members.size(); ++i) {
      const serial::Value& v = object.members[i];
      if (std::holds_alternative<Absent>(v)) continue;
      given[i] = 1;
      MemberValue& out = values[i];
      out.null = std::holds_alternative<Null>(v);
      if (const auto* b = std::get_if<bool>(&v)) out.number = *b;
      if (const auto* n = std::get_if<int32_t>(&v)) out.number = *n;
      if (const auto* l = std::get_if<int64_t>(&v)) out.number = *l;
      if (const auto* f = std::get_if<float>(&v)) out.single = *f;
      if (const auto* d = std::get_if<DateTime>(&v)) out.date = *d;
      if (const auto* s = std::get_if<std::string>(&v)) out.text = *s;
      if (const auto* e = std::get_if<EnumValue>(&v)) out.number = e->value;
      if (const auto* o = std::get_if<ObjectPtr>(&v)) {
        out.null = *o == nullptr;
        if (*o) out.object = &Object(**o);
      }
      if (const auto* list = std::get_if<ListPtr>(&v)) {
        out.null = *list == nullptr;
        if (*list) out.object = &List(**list, def.members[i].type.name);
      }
    }
    builder_.SetMembers(made, def, values.data(), given.data());
    return slot;
  }

  const std::shared_ptr<void>& List(const serial::List& list, const std::string& element) {
    auto [it, added] = made_.try_emplace(&list);
    std::shared_ptr<void>& slot = it->second;
    if (!added) return slot;
    const ClassDef* def = schema_.FindClass(element);
    if (def == nullptr) throw std::invalid_argument("serial: list of " + element + ", a class outside the schema");
    slot = builder_.NewList(*def, list.items.size(), list.items.size(), list.version);
    void* made = slot.get();
    for (size_t i = 0; i < list.items.size(); ++i) {
      if (list.items[i]) builder_.SetItem(made, *def, i, Object(*list.items[i]));
    }
    return slot;
  }

 private:
  const Schema& schema_;
  Builder& builder_;
  std::unordered_map<const void*, std::shared_ptr<void>> made_;
};

}  // namespace

std::shared_ptr<void> ReadStream(std::string_view bytes, const Schema& schema, std::string_view rootClass,
                                 Builder& builder) {
  Parser parser(bytes);
  parser.Run();
  return Resolver(parser, schema, builder, bytes.size()).Root(rootClass);
}

ObjectPtr ReadStream(std::string_view bytes, const Schema& schema, std::string_view rootClass) {
  GraphBuilder builder;
  return std::static_pointer_cast<Object>(ReadStream(bytes, schema, rootClass, builder));
}

std::shared_ptr<void> BuildFromGraph(const Object& root, const Schema& schema, Builder& builder) {
  return GraphWalker(schema, builder).Object(root);
}

}  // namespace platform::serial
