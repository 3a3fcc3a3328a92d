// How the sample stages' floors look: what the depth rules and the layouts put on top.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <cmath>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "data/DataManagerHarness.h"
#include "engine/Assets.h"
#include "engine/Camera.h"
#include "engine/Screen.h"
#include "engine/SpriteRenderer.h"
#include "engine/World.h"
#include "render/Offscreen.h"
#include "render/Placeholder.h"
#include "render/PngWriter.h"
#include "scenes/GameScenes.h"
#include "scenes/HeadlessPlayer.h"
#include "scenes/StageLayoutReader.h"
#include "scenes/StageScene.h"
#include "stage/Direct_Table.h"
#include "stage/DriveTh_Table.h"
#include "stage/FloorChildren.h"
#include "stage/FloorDepth.h"
#include "stage/Kitchen_Table.h"
#include "stage/StageManager.h"
#include "stage/StageSceneInfo.h"
#include "stage/characters/Character.h"
#include "stage/characters/Customer.h"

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

render::Pixels::Rgba ColourOf(const std::string& path) {
  engine::Color c = render::Placeholder::ColorFor(path);
  auto ch = [](float v) { return static_cast<uint8_t>(std::lround(v * 255)); };
  return {ch(c.r), ch(c.g), ch(c.b), 255};
}

// The share of the middle 80 % of a world rectangle that shows a colour.
float ShareShown(const render::Pixels& p, engine::Vector3 at, engine::Vector2 size,
                 render::Pixels::Rgba want) {
  const engine::Camera* camera = engine::Camera::Main();
  engine::Vector2 half = size * 0.4f;
  engine::Vector3 low = camera->WorldToScreenPoint(at - engine::Vector3{half.x, half.y, 0});
  engine::Vector3 high = camera->WorldToScreenPoint(at + engine::Vector3{half.x, half.y, 0});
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

// The share of a piece's own rectangle that shows its own colour.
float ShareShown(const render::Pixels& p, const engine::SpriteRenderer& piece) {
  return ShareShown(p, piece.GetTransform().Position(), piece.Size(),
                    ColourOf(piece.GetSprite()->path));
}

engine::SpriteRenderer* SpriteOf(engine::GameObject& go) {
  return go.GetComponent<engine::SpriteRenderer>();
}

// A dish picture on a plate, where the chef's plating puts it: the plate's first child, in
// the plate's own depth group, a step above the plate's look.
engine::SpriteRenderer* PutDish(engine::World& world, engine::Transform& plate) {
  engine::GameObject* dish = world.CreateGameObject("Food_Img", &plate);
  auto* sr = dish->AddComponent<engine::SpriteRenderer>();
  sr->SetSprite(std::make_shared<const engine::Sprite>(engine::Sprite{"Food/food_1", 90, 90}));
  sr->SetSortingOrder(1);
  return sr;
}

struct Floor {
  std::vector<engine::SpriteRenderer*> counters;       // kitchen counters
  std::vector<engine::SpriteRenderer*> driveCounters;  // the drive counter's pictures
  std::vector<engine::SpriteRenderer*> dishes;
  std::vector<game::Character*> guests;
};

// Sets a stage's fixtures up as the stage manager does, puts a dish on every kitchen plate
// and a guest on every seat in use, and lets them take their depth.
Floor Furnish(engine::World& world, game::StageSceneInfo& info) {
  Floor floor;
  for (auto* k : game::FloorChildren<game::Kitchen_Table>(*info.Kitchen, true)) {
    k->KitchenTableSet();
    for (engine::Transform* child : k->GetTransform().Children()) {
      if (child->GetGameObject().Name() == game::Kitchen_Table::kImg) {
        floor.counters.push_back(SpriteOf(child->GetGameObject()));
      }
    }
    for (const auto& plate : k->kitchen->FoodPlate) {
      floor.dishes.push_back(PutDish(world, *plate.Get()));
    }
  }
  game::StageManager* stage = game::StageManager::getInstance();
  for (auto* t : game::FloorChildren<game::Direct_Table>(*info.Tables, true)) t->TableSet();
  for (auto* d : game::FloorChildren<game::DriveTh_Table>(*info.Tables, true)) {
    d->TableSet();
    for (engine::Transform* child : d->GetTransform().Children()) {
      if (auto* sr = SpriteOf(child->GetGameObject())) floor.driveCounters.push_back(sr);
    }
  }
  engine::Transform* guests = info.Cust_Start_Position->Parent();
  for (const auto& chair : stage->Chairs) {
    auto made = engine::Assets::Instantiate<game::StageTemplates::Builder>(
        game::StageTemplates::kCustomer, world, guests);
    engine::GameObject* guest = made ? *made : nullptr;
    if (guest == nullptr) continue;
    guest->GetTransform().SetPosition(chair->CPosition->Position());
    // Every seat is taken, so no guest walks off to another.
    chair->customer = guest;
    floor.guests.push_back(guest->GetComponent<game::Character>());
  }
  world.Tick(1);  // figures and background pieces take their depth before the first frame
  return floor;
}

}  // namespace

