// The languages and the current one: finding a language by name with its region variants,
// choosing one by name or position (checked both ways), and texts in the current language, with
// the English text wherever a table has nothing or cannot be read.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/content/Content.h"
#include "platform/i18n/Localization.h"
#include "platform/ui/Graphics.h"
#include "tests/support/EngineFixture.h"

namespace {

namespace i18n = platform::i18n;

// A content folder of its own: four languages, one of them switched off, one with a broken table.
class LocalizationTest : public testing_support::EngineTest {
 protected:
  // The old content root is read before the body replaces it. The destructor puts it back while
  // folder_ still exists, because members are destroyed only after the destructor's body has run.
  LocalizationTest() : previous_(platform::ResourceStore::ContentRoot()) {
    // IDs count from 1 and positions from 0, so French has ID 3 and position 2. The tests below
    // use positions.
    Write("i18n/Languages.json", R"json({"type": "LanguageList", "fields": {"listLanguage": [
      {"ID": 1, "name": "English", "nativeName": "English", "code": "en"},
      {"ID": 2, "name": "Portuguese (Brazil)", "nativeName": "Português (Brasil)", "code": "pt-BR"},
      {"ID": 3, "name": "French", "nativeName": "Français", "code": "fr"},
      {"ID": 4, "name": "German", "nativeName": "Deutsch", "code": "de", "enabled": false},
      {"ID": 5, "name": "Spanish", "nativeName": "Español", "code": "es"}]}})json");
    // Only this table translates "Repair {0}"; the French one has just PLAY, which is how the
    // tests reach the fallback to English.
    Write("i18n/pt-BR.po", "msgid \"PLAY\"\nmsgstr \"JOGAR\"\n\nmsgid \"Repair {0}\"\nmsgstr \"Consertar {0}\"\n");
    Write("i18n/fr.po", "msgid \"PLAY\"\nmsgstr \"JOUER\"\n");
    Write("i18n/es.po", "msgid \"PLAY\"\nmsgstr \"JUGAR\n");
    platform::ResourceStore::SetContentRoot(folder_.path());
  }
  ~LocalizationTest() override { platform::ResourceStore::SetContentRoot(previous_); }
  void Write(const std::string& name, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(folder_.path() + "/" + name).parent_path());
    // The stream is a temporary, so the file is closed and complete at the end of the statement.
    // An existing file is overwritten, which lets a test replace the language list.
    std::ofstream(folder_.path() + "/" + name) << text;
  }

 private:
  testing_support::TempDir folder_;
  std::string previous_;
};

TEST_F(LocalizationTest, AFreshEngineSpeaksTheFirstLanguage) {
  // The switched-off German is counted too, so the positions of the languages after it do not
  // shift.
  ASSERT_EQ(i18n::Languages().size(), 5u);
  EXPECT_EQ(i18n::CurrentIndex(), 0);
  EXPECT_EQ(i18n::Current()->name, "English");
  EXPECT_EQ(i18n::Translate("PLAY"), "PLAY");
}

