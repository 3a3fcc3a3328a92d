#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/LanguageOption.h"
#include "data/XmlRow.h"

namespace game {

// The texts of one language file in document order: one (key, text) entry per
// child element of Root. A key may occur more than once; the first one counts.
using TextTable = std::vector<std::pair<std::string, std::string>>;

// The localised texts and the selectable languages, without the manager around
// them: `LanguageData` owns one of these.
class LanguageTexts {
 public:
  using TextSource = std::function<std::optional<std::string>(std::string_view path)>;

  static constexpr std::string_view kEnglish = "en";
  static constexpr std::string_view kFilePrefix = "XmlData/Language/Local_String_";

  // Without a source the engine's assets are read.
  explicit LanguageTexts(TextSource source = {});

  // The language table's rows become the offered languages; the raw list is dropped.
  void InitLangOption(XmlRowList& languageRows);
  const std::vector<LanguageOption>& GetLangOption() const { return listLangOption; }

  // The start-up load for the stored code. Returns the code in use: the stored
  // one when it has a file, else "en". Throws when the English file is missing
  // or malformed, since every lookup falls back to it.
  std::string Load(std::string_view storedCode);

  // Replaces the player's texts by the file of `code`; keeps both tables as they
  // are and returns false when there is no such file.
  bool ReloadLanguage(std::string_view code);

  // The player's text, else the English one, else "Fail To Load Key : " + key.
  std::string LoadStr(std::string_view key) const;

  // The file of a language, or none. The code comes from the save (and so from
  // a cloud copy) and becomes part of an asset path: only codes that the
  // language table lists are read; any other code has no file.
  std::optional<TextTable> LoadFile(std::string_view code) const;
  bool IsOfferedCode(std::string_view code) const;

  // Throws XmlTableError on malformed XML.
  static TextTable ParseXml(std::string_view text);

  TextTable langContainer;
  TextTable defaultContainer;
  std::vector<LanguageOption> listLangOption;

 private:
  std::optional<TextTable> ReadFile(std::string_view code) const;

  TextSource source_;
};

}  // namespace game
