// Every text a player can meet has a translation in every language's table, with the same
// placeholders and rich-text tags as the English one. The texts are gathered where they are
// written: the labels of every layout, scene and data file under content/, the text fields of
// components and data records that reach a label, and the texts code hands to the localisation
// layer (Translate, Format, Shown) in the sources.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "platform/content/Content.h"
#include "platform/i18n/Localization.h"
#include "platform/i18n/PoFile.h"
#include "tests/support/EngineFixture.h"

namespace {

namespace fs = std::filesystem;
using platform::content::Json;

// Fields of components and data records whose text a label shows.
const std::set<std::string> kShownFields = {"lstTip",         "loadFailedToast", "titleLevelUp", "academyCleared",
                                            "plazaCleared",   "levelCleared",    "continueMessage", "startMessage",
                                            "description",    "levelName",       "Description"};
// Where code lives.
const char* const kSourceFolders[] = {"app", "core", "level", "screens", "services", "vehicle"};

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

bool HasLetter(const std::string& text) {
  return std::any_of(text.begin(), text.end(), [](unsigned char c) { return std::isalpha(c) != 0 || c >= 0x80; });
}

class Gatherer {
 public:
  // English text to the first place it is written.
  std::map<std::string, std::string> texts;

  void Add(const std::string& text, const std::string& where) {
    if (HasLetter(text)) texts.emplace(text, where);
  }

  void Content(const fs::path& root) {
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
      if (entry.path().extension() != ".json" || entry.path().string().find("/tests/") != std::string::npos) continue;
      const Json json = Json::parse(ReadAll(entry.path()), nullptr, false);
      Walk(json, fs::relative(entry.path(), root).string());
    }
  }

  void Sources(const fs::path& root) {
    // A marked text: one string literal, or several written one after another.
    static const std::regex call(R"re(i18n::(?:Shown|Translate|Format)\(\s*((?:"(?:[^"\\]|\\.)*"\s*)+))re");
    static const std::regex piece(R"re("((?:[^"\\]|\\.)*)")re");
    for (const char* folder : kSourceFolders) {
      for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
        const auto ext = entry.path().extension();
        if (ext != ".cpp" && ext != ".h") continue;
        const std::string source = ReadAll(entry.path());
        for (auto m = std::sregex_iterator(source.begin(), source.end(), call); m != std::sregex_iterator(); ++m) {
          std::string text;
          const std::string literals = (*m)[1];
          for (auto p = std::sregex_iterator(literals.begin(), literals.end(), piece); p != std::sregex_iterator(); ++p) {
            text += Unescape((*p)[1]);
          }
          Add(text, fs::relative(entry.path(), root).string());
        }
      }
    }
  }

 private:
  static std::string Unescape(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
      if (s[i] == '\\' && i + 1 < s.size()) {
        const char c = s[++i];
        out += c == 'n' ? '\n' : c == 't' ? '\t' : c;
      } else {
        out += s[i];
      }
    }
    return out;
  }

  void Walk(const Json& json, const std::string& file) {
    if (json.is_object()) {
      const auto type = json.find("type");
      if (type != json.end() && *type == "Text" && json.contains("fields") && json["fields"].contains("text") &&
          json["fields"]["text"].is_string()) {
        Add(json["fields"]["text"], file);
      }
      for (const auto& [key, value] : json.items()) {
        if (kShownFields.count(key) != 0) AddStrings(value, file);
        Walk(value, file);
      }
    } else if (json.is_array()) {
      for (const auto& value : json) Walk(value, file);
    }
  }
  void AddStrings(const Json& value, const std::string& file) {
    if (value.is_string()) Add(value, file);
    if (value.is_array()) {
      for (const auto& v : value) AddStrings(v, file);
    }
  }
};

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
  TextTablesTest() {
    const fs::path content = platform::ResourceStore::ContentRoot();
    gather.Content(content);
    gather.Sources(content.parent_path());
  }
  Gatherer gather;
};

TEST_F(TextTablesTest, TheGatheringFindsTheTextsOfLayoutsDataAndCode) {
  // One of each kind, so a gathering that stopped working cannot pass the checks below unseen.
  for (const char* text : {"LEVEL COMPLETE", "Parking Academy 1", "Fasten your seat belt before you start the engine: it pays 20 coins.",
                           "Repair {0}", "You ran out of time", "Double line crossed!", "Auto close after {0}s and show in next time."}) {
    EXPECT_EQ(gather.texts.count(text), 1u) << text;
  }
  EXPECT_EQ(gather.texts.count("0"), 0u) << "a text without letters needs no translation";
}

TEST_F(TextTablesTest, EveryLanguageTranslatesEveryTextWithTheSamePlaceholdersAndTags) {
  const auto& languages = platform::i18n::Languages();
  ASSERT_GE(languages.size(), 6u);
  for (size_t i = 1; i < languages.size(); ++i) {
    const auto& language = languages[i];
    SCOPED_TRACE(language.name);
    const std::string path = platform::ResourceStore::PathOf("i18n/" + language.code, ".po");
    ASSERT_FALSE(path.empty()) << "no table i18n/" << language.code << ".po";
    const platform::i18n::PoParse parse = platform::i18n::ParsePo(ReadAll(path));
    ASSERT_TRUE(parse.ok()) << path << ": " << parse.error;
    const auto table = platform::i18n::TranslationsOf(parse);
    std::string missing;
    for (const auto& [english, where] : gather.texts) {
      const auto it = table.find(english);
      if (it == table.end()) {
        missing += "#: " + where + "\nmsgid " + PoQuoted(english) + "\nmsgstr \"\"\n\n";
        continue;
      }
      EXPECT_EQ(Joined(Markers(it->second)), Joined(Markers(english)))
          << "the " << language.name << " text of \"" << english << "\" is \"" << it->second << "\"";
    }
    EXPECT_TRUE(missing.empty()) << path << " has no translation for:\n" << missing;
  }
}

}  // namespace
