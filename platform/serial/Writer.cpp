#include "platform/serial/Writer.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <stdexcept>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/serial/FlatMap.h"
#include "platform/serial/Nrbf.h"

namespace platform::serial {
namespace {

static_assert(std::endian::native == std::endian::little, "the stream is little-endian");

using namespace nrbf;

[[noreturn]] void Fail(const std::string& what) { throw std::invalid_argument("serial write: " + what); }

// Capacity of a list grown by appending one item at a time.
int32_t ListCapacity(size_t count) {
  if (count == 0) return 0;
  return static_cast<int32_t>(std::bit_ceil(count < 4 ? size_t{4} : count));
}

// The id of a key in a table of a few entries (classes, enumerations), or 0.
template <class Key>
int32_t& IdIn(std::vector<std::pair<Key, int32_t>>& table, const Key& key) {
  for (auto& entry : table) {
    if (entry.first == key) return entry.second;
  }
  return table.emplace_back(key, 0).second;
}

class StreamWriter {
 public:
  StreamWriter(const Schema& schema, Source& source) : schema_(schema), source_(source), ids_(256) {
    out_.reserve(16384);
    queue_.reserve(256);
  }

  std::string Run(const void* root, const ClassDef& rootDef) {
    const int32_t rootId = nextId_++;
    bool added = false;
    ids_.Emplace(root, rootId, added);
    U8(kHeader);
    I32(rootId);
    I32(-1);
    I32(1);
    I32(0);
    libraryId_ = nextId_++;
    U8(kLibrary);
    I32(libraryId_);
    String(schema_.Library());
    WriteObject(root, rootDef, rootId);
    for (size_t next = 0; next < queue_.size(); ++next) {
      const Pending p = queue_[next];
      switch (p.kind) {
        case Pending::kObject: WriteObject(p.ptr, *p.def, p.id); break;
        case Pending::kList: WriteList(p.ptr, *p.def, p.id); break;
        case Pending::kArray: WriteArray(p.ptr, *p.def, p.id); break;
      }
    }
    U8(kMessageEnd);
    return std::move(out_);
  }

 private:
  struct Pending {
    enum Kind : uint8_t { kObject, kList, kArray } kind;
    const void* ptr;
    const ClassDef* def;  // the object's class; the element class of a list or array
    int32_t id;
  };

  void U8(uint8_t v) { out_.push_back(static_cast<char>(v)); }
  template <class T>
  void Raw(T v) {
    char bytes[sizeof(T)];
    std::memcpy(bytes, &v, sizeof(T));
    out_.append(bytes, sizeof(T));
  }
  void I32(int32_t v) { Raw(v); }
  void String(std::string_view text) {
    auto length = static_cast<uint32_t>(text.size());
    while (length >= 0x80) {
      U8(static_cast<uint8_t>(length | 0x80));
      length >>= 7;
    }
    U8(static_cast<uint8_t>(length));
    out_.append(text);
  }
  void ClassTypeInfo(std::string_view name) {
    String(name);
    I32(libraryId_);
  }

  const ClassDef& ClassNamed(const std::string& name) {
    const ClassDef* def = schema_.FindClass(name);
    if (def == nullptr) Fail("class " + name + " is not in the schema");
    return *def;
  }

  const std::string& ListClassName(const ClassDef& element) {
    for (const auto& [def, name] : listNames_) {
      if (def == &element) return name;
    }
    return listNames_
        .emplace_back(&element, std::string(kListPrefix) + "[[" + element.name + ", " + schema_.Library() + "]]")
        .second;
  }

  // Id of a referenced object, queuing it the first time it is met.
  int32_t Reference(const void* ptr, Pending::Kind kind, const ClassDef& def) {
    bool added = false;
    int32_t& id = ids_.Emplace(ptr, nextId_, added);
    if (added) {
      ++nextId_;
      queue_.push_back(Pending{kind, ptr, &def, id});
    }
    return id;
  }

  // ClassWithId when the class has been written before (false), else the start of its full record.
  bool ClassHeader(int32_t id, int32_t& metadataId, Record kind, std::string_view name) {
    if (metadataId != 0) {
      U8(kClassWithId);
      I32(id);
      I32(metadataId);
      return false;
    }
    metadataId = id;
    U8(kind);
    I32(id);
    String(name);
    return true;
  }

