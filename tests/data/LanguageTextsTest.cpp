/*
 * Runs the text lookup against an in-memory map of files, so each case decides which languages
 * exist, are broken or are missing. Make wires that map in as the file reader and hands over the
 * rows of offered languages. Load or ReloadLanguage then picks a language, and LoadStr reads texts
 * from it with English behind it.
 */
#include "data/LanguageTexts.h"

#include <gtest/gtest.h>

#include <map>

#include "data/XmlTables.h"
#include "engine/Log.h"

namespace game {
namespace {

class LanguageTextsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // English holds a key that French lacks, for the fallback, and the key twice two times, where
    // the lookup is expected to return the first value.
    files_["XmlData/Language/Local_String_en"] =
        "<Root><hello>Hello</hello><only_en>English only</only_en><twice>first</twice>"
        "<twice>second</twice></Root>";
    files_["XmlData/Language/Local_String_fr"] = "<Root><hello>Bonjour</hello></Root>";
    files_["XmlData/Language/Local_String_de"] = "<Root><hello>Hallo</hello></Root>";
    files_["XmlData/Language/Local_String_xx"] = "<Root><hello>";
    // A file that a hostile code could reach if it went into the path unchecked.
    files_["XmlData/Language/Local_String_../../Secret"] = "<Root><hello>leak</hello></Root>";
    // Order matters here: the first test reads index 1 and expects the French row.
    rows_ = XmlTables::ParseTable(
        "<Root><group><key>language</key><string>en</string><key>country</key><string>English</"
        "string></group>"
        "<group><key>language</key><string>fr</string><key>country</key><string>Français</string></"
        "group>"
        "<group><key>language</key><string>xx</string><key>country</key><string>Broken</string></"
        "group>"
        "<group><key>language</key><string>es</string><key>country</key><string>Español</string></"
        "group>"
        "</Root>");
  }

  // The reader captures this and searches files_ at the time of each call, so the returned object
  // must not outlive the fixture. An empty optional stands for a missing file.
  LanguageTexts Make() {
    LanguageTexts texts([this](std::string_view path) -> std::optional<std::string> {
      auto it = files_.find(std::string(path));
      if (it == files_.end()) return std::nullopt;
      return it->second;
    });
    texts.InitLangOption(rows_);
    return texts;
  }

  std::map<std::string, std::string> files_;
  XmlRowList rows_;
};

TEST_F(LanguageTextsTest, PlayerLanguageThenEnglishThenTheFailText) {
  LanguageTexts texts = Make();
  EXPECT_TRUE(rows_.empty());  // the raw language rows are dropped once converted
  ASSERT_EQ(texts.GetLangOption().size(), 4u);
  EXPECT_EQ(texts.GetLangOption()[1].country, "Français");

  // Load returns the code it settled on, which can differ from the requested one.
  EXPECT_EQ(texts.Load("fr"), "fr");
  EXPECT_EQ(texts.LoadStr("hello"), "Bonjour");
  EXPECT_EQ(texts.LoadStr("only_en"), "English only");
  EXPECT_EQ(texts.LoadStr("twice"), "first");
  // An unknown key gives a visible text with the key in it, not an empty string or an exception.
  EXPECT_EQ(texts.LoadStr("nowhere"), "Fail To Load Key : nowhere");
}

TEST_F(LanguageTextsTest, CodesWithoutAFileFallBackToEnglish) {
  // es is offered but has no file, xx is broken, de has a file but is not
  // offered, and the last one tries to leave the language folder.
  for (const char* code : {"es", "xx", "de", "../../Secret", ""}) {
    LanguageTexts texts = Make();
    engine::LogCapture log;
    EXPECT_EQ(texts.Load(code), "en") << code;
    EXPECT_EQ(texts.LoadStr("hello"), "Hello") << code;
  }
}

TEST_F(LanguageTextsTest, ReloadKeepsThePreviousLanguageWhenTheNewOneHasNoFile) {
  LanguageTexts texts = Make();
  texts.Load("en");
  EXPECT_TRUE(texts.ReloadLanguage("fr"));
  EXPECT_EQ(texts.LoadStr("hello"), "Bonjour");
  // Unlike Load, a refused reload returns false and does not switch to English, so French stays.
  EXPECT_FALSE(texts.ReloadLanguage("es"));
  EXPECT_FALSE(texts.ReloadLanguage("de"));
  EXPECT_EQ(texts.LoadStr("hello"), "Bonjour");
}

TEST_F(LanguageTextsTest, EnglishMustExist) {
  files_.erase("XmlData/Language/Local_String_en");
  LanguageTexts texts = Make();
  // The French file is still there, yet Load throws: English is required whichever language is
  // asked for.
  EXPECT_THROW(texts.Load("fr"), XmlTableError);
}

}  // namespace
}  // namespace game
