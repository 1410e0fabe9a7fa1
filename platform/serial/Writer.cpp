#include "platform/serial/Writer.h"

#include <bit>
#include <cstring>
#include <deque>
#include <stdexcept>
#include <unordered_map>

#include "platform/serial/Nrbf.h"

namespace engine::serial {
namespace {

static_assert(std::endian::native == std::endian::little, "the stream is little-endian");

using namespace nrbf;

std::string ListClassName(const std::string& element, const std::string& library) {
  return std::string(kListPrefix) + "[[" + element + ", " + library + "]]";
}

// Capacity of a list grown by appending one item at a time.
int32_t ListCapacity(size_t count) {
  if (count == 0) return 0;
  return static_cast<int32_t>(std::bit_ceil(count < 4 ? size_t{4} : count));
}

class StreamWriter {
 public:
  explicit StreamWriter(const Schema& schema) : schema_(schema) { out_.reserve(4096); }

  std::string Run(const Object& root) {
    const int32_t rootId = nextId_++;
    ids_.emplace(&root, rootId);
    U8(kHeader);
    I32(rootId);
    I32(-1);
    I32(1);
    I32(0);
    libraryId_ = nextId_++;
    U8(kLibrary);
    I32(libraryId_);
    String(schema_.Library());
    WriteObject(root, rootId);
    while (!queue_.empty()) {
      const Pending next = queue_.front();
      queue_.pop_front();
      switch (next.kind) {
        case Pending::kObject: WriteObject(*static_cast<const Object*>(next.ptr), next.id); break;
        case Pending::kList: WriteList(*static_cast<const List*>(next.ptr), *next.element, next.id); break;
        case Pending::kArray: WriteArray(static_cast<const List*>(next.ptr), *next.element, next.id); break;
      }
    }
    U8(kMessageEnd);
    return std::move(out_);
  }

 private:
  struct Pending {
    enum Kind { kObject, kList, kArray } kind;
    const void* ptr;
    const std::string* element;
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
  void ClassTypeInfo(const std::string& name) {
    String(name);
    I32(libraryId_);
  }

  [[noreturn]] static void Fail(const std::string& what) { throw std::invalid_argument("serial write: " + what); }

  // Id of a referenced object, queuing it the first time it is met.
  int32_t Reference(const void* ptr, Pending::Kind kind, const std::string* element) {
    auto [it, added] = ids_.try_emplace(ptr, 0);
    if (added) {
      it->second = nextId_++;
      queue_.push_back(Pending{kind, ptr, element, it->second});
    }
    return it->second;
  }

  // ClassWithId when the class has been written before (false), else the start of its full record.
  bool ClassHeader(int32_t id, const void* metaKey, Record kind, const std::string& name) {
    auto [it, added] = metadata_.try_emplace(metaKey, id);
    if (!added) {
      U8(kClassWithId);
      I32(id);
      I32(it->second);
      return false;
    }
    U8(kind);
    I32(id);
    String(name);
    return true;
  }

