/*
 * Brings up the real XmlLoader and LanguageData singletons in a fresh world and checks how they
 * depend on each other. The loader parses its tables on first access, and LanguageData then takes
 * the language rows from it and serves the texts.
 */
#include <gtest/gtest.h>

#include "core/StringHandler.h"
#include "data/LanguageData.h"
#include "data/XmlLoader.h"
#include "engine/Assets.h"
#include "engine/World.h"

namespace game {
namespace {

class TableManagers : public ::testing::Test {
 protected:
  // The world is a member, so it already exists when the asset root is reset; the reset still
  // comes before a test first asks for a manager.
  void SetUp() override { engine::Assets::ResetRoot(); }
  engine::World world;
};

TEST_F(TableManagers, LoaderParsesOnWakeAndLanguageDataConsumesItsTable) {
  XmlLoader* loader = XmlLoader::getInstance();
  EXPECT_EQ(loader->StageList.size(), 14u);
  // Must be checked before the first LanguageData call, which empties this list.
  EXPECT_FALSE(loader->LanguageList.empty());
  EXPECT_EQ(loader->EtcValue<std::int32_t>(StringHandler::BusinessTrip, 1, 0), 12);
  loader->LoadLocateStageData(1);
  EXPECT_FALSE(loader->FoodDataList.empty());

  EXPECT_EQ(LanguageData::LoadStr("anywhere_touch"), "Touch anywhere to start");
  LanguageData* language = LanguageData::getInstance();
  EXPECT_TRUE(loader->LanguageList.empty());  // dropped once converted
  EXPECT_EQ(language->GetLangOption().size(), 2u);
  EXPECT_EQ(XmlLoader::getInstance(), loader);
}

TEST_F(TableManagers, LanguageFollowsOnlyOfferedCodes) {
  LanguageData* language = LanguageData::getInstance();
  EXPECT_EQ(language->LoadLanguage("fr"), "fr");
  EXPECT_EQ(LanguageData::LoadStr("anywhere_touch"), "Touchez l'écran pour commencer");
  EXPECT_EQ(LanguageData::LoadStr("tutorial_guide_102"), "Buy an upgrade");  // English behind it
  // This is not an offered code, so the reload returns false and French stays loaded.
  EXPECT_FALSE(language->ReloadLanguage("../../XmlData/Language/Local_String_en"));
  EXPECT_EQ(LanguageData::LoadStr("anywhere_touch"), "Touchez l'écran pour commencer");
  // LoadLanguage answers an unknown code with English, where ReloadLanguage would have kept
  // French.
  EXPECT_EQ(language->LoadLanguage("zz"), "en");
  EXPECT_EQ(LanguageData::LoadStr("anywhere_touch"), "Touch anywhere to start");
  EXPECT_EQ(LanguageData::LoadStr("no_such_key"), "Fail To Load Key : no_such_key");
}

}  // namespace
}  // namespace game
