#pragma once
// Hand-assembles binary object streams record by record, for fixtures the writer never makes.
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>

namespace serial_test {

class StreamBuilder {
 public:
  StreamBuilder& U8(uint8_t v) {
    bytes_.push_back(static_cast<char>(v));
    return *this;
  }
  StreamBuilder& I32(int32_t v) { return Raw(v); }
  StreamBuilder& I64(int64_t v) { return Raw(v); }
  StreamBuilder& F32(float v) { return Raw(v); }
  StreamBuilder& Str(std::string_view text) {
    auto n = static_cast<uint32_t>(text.size());
    while (n >= 0x80) {
      U8(static_cast<uint8_t>(n | 0x80));
      n >>= 7;
    }
    U8(static_cast<uint8_t>(n));
    bytes_.append(text);
    return *this;
  }
  StreamBuilder& Header(int32_t root = 1) { return U8(0).I32(root).I32(-1).I32(1).I32(0); }
  StreamBuilder& Library(int32_t id, std::string_view name) { return U8(12).I32(id).Str(name); }
  // ClassWithMembers (no member types): every value that follows is a record.
  StreamBuilder& UntypedClass(int32_t id, std::string_view name, std::initializer_list<std::string_view> members,
                              int32_t library) {
    U8(3).I32(id).Str(name).I32(static_cast<int32_t>(members.size()));
    for (auto m : members) Str(m);
    return I32(library);
  }
  StreamBuilder& Ref(int32_t id) { return U8(9).I32(id); }
  StreamBuilder& Null() { return U8(10); }
  StreamBuilder& BoxedI32(int32_t v) { return U8(8).U8(8).I32(v); }
  StreamBuilder& String(int32_t id, std::string_view text) { return U8(6).I32(id).Str(text); }
  StreamBuilder& End() { return U8(11); }
  std::string Bytes() const { return bytes_; }

 private:
  template <class T>
  StreamBuilder& Raw(T v) {
    char b[sizeof(T)];
    std::memcpy(b, &v, sizeof(T));
    bytes_.append(b, sizeof(T));
    return *this;
  }
  std::string bytes_;
};

}  // namespace serial_test
