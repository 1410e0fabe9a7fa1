/*
 * Looks up game texts by their English wording in the table of the current language. The list, the
 * current index, the revision and the tables live in a Localization system that belongs to the
 * engine, and the free functions reach it through State(). The list is read on first use, a table
 * when a text first needs it, and both are then kept. Without an engine, a table or an entry,
 * Translate gives the English text back.
 */
#include "platform/i18n/Localization.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <set>

#include "platform/content/Content.h"
#include "platform/core/Engine.h"
#include "platform/i18n/PoFile.h"
#include "platform/io/Files.h"
#include "platform/log/Log.h"

namespace platform::i18n {

ENGINE_REGISTER(LanguageList)

void LanguageList::Describe(content::Fields<LanguageList>& f) {
  f.Custom("listLanguage", [](LanguageList& self, const content::Json& json, content::LoadContext& ctx) {
    ctx.field = "listLanguage";
    content::ReadValue(json, self.listLanguage, ctx);
    std::set<std::string> names;
    // The list is read whole first, since these checks compare entries with their positions and
    // each other. Ids 1, 3 fail at the second entry: language id 3 is not its position 2.
    for (size_t i = 0; i < self.listLanguage.size(); ++i) {
      const Language& l = self.listLanguage[i];
      ctx.field = "listLanguage[" + std::to_string(i) + "]";
      if (l.ID != static_cast<int>(i) + 1) ctx.Fail("language id " + std::to_string(l.ID) + " is not its position " + std::to_string(i + 1));
      if (l.name.empty()) ctx.Fail("a language needs a name");
      if (!names.insert(l.name).second) ctx.Fail("the language name '" + l.name + "' comes twice");
      // The first language is exempt because table() never reads one for index 0.
      if (i > 0 && l.code.empty()) ctx.Fail("language '" + l.name + "' needs the code of its table");
    }
  });
}

namespace {

constexpr size_t kMaxTableBytes = 4u << 20;  // far beyond any real table

using Table = std::map<std::string, std::string, std::less<>>;

// The per-engine state: the list, the current language and the tables read so far.
class Localization : public EngineSystem {
 public:
  const std::vector<Language>& languages() {
    if (!listLoaded_) {
      // Set before loading, so a list that fails to load is not tried again on each call and stays
      // empty.
      listLoaded_ = true;
      if (const auto* list = ResourceStore::Load<LanguageList>(std::string(kLanguageListName))) list_ = list->listLanguage;
    }
    return list_;
  }
  int current = 0;
  int revision = 0;

  // The table of the current language; null for the first language (the texts' own) or a table
  // that cannot be read (reported once).
  const Table* table() {
    const auto& list = languages();
    if (current <= 0 || current >= static_cast<int>(list.size())) return nullptr;
    auto it = tables_.find(current);
    // A failed read is stored as null, which keeps the error to one report and the file from being
    // opened again for every text.
    if (it == tables_.end()) it = tables_.emplace(current, Read(list[static_cast<size_t>(current)])).first;
    return it->second.get();
  }

 private:
  static std::unique_ptr<Table> Read(const Language& language) {
    const std::string name = "i18n/" + language.code;
    const std::string path = ResourceStore::PathOf(name, ".po");
    std::string error;
    const auto text = path.empty() ? std::nullopt : files::ReadAll(path, kMaxTableBytes, &error);
    if (!text) {
      Log::Error("i18n: no table " + name + ".po for " + language.name + (error.empty() ? "" : ": " + error) +
                 "; its texts stay in English");
      return nullptr;
    }
    const PoParse parse = ParsePo(*text);
    if (!parse.ok()) {
      Log::Error("i18n: " + name + ".po " + parse.error + "; the texts of " + language.name + " stay in English");
      return nullptr;
    }
    return std::make_unique<Table>(TranslationsOf(parse));
  }

  bool listLoaded_ = false;
  std::vector<Language> list_;
  std::map<int, std::unique_ptr<Table>> tables_;
};

// Null when there is no current engine; each caller has its own answer for that, such as an empty
// list or index 0.
Localization* State() {
  Engine* engine = Engine::TryCurrent();
  return engine != nullptr ? &engine->System<Localization>() : nullptr;
}

std::string Lower(std::string_view s) {
  std::string out(s);
  // tolower is undefined for most negative values, so bytes above 127 go through unsigned char.
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// "portuguese (brazil)" -> "portuguese", "pt-br" -> "pt".
std::string BaseOf(const std::string& lowered) {
  const size_t cut = lowered.find_first_of("(-_");
  // Cutting "portuguese (brazil)" at the bracket leaves a space at the end, which the loop
  // removes; with no mark found, cut is npos and the whole name stays.
  std::string base = lowered.substr(0, cut);
  while (!base.empty() && base.back() == ' ') base.pop_back();
  return base;
}

}  // namespace

const std::vector<Language>& Languages() {
  static const std::vector<Language> none;
  Localization* state = State();
  return state != nullptr ? state->languages() : none;
}

int Find(std::string_view name, bool allowRegionVariants) {
  const auto& list = Languages();
  const std::string wanted = Lower(name);
  // An empty name would otherwise match a first language that has no code.
  if (wanted.empty()) return -1;
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i].enabled && (Lower(list[i].name) == wanted || Lower(list[i].code) == wanted)) return static_cast<int>(i);
  }
  if (!allowRegionVariants) return -1;
  // Reached only when the whole list has no exact match, so "pt-PT" takes its own entry even if
  // "pt-BR" comes earlier; without one, its base "pt" finds the first enabled entry of that base.
  const std::string base = BaseOf(wanted);
  for (size_t i = 0; i < list.size(); ++i) {
    if (!list[i].enabled) continue;
    if (BaseOf(Lower(list[i].name)) == base || BaseOf(Lower(list[i].code)) == base) return static_cast<int>(i);
  }
  return -1;
}

bool HasLanguage(std::string_view name, bool allowRegionVariants) { return Find(name, allowRegionVariants) >= 0; }

int CurrentIndex() {
  Localization* state = State();
  return state != nullptr ? state->current : 0;
}

const Language* Current() {
  const auto& list = Languages();
  const int index = CurrentIndex();
  return index >= 0 && index < static_cast<int>(list.size()) ? &list[static_cast<size_t>(index)] : nullptr;
}

bool SetCurrentIndex(int index) {
  Localization* state = State();
  if (state == nullptr) return false;
  const auto& list = state->languages();
  if (index < 0 || index >= static_cast<int>(list.size()) || !list[static_cast<size_t>(index)].enabled) return false;
  // Choosing the language already in use leaves the revision alone, so views do not redo their
  // texts for nothing.
  if (state->current != index) {
    state->current = index;
    ++state->revision;
  }
  return true;
}

bool SetCurrent(std::string_view name) {
  const int index = Find(name, true);
  return index >= 0 && SetCurrentIndex(index);
}

std::string Translate(std::string_view english) {
  if (english.empty()) return {};
  Localization* state = State();
  const Table* table = state != nullptr ? state->table() : nullptr;
  if (table != nullptr) {
    if (auto it = table->find(english); it != table->end()) return it->second;
  }
  return std::string(english);
}

std::string Format(std::string_view englishPattern, std::initializer_list<FormatArg> args) {
  // The pattern is looked up with its "{0}" items still in place, since the table's key is the
  // unfilled wording.
  return StringFormat(Translate(englishPattern), args);
}

int Revision() {
  Localization* state = State();
  return state != nullptr ? state->revision : 0;
}

}  // namespace platform::i18n
