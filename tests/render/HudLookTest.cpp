// The HUD as the window draws it over a stage that has been played for a while.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "app/HeadlessRun.h"
#include "data/DataManager.h"
#include "data/DataManagerHarness.h"
#include "data/LanguageData.h"
#include "engine/Text.h"
#include "render/DrawList.h"
#include "render/Offscreen.h"
#include "render/PngWriter.h"
#include "stage/StageManager.h"
#include "ui/UIMain.h"

namespace {

TEST(HudLookTest, AfterThreeMinutesTheHudShowsTheSavedMoneyAndItsButtonsOverTheFloor) {
  game::testing::DataManagerHarness h;
  game::HeadlessRunOptions options;
  options.minutes = 3;
  options.useStartSave = true;
  options.seed = 7;
  options.utcNow = game::testing::DataManagerHarness::Morning();
  game::HeadlessSession session(options);
  ASSERT_TRUE(session.Boot());
  engine::World& world = session.GetWorld();
  game::DataManager* data = game::DataManager::CheckInstance();
  game::StageManager* stage = game::StageManager::CheckInstance();
  ASSERT_NE(data, nullptr);
  ASSERT_NE(stage, nullptr);
  game::UIMain* hud = stage->GetMainUI();
  ASSERT_NE(hud, nullptr);
  // Each dish's money is on the counter in the frame it is paid.
  int served = 0;
  auto watch = stage->DishServed.Add([&](const game::CustomNumeric&) {
    ++served;
    EXPECT_EQ(hud->dollar.Get()->GetText(), data->GetCurrentDollar());
  });
  world.Advance(180);
  EXPECT_GT(served, 0);

  std::string moneyDrawn;
  std::set<std::string> texts;
  for (const render::DrawItem& item : render::DrawList::Collect(world, {})) {
    if (item.text.empty()) continue;
    texts.insert(item.text);
    if (item.source == hud->dollar.Get()) moneyDrawn = item.text;
  }
  EXPECT_EQ(moneyDrawn, data->GetCurrentDollar());
  EXPECT_NE(moneyDrawn, "0");
  for (const char* key : {"toy", "costume", "upgrade", "stage_map", "package"}) {
    EXPECT_TRUE(texts.count(game::LanguageData::LoadStr(key))) << key;
  }
  EXPECT_TRUE(texts.count(std::to_string(data->GetCurrentGem())));

  render::Pixels p = render::RenderToPixels(world, 540, 960);
  const auto out = std::filesystem::path(ORVESSA_TEST_BIN_DIR) / "render-test-out";
  std::filesystem::create_directories(out);
  render::PngWriter::Write(out / "hud.png", p);
  session.Quit();
}

}  // namespace
