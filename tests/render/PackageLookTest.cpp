#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "core/Extensions.h"
#include "data/LanguageData.h"
#include "economy/CostumeDataManager.h"
#include "economy/PackageDataManager.h"
#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/UIDriver.h"
#include "render/DrawList.h"
#include "render/Offscreen.h"
#include "render/PngWriter.h"
#include "scenarios/SampleStage.h"
#include "stage/StageManager.h"
#include "ui/package/UIPackageInfo.h"
#include "ui/package/UIPackageInfoDP.h"

namespace {

using game::LanguageData;

std::set<std::string> DrawnTexts(engine::World& world) {
  std::set<std::string> shown;
  for (const render::DrawItem& item : render::DrawList::Collect(world, {})) {
    if (!item.text.empty()) shown.insert(item.text);
  }
  return shown;
}

std::size_t Colours(const render::Pixels& p) {
  std::set<uint32_t> colours;
  for (size_t i = 0; i + 3 < p.rgba.size(); i += 4 * 97) {
    colours.insert(p.rgba[i] << 16 | p.rgba[i + 1] << 8 | p.rgba[i + 2]);
  }
  return colours.size();
}

// A package page over the stage, then the costume info of its costume reward.
TEST(PackageLookTest, APackagePageAndItsCostumeRewardInfoShowTheirTexts) {
  game::testing::SampleStage stage;
  stage.Start();
  stage.SaveFirstStagePastTutorial();
  engine::Screen::SetResolution(540, 960, false);
  game::StageManager* manager = stage.Enter(/*asNew=*/false);
  ASSERT_NE(manager, nullptr);
  engine::World& world = *stage.h.world;
  const auto out = std::filesystem::path(ORVESSA_TEST_BIN_DIR) / "render-test-out";
  std::filesystem::create_directories(out);

  const int page = static_cast<int>(game::PackagePage::luxury);
  manager->OpenPackageInfo(page);
  world.Tick();
  const game::Package_Data package = *game::PackageDataManager::getInstance()->GetPackageData(page);
  std::set<std::string> shown = DrawnTexts(world);
  EXPECT_TRUE(shown.count(LanguageData::LoadStr("package_8")));
  EXPECT_TRUE(shown.count(game::Extensions::PriceString(package.price_discount)));
  EXPECT_TRUE(shown.count(package.discount));
  render::Pixels p = render::RenderToPixels(world, 540, 960);
  render::PngWriter::Write(out / "package_page.png", p);
  EXPECT_GT(Colours(p), 8u);

  // The page's last cell is its costume.
  game::UIPackageInfoDP* shownPage = nullptr;
  for (const auto& dp : manager->packageInfo->listInfoDP) {
    if (dp->GetGameObject().ActiveInHierarchy()) shownPage = dp.Get();
  }
  ASSERT_NE(shownPage, nullptr);
  engine::UIDriver(world).Tap(*shownPage->DPs.back());
  world.Tick();
  auto* packages = game::PackageDataManager::getInstance();
  const game::Package_list last = packages->GetPackageReward(package.package_box).back();
  ASSERT_EQ(last.type, game::PackageDataManager::kRewardCostume);
  const game::Costume_Data* costume = game::CostumeDataManager::getInstance()->GetCostumeDataByIdx(
      game::PackageDataManager::RewardValue(last.quantity));
  ASSERT_NE(costume, nullptr);
  shown = DrawnTexts(world);
  EXPECT_TRUE(
      shown.count(LanguageData::LoadStr(game::CostumeDataManager::getInstance()
                                            ->GetCostumeInfo(costume->costume_num, costume->grade)
                                            .costume_name)));
  p = render::RenderToPixels(world, 540, 960);
  render::PngWriter::Write(out / "package_reward_info.png", p);
  EXPECT_GT(Colours(p), 8u);
}

}  // namespace
