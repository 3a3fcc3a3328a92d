#include "data/LanguageData.h"

#include "data/XmlLoader.h"

namespace game {

void LanguageData::Awake() {
  Singleton<LanguageData>::Awake();
  InitLangOption();
  // The stored option is the data manager's; until it reads the save, a run
  // starts in English, which is what a stored code without a file falls back to.
  LoadLanguage(LanguageTexts::kEnglish);
}

void LanguageData::InitLangOption() {
  texts_.InitLangOption(XmlLoader::getInstance()->LanguageList);
}

std::string LanguageData::LoadLanguage(std::string_view storedCode) {
  return texts_.Load(storedCode);
}

bool LanguageData::ReloadLanguage(std::string_view code) {
  return texts_.ReloadLanguage(code);
}

std::string LanguageData::LoadStr(std::string_view key) {
  return getInstance()->texts_.LoadStr(key);
}

}  // namespace game
