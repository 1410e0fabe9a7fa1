// Both directions against the runtime's own binary formatter: profiles written here load there
// with every field equal, and what it writes back loads here with every field equal.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "core/profile/ProfileCodec.h"
#include "platform/io/Files.h"
#include "tests/core/profile/ProfileTestSupport.h"
#include "tests/support/EngineFixture.h"

namespace {

namespace serial = platform::serial;
namespace files = platform::files;

// The same listing as the managed driver prints: one line per field, instances numbered in the
// order first met.
class Dumper {
 public:
  static std::string Of(const core::PlayerModel& model) {
    Dumper d;
    d.Object("PlayerModel", core::ProfileToGraph(model).get());
    return d.text_;
  }

 private:
  void Line(const std::string& path, const std::string& value) { text_ += path + "=" + value + "\n"; }

  bool Seen(const std::string& path, const void* ptr, const std::string& label) {
    const auto [it, added] = ids_.try_emplace(ptr, static_cast<int>(ids_.size()));
    Line(path, (added ? "#" : "@") + std::to_string(it->second) + (added ? " " + label : ""));
    return !added;
  }

  void Object(const std::string& path, const serial::Object* object) {
    if (object == nullptr) return Line(path, "null");
    if (Seen(path, object, object->type->name)) return;
    for (size_t i = 0; i < object->members.size(); ++i) {
      Value(path + "." + object->type->members[i].name, object->members[i]);
    }
  }

  void Value(const std::string& path, const serial::Value& v) {
    if (std::holds_alternative<serial::Null>(v)) return Line(path, "null");
    if (const auto* b = std::get_if<bool>(&v)) return Line(path, *b ? "true" : "false");
    if (const auto* i = std::get_if<int32_t>(&v)) return Line(path, std::to_string(*i));
    if (const auto* l = std::get_if<int64_t>(&v)) return Line(path, std::to_string(*l));
    if (const auto* f = std::get_if<float>(&v)) {
      int32_t bits;
      std::memcpy(&bits, f, 4);
      return Line(path, "f" + std::to_string(bits));
    }
    if (const auto* e = std::get_if<serial::EnumValue>(&v)) return Line(path, "e" + std::to_string(e->value));
    if (const auto* t = std::get_if<serial::DateTime>(&v)) {
      const int kind = t->kind == serial::DateKind::LocalAmbiguous ? 2 : static_cast<int>(t->kind);
      return Line(path, "t" + std::to_string(t->ticks) + "/" + std::to_string(kind));
    }
    if (const auto* s = std::get_if<std::string>(&v)) {
      static const char* hex = "0123456789ABCDEF";
      std::string out = "s";
      for (const unsigned char c : *s) out += {hex[c >> 4], hex[c & 15]};
      return Line(path, out);
    }
    if (const auto* o = std::get_if<serial::ObjectPtr>(&v)) return Object(path, o->get());
    const auto& list = std::get<serial::ListPtr>(v);
    if (Seen(path, list.get(), "list " + std::to_string(list->items.size()))) return;
    for (size_t i = 0; i < list->items.size(); ++i) Object(path + "[" + std::to_string(i) + "]", list->items[i].get());
  }

  std::string text_;
  std::unordered_map<const void*, int> ids_;
};

// Runs the managed driver; its standard output, and whether it succeeded.
bool Mono(const std::string& args, std::string& out) {
  const std::string command = std::string("'") + INTEROP_MONO + "' '" + INTEROP_EXE + "' " + args;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return false;
  char buffer[4096];
  size_t n;
  out.clear();
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  return ::pclose(pipe) == 0;
}

class Interop : public ::testing::Test {
 protected:
  std::string Path(const char* name) const { return files::Join(dir_.path(), name); }

  // C++ writes, the runtime reads (and dumps) and writes back, C++ reads that.
  void CheckBothWays(const core::PlayerModel& model) {
    const std::string ours = Path("ours.gd");
    const std::string theirs = Path("theirs.gd");
    ASSERT_TRUE(files::WriteAtomic(ours, core::EncodeProfile(model)));
    std::string dump;
    ASSERT_TRUE(Mono("roundtrip '" + ours + "' '" + theirs + "'", dump)) << dump;
    const std::string expected = Dumper::Of(model);
    EXPECT_EQ(dump, expected);
    const auto bytes = files::ReadAll(theirs);
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(Dumper::Of(*core::DecodeProfile(*bytes)), expected);
  }

  testing_support::TempDir dir_;
};

TEST_F(Interop, NewProfile) { CheckBothWays(core::PlayerModel()); }

TEST_F(Interop, EveryFieldAwayFromItsDefaultWithSharedRecords) {
  CheckBothWays(profile_test::RichProfile(14, 4, 5));
}

TEST_F(Interop, NullSpoilerListZeroAndUtcDates) {
  core::PlayerModel m = profile_test::RichProfile();
  m.listSpoiler.reset();
  m.lastLogin = serial::DateTime::UtcNow();
  m.subdayDate = serial::DateTime{};
  m.currentLang = "Tiếng Việt";
  CheckBothWays(m);
}

TEST_F(Interop, ManagedNewProfileLoadsWithOurDefaults) {
  std::string dump;
  ASSERT_TRUE(Mono("new '" + Path("managed.gd") + "'", dump)) << dump;
  const auto loaded = core::DecodeProfile(files::ReadAll(Path("managed.gd")).value_or(""));
  EXPECT_EQ(Dumper::Of(*loaded), dump);
  EXPECT_EQ(loaded->lastLogin.kind, serial::DateKind::Utc);
  // Equal to a new profile of ours but for the creation instant.
  core::PlayerModel ours;
  ours.lastLogin = loaded->lastLogin;
  EXPECT_EQ(Dumper::Of(ours), dump);
}

}  // namespace
