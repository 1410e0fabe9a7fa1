/*
 * Reads PO text line by line as a small state machine, then reduces the result to a lookup table.
 * A trimmed line opens an entry, starts its translation or extends whichever string is open; the
 * entry is stored only when the next msgid, a fuzzy flag or the end of the text closes it. The
 * first error stops the reading and discards the entries gathered so far, so a caller gets either
 * a full list or a message.
 */
#include "platform/i18n/PoFile.h"

#include <set>

namespace platform::i18n {
namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// Reads one quoted string; false with `error` set when it is not one.
bool Unquote(std::string_view s, std::string& out, std::string& error) {
  // The length test catches a lone quote character, which is both front and back and would
  // otherwise pass as a pair.
  if (s.size() < 2 || s.front() != '"' || s.back() != '"') {
    error = "expected a quoted string";
    return false;
  }
  s = s.substr(1, s.size() - 2);
  for (size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (c == '"') {
      error = "unescaped quote inside a string";
      return false;
    }
    if (c != '\\') {
      out += c;
      continue;
    }
    // The closing quote is already cut off, so `"abc\"` arrives here as `abc\` and is refused
    // before the index can run past the end.
    if (++i == s.size()) {
      error = "a string ends in a lone backslash";
      return false;
    }
    switch (s[i]) {
      case 'n': out += '\n'; break;
      case 't': out += '\t'; break;
      case 'r': out += '\r'; break;
      case '"': out += '"'; break;
      case '\\': out += '\\'; break;
      default:
        error = std::string("unknown escape \\") + s[i];
        return false;
    }
  }
  return true;
}

class Parser {
 public:
  PoParse Run(std::string_view text) {
    size_t start = 0;
    while (start <= text.size() && result_.ok()) {
      const size_t end = text.find('\n', start);
      const std::string_view raw = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
      ++line_;
      Line(Trim(raw));
      if (end == std::string_view::npos) break;
      start = end + 1;
    }
    if (result_.ok()) Finish();
    // Finish can fail as well, when the text ends on a msgid, so the result is tested again.
    if (!result_.ok()) result_.entries.clear();
    return std::move(result_);
  }

 private:
  enum class Part { None, Id, Str };

  void Fail(const std::string& what) { result_.error = "line " + std::to_string(line_) + ": " + what; }
  // A fault of the entry being read, named at its msgid.
  void FailAtEntry(const std::string& what) {
    line_ = current_.line;
    Fail(what);
  }

  void Line(std::string_view s) {
    if (s.empty()) return;
    if (s.front() == '#') {
      // The flag stands before its entry. The previous entry is closed first, or it would take the
      // flag when it is finished later.
      if (s.starts_with("#,") && s.find("fuzzy") != std::string_view::npos) {
        Finish();
        fuzzy_ = true;
      }
      return;
    }
    if (s.front() == '"') {
      if (part_ == Part::None) return Fail("a continued string with nothing to continue");
      // Pieces are joined with nothing between them; a line break in the text has to be written as
      // \n.
      Append(s, part_ == Part::Id ? current_.msgid : current_.msgstr);
      return;
    }
    if (s.starts_with("msgid ")) {
      if (part_ == Part::Id) return FailAtEntry("msgid without its msgstr");
      Finish();
      current_ = PoEntry{};
      current_.line = line_;
      part_ = Part::Id;
      Append(Trim(s.substr(6)), current_.msgid);
      return;
    }
    if (s.starts_with("msgstr ")) {
      if (part_ != Part::Id) return Fail("msgstr without a msgid before it");
      part_ = Part::Str;
      Append(Trim(s.substr(7)), current_.msgstr);
      return;
    }
    if (s.starts_with("msgctxt") || s.starts_with("msgid_plural") || s.starts_with("msgstr[")) {
      return Fail("contexts and plural forms are not used by the game's tables");
    }
    Fail("unexpected text '" + std::string(s.substr(0, 40)) + "'");
  }

  void Append(std::string_view quoted, std::string& into) {
    std::string piece, error;
    if (!Unquote(quoted, piece, error)) return Fail(error);
    into += piece;
  }

  // Closes the entry being read, if any.
  void Finish() {
    if (part_ == Part::Id) return FailAtEntry("msgid without its msgstr");
    if (part_ == Part::Str) {
      current_.fuzzy = fuzzy_;
      if (!current_.msgid.empty()) {
        // Fuzzy and untranslated entries count as duplicates too, since the check comes before any
        // filtering.
        if (!seen_.insert(current_.msgid).second) {
          return FailAtEntry("the text '" + current_.msgid.substr(0, 40) + "' has a second entry");
        }
        result_.entries.push_back(std::move(current_));
      }
      // Cleared only when an entry with a msgstr closes. The flagged entry's own msgid also calls
      // Finish, with no part open, and the flag must survive that call. The header clears it too,
      // so a fuzzy header does not mark the first real entry.
      fuzzy_ = false;
    }
    part_ = Part::None;
  }

  PoParse result_;
  PoEntry current_;
  Part part_ = Part::None;
  bool fuzzy_ = false;
  int line_ = 0;
  std::set<std::string> seen_;
};

}  // namespace

// Each call needs a new Parser: Run moves the result out and does not reset the line count or the
// seen texts.
PoParse ParsePo(std::string_view text) { return Parser().Run(text); }

std::map<std::string, std::string, std::less<>> TranslationsOf(const PoParse& parse) {
  std::map<std::string, std::string, std::less<>> table;
  for (const PoEntry& e : parse.entries) {
    if (!e.fuzzy && !e.msgstr.empty()) table[e.msgid] = e.msgstr;
  }
  return table;
}

}  // namespace platform::i18n
