// How the sample stages' floors look: what the depth rules and the layouts put on top.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <cmath>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/Screen.h"
#include "engine/SpriteRenderer.h"
#include "engine/World.h"
#include "render/Offscreen.h"
#include "render/Placeholder.h"
#include "render/PngWriter.h"
#include "scenes/StageLayoutReader.h"
#include "scenes/StageScene.h"
#include "scenes/StageSceneInfo.h"
#include "stage/FloorChildren.h"
#include "stage/Kitchen_Table.h"
#include "stage/StageManager.h"

namespace {

struct StageId {
  int location, stage;
};

std::vector<StageId> SampleStages() {
  std::vector<StageId> out;
  const std::regex name(R"(Stage_(\d+)_(\d+)\.json)");
  for (const auto& entry : std::filesystem::directory_iterator(
           std::filesystem::path(ORVESSA_SOURCE_DIR) / "assets" / "stages")) {
    std::smatch m;
    std::string file = entry.path().filename().string();
    if (std::regex_match(file, m, name)) out.push_back({std::stoi(m[1]), std::stoi(m[2])});
  }
  return out;
}

// The share of a piece's inner rectangle (its middle 80 %) that shows its own colour.
float ShareShown(const render::Pixels& p, const engine::SpriteRenderer& piece) {
  const engine::Camera* camera = engine::Camera::Main();
  engine::Vector3 at = piece.GetTransform().Position();
  engine::Vector2 half = piece.Size() * 0.4f;
  engine::Vector3 low = camera->WorldToScreenPoint(at - engine::Vector3{half.x, half.y, 0});
  engine::Vector3 high = camera->WorldToScreenPoint(at + engine::Vector3{half.x, half.y, 0});
  engine::Color c = render::Placeholder::ColorFor(piece.GetSprite()->path);
  auto ch = [](float v) { return static_cast<uint8_t>(std::lround(v * 255)); };
  const render::Pixels::Rgba want{ch(c.r), ch(c.g), ch(c.b), 255};
  int samples = 0, shown = 0;
  for (int x = static_cast<int>(low.x); x <= static_cast<int>(high.x); x += 2) {
    for (int y = static_cast<int>(low.y); y <= static_cast<int>(high.y); y += 2) {
      if (x < 0 || y < 0 || x >= p.width || y >= p.height) continue;
      ++samples;
      shown += p.At(x, p.height - 1 - y) == want;
    }
  }
  return samples > 0 ? static_cast<float>(shown) / static_cast<float>(samples) : 0;
}

}  // namespace

// The wall under the kitchen counter keeps the walk off it; it must not be drawn over it.
TEST(StageLookTest, KitchenCountersShowAboveTheWallsUnderThem) {
  const std::vector<StageId> stages = SampleStages();
  ASSERT_GE(stages.size(), 7u);
  const auto out = std::filesystem::path(ORVESSA_TEST_BIN_DIR) / "render-test-out";
  std::filesystem::create_directories(out);
  for (const StageId& s : stages) {
    SCOPED_TRACE(game::StageLayoutReader::AssetPath(s.location, s.stage));
    engine::World world;
    engine::Screen::SetResolution(540, 960, false);
    game::StageSceneInfo* info =
        game::BuildStageFloor(world, game::StageLayoutReader::Load(s.location, s.stage));
    world.Tick(1);  // background pieces sort themselves before the first frame
    std::vector<engine::SpriteRenderer*> counters;
    for (auto* k : game::FloorChildren<game::Kitchen_Table>(*info->Kitchen, true)) {
      k->KitchenTableSet();
      for (auto* sr : k->GetComponentsInChildren<engine::SpriteRenderer>()) {
        if (sr->GetGameObject().Name() == game::Kitchen_Table::kImg) counters.push_back(sr);
      }
    }
    ASSERT_FALSE(counters.empty());
    render::Pixels p = render::RenderToPixels(world, 540, 960);
    render::PngWriter::Write(out / fmt::format("stage-{}-{}.png", s.location, s.stage), p);
    for (const engine::SpriteRenderer* counter : counters) {
      // Plates stand on the kitchen counter: most of it, not all, shows.
      EXPECT_GT(ShareShown(p, *counter), 0.6f) << counter->GetGameObject().Name();
    }
  }
}
