#pragma once
// Record and type codes of the binary object stream (shared by the reader and the writer).
#include <cstdint>
#include <string_view>

#include "platform/serial/Value.h"

namespace platform::serial::nrbf {

enum Record : uint8_t {
  kHeader = 0,
  kClassWithId = 1,
  kSystemClassWithMembers = 2,
  kClassWithMembers = 3,
  kSystemClassWithMembersAndTypes = 4,
  kClassWithMembersAndTypes = 5,
  kObjectString = 6,
  kBinaryArray = 7,
  kMemberPrimitiveTyped = 8,
  kMemberReference = 9,
  kObjectNull = 10,
  kMessageEnd = 11,
  kLibrary = 12,
  kObjectNullMultiple256 = 13,
  kObjectNullMultiple = 14,
  kArraySinglePrimitive = 15,
  kArraySingleObject = 16,
  kArraySingleString = 17,
};

enum BinaryType : uint8_t {
  kPrimitive = 0,
  kString = 1,
  kObject = 2,
  kSystemClass = 3,
  kClass = 4,
  kObjectArray = 5,
  kStringArray = 6,
  kPrimitiveArray = 7,
};

enum Primitive : uint8_t {
  kBoolean = 1,
  kByte = 2,
  kChar = 3,
  kDecimal = 5,
  kDouble = 6,
  kInt16 = 7,
  kInt32 = 8,
  kInt64 = 9,
  kSByte = 10,
  kSingle = 11,
  kTimeSpan = 12,
  kDateTime = 13,
  kUInt16 = 14,
  kUInt32 = 15,
  kUInt64 = 16,
};

enum ArrayShape : uint8_t {
  kSingleArray = 0,
  kJaggedArray = 1,
  kRectangularArray = 2,
  kSingleOffset = 3,
  kJaggedOffset = 4,
  kRectangularOffset = 5,
};

// The system's generic list: its class name is kListPrefix + "[[<element>, <library>]]".
inline constexpr std::string_view kListPrefix = "System.Collections.Generic.List`1";
inline constexpr std::string_view kEnumValueMember = "value__";

// The primitive code of a member type; 0 for strings, enumerations, classes and lists.
inline uint8_t PrimitiveOf(TypeKind kind) {
  switch (kind) {
    case TypeKind::Bool: return kBoolean;
    case TypeKind::Int32: return kInt32;
    case TypeKind::Int64: return kInt64;
    case TypeKind::Single: return kSingle;
    case TypeKind::DateTime: return kDateTime;
    default: return 0;
  }
}

}  // namespace platform::serial::nrbf
