#include "data/LanguageData.h"

#include "data/DataManager.h"
#include "data/XmlLoader.h"

namespace game {

void LanguageData::Awake() {
  Singleton<LanguageData>::Awake();
  InitLangOption();
  // The data manager woke first and holds the saved options; without one (a bare test
  // world) the run is in English, which is also where a code without a file lands.
  DataManager* data = DataManager::CheckInstance();
  const std::string stored = data != nullptr && data->all_data.option
                                 ? data->GetUserLangData()
                                 : std::string(LanguageTexts::kEnglish);
  const std::string inUse = LoadLanguage(stored);
  // A code without texts is replaced by "en" in the save, as a newly chosen one is not.
  if (data != nullptr && data->all_data.option && inUse != stored) data->SetUserLangData(inUse);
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
