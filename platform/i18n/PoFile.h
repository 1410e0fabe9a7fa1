#pragma once
// String tables in the PO format: entries of `msgid "English"` / `msgstr "translation"`, each
// string possibly continued over several quoted lines, with C escapes (\n \t \" \\), `#` comments
// and the `#, fuzzy` flag. The header entry (empty msgid) is skipped; so are fuzzy entries and
// empty translations, which leave their text in English, as translators' tools expect.
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace platform::i18n {

struct PoEntry {
  std::string msgid;
  std::string msgstr;
  bool fuzzy = false;
  int line = 0;  // the line of its msgid
};

struct PoParse {
  std::vector<PoEntry> entries;  // every entry but the header, in file order
  std::string error;             // "line N: what is wrong"; empty when the text is sound
  bool ok() const { return error.empty(); }
};

PoParse ParsePo(std::string_view text);

// The usable translations of a parse: English text to translation (fuzzy and empty ones left out).
std::map<std::string, std::string, std::less<>> TranslationsOf(const PoParse& parse);

}  // namespace platform::i18n
