#include "core/profile/ProfileCodec.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/profile/ProfileDump.h"
#include "platform/serial/Reader.h"
#include "platform/serial/Writer.h"
#include "tests/core/profile/ProfileTestSupport.h"

namespace {

namespace serial = platform::serial;
using core::DecodeProfile;
using core::EncodeProfile;

TEST(ProfileCodec, EveryFieldSurvivesARoundTrip) {
  for (const bool spoiler : {true, false}) {
    core::PlayerModel m = profile_test::RichProfile();
    if (!spoiler) m.listSpoiler.reset();
    const std::string bytes = core::EncodeProfile(m);
    const auto back = core::DecodeProfile(bytes);
    EXPECT_EQ(core::EncodeProfile(*back), bytes);  // every member is written, so equal bytes mean equal fields
    EXPECT_EQ(back->currentLang, "Português 日本語");
    EXPECT_EQ(back->currentMode, -1);
    EXPECT_EQ(back->levelData[0]->Mode, core::LEVEL_MODE::NONE);
    EXPECT_EQ(back->listSpoiler.has_value(), spoiler);
    EXPECT_EQ(back->listWheel.back(), back->listColor.front());  // still one shared record
    EXPECT_EQ(back->lastDailyClaim, m.lastDailyClaim);
  }
}

// A flipped bit can turn any float of the file into infinity, NaN or a huge number; the game reads
// the field's default instead (a sound volume of +infinity once hung the reversing beeper).
TEST(ProfileCodec, FloatsThatAreNotFiniteOrOutOfRangeReadAsTheirDefault) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  for (const float bad : {inf, -inf, nan, 3e38f, -3e38f, -0.5f, 1e20f}) {
    SCOPED_TRACE(bad);
    core::PlayerModel m = profile_test::RichProfile();
    m.sound = m.music = bad;
    m.sensitivity = bad;
    m.levelData[0]->levelTime = bad;
    m.listDuration[0]->carDuration = bad;
    m.remoteConfig->TimeLoadInter = bad;
    const auto back = core::DecodeProfile(core::EncodeProfile(m));
    const core::PlayerModel fresh;
    const bool finite = std::isfinite(bad);
    EXPECT_EQ(back->sound, fresh.sound);
    EXPECT_EQ(back->music, fresh.music);
    EXPECT_EQ(back->levelData[0]->levelTime, bad >= 0 && bad <= 1e9f ? bad : 0.0f);
    EXPECT_EQ(back->listDuration[0]->carDuration, 0.0f);
    if (finite) {  // no range is known for these: only what is not a number goes
      EXPECT_EQ(back->sensitivity, bad);
      EXPECT_EQ(back->remoteConfig->TimeLoadInter, bad);
    } else {
      EXPECT_EQ(back->sensitivity, fresh.sensitivity);
      EXPECT_EQ(back->remoteConfig->TimeLoadInter, core::RemoteConfig{}.TimeLoadInter);
    }
  }
  // In-range values stay as they are.
  core::PlayerModel m = profile_test::RichProfile();
  m.sound = 0.0f;
  m.music = 1.0f;
  m.listDuration[0]->carDuration = 100.0f;
  const auto back = core::DecodeProfile(core::EncodeProfile(m));
  EXPECT_EQ(back->sound, 0.0f);
  EXPECT_EQ(back->music, 1.0f);
  EXPECT_EQ(back->listDuration[0]->carDuration, 100.0f);
}

TEST(ProfileCodec, NewProfileStreamHasTheStandardShape) {
  const core::PlayerModel m;
  const std::string bytes = core::EncodeProfile(m);
  const auto has = [&](std::string_view text) { return bytes.find(text) != std::string::npos; };
  EXPECT_TRUE(has(core::kProfileLibrary));
  EXPECT_TRUE(has("System.Collections.Generic.List`1[[PlayerLevel, GameCore, Version=1.0.0.0"));
  for (const char* name : {"PlayerModel", "RemoteConfig", "PlayerLevel", "PlayerCar", "DriveDirect", "DriveMobile",
                           "LEVEL_MODE", "CAR_CUSTOM", "value__", "currentLevelTaxi", "carCusom"}) {
    EXPECT_TRUE(has(name)) << name;
  }
  // No custom or durability records in a new profile: their classes appear only as type names.
  EXPECT_FALSE(has(std::string("\x0fPlayerCustom\x02\x00\x00\x00", 17)));
  const auto root = serial::ReadStream(bytes, core::ProfileSchema(), "PlayerModel");
  EXPECT_EQ(root->type->members.size(), 60u);
  EXPECT_EQ(core::ProfileSchema().FindClass("RemoteConfig")->members.size(), 41u);
  EXPECT_EQ(core::ProfileSchema().FindClass("PlayerLevel")->members.size(), 11u);
}

