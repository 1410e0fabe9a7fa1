// Every text a player can meet (tests/support/ShownTexts.h) has a translation in every language's
// table, with the same placeholders and rich-text tags as the English one.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <regex>
#include <set>

#include "platform/content/Content.h"
#include "platform/i18n/Localization.h"
#include "platform/i18n/PoFile.h"
#include "platform/io/Files.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ShownTexts.h"

namespace {

namespace fs = std::filesystem;

// The placeholders ("{0}", "{1:00}") and rich-text tags ("<color=#FF8A1F>", "</b>") of a text, sorted.
std::multiset<std::string> Markers(const std::string& text) {
  static const std::regex marker(R"(\{\d+[^}]*\}|</?(?:color|b|i|size)(?:=[^>]*)?>)");
  std::multiset<std::string> out;
  for (auto m = std::sregex_iterator(text.begin(), text.end(), marker); m != std::sregex_iterator(); ++m) out.insert(m->str());
  return out;
}

std::string Joined(const std::multiset<std::string>& markers) {
  std::string out;
  for (const auto& m : markers) out += (out.empty() ? "" : " ") + m;
  return out.empty() ? "(none)" : out;
}

std::string PoQuoted(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '\n') {
      out += "\\n";
      continue;
    }
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

class TextTablesTest : public testing_support::EngineTest {
 protected:
  const std::map<std::string, testing_support::TextPlace> texts = testing_support::GatherShownTexts(
      platform::ResourceStore::ContentRoot(), fs::path(platform::ResourceStore::ContentRoot()).parent_path());
};

TEST_F(TextTablesTest, TheGatheringFindsTheTextsOfLayoutsDataAndCode) {
  // One of each kind, so a gathering that stopped working cannot pass the checks below unseen.
  for (const char* text : {"LEVEL COMPLETE", "Parking Academy 1", "Fasten your seat belt before you start the engine: it pays 20 coins.",
                           "Repair {0}", "You ran out of time", "Double line crossed!", "Auto close after {0}s and show in next time."}) {
    EXPECT_EQ(texts.count(text), 1u) << text;
  }
  EXPECT_EQ(texts.count("0"), 0u) << "a text without letters needs no translation";
}

TEST_F(TextTablesTest, EveryLanguageTranslatesEveryTextWithTheSamePlaceholdersAndTags) {
  const auto& languages = platform::i18n::Languages();
  ASSERT_GE(languages.size(), 6u);
  for (size_t i = 1; i < languages.size(); ++i) {
    const auto& language = languages[i];
    SCOPED_TRACE(language.name);
    const std::string path = platform::ResourceStore::PathOf("i18n/" + language.code, ".po");
    ASSERT_FALSE(path.empty()) << "no table i18n/" << language.code << ".po";
    const platform::i18n::PoParse parse = platform::i18n::ParsePo(platform::files::ReadAll(path).value_or(""));
    ASSERT_TRUE(parse.ok()) << path << ": " << parse.error;
    const auto table = platform::i18n::TranslationsOf(parse);
    std::string missing;
    for (const auto& [english, place] : texts) {
      const auto it = table.find(english);
      if (it == table.end()) {
        missing += "#: " + place.file + "\nmsgid " + PoQuoted(english) + "\nmsgstr \"\"\n\n";
        continue;
      }
      EXPECT_EQ(Joined(Markers(it->second)), Joined(Markers(english)))
          << "the " << language.name << " text of \"" << english << "\" is \"" << it->second << "\"";
    }
    EXPECT_TRUE(missing.empty()) << path << " has no translation for:\n" << missing;
  }
}

// A label given a text by code, and a notice or a toast given one, get it through the localisation
// layer (Translate, Format, Shown), so a text built in code cannot reach the player untranslated.
// Number formats ("N0") are no text.
TEST_F(TextTablesTest, CodeGivesLabelsTheirTextsThroughTheLocalisationLayer) {
  static const std::regex assignment(
      R"((?:->text\s*=|\b(?:Notice|NoticeAlert|Reward|ShowNotification\w*|ShowNotifCountdown|Toast)\()([^;]*);)");
  static const std::regex numberFormat(R"re(FormatNumber\([^;]*?"[^"]*"[^;]*?\))re");
  static const std::regex wordy(R"re("[^"]*[A-Za-z][^"]*")re");
  const fs::path root = fs::path(platform::ResourceStore::ContentRoot()).parent_path();
  std::string untranslated;
  for (const char* folder : {"app", "core", "level", "screens", "services", "vehicle"}) {
    for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
      if (entry.path().extension() != ".cpp" && entry.path().extension() != ".h") continue;
      const std::string source = platform::files::ReadAll(entry.path().string()).value_or("");
      for (auto m = std::sregex_iterator(source.begin(), source.end(), assignment); m != std::sregex_iterator(); ++m) {
        const std::string value = std::regex_replace((*m)[1].str(), numberFormat, "");
        if (value.find("i18n::") != std::string::npos || !std::regex_search(value, wordy)) continue;
        const auto line = std::count(source.begin(), source.begin() + m->position(), '\n') + 1;
        untranslated += fs::relative(entry.path(), root).string() + ":" + std::to_string(line) + ": " + m->str() + "\n";
      }
    }
  }
  EXPECT_TRUE(untranslated.empty()) << "labels given a text past the localisation layer:\n" << untranslated;
}

}  // namespace
