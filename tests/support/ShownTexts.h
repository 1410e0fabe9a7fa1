#pragma once
// The texts a player can meet, gathered where they are written: the labels of every layout, scene
// and data file under content/, the text fields of components and data records that reach a
// label, and the texts code hands to the localisation layer (Translate, Format, Shown) in the
// sources. Texts without a letter need no translation and are left out.
#include <filesystem>
#include <map>
#include <string>

namespace testing_support {

struct TextPlace {
  std::string file;   // relative to the content folder or the source tree
  std::string field;  // "text" for a label, else the component's or record's field; "" in code
};

// Whether a text has a letter (of any script): one without needs no translation.
bool HasLetter(const std::string& text);

// English text to the first place it is written.
std::map<std::string, TextPlace> GatherShownTexts(const std::filesystem::path& contentRoot,
                                                  const std::filesystem::path& sourceRoot);

}  // namespace testing_support