// A graph as the reader gives it for a file of an older or damaged build: members missing or null.
TEST(ProfileCodec, MissingMembersKeepDefaultsAndNullsAreMended) {
  core::PlayerModel rich = profile_test::RichProfile();
  auto graph = core::ProfileToGraph(rich);
  const auto set = [&](const char* member, serial::Value v) {
    graph->members[static_cast<size_t>(graph->type->IndexOf(member))] = std::move(v);
  };
  set("currentGold", serial::Absent{});
  set("currentWheel", serial::Absent{});
  set("listCar", serial::Absent{});
  set("currentLang", serial::Null{});
  set("levelData", serial::Null{});
  set("listTire", serial::Null{});
  set("listSpoiler", serial::Null{});
  set("remoteConfig", serial::Null{});
  auto colors = std::get<serial::ListPtr>(graph->members[static_cast<size_t>(graph->type->IndexOf("listColor"))]);
  colors->items.insert(colors->items.begin(), nullptr);

  const auto m = core::ProfileFromGraph(*graph);
  EXPECT_EQ(m->currentGold, 0);
  EXPECT_EQ(m->currentWheel, 1);
  ASSERT_EQ(m->listCar.size(), 1u);
  EXPECT_EQ(m->listCar[0]->carId, 1);
  EXPECT_EQ(m->currentLang, "");
  EXPECT_TRUE(m->levelData.empty());
  EXPECT_TRUE(m->listTire.empty());
  EXPECT_FALSE(m->listSpoiler.has_value());
  EXPECT_EQ(m->remoteConfig, nullptr);
  EXPECT_EQ(m->listColor.size(), rich.listColor.size());  // the null entry is dropped
  EXPECT_EQ(m->currentCar, 2);

  set("remoteConfig", serial::Absent{});
  EXPECT_EQ(core::ProfileFromGraph(*graph)->remoteConfig, nullptr);
}

TEST(ProfileCodec, RefusesAnotherRootClass) {
  serial::Schema other("Other, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null");
  other.AddClass("Foo", {{"currentGold", {serial::TypeKind::Int32}}});
  serial::Object foo(*other.FindClass("Foo"));
  foo.members[0] = int32_t{5};
  EXPECT_THROW(core::DecodeProfile(serial::WriteStream(foo, other)), serial::FormatError);
}

}  // namespace

namespace {

TEST(ProfileCodec, IllFormedTextsComeBackAsValidUtf8AndTheProfileCanBeShown) {
  const struct {
    std::string stored;
    std::string decoded;
  } cases[] = {
      {"ok", "ok"},
      {"Portugu\xC3\xAAs", "Portugu\xC3\xAAs"},
      {"a\xFF" "b", "a\xEF\xBF\xBD" "b"},                        // a byte no sequence begins with
      {"\xC3", "\xEF\xBF\xBD"},                                  // cut short at the end
      {"\xE6\x97" "x", "\xEF\xBF\xBD" "x"},                      // cut short before a letter: one mark
      {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},                  // an overlong form
      {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // a surrogate
      {"\xF4\x90\x80\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // above U+10FFFF
      {"\xF0\x9F\x9A\x97", "\xF0\x9F\x9A\x97"},                  // a car, four bytes
      {std::string("a\0b", 3), std::string("a\0b", 3)},
  };
  for (const auto& c : cases) {
    core::PlayerModel m;
    m.currentLang = c.stored;
    const auto back = core::DecodeProfile(core::EncodeProfile(m));
    EXPECT_EQ(back->currentLang, c.decoded) << c.stored;
    EXPECT_NO_THROW(core::DumpProfile(*back)) << c.stored;
  }
}

TEST(ProfileCodec, AStreamLargerThanAnyProfileIsRefusedUnread) {
  const std::string huge(core::kMaxProfileBytes + 1, '\0');
  try {
    core::DecodeProfile(huge);
    ADD_FAILURE() << "accepted";
  } catch (const serial::FormatError& e) {
    EXPECT_NE(std::string(e.what()).find("limit of 16777216"), std::string::npos) << e.what();
  }
}

}  // namespace
