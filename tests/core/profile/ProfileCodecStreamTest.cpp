// The decoder builds the profile straight from the stream: these streams come from other layouts
// than our encoder's, so the direct path meets what the value-graph path covers.
#include <gtest/gtest.h>

#include "core/profile/ProfileCodec.h"
#include "platform/serial/Reader.h"
#include "platform/serial/Writer.h"
#include "tests/core/profile/ProfileTestSupport.h"

namespace {

namespace serial = platform::serial;

serial::Value& At(serial::Object& object, const char* member) {
  return object.members[static_cast<size_t>(object.type->IndexOf(member))];
}

// A build whose PlayerModel had fewer members, one this build does not know, and another order.
TEST(ProfileCodecStream, OlderLayoutKeepsDefaultsAndSkipsUnknownMembers) {
  serial::Schema old("Older, Version=0.9.0.0, Culture=neutral, PublicKeyToken=null");
  old.AddEnum("LEVEL_MODE");
  old.AddClass("PlayerLevel",
               {{"Mode", {serial::TypeKind::Enum, "LEVEL_MODE"}}, {"levelId", {serial::TypeKind::Int32}}});
  old.AddClass("PlayerModel", {{"levelData", {serial::TypeKind::List, "PlayerLevel"}},
                               {"retired", {serial::TypeKind::String}},
                               {"currentGold", {serial::TypeKind::Int32}},
                               {"currentLang", {serial::TypeKind::String}}});
  serial::Object root(*old.FindClass("PlayerModel"));
  auto level = std::make_shared<serial::Object>(*old.FindClass("PlayerLevel"));
  At(*level, "Mode") = serial::EnumValue{-1};
  At(*level, "levelId") = int32_t{12};
  auto levels = std::make_shared<serial::List>();
  levels->items = {level, nullptr, level};
  At(root, "levelData") = levels;
  At(root, "retired") = std::string("gone");
  At(root, "currentGold") = int32_t{321};
  At(root, "currentLang") = serial::Null{};

  const auto m = core::DecodeProfile(serial::WriteStream(root, old));
  EXPECT_EQ(m->currentGold, 321);
  EXPECT_EQ(m->currentLang, "");
  ASSERT_EQ(m->levelData.size(), 2u);  // the null entry dropped
  EXPECT_EQ(m->levelData[0], m->levelData[1]);
  EXPECT_EQ(m->levelData[0]->levelId, 12);
  EXPECT_EQ(m->levelData[0]->Mode, core::LEVEL_MODE::NONE);
  EXPECT_EQ(m->levelData[0]->score, 0);  // missing in the old class
  EXPECT_EQ(m->remoteConfig, nullptr);   // missing: the loader supplies the scene's record
  EXPECT_EQ(m->currentWheel, 1);
  ASSERT_EQ(m->listCar.size(), 1u);
  EXPECT_EQ(m->listCar[0]->carId, 1);
  EXPECT_FALSE(m->listSpoiler.has_value());  // as a new profile has it
}

// Two members holding one list instance each get every entry (the reader builds the list once).
TEST(ProfileCodecStream, OneListSharedByTwoMembersFillsBoth) {
  auto graph = core::ProfileToGraph(profile_test::RichProfile(3, 2, 4));
  const auto colors = std::get<serial::ListPtr>(At(*graph, "listColor"));
  At(*graph, "listTire") = colors;
  At(*graph, "listSpoiler") = colors;
  const auto m = core::DecodeProfile(serial::WriteStream(*graph, core::ProfileSchema()));
  ASSERT_EQ(m->listColor.size(), 4u);
  EXPECT_EQ(m->listTire, m->listColor);
  ASSERT_TRUE(m->listSpoiler.has_value());
  EXPECT_EQ(*m->listSpoiler, m->listColor);
  const auto fromGraph = core::ProfileFromGraph(*graph);
  EXPECT_EQ(fromGraph->listTire, fromGraph->listColor);
  EXPECT_EQ(fromGraph->listTire.size(), 4u);
}

// The direct decoder and the value graph agree on every stream the encoder writes.
TEST(ProfileCodecStream, DirectDecoderAgreesWithTheValueGraph) {
  for (const core::PlayerModel& m :
       {core::PlayerModel(), profile_test::RichProfile(), profile_test::RichProfile(60, 10, 30)}) {
    const std::string bytes = core::EncodeProfile(m);
    const auto viaGraph = core::ProfileFromGraph(*serial::ReadStream(bytes, core::ProfileSchema(), "PlayerModel"));
    EXPECT_EQ(core::EncodeProfile(*core::DecodeProfile(bytes)), core::EncodeProfile(*viaGraph));
    EXPECT_EQ(core::EncodeProfile(*viaGraph), bytes);
  }
}

}  // namespace