// The floor's depth rules put on top what stands in front: a kitchen counter and the drive
// counter over the walls that keep the walk off them, a plated dish over its counter, a
// seated guest over its seat.
TEST(StageLookTest, CountersDishesAndSeatedGuestsShowOnEveryStage) {
  const std::vector<StageId> stages = SampleStages();
  ASSERT_GE(stages.size(), 7u);
  const auto out = std::filesystem::path(ORVESSA_TEST_BIN_DIR) / "render-test-out";
  std::filesystem::create_directories(out);
  game::RegisterStageTemplates();
  for (const StageId& s : stages) {
    SCOPED_TRACE(game::StageLayoutReader::AssetPath(s.location, s.stage));
    engine::World world;
    engine::Screen::SetResolution(540, 960, false);
    const game::StageLayout layout = game::StageLayoutReader::Load(s.location, s.stage);
    game::StageSceneInfo* info = game::BuildStageFloor(world, layout);
    const Floor floor = Furnish(world, *info);
    ASSERT_FALSE(floor.counters.empty());
    ASSERT_FALSE(floor.dishes.empty());
    if (layout.driveThrough) {
      EXPECT_FALSE(floor.driveCounters.empty());
    } else {
      ASSERT_FALSE(floor.guests.empty());
    }
    render::Pixels p = render::RenderToPixels(world, 540, 960);
    render::PngWriter::Write(out / fmt::format("stage-{}-{}.png", s.location, s.stage), p);
    for (const engine::SpriteRenderer* counter : floor.counters) {
      // Plates and dishes stand on a counter: a good part of it, not all, shows.
      EXPECT_GT(ShareShown(p, *counter), 0.3f)
          << counter->GetGameObject().GetTransform().Parent()->GetGameObject().Name();
    }
    for (const engine::SpriteRenderer* counter : floor.driveCounters) {
      // Nothing stands on it but its label.
      EXPECT_GT(ShareShown(p, *counter), 0.6f) << "drive counter";
      // A boat's tip sorts by its anchor's own height, and must still land on the counter.
      const float tipY = game::StageManager::getInstance()->DTable->TPosition->Position().y;
      EXPECT_GT(game::FloorDepth::Order(tipY, -1010) + 100, counter->SortingOrder());
    }
    for (const engine::SpriteRenderer* dish : floor.dishes) {
      // The plate is smaller than the dish: the dish covers it, but for the dish's label.
      const auto* plate = SpriteOf(dish->GetTransform().Parent()->GetGameObject());
      EXPECT_GT(ShareShown(p, plate->GetTransform().Position(), plate->Size(),
                           ColourOf(dish->GetSprite()->path)),
                0.6f)
          << "dish at " << plate->GetTransform().Position().x;
    }
    for (game::Character* guest : floor.guests) {
      ASSERT_NE(guest, nullptr);
      // The body is larger than the seat and stands over its middle.
      const engine::Vector3 at = guest->GetTransform().Position();
      EXPECT_GT(ShareShown(p, at, {0.6f, 0.6f}, ColourOf(game::StageTemplates::kCustomer)), 0.9f)
          << "guest at " << at.x << ", " << at.y;
    }
  }
}

// The game played on the simulated clock: every guest the stage seated shows over its seat
// (the figures sort by their feet as they walk and sit), a minute at a time.
TEST(StageLookTest, GuestsTheGameSeatsShowOverTheirSeats) {
  game::testing::DataManagerHarness h;
  engine::World& world = h.NewWorld();
  world.GetRandom().Seed(7);
  game::RegisterGameScenes(world);
  game::HeadlessPlayer player(world, [](std::string_view) {});
  engine::Screen::SetResolution(540, 960, false);
  world.LoadScene(std::string(game::kFirstScene));
  for (int i = 0; i < 60 * 10 && world.ActiveSceneName() != "Stage_1_1"; ++i) world.Tick();
  ASSERT_EQ(world.ActiveSceneName(), "Stage_1_1");
  game::StageManager* stage = game::StageManager::CheckInstance();
  ASSERT_NE(stage, nullptr);
  h.HideHud();
  // A new player's tutorial dims the floor around its spotlight.
  for (const char* overlay : {"SpotlightCanvas", "TutorialCanvas"}) {
    if (engine::GameObject* o = world.Find(overlay)) o->SetActive(false);
  }

  const auto out = std::filesystem::path(ORVESSA_TEST_BIN_DIR) / "render-test-out";
  std::filesystem::create_directories(out);
  int seen = 0;
  for (int minute = 1; minute <= 3; ++minute) {
    SCOPED_TRACE(fmt::format("minute {}", minute));
    world.Advance(60.0);
    render::Pixels p = render::RenderToPixels(world, 540, 960);
    // Kept for a look by eye.
    render::PngWriter::Write(out / fmt::format("played-1-1-minute-{}.png", minute), p);
    for (const auto& ref : stage->aCustomers) {
      auto* guest = dynamic_cast<game::Customer*>(ref.Get());
      if (guest == nullptr || !guest->GetGameObject().ActiveInHierarchy() || !guest->pur_chair) {
        continue;
      }
      const engine::Vector3 at = guest->GetTransform().Position();
      const engine::Vector3 seat = guest->pur_chair->CPosition->Position();
      if ((at - seat).Magnitude() > 1e-3f) continue;  // still on its way
      ++seen;
      EXPECT_GT(ShareShown(p, at, {0.6f, 0.6f}, ColourOf(game::StageTemplates::kCustomer)), 0.9f)
          << "guest at " << at.x << ", " << at.y;
    }
  }
  EXPECT_GE(seen, 3);
}
