#pragma once
// The game's languages and their string tables. The languages are data (content/i18n/Languages.json:
// the name screens and the profile use, the name shown in the language itself, a flag sprite, the
// code of its table); each language but English has a table content/i18n/<code>.po, in the format
// translators' tools read and write. A text is looked up by its English wording; a text without an
// entry shows as it is. The current language belongs to the running engine and starts as the first
// of the list (English); the game stores the chosen name in its profile and applies it at start-up.
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/Fields.h"
#include "platform/util/Format.h"

namespace platform::i18n {

struct Language {
  int ID = 0;               // 1-based position in the list
  std::string name;         // "Portuguese (Brazil)": what screens match and the profile stores
  std::string nativeName;   // "Português (Brasil)": what the language rows show
  std::string code;         // "pt-BR": the table content/i18n/<code>.po (none for the first language)
  std::string thumb;        // flag sprite
  bool enabled = true;      // a disabled language is listed but never found nor chosen
  static void Describe(content::Fields<Language>& f) {
    f.Add("ID", &Language::ID)
        .Add("name", &Language::name)
        .Add("nativeName", &Language::nativeName)
        .Add("code", &Language::code)
        .Add("thumb", &Language::thumb)
        .Add("enabled", &Language::enabled);
  }
};

// The language list asset. Ids must be the 1-based positions and names unique (checked at load).
class LanguageList : public Asset {
 public:
  ENGINE_TYPE(LanguageList)
  std::vector<Language> listLanguage;
  static void Describe(content::Fields<LanguageList>& f);
};

// Where the list lives (a content name).
inline constexpr std::string_view kLanguageListName = "i18n/Languages";

// Every language of the list, in order (loaded on first use; empty when the list is broken).
const std::vector<Language>& Languages();

// The position of the language called `name` (or with that code), or -1. With region variants a
// name matches a language of the same base language: "Portuguese" or "pt" finds
// "Portuguese (Brazil)", "French (Canada)" finds "French"; an exact match wins. Disabled languages
// are never found.
int Find(std::string_view name, bool allowRegionVariants = true);
bool HasLanguage(std::string_view name, bool allowRegionVariants = true);

// The current language's position and entry (position 0 while the list is empty: no entry).
int CurrentIndex();
const Language* Current();

// Makes a language current; false (and nothing changes) for an unknown name, a position outside
// the list or a disabled language. Choosing by name allows region variants.
bool SetCurrent(std::string_view name);
bool SetCurrentIndex(int index);

// The text in the current language; a text without an entry comes back as it is.
std::string Translate(std::string_view english);
// Translates the pattern first, then fills its "{0}" items (see StringFormat).
std::string Format(std::string_view englishPattern, std::initializer_list<FormatArg> args);

// Marks an English text that code hands to a label, a notice or a toast as it stands (the label
// translates it when drawn); the test of the string tables gathers every marked text from the
// sources, as it gathers the patterns of Translate and Format.
template <size_t N>
constexpr const char* Shown(const char (&english)[N]) {
  return english;
}

// Incremented at each change of the current language (views that built texts by code redo them).
int Revision();

}  // namespace platform::i18n
