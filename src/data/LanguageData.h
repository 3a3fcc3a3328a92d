#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/Singleton.h"
#include "data/LanguageOption.h"
#include "data/LanguageTexts.h"

namespace game {

// The persistent manager of the localised texts: the player's language with
// English behind it, and the languages the settings screen offers.
class LanguageData : public Singleton<LanguageData> {
 public:
  // The text of a key in the player's language, else English, else
  // "Fail To Load Key : " + key.
  static std::string LoadStr(std::string_view key);

  // Loads the player's language at start-up; returns the code in use, which is
  // "en" when `storedCode` has no file (the caller stores that back).
  std::string LoadLanguage(std::string_view storedCode);
  // After the stored code changed: the new language's texts, or, when it has no
  // file, the texts stay as they were (false).
  bool ReloadLanguage(std::string_view code);

  const std::vector<LanguageOption>& GetLangOption() const { return texts_.GetLangOption(); }
  const LanguageTexts& Texts() const { return texts_; }

 protected:
  void Awake() override;

 private:
  void InitLangOption();

  LanguageTexts texts_;
};

}  // namespace game
