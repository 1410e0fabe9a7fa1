#include <gtest/gtest.h>

#include <climits>

#include "platform/serial/Reader.h"
#include "platform/serial/Writer.h"
#include "tests/platform/serial/StreamBuilder.h"

namespace {

using namespace platform::serial;
using serial_test::StreamBuilder;

constexpr const char* kLibrary = "TestLib, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

const Schema& TestSchema() {
  static const Schema schema = [] {
    Schema s(kLibrary);
    s.AddEnum("Colour");
    s.AddClass("Part", {{"id", {TypeKind::Int32}}, {"name", {TypeKind::String}}});
    s.AddClass("Box", {{"flag", {TypeKind::Bool}},
                       {"count", {TypeKind::Int32}},
                       {"big", {TypeKind::Int64}},
                       {"ratio", {TypeKind::Single}},
                       {"when", {TypeKind::DateTime}},
                       {"label", {TypeKind::String}},
                       {"colour", {TypeKind::Enum, "Colour"}},
                       {"colour2", {TypeKind::Enum, "Colour"}},
                       {"child", {TypeKind::Class, "Part"}},
                       {"parts", {TypeKind::List, "Part"}},
                       {"spare", {TypeKind::List, "Part"}},
                       {"none", {TypeKind::List, "Part"}},
                       {"copy", {TypeKind::String}}});
    s.AddClass("Node", {{"next", {TypeKind::Class, "Node"}}});
    return s;
  }();
  return schema;
}

ObjectPtr Make(const char* name) { return std::make_shared<Object>(*TestSchema().FindClass(name)); }
Value& At(Object& object, std::string_view member) {
  const int i = object.type->IndexOf(member);
  EXPECT_GE(i, 0) << member;
  return object.members[static_cast<size_t>(i)];
}
template <class T>
const T& Get(const ObjectPtr& object, std::string_view member) {
  return std::get<T>(At(*object, member));
}

ObjectPtr MakePart(int32_t id, std::string name) {
  auto part = Make("Part");
  At(*part, "id") = id;
  At(*part, "name") = std::move(name);
  return part;
}

ObjectPtr MakeBox() {
  auto box = Make("Box");
  auto a = MakePart(1, "Grün");
  auto b = MakePart(2, "b");
  At(*box, "flag") = true;
  At(*box, "count") = -7;
  At(*box, "big") = int64_t{INT64_MIN};
  At(*box, "ratio") = 0.75f;
  At(*box, "when") = DateTime{DateTime::kUnixEpochTicks + 12345, DateKind::Utc};
  At(*box, "label") = std::string("Grün");
  At(*box, "colour") = EnumValue{-1};
  At(*box, "colour2") = EnumValue{3};
  At(*box, "child") = a;
  auto parts = std::make_shared<List>();
  parts->items = {a, b, a};
  parts->version = 9;
  At(*box, "parts") = parts;
  auto spare = std::make_shared<List>();
  spare->items = {b};
  At(*box, "spare") = spare;
  At(*box, "none") = Null{};
  At(*box, "copy") = std::string("Grün");
  return box;
}

ObjectPtr Read(const std::string& bytes, std::string_view root = "Box") {
  return ReadStream(bytes, TestSchema(), root);
}

TEST(SerialStream, RoundTripKeepsValuesAndSharedInstances) {
  const auto read = Read(WriteStream(*MakeBox(), TestSchema()));
  EXPECT_TRUE(Get<bool>(read, "flag"));
  EXPECT_EQ(Get<int32_t>(read, "count"), -7);
  EXPECT_EQ(Get<int64_t>(read, "big"), INT64_MIN);
  EXPECT_EQ(Get<float>(read, "ratio"), 0.75f);
  EXPECT_EQ(Get<DateTime>(read, "when"), (DateTime{DateTime::kUnixEpochTicks + 12345, DateKind::Utc}));
  EXPECT_EQ(Get<std::string>(read, "label"), "Grün");
  EXPECT_EQ(Get<std::string>(read, "copy"), "Grün");
  EXPECT_EQ(Get<EnumValue>(read, "colour").value, -1);
  EXPECT_EQ(Get<EnumValue>(read, "colour2").value, 3);
  EXPECT_TRUE(std::holds_alternative<Null>(At(*read, "none")));
  const auto& parts = Get<ListPtr>(read, "parts");
  ASSERT_EQ(parts->items.size(), 3u);
  EXPECT_EQ(parts->version, 9);
  EXPECT_EQ(Get<int32_t>(parts->items[1], "id"), 2);
  EXPECT_EQ(parts->items[0], parts->items[2]);
  EXPECT_EQ(parts->items[0], Get<ObjectPtr>(read, "child"));
  EXPECT_EQ(Get<ListPtr>(read, "spare")->items.at(0), parts->items[1]);
}

TEST(SerialStream, WriterLaysOutRecordsAsTheStandardWriter) {
  auto box = MakeBox();
  auto empty = std::make_shared<List>();
  At(*box, "spare") = empty;
  At(*box, "none") = std::make_shared<List>();
  const std::string bytes = WriteStream(*box, TestSchema());
  const std::string header = StreamBuilder().Header(1).Library(2, kLibrary).U8(5).I32(1).Str("Box").Bytes();
  EXPECT_EQ(bytes.substr(0, header.size()), header);
  EXPECT_EQ(bytes.back(), '\x0b');
  const std::string listName = std::string("System.Collections.Generic.List`1[[Part, ") + kLibrary + "]]";
  EXPECT_NE(bytes.find(StreamBuilder().Str(listName).Bytes()), std::string::npos);
  // The enumeration's value record appears once in full, then by ClassWithId.
  const auto count = [&](const std::string& needle) {
    int n = 0;
    for (size_t at = bytes.find(needle); at != std::string::npos; at = bytes.find(needle, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count(StreamBuilder().Str("Colour").I32(1).Str("value__").U8(0).U8(8).I32(2).Bytes()), 1);
  // Named by the three list members' types and by one full list record (then ClassWithId).
  EXPECT_EQ(count(StreamBuilder().Str(listName).Bytes()), 4);
  EXPECT_EQ(count(StreamBuilder().Str("Grün").Bytes()), 1);  // the second use is a reference
  // Three items in a capacity-4 array with one null; both empty lists share one empty array.
  const std::string arrayOf4 = StreamBuilder().U8(0).I32(1).I32(4).U8(4).Str("Part").I32(2).Bytes();
  const std::string arrayOf0 = StreamBuilder().U8(0).I32(1).I32(0).U8(4).Str("Part").I32(2).Bytes();
  const size_t at4 = bytes.find(arrayOf4);
  ASSERT_NE(at4, std::string::npos);
  EXPECT_EQ(bytes[at4 + arrayOf4.size() + 15], '\x0a');
  EXPECT_EQ(count(arrayOf0), 1);
}

TEST(SerialStream, NullRunsOfEverySizeRoundTrip) {
  for (size_t size : {1u, 2u, 5u, 300u, 700u}) {
    auto box = MakeBox();
    auto list = std::make_shared<List>();
    list->items.resize(size);
    list->items.back() = MakePart(42, "x");
    At(*box, "parts") = list;
    const auto read = Read(WriteStream(*box, TestSchema()));
    const auto& items = Get<ListPtr>(read, "parts")->items;
    ASSERT_EQ(items.size(), size);
    EXPECT_EQ(items.front() == nullptr, size > 1);
    EXPECT_EQ(Get<int32_t>(items.back(), "id"), 42);
  }
}

TEST(SerialStream, WriterRefusesValuesOutsideTheSchema) {
  auto box = MakeBox();
  At(*box, "count") = std::string("seven");
  EXPECT_THROW(WriteStream(*box, TestSchema()), std::invalid_argument);
  box = MakeBox();
  At(*box, "child") = Make("Node");
  EXPECT_THROW(WriteStream(*box, TestSchema()), std::invalid_argument);
}

// A stream as another writer may lay it out: untyped records, boxed primitives, forward
// references, ClassWithId, libraries between values, an inline element, a shared empty array,
// capacity above size, an unknown member and missing ones.
std::string ForeignStream() {
  const std::string lib = "Other, Version=9.9.9.9, Culture=neutral, PublicKeyToken=null";
  const std::string listName = "System.Collections.Generic.List`1[[Part, " + lib + "]]";
  StreamBuilder b;
  b.Header(1).Library(2, lib);
  b.UntypedClass(1, "Box", {"count", "extra", "label", "parts", "spare", "colour"}, 2);
  b.BoxedI32(7).BoxedI32(99).String(3, "hi").Ref(10).Ref(11);
  b.U8(5).I32(-4).Str("Colour").I32(1).Str("value__").U8(0).U8(8).I32(2).I32(-1);
  b.Library(4, "mscorlib, Version=4.0.0.0");
  b.U8(4).I32(10).Str(listName).I32(3).Str("_items").Str("_size").Str("_version");
  b.U8(4).U8(0).U8(0).Str("Part[]").I32(2).U8(8).U8(8);
  b.Ref(12).I32(2).I32(5);
  b.U8(1).I32(11).I32(10).Ref(13).I32(0).I32(0);
  b.U8(7).I32(12).U8(0).I32(1).I32(6).U8(4).Str("Part").I32(2);
  b.Ref(20).Library(5, "Late, Version=1.0.0.0");
  b.U8(5).I32(21).Str("Part").I32(2).Str("id").Str("name").U8(0).U8(1).U8(8).I32(2).I32(5).String(22, "inner");
  b.U8(13).U8(4);
  b.U8(7).I32(13).U8(0).I32(1).I32(0).U8(4).Str("Part").I32(2);
  b.U8(1).I32(20).I32(21).I32(4).Ref(3);
  return b.End().Bytes();
}

TEST(SerialStream, ReaderAcceptsForeignLayouts) {
  const auto read = Read(ForeignStream());
  EXPECT_EQ(Get<int32_t>(read, "count"), 7);
  EXPECT_EQ(Get<std::string>(read, "label"), "hi");
  EXPECT_EQ(Get<EnumValue>(read, "colour").value, -1);
  EXPECT_TRUE(std::holds_alternative<Absent>(At(*read, "flag")));
  EXPECT_TRUE(std::holds_alternative<Absent>(At(*read, "none")));
  const auto& parts = Get<ListPtr>(read, "parts");
  ASSERT_EQ(parts->items.size(), 2u);
  EXPECT_EQ(parts->version, 5);
  EXPECT_EQ(Get<int32_t>(parts->items[0], "id"), 4);
  EXPECT_EQ(Get<std::string>(parts->items[0], "name"), "hi");
  EXPECT_EQ(Get<std::string>(parts->items[1], "name"), "inner");
  EXPECT_TRUE(Get<ListPtr>(read, "spare")->items.empty());
}

TEST(SerialStream, TruncationAtAnyOffsetFails) {
  for (const std::string& whole : {WriteStream(*MakeBox(), TestSchema()), ForeignStream()}) {
    for (size_t n = 0; n < whole.size(); ++n) {
      EXPECT_THROW(Read(whole.substr(0, n)), FormatError) << "length " << n;
    }
  }
}

std::string ListStream(int32_t arrayLength, int32_t size, const std::string& items) {
  const std::string listName = std::string("System.Collections.Generic.List`1[[Part, ") + kLibrary + "]]";
  StreamBuilder b;
  b.Header(1).Library(2, kLibrary).UntypedClass(1, "Box", {"parts"}, 2).Ref(3);
  b.U8(2).I32(3).Str(listName).I32(2).Str("_items").Str("_size").Ref(4).BoxedI32(size);
  b.U8(7).I32(4).U8(0).I32(1).I32(arrayLength).U8(4).Str("Part").I32(2);
  return b.Bytes() + items;
}

TEST(SerialStream, HostileStreamsAreRefused) {
  const std::string head = StreamBuilder().Header(1).Library(2, kLibrary).Bytes();
  const std::string box = head + StreamBuilder().UntypedClass(1, "Box", {"count"}, 2).Bytes();
  std::string deep = head;
  for (int i = 0; i < 200; ++i) deep += StreamBuilder().UntypedClass(i + 1, "Node", {"next"}, 2).Bytes();
  const struct {
    const char* name;
    std::string bytes;
    const char* error;
  } cases[] = {
      {"empty", "", "truncated"},
      {"not a stream", "hello", "not a serialised"},
      {"bad record type", box + StreamBuilder().U8(0x63).Bytes(), "record type 99"},
      {"method call record", head + StreamBuilder().U8(21).Bytes(), "record type 21"},
      {"huge member count", head + StreamBuilder().U8(3).I32(1).Str("Box").I32(INT_MAX).Bytes(), "exceeds"},
      {"string beyond the end", box + StreamBuilder().U8(6).I32(5).U8(0xff).U8(0x7f).Bytes(), "longer"},
      {"array of 2^31-1 without elements", ListStream(INT_MAX, 0, ""), "truncated"},
      {"list size of 2^31-1", ListStream(INT_MAX, INT_MAX, StreamBuilder().U8(14).I32(INT_MAX).End().Bytes()),
       "beyond the stream"},
      {"null run past the array", ListStream(4, 0, StreamBuilder().U8(13).U8(5).End().Bytes()), "null run"},
      {"list size beyond its array", ListStream(1, 2, StreamBuilder().Null().End().Bytes()), "beyond its array"},
      {"self-referencing list",
       head + StreamBuilder()
                  .UntypedClass(1, "Box", {"parts"}, 2)
                  .Ref(3)
                  .U8(2)
                  .I32(3)
                  .Str(std::string("System.Collections.Generic.List`1[[Part, x]]"))
                  .I32(2)
                  .Str("_items")
                  .Str("_size")
                  .Ref(3)
                  .BoxedI32(0)
                  .End()
                  .Bytes(),
       "not an array"},
      {"root of another class", head + StreamBuilder().UntypedClass(1, "Foo", {}, 2).End().Bytes(),
       "the root is a Foo, not a Box"},
      {"duplicate id", box + StreamBuilder().String(1, "x").End().Bytes(), "duplicate object id 1"},
      {"missing reference", head + StreamBuilder().UntypedClass(1, "Box", {"label"}, 2).Ref(9).End().Bytes(),
       "missing object 9"},
      {"wrong primitive type", head + StreamBuilder().UntypedClass(1, "Box", {"count"}, 2).U8(8).U8(9).I64(1).End().Bytes(),
       "expected a int"},
      {"string where a class belongs",
       head + StreamBuilder().UntypedClass(1, "Box", {"child"}, 2).String(3, "x").End().Bytes(), "expected a class"},
      {"null enumeration", head + StreamBuilder().UntypedClass(1, "Box", {"colour"}, 2).Null().End().Bytes(),
       "null"},
      {"nesting too deep", deep, "too deeply"},
  };
  for (const auto& c : cases) {
    try {
      Read(c.bytes);
      ADD_FAILURE() << c.name << ": accepted";
    } catch (const FormatError& e) {
      EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << c.name << ": " << e.what();
    }
  }
}

TEST(SerialStream, CyclesAreRefused) {
  const std::string bytes = StreamBuilder()
                                .Header(1)
                                .Library(2, kLibrary)
                                .UntypedClass(1, "Node", {"next"}, 2)
                                .Ref(3)
                                .UntypedClass(3, "Node", {"next"}, 2)
                                .Ref(1)
                                .End()
                                .Bytes();
  EXPECT_THROW(Read(bytes, "Node"), FormatError);
}

TEST(SerialStream, ListOverAHugeSparseArrayStaysSmall) {
  // Capacity 2^31-1 costs nothing while the size is small.
  const auto read = Read(ListStream(INT_MAX, 0, StreamBuilder().U8(14).I32(INT_MAX).End().Bytes()));
  EXPECT_TRUE(Get<ListPtr>(read, "parts")->items.empty());
}

TEST(SerialDateTime, EncodesTicksAndKind) {
  const DateTime utc = DateTime::FromUnixSeconds(86400);
  EXPECT_EQ(utc.ticks, DateTime::kUnixEpochTicks + 86400 * DateTime::kTicksPerSecond);
  EXPECT_EQ(utc.Encode() >> 62, 1u);
  EXPECT_EQ(utc.UnixSeconds(), 86400);
  DateTime back;
  ASSERT_TRUE(DateTime::Decode(utc.Encode(), back));
  EXPECT_EQ(back, utc);
  EXPECT_FALSE(DateTime::Decode(static_cast<uint64_t>(DateTime::kMaxTicks) + 1, back));
  EXPECT_EQ(DateTime{}.Encode(), 0u);
}

}  // namespace
