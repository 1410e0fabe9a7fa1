/*
 * Gathers the texts a player can be shown, each with a place where it occurs, from JSON content
 * and C++ sources. Content is walked as a parsed tree, while sources are searched for marked
 * calls; both paths end in Add, which fills one map keyed by text. Content is gathered first, so
 * its place is kept when a source holds the same text.
 */
#include "tests/support/ShownTexts.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>

namespace testing_support {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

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

class Gatherer {
 public:
  std::map<std::string, TextPlace> texts;

  // Texts without letters, such as "100%", are dropped. emplace leaves an existing entry alone, so
  // a repeated text keeps the first place found; directory order is unspecified, so which file
  // that is may vary.
  void Add(const std::string& text, const std::string& file, const std::string& field) {
    if (HasLetter(text)) texts.emplace(text, TextPlace{file, field});
  }

  void Content(const fs::path& root) {
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
      if (entry.path().extension() != ".json" || entry.path().string().find("/tests/") != std::string::npos) continue;
      // Parsing without exceptions gives a discarded value for malformed JSON; it is neither
      // object nor array, so Walk adds nothing from it.
      const Json json = Json::parse(ReadAll(entry.path()), nullptr, false);
      Walk(json, fs::relative(entry.path(), root).string());
    }
  }

  // Each listed folder must exist under the root, or the directory iterator throws. Adjacent
  // literals are joined as C++ does: Shown("Level " "done") gives "Level done".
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
          // Copied into a named string because the inner regex iterator keeps pointing into it.
          const std::string literals = (*m)[1];
          for (auto p = std::sregex_iterator(literals.begin(), literals.end(), piece); p != std::sregex_iterator(); ++p) {
            text += Unescape((*p)[1]);
          }
          Add(text, fs::relative(entry.path(), root).string(), "");
        }
      }
    }
  }

 private:
  static std::string Unescape(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
      if (s[i] == '\\' && i + 1 < s.size()) {
        // Takes the character after the backslash and skips it: \n and \t become control
        // characters, others stand for themselves, as in \" or \\.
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
      // The contains checks come first because reading a missing key of a const Json is undefined.
      if (type != json.end() && *type == "Text" && json.contains("fields") && json["fields"].contains("text") &&
          json["fields"]["text"].is_string()) {
        Add(json["fields"]["text"], file, "text");
      }
      for (const auto& [key, value] : json.items()) {
        if (kShownFields.count(key) != 0) AddStrings(value, file, key);
        // Descends even into a shown field, since its value may hold further objects; AddStrings
        // collects only strings and nested arrays of them.
        Walk(value, file);
      }
    } else if (json.is_array()) {
      for (const auto& value : json) Walk(value, file);
    }
  }
  void AddStrings(const Json& value, const std::string& file, const std::string& field) {
    if (value.is_string()) Add(value, file, field);
    if (value.is_array()) {
      for (const auto& v : value) AddStrings(v, file, field);
    }
  }
};

}  // namespace

bool HasLetter(const std::string& text) {
  // Bytes from 0x80 up count as letters, so UTF-8 text in other scripts is kept. The unsigned
  // parameter keeps isalpha defined for such bytes.
  return std::any_of(text.begin(), text.end(), [](unsigned char c) { return std::isalpha(c) != 0 || c >= 0x80; });
}

std::map<std::string, TextPlace> GatherShownTexts(const fs::path& contentRoot, const fs::path& sourceRoot) {
  Gatherer gather;
  gather.Content(contentRoot);
  gather.Sources(sourceRoot);
  // A member of a local object is not moved implicitly on return, so the move avoids copying the
  // map.
  return std::move(gather.texts);
}

}  // namespace testing_support