  void WriteObject(const Object& object, int32_t id) {
    const ClassDef& def = *object.type;
    if (ClassHeader(id, &def, kClassWithMembersAndTypes, def.name)) {
      if (schema_.FindClass(def.name) != &def) Fail("class " + def.name + " is not in the schema");
      I32(static_cast<int32_t>(def.members.size()));
      for (const MemberDef& member : def.members) String(member.name);
      for (const MemberDef& member : def.members) U8(BinaryTypeOf(member.type));
      for (const MemberDef& member : def.members) AdditionalInfo(member.type);
      I32(libraryId_);
    }
    for (size_t i = 0; i < def.members.size(); ++i) Member(object.members[i], def.members[i], def.name);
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

  static uint8_t PrimitiveOf(TypeKind kind) {
    switch (kind) {
      case TypeKind::Bool: return kBoolean;
      case TypeKind::Int32: return kInt32;
      case TypeKind::Int64: return kInt64;
      case TypeKind::Single: return kSingle;
      case TypeKind::DateTime: return kDateTime;
      default: return 0;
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
      case TypeKind::List: String(ListClassName(type.name, schema_.Library())); break;
      default: U8(PrimitiveOf(type.kind)); break;
    }
  }

  void Member(const Value& value, const MemberDef& member, const std::string& owner) {
    const TypeKind kind = member.type.kind;
    const auto wrong = [&] { Fail(owner + "." + member.name + " holds a value of another type"); };
    switch (kind) {
      case TypeKind::Bool:
        if (!std::holds_alternative<bool>(value)) wrong();
        U8(std::get<bool>(value) ? 1 : 0);
        return;
      case TypeKind::Int32:
        if (!std::holds_alternative<int32_t>(value)) wrong();
        Raw(std::get<int32_t>(value));
        return;
      case TypeKind::Int64:
        if (!std::holds_alternative<int64_t>(value)) wrong();
        Raw(std::get<int64_t>(value));
        return;
      case TypeKind::Single:
        if (!std::holds_alternative<float>(value)) wrong();
        Raw(std::get<float>(value));
        return;
      case TypeKind::DateTime:
        if (!std::holds_alternative<DateTime>(value)) wrong();
        Raw(std::get<DateTime>(value).Encode());
        return;
      case TypeKind::Enum:
        if (!std::holds_alternative<EnumValue>(value)) wrong();
        Enum(member.type.name, std::get<EnumValue>(value).value);
        return;
      default: break;
    }
    if (std::holds_alternative<Null>(value)) {
      U8(kObjectNull);
      return;
    }
    if (kind == TypeKind::String) {
      if (!std::holds_alternative<std::string>(value)) wrong();
      StringValue(std::get<std::string>(value));
    } else if (kind == TypeKind::Class) {
      const auto* object = std::get_if<ObjectPtr>(&value);
      if (object == nullptr || *object == nullptr) wrong();
      if ((*object)->type->name != member.type.name) wrong();
      U8(kMemberReference);
      I32(Reference(object->get(), Pending::kObject, nullptr));
    } else {
      const auto* list = std::get_if<ListPtr>(&value);
      if (list == nullptr || *list == nullptr) wrong();
      U8(kMemberReference);
      I32(Reference(list->get(), Pending::kList, &member.type.name));
    }
  }

  // A value record of the enumeration: its class record the first time, then ClassWithId.
  void Enum(const std::string& name, int32_t value) {
    const int32_t id = -(nextId_++);
    auto [it, added] = enumMetadata_.try_emplace(name, id);
    if (added) {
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
      I32(it->second);
    }
    I32(value);
  }

  void StringValue(const std::string& text) {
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

  void WriteList(const List& list, const std::string& element, int32_t id) {
    const auto& key = listMetadataKeys_.try_emplace(element, element).first->second;
    if (ClassHeader(id, &key, kSystemClassWithMembersAndTypes, ListClassName(element, schema_.Library()))) {
      I32(3);
      String("_items");
      String("_size");
      String("_version");
      U8(kClass);
      U8(kPrimitive);
      U8(kPrimitive);
      ClassTypeInfo(element + "[]");
      U8(kInt32);
      U8(kInt32);
    }
    U8(kMemberReference);
    if (list.items.empty()) {
      // Every empty list of one element type shares one empty array, as the system's lists do.
      auto [it, added] = emptyArrays_.try_emplace(element, 0);
      if (added) {
        it->second = nextId_++;
        queue_.push_back(Pending{Pending::kArray, nullptr, &key, it->second});
      }
      I32(it->second);
    } else {
      const int32_t arrayId = nextId_++;
      queue_.push_back(Pending{Pending::kArray, &list, &key, arrayId});
      I32(arrayId);
    }
    I32(static_cast<int32_t>(list.items.size()));
    I32(list.version);
  }

  void WriteArray(const List* list, const std::string& element, int32_t id) {
    const size_t count = list == nullptr ? 0 : list->items.size();
    const int32_t capacity = ListCapacity(count);
    U8(kBinaryArray);
    I32(id);
    U8(kSingleArray);
    I32(1);
    I32(capacity);
    U8(kClass);
    ClassTypeInfo(element);
    int32_t nulls = 0;
    for (size_t i = 0; i < count; ++i) {
      const ObjectPtr& item = list->items[i];
      if (item == nullptr) {
        ++nulls;
        continue;
      }
      if (item->type->name != element) Fail("a list of " + element + " holds a " + item->type->name);
      NullRun(nulls);
      nulls = 0;
      U8(kMemberReference);
      I32(Reference(item.get(), Pending::kObject, nullptr));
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
  std::string out_;
  int32_t nextId_ = 1;
  int32_t libraryId_ = 0;
  std::deque<Pending> queue_;
  std::unordered_map<const void*, int32_t> ids_;
  std::unordered_map<const void*, int32_t> metadata_;  // class (or list key) -> id of its first record
  std::unordered_map<std::string, int32_t> enumMetadata_;
  std::unordered_map<std::string, std::string> listMetadataKeys_;
  std::unordered_map<std::string, int32_t> emptyArrays_;
  std::unordered_map<std::string, int32_t> strings_;
};

}  // namespace

std::string WriteStream(const Object& root, const Schema& schema) { return StreamWriter(schema).Run(root); }

}  // namespace engine::serial