  void WriteObject(const void* object, const ClassDef& def, int32_t id) {
    if (ClassHeader(id, IdIn(classIds_, &def), kClassWithMembersAndTypes, def.name)) {
      if (schema_.FindClass(def.name) != &def) Fail("class " + def.name + " is not in the schema");
      I32(static_cast<int32_t>(def.members.size()));
      for (const MemberDef& member : def.members) String(member.name);
      for (const MemberDef& member : def.members) U8(BinaryTypeOf(member.type));
      for (const MemberDef& member : def.members) AdditionalInfo(member.type);
      I32(libraryId_);
    }
    const size_t count = def.members.size();
    if (members_.size() < count) members_.resize(count);
    std::fill_n(members_.begin(), count, MemberOut{});
    source_.Members(object, def, members_.data());
    for (size_t i = 0; i < count; ++i) Member(members_[i], def.members[i]);
  }

  static uint8_t BinaryTypeOf(const TypeRef& type) {
    switch (type.kind) {
      case TypeKind::String: return kString;
      case TypeKind::Enum:
      case TypeKind::Class: return kClass;
      case TypeKind::List: return kSystemClass;
      default: return kPrimitive;
    }
  }

  void AdditionalInfo(const TypeRef& type) {
    switch (type.kind) {
      case TypeKind::String: break;
      case TypeKind::Enum:
        if (!schema_.HasEnum(type.name)) Fail("enumeration " + type.name + " is not in the schema");
        ClassTypeInfo(type.name);
        break;
      case TypeKind::Class: ClassTypeInfo(type.name); break;
      case TypeKind::List: String(ListClassName(ClassNamed(type.name))); break;
      default: U8(PrimitiveOf(type.kind)); break;
    }
  }

  void Member(const MemberOut& value, const MemberDef& member) {
    switch (member.type.kind) {
      case TypeKind::Bool: U8(value.number != 0 ? 1 : 0); return;
      case TypeKind::Int32: Raw(static_cast<int32_t>(value.number)); return;
      case TypeKind::Int64: Raw(value.number); return;
      case TypeKind::Single: Raw(value.single); return;
      case TypeKind::DateTime: Raw(value.date.Encode()); return;
      case TypeKind::Enum: Enum(member.type.name, static_cast<int32_t>(value.number)); return;
      default: break;
    }
    if (value.null) {
      U8(kObjectNull);
    } else if (member.type.kind == TypeKind::String) {
      StringValue(value.text);
    } else {
      const bool isList = member.type.kind == TypeKind::List;
      U8(kMemberReference);
      I32(Reference(value.object, isList ? Pending::kList : Pending::kObject, ClassNamed(member.type.name)));
    }
  }

  // A value record of the enumeration: its class record the first time, then ClassWithId.
  void Enum(const std::string& name, int32_t value) {
    const int32_t id = -(nextId_++);
    int32_t& metadataId = IdIn(enumIds_, std::string_view(name));
    if (metadataId == 0) {
      metadataId = id;
      U8(kClassWithMembersAndTypes);
      I32(id);
      String(name);
      I32(1);
      String(kEnumValueMember);
      U8(kPrimitive);
      U8(kInt32);
      I32(libraryId_);
    } else {
      U8(kClassWithId);
      I32(id);
      I32(metadataId);
    }
    I32(value);
  }

  void StringValue(std::string_view text) {
    auto [it, added] = strings_.try_emplace(text, 0);
    if (!added) {
      U8(kMemberReference);
      I32(it->second);
      return;
    }
    it->second = nextId_++;
    U8(kObjectString);
    I32(it->second);
    String(text);
  }

  void WriteList(const void* list, const ClassDef& element, int32_t id) {
    if (ClassHeader(id, IdIn(listIds_, &element), kSystemClassWithMembersAndTypes, ListClassName(element))) {
      I32(3);
      String("_items");
      String("_size");
      String("_version");
      U8(kClass);
      U8(kPrimitive);
      U8(kPrimitive);
      ClassTypeInfo(element.name + "[]");
      U8(kInt32);
      U8(kInt32);
    }
    const size_t size = source_.ListSize(list, element);
    U8(kMemberReference);
    if (size == 0) {
      // Every empty list of one element type shares one empty array, as the system's lists do.
      int32_t& arrayId = IdIn(emptyArrays_, &element);
      if (arrayId == 0) {
        arrayId = nextId_++;
        queue_.push_back(Pending{Pending::kArray, nullptr, &element, arrayId});
      }
      I32(arrayId);
    } else {
      const int32_t arrayId = nextId_++;
      queue_.push_back(Pending{Pending::kArray, list, &element, arrayId});
      I32(arrayId);
    }
    I32(static_cast<int32_t>(size));
    I32(source_.ListVersion(list, element));
  }