TEST_F(LocalizationTest, NamesAndCodesFindTheirLanguageWithRegionVariantsWhenAllowed) {
  struct Case {
    const char* name;
    bool variants;
    // The position expected from Find, or -1 when no language matches.
    int found;
  };
  // Names match whatever their case, and codes match as well. With variants allowed, another
  // region or none leads to the language that is there: "pt_PT" and "Portuguese" both give 1. A
  // language switched off is not found even by its exact code.
  const Case cases[] = {
      {"Portuguese (Brazil)", false, 1}, {"portuguese (brazil)", false, 1}, {"pt-BR", false, 1},
      {"Portuguese", false, -1},         {"Portuguese", true, 1},           {"pt", true, 1},
      {"Portuguese (Portugal)", true, 1}, {"pt_PT", true, 1},               {"French (Canada)", true, 2},
      {"fr-CA", true, 2},                {"French (Canada)", false, -1},    {"German", true, -1},  // switched off
      {"de", true, -1},                  {"Klingon", true, -1},             {"", true, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(i18n::Find(c.name, c.variants), c.found) << c.name << (c.variants ? " with variants" : "");
    EXPECT_EQ(i18n::HasLanguage(c.name, c.variants), c.found >= 0) << c.name;
  }
}

TEST_F(LocalizationTest, ChoosingALanguageIsCheckedByNameAndByPosition) {
  EXPECT_TRUE(i18n::SetCurrent("French"));
  EXPECT_EQ(i18n::Current()->name, "French");
  // Taken after a choice that succeeded, so the refused choices below can be shown to leave both
  // the language and the revision as they were.
  const int revision = i18n::Revision();
  for (int index : {-1, 5, 3}) {  // below the list, past its end, switched off
    EXPECT_FALSE(i18n::SetCurrentIndex(index)) << index;
  }
  EXPECT_FALSE(i18n::SetCurrent("Klingon"));
  EXPECT_FALSE(i18n::SetCurrent("German"));
  EXPECT_EQ(i18n::Current()->name, "French");
  EXPECT_EQ(i18n::Revision(), revision);  // nothing changed
  // SetCurrent accepts region variants: the bare name selects Portuguese (Brazil), although Find
  // without variants gives -1 for it.
  EXPECT_TRUE(i18n::SetCurrent("Portuguese"));
  EXPECT_EQ(i18n::CurrentIndex(), 1);
  EXPECT_GT(i18n::Revision(), revision);
  EXPECT_TRUE(i18n::SetCurrentIndex(0));
  EXPECT_EQ(i18n::Current()->name, "English");
}

TEST_F(LocalizationTest, LabelsAndFormatsShowTheCurrentLanguageAndEnglishWhereATableHasNothing) {
  platform::ui::Text label;
  label.text = "PLAY";
  ASSERT_TRUE(i18n::SetCurrent("Portuguese (Brazil)"));
  EXPECT_EQ(label.shownText(), "JOGAR");
  EXPECT_EQ(label.text, "PLAY");  // the label keeps its English text, so a change shows at once
  // The text is looked up with its placeholder still in it and the number goes in afterwards:
  // "Repair {0}" becomes "Consertar {0}", then "Consertar 250".
  EXPECT_EQ(i18n::Format("Repair {0}", {250}), "Consertar 250");
  // No table has this text, yet the English one still gets its number filled in.
  EXPECT_EQ(i18n::Format("BUY {0}", {250}), "BUY 250");
  EXPECT_EQ(i18n::Translate("SHOP"), "SHOP");
  ASSERT_TRUE(i18n::SetCurrent("French"));
  EXPECT_EQ(label.shownText(), "JOUER");
  EXPECT_EQ(i18n::Format("Repair {0}", {250}), "Repair 250");
}

TEST_F(LocalizationTest, ABrokenTableIsReportedOnceAndItsLanguageShowsEnglish) {
  // The language can be chosen although its table cannot be read; only its texts fall back.
  ASSERT_TRUE(i18n::SetCurrent("Spanish"));
  EXPECT_EQ(i18n::Translate("PLAY"), "PLAY");
  // The second lookup is there for the count below: a report made at each lookup would appear
  // twice.
  EXPECT_EQ(i18n::Translate("PLAY"), "PLAY");
  EXPECT_EQ(log().Count("i18n: i18n/es.po line 2: expected a quoted string; the texts of Spanish stay in English"), 1);
}

TEST_F(LocalizationTest, AListWhoseIdsAreNotTheirPositionsIsRefused) {
  // Replaced before the test's first call into i18n, so that call meets this list and not the one
  // from the constructor.
  Write("i18n/Languages.json", R"json({"type": "LanguageList", "fields": {"listLanguage": [
      {"ID": 1, "name": "English", "code": "en"}, {"ID": 3, "name": "French", "code": "fr"}]}})json");
  // One wrong ID refuses the whole list, English included. Then not even position 0 can be chosen,
  // and texts come back as they were given.
  EXPECT_TRUE(i18n::Languages().empty());
  EXPECT_TRUE(log().Contains("language id 3 is not its position 2"));
  EXPECT_FALSE(i18n::SetCurrentIndex(0));
  EXPECT_EQ(i18n::Translate("PLAY"), "PLAY");
}

}  // namespace
