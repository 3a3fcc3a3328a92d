// How the special pop-ups look over the stage: the offline earnings of a returning player.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "data/DataManager.h"
#include "data/LanguageData.h"
#include "engine/Screen.h"
#include "render/DrawList.h"
#include "render/Offscreen.h"
#include "render/PngWriter.h"
#include "render/RenderFixture.h"
#include "scenarios/SampleStage.h"
#include "stage/StageManager.h"
#include "ui/common/Palette.h"
#include "ui/special/UISpecial.h"
#include "ui/special/UI_offline.h"

namespace {

using rendertest::Distance;
using rendertest::Rgba;

TEST(SpecialLookTest, TheOfflineEarningsShowTheirTextsOnAPanelOverTheDimmedFloor) {
  game::testing::SampleStage stage;
  game::DataManager* data = stage.Start();
  stage.MoveTo(1, 1, 19);
  stage.SaveMenu(1, 1, /*learned=*/true, /*level=*/2);
  data->all_data.user->lastActiveTime =
      stage.h.world->GetClock().UtcNow() - engine::TimeSpan::FromHours(2);
  engine::Screen::SetResolution(540, 960, false);
  game::StageManager* manager = stage.Enter(/*asNew=*/false);
  ASSERT_NE(manager, nullptr);
  ASSERT_NE(manager->specialUI.Get(), nullptr);
  const game::UI_offline* offline = manager->specialUI->offlineUI.Get();
  ASSERT_TRUE(offline->GetGameObject().ActiveInHierarchy());
  engine::World& world = *stage.h.world;
  world.Tick();

  std::set<std::string> shown;
  for (const render::DrawItem& item : render::DrawList::Collect(world, {})) {
    if (!item.text.empty()) shown.insert(item.text);
  }
  using game::LanguageData;
  for (const char* key : {"off_line_profit", "off_line_profit_ment", "receive_double", "check"}) {
    EXPECT_TRUE(shown.count(LanguageData::LoadStr(key))) << key;
  }
  EXPECT_TRUE(shown.count(manager->offlineEarnings.amount.ToString()));

  const auto out = std::filesystem::path(ORVESSA_TEST_BIN_DIR) / "render-test-out";
  std::filesystem::create_directories(out);
  render::Pixels p = render::RenderToPixels(world, 540, 960);
  render::PngWriter::Write(out / "special_offline.png", p);
  // The panel's light body beside the money, away from its texts.
  EXPECT_LE(Distance(p.At(60, 440), Rgba(game::ui::Palette::kPanel)), 6);
}

}  // namespace