  void WriteArray(const void* list, const ClassDef& element, int32_t id) {
    const size_t count = list == nullptr ? 0 : source_.ListSize(list, element);
    const int32_t capacity = ListCapacity(count);
    U8(kBinaryArray);
    I32(id);
    U8(kSingleArray);
    I32(1);
    I32(capacity);
    U8(kClass);
    ClassTypeInfo(element.name);
    int32_t nulls = 0;
    for (size_t i = 0; i < count; ++i) {
      const void* item = source_.ListItem(list, element, i);
      if (item == nullptr) {
        ++nulls;
        continue;
      }
      NullRun(nulls);
      nulls = 0;
      U8(kMemberReference);
      I32(Reference(item, Pending::kObject, element));
    }
    NullRun(nulls + capacity - static_cast<int32_t>(count));
  }

  void NullRun(int32_t count) {
    if (count == 1) {
      U8(kObjectNull);
    } else if (count > 1 && count < 256) {
      U8(kObjectNullMultiple256);
      U8(static_cast<uint8_t>(count));
    } else if (count >= 256) {
      U8(kObjectNullMultiple);
      I32(count);
    }
  }

  const Schema& schema_;
  Source& source_;
  std::string out_;
  int32_t nextId_ = 1;
  int32_t libraryId_ = 0;
  std::vector<Pending> queue_;  // written front to back; entries past `next` wait their turn
  std::vector<MemberOut> members_;
  FlatMap<const void*> ids_;
  // Id of the first record of each class, list class and enumeration; of each shared empty array.
  std::vector<std::pair<const ClassDef*, int32_t>> classIds_;
  std::vector<std::pair<const ClassDef*, int32_t>> listIds_;
  std::vector<std::pair<std::string_view, int32_t>> enumIds_;
  std::vector<std::pair<const ClassDef*, int32_t>> emptyArrays_;
  std::vector<std::pair<const ClassDef*, std::string>> listNames_;
  std::unordered_map<std::string_view, int32_t> strings_;
};

// The value model of Value.h, checked against the schema as it is written.
class GraphSource final : public Source {
 public:
  void Members(const void* object, const ClassDef& def, MemberOut* out) override {
    const auto& o = *static_cast<const Object*>(object);
    if (o.type != &def) Fail("class " + def.name + " is not in the schema");
    for (size_t i = 0; i < def.members.size(); ++i) Member(o.members[i], def.members[i], def.name, out[i]);
  }

  size_t ListSize(const void* list, const ClassDef&) override { return static_cast<const List*>(list)->items.size(); }

  const void* ListItem(const void* list, const ClassDef& element, size_t index) override {
    const ObjectPtr& item = static_cast<const List*>(list)->items[index];
    if (item && item->type->name != element.name) Fail("a list of " + element.name + " holds a " + item->type->name);
    return item.get();
  }

  int32_t ListVersion(const void* list, const ClassDef&) override { return static_cast<const List*>(list)->version; }

 private:
  static void Member(const Value& value, const MemberDef& member, const std::string& owner, MemberOut& out) {
    const auto wrong = [&] { Fail(owner + "." + member.name + " holds a value of another type"); };
    const auto take = [&]<class T>(T& into, const auto* from) {
      if (from == nullptr) wrong();
      into = static_cast<T>(*from);
    };
    switch (member.type.kind) {
      case TypeKind::Bool: return take(out.number, std::get_if<bool>(&value));
      case TypeKind::Int32: return take(out.number, std::get_if<int32_t>(&value));
      case TypeKind::Int64: return take(out.number, std::get_if<int64_t>(&value));
      case TypeKind::Single: return take(out.single, std::get_if<float>(&value));
      case TypeKind::DateTime: return take(out.date, std::get_if<DateTime>(&value));
      case TypeKind::Enum: {
        const auto* e = std::get_if<EnumValue>(&value);
        if (e == nullptr) wrong();
        out.number = e->value;
        return;
      }
      default: break;
    }
    if (std::holds_alternative<Null>(value)) {
      out.null = true;
    } else if (member.type.kind == TypeKind::String) {
      const auto* text = std::get_if<std::string>(&value);
      if (text == nullptr) wrong();
      out.text = *text;
    } else if (member.type.kind == TypeKind::Class) {
      const auto* object = std::get_if<ObjectPtr>(&value);
      if (object == nullptr || *object == nullptr || (*object)->type->name != member.type.name) wrong();
      out.object = object->get();
    } else {
      const auto* list = std::get_if<ListPtr>(&value);
      if (list == nullptr || *list == nullptr) wrong();
      out.object = list->get();
    }
  }
};

}  // namespace

std::string WriteStream(const void* root, const ClassDef& rootDef, const Schema& schema, Source& source) {
  return StreamWriter(schema, source).Run(root, rootDef);
}

std::string WriteStream(const Object& root, const Schema& schema) {
  GraphSource source;
  return WriteStream(&root, *root.type, schema, source);
}

}  // namespace platform::serial
