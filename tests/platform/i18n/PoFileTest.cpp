// Reading string tables: what translators' tools write comes back as the table the game uses,
// and a broken file names its line.
#include <gtest/gtest.h>

#include "platform/i18n/PoFile.h"

namespace {

using platform::i18n::ParsePo;
using platform::i18n::TranslationsOf;

TEST(PoFileTest, EntriesHeaderContinuedStringsAndEscapes) {
  const auto parse = ParsePo(
      "# a comment\n"
      "msgid \"\"\n"
      "msgstr \"\"\n"
      "\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
      "\n"
      "#: content/ui/screens/Fail.json\n"
      "msgid \"You crashed!\"\n"
      "msgstr \"¡Has chocado!\"\n"
      "\n"
      "msgid \"Say \\\"hi\\\"\\n\"\n"
      "\"to \\\\ all\"\r\n"
      "msgstr \"\"\n"
      "  \"Di \\\"hola\\\"\\n\"\n"
      "\"a \\\\ todos\"\n");
  ASSERT_TRUE(parse.ok()) << parse.error;
  ASSERT_EQ(parse.entries.size(), 2u);  // the header is not a text
  // An entry carries the line of its msgid: the comment, the three header lines, the blank line
  // and the reference come before it, which makes 7.
  EXPECT_EQ(parse.entries[0].line, 7);
  const auto table = TranslationsOf(parse);
  EXPECT_EQ(table.at("You crashed!"), "¡Has chocado!");
  // Strings on consecutive lines are joined with nothing between them, so the line break after
  // "hi" comes from the escape alone. Neither the carriage return at a line's end nor spaces
  // before a quote get into the text.
  EXPECT_EQ(table.at("Say \"hi\"\nto \\ all"), "Di \"hola\"\na \\ todos");
}

TEST(PoFileTest, FuzzyAndEmptyTranslationsStayInEnglish) {
  const auto parse = ParsePo(
      "#, fuzzy\n"
      "msgid \"PLAY\"\n"
      "msgstr \"JUGAR\"\n"
      "\n"
      "msgid \"BACK\"\n"
      "msgstr \"\"\n"
      "\n"
      "msgid \"SHOP\"\n"
      "msgstr \"TIENDA\"\n");
  ASSERT_TRUE(parse.ok()) << parse.error;
  // The parser keeps all three entries; it is TranslationsOf that leaves out the fuzzy and the
  // empty one, so only SHOP reaches the table.
  EXPECT_EQ(parse.entries.size(), 3u);
  EXPECT_TRUE(parse.entries[0].fuzzy);
  EXPECT_FALSE(parse.entries[2].fuzzy);  // the flag belongs to one entry only
  const auto table = TranslationsOf(parse);
  EXPECT_EQ(table.size(), 1u);
  EXPECT_EQ(table.at("SHOP"), "TIENDA");
}

TEST(PoFileTest, BrokenFilesNameTheirLineAndGiveNoEntries) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"msgid \"A\"\nmsgstr \"B\n", "line 2: expected a quoted string"},
      {"msgid \"A\"\n\nmsgid \"C\"\nmsgstr \"D\"\n", "line 1: msgid without its msgstr"},
      {"msgid \"A\"\n", "line 1: msgid without its msgstr"},
      {"msgstr \"B\"\n", "line 1: msgstr without a msgid before it"},
      {"\"loose\"\n", "line 1: a continued string with nothing to continue"},
      {"msgid \"A\"\nmsgstr \"B\\q\"\n", "line 2: unknown escape \\q"},
      {"msgid \"A\"\nmsgstr \"B\"\n\nmsgid \"A\"\nmsgstr \"C\"\n", "line 4: the text 'A' has a second entry"},
      {"msgctxt \"menu\"\nmsgid \"A\"\nmsgstr \"B\"\n", "line 1: contexts and plural forms are not used"},
      {"msgid \"A\"\nmsgstr \"B\"\nhello\n", "line 3: unexpected text 'hello'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto parse = ParsePo(c.text);
    // Searching backwards from position 0 can match only at the start, so the expected text is a
    // prefix and the message may go on after it.
    EXPECT_EQ(parse.error.rfind(c.error, 0), 0u) << parse.error;
    // Holds even where a complete entry came before the fault, as in the last case: a table is
    // taken whole or not at all.
    EXPECT_TRUE(parse.entries.empty());
  }
}

}  // namespace
