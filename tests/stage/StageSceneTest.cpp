/*
 * Builds stage floors from their layouts and checks that they fit the game tables and can be
 * walked. SampleStages gathers what the tables ask of each stage; a test then builds the floor in
 * a World, lets SetUpFloor put tables and counters into service, and only after that reads
 * StageManager's chairs and plates. OnFreeCell and Walks test anchors against the walls of that
 * floor, so they too need it built first. The remaining tests use the small stage for exact
 * positions, and load whole scenes with and without a usable layout.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "data/XmlTables.h"
#include "engine/Assets.h"
#include "engine/LayerMask.h"
#include "engine/Log.h"
#include "engine/Physics2D.h"
#include "engine/SortingGroup.h"
#include "engine/SpriteRenderer.h"
#include "engine/Tilemap.h"
#include "engine/World.h"
#include "scenes/GameScenes.h"
#include "scenes/StageLayoutReader.h"
#include "scenes/StageScene.h"
#include "stage/Direct_Table.h"
#include "stage/DriveTh_Table.h"
#include "stage/FloorChildren.h"
#include "stage/Kitchen_Table.h"
#include "stage/RewardEffect.h"
#include "stage/StageManager.h"
#include "stage/Tip.h"
#include "stage/characters/Character.h"
#include "stage/characters/PathSearch.h"
#include "stage/characters/TargetMove.h"
#include "ui/common/CommonPopupBase.h"

using engine::GameObject;
using engine::Transform;
using engine::Vector2;
using game::Direct_Table;
using game::DriveTh_Table;
using game::FloorChildren;
using game::Kitchen_Table;
using game::StageLayout;
using game::StageLayoutReader;
using game::StageManager;
using game::StageSceneInfo;
using game::StageTemplates;

namespace {

// What the sample tables ask of one stage's floor.
struct SampleStage {
  int location = 0;
  int stage = 0;
  int defCustomer = 0;
  std::vector<int> dishes;
  std::map<int, int> benches;  // dish -> highest work_table
  // Sums over the stage's upgrade rows: what can be gained in total, not what the stage opens
  // with.
  float seats = 0, chefs = 0, servers = 0;
};

// Reads a table cell as a number whether it was stored as an integer, a float or text. A missing
// key gives 0, so an absent column looks like a zero; text that does not start with a number makes
// stof throw.
float Num(const game::XmlRow& row, const char* key) {
  auto it = row.find(key);
  if (it == row.end()) return 0;
  if (auto* i = std::get_if<std::int32_t>(&it->second)) return static_cast<float>(*i);
  if (auto* f = std::get_if<float>(&it->second)) return *f;
  if (auto* s = std::get_if<std::string>(&it->second)) return std::stof(*s);
  return 0;
}

std::vector<SampleStage> SampleStages() {
  game::XmlTables tables;
  std::vector<SampleStage> out;
  for (const game::XmlRow& row : tables.GetListFromTextAsset(game::XmlTables::kStage)) {
    SampleStage s;
    s.location = static_cast<int>(Num(row, "local_num"));
    s.stage = static_cast<int>(Num(row, "stage_num"));
    s.defCustomer = static_cast<int>(Num(row, "def_customer"));
    // Read as text without a fallback: std::get throws if the cell holds another type, and at() if
    // the column is missing.
    std::string dishes = std::get<std::string>(row.at("food_num"));
    // Splits the comma list. For "1,2,10" the pieces start at 0, 2 and 4; the last finds no comma,
    // so the end, 6, stands in for it, and the next start of 7 ends the loop.
    for (size_t at = 0; at < dishes.size();) {
      size_t comma = dishes.find(',', at);
      if (comma == std::string::npos) comma = dishes.size();
      s.dishes.push_back(std::stoi(dishes.substr(at, comma - at)));
      at = comma + 1;
    }
    const std::string loc = std::to_string(s.location);
    for (const game::XmlRow& food :
         tables.GetListFromTextAsset(std::string(game::XmlTables::kFoodDataPrefix) + loc)) {
      if (static_cast<int>(Num(food, "stage_num")) != s.stage) continue;
      // The entry starts at 0 when a dish is first seen, and the largest work_table over all its
      // rows is kept: rows with 1, 3 and 2 give 3 benches.
      int& n = s.benches[static_cast<int>(Num(food, "product_num"))];
      n = std::max(n, static_cast<int>(Num(food, "work_table")));
    }
    for (const game::XmlRow& up :
         tables.GetListFromTextAsset(std::string(game::XmlTables::kUpgradeDataPrefix) + loc)) {
      if (static_cast<int>(Num(up, "stage_num")) != s.stage) continue;
      // Only kinds 1, 2 and 4 change the room a floor must have; rows of any other kind are passed
      // over.
      const int kind = static_cast<int>(Num(up, "target_num"));
      const float option = Num(up, "option");
      if (kind == 1) s.chefs += option;
      if (kind == 2) s.servers += option;
      if (kind == 4) s.seats += option;
    }
    out.push_back(s);
  }
  return out;
}

// The floor set up as the stage set-up does it: every active table (or the drive-through
// counter) and every active kitchen counter.
void SetUpFloor(const StageSceneInfo& info) {
  if (info.layout->driveThrough) {
    for (auto* counter : FloorChildren<DriveTh_Table>(*info.Tables, true)) counter->TableSet();
  } else {
    for (auto* table : FloorChildren<Direct_Table>(*info.Tables, true)) table->TableSet();
  }
  // The kitchen may be null, in which case there are no counters to set up.
  if (Transform* kitchen = info.Kitchen.Get()) {
    for (auto* counter : FloorChildren<Kitchen_Table>(*kitchen, true)) counter->KitchenTableSet();
  }
}

// Figures walk to the centre of the anchor's grid cell; no wall may stand there.
bool OnFreeCell(const Transform* anchor) {
  const engine::Vector3 p = anchor->Position();
  // The anchor need not stand exactly on a cell centre. It is first turned into a cell and back
  // into that cell's centre, a multiple of the cell size, because that is the point that has to be
  // free.
  engine::Vector2Int c = StageLayout::CellOf({p.x, p.y});
  const Vector2 centre{c.x * StageLayout::kCellSize, c.y * StageLayout::kCellSize};
  static const engine::LayerMask bg = engine::LayerMask::GetMask({"bg"});
  return engine::Physics2D::OverlapCircle(centre, 0.4f, bg) == nullptr;
}

// The floor's walk grid as the figures bake it, and a straight-step search on it.
class Walks {
 public:
  // Walls are baked in once, here, so a Walks must be made after the floor has been set up; tables
  // opened or closed later do not show in its answers. The "Col" tilemap has to exist, since the
  // lookup is used without a check.
  Walks() {
    engine::Tilemap::Bounds b = engine::Tilemap::FindByName("Col")->CellBounds();
    grid_ = game::PathGrid::FromCellBounds({b.min.x, b.min.y}, {b.max.x, b.max.y});
    grid_.BakeWalls(&game::TargetMove::IsFloorWall);
  }
  bool Reach(const Transform* from, const Transform* to) {
    // An empty path is how the search reports that there is no way through.
    return !search_.Find(grid_, Cell(from), Cell(to), {}).empty();
  }

 private:
  static game::GridCell Cell(const Transform* t) {
    const engine::Vector3 p = t->Position();
    return game::PathGrid::CellOf(p.x, p.y);
  }
  game::PathGrid grid_;
  game::PathSearch search_;
};

}  // namespace

TEST(StageSceneTest, EverySampleStageBuildsAFloorThatFitsItsTables) {
  const std::vector<SampleStage> stages = SampleStages();
  // Without a minimum, an empty table would let the loop below pass without checking anything.
  ASSERT_GE(stages.size(), 7u);
  for (const SampleStage& s : stages) {
    SCOPED_TRACE(StageLayoutReader::AssetPath(s.location, s.stage));
    // A world for each stage, so walls and tables of one floor cannot stand in the next.
    engine::World world;
    StageSceneInfo* info =
        game::BuildStageFloor(world, StageLayoutReader::Load(s.location, s.stage));
    SetUpFloor(*info);
    StageManager& stage = *StageManager::getInstance();
    // Stage 6 is the drive-through in whichever location it appears; the layout has to agree with
    // that before the branches below mean anything.
    const bool drive = s.stage == 6;
    ASSERT_EQ(info->layout->driveThrough, drive);

    // The walk grid is the layout's, with both corners inside.
    engine::Tilemap* col = engine::Tilemap::FindByName("Col");
    ASSERT_NE(col, nullptr);
    EXPECT_EQ(col->CellBounds().min, info->layout->gridMin);
    EXPECT_EQ(col->CellBounds().max, info->layout->gridMax);
    EXPECT_TRUE(OnFreeCell(info->Cust_Start_Position.Get()));
    EXPECT_TRUE(OnFreeCell(info->Cust_End_Position.Get()));

    if (drive) {
      EXPECT_TRUE(stage.Chairs.empty());
      const game::DriveTable& d = *stage.Get_Dtable();
      for (const Transform* anchor : {d.SOPosition.Get(), d.DOPosition.Get(), d.DSPosition.Get(),
                                      d.PPosition.Get(), d.TPosition.Get()}) {
        ASSERT_NE(anchor, nullptr);
      }
      // TPosition has to exist but is left out here, so it may stand where nobody could walk.
      for (const Transform* walked :
           {d.SOPosition.Get(), d.DOPosition.Get(), d.DSPosition.Get(), d.PPosition.Get()}) {
        EXPECT_TRUE(OnFreeCell(walked)) << walked->GetGameObject().Name();
      }
    } else {
      // The stage opens with a seat for each of its first guests, and keeps one spare seat
      // for every seat its table upgrades open.
      EXPECT_EQ(static_cast<int>(stage.Chairs.size()), s.defCustomer);
      // Spare seats are counted in two ways. An active table has been set up and lists its closed
      // seats itself; an inactive one has not, so its chairs are counted among its children by
      // name. One closed seat at an open table and two chairs at a closed table make 3.
      int spare = 0;
      for (auto* table : FloorChildren<Direct_Table>(*info->Tables, false)) {
        if (table->GetGameObject().ActiveSelf()) {
          spare += static_cast<int>(table->_inActiveChair.size());
        } else {
          for (Transform* child : table->GetTransform().Children()) {
            spare += child->GetGameObject().Name() == Direct_Table::kChair;
          }
        }
      }
      EXPECT_GE(spare, static_cast<int>(s.seats));
      for (const auto& chair : stage.Chairs) {
        ASSERT_NE(chair->OPosition.Get(), nullptr);
        ASSERT_NE(chair->TPosition.Get(), nullptr);
        ASSERT_NE(chair->FPosition.Get(), nullptr);
        EXPECT_TRUE(OnFreeCell(chair->CPosition.Get()));
        EXPECT_TRUE(OnFreeCell(chair->OPosition.Get()));
        // A seat's anchor hangs directly below its table, which is how the table is found again
        // from the chair.
        auto* table = chair->CPosition->Parent()->GetGameObject().GetComponent<Direct_Table>();
        EXPECT_EQ(chair->TipOrder, table->_sortingOrder);
      }
      // Lower tables draw over higher ones.
      auto tables = FloorChildren<Direct_Table>(*info->Tables, true);
      for (auto* a : tables) {
        for (auto* b : tables) {
          // Each pair is met both ways round, so testing one direction is enough. Tables at the
          // same height are not compared.
          if (a->GetTransform().Position().y < b->GetTransform().Position().y) {
            EXPECT_GT(a->_sortingOrder, b->_sortingOrder);
          }
        }
      }
    }

    // Every plate registered, above its counter, with somewhere to take and leave dishes.
    size_t plates = 0;
    for (const auto& k : info->layout->kitchens) plates += k.plates.size();
    ASSERT_EQ(stage.Plates.size(), plates);
    for (const auto& plate : stage.Plates) {
      ASSERT_NE(plate->PPosition.Get(), nullptr);
      ASSERT_NE(plate->EPosition.Get(), nullptr);
      EXPECT_TRUE(OnFreeCell(plate->PPosition.Get()));
      EXPECT_TRUE(OnFreeCell(plate->EPosition.Get()));
      // The plate's food anchor is a child of its counter, and one step more in sorting order is
      // what draws the food on top of it.
      auto* counter = plate->FPosition->Parent()->GetGameObject().GetComponent<Kitchen_Table>();
      EXPECT_EQ(
          plate->FPosition->GetGameObject().GetComponent<engine::SortingGroup>()->SortingOrder(),
          counter->sortingOrder + 1);
    }

    // One station per dish, in the stage's order, with a bench for every bench it can win.
    std::vector<int> dishes;
    for (const auto& station : info->stations) {
      dishes.push_back(station.foodNum);
      // A dish without rows in the food table asks for no bench, hence the 0. Extra benches are
      // allowed, missing ones are not.
      EXPECT_GE(static_cast<int>(station.benches.size()),
                s.benches.count(station.foodNum) ? s.benches.at(station.foodNum) : 0);
      for (const auto& bench : station.benches) {
        ASSERT_GE(bench->ChildCount(), 1);
        // The bench itself is furniture; its first child is the spot where the cook stands, so
        // that is what must be free.
        EXPECT_TRUE(OnFreeCell(bench->GetChild(0)));
      }
    }
    // Compared as sequences, so the same dishes in another order fail as well.
    EXPECT_EQ(dishes, s.dishes);

    // Room for every member of staff the upgrades can hire.
    EXPECT_GE(info->Serv_Start_Position->ChildCount(), static_cast<int>(s.servers));
    EXPECT_GE(info->Chef_Start_Position->ChildCount(), static_cast<int>(s.chefs));
    for (const Transform* slot : info->Serv_Start_Position->Children())
      EXPECT_TRUE(OnFreeCell(slot));
    for (const Transform* slot : info->Chef_Start_Position->Children())
      EXPECT_TRUE(OnFreeCell(slot));
    EXPECT_EQ(info->Characters->GetChild(0)->GetGameObject().Name(), "Main");

    // Everyone can walk to where their work is.
    Walks walk;
    const Transform* start = info->Cust_Start_Position.Get();
    EXPECT_TRUE(walk.Reach(start, info->Cust_End_Position.Get()));
    // The first slot stands for all of its role in the walks below; the other slots were only
    // checked for a free cell.
    const Transform* server = info->Serv_Start_Position->GetChild(0);
    const Transform* chef = info->Chef_Start_Position->GetChild(0);
    for (const auto& chair : stage.Chairs) {
      EXPECT_TRUE(walk.Reach(start, chair->CPosition.Get()));
      EXPECT_TRUE(walk.Reach(server, chair->OPosition.Get()));
    }
    if (drive) {
      const game::DriveTable& d = *stage.Get_Dtable();
      // The route in the order it is driven: from the start to the ordering spot, on to the
      // pick-up spot, then to the exit. Each leg is searched by itself, so a failure shows which
      // one is blocked.
      EXPECT_TRUE(walk.Reach(start, d.DOPosition.Get()));
      EXPECT_TRUE(walk.Reach(d.DOPosition.Get(), d.PPosition.Get()));
      EXPECT_TRUE(walk.Reach(d.PPosition.Get(), info->Cust_End_Position.Get()));
      EXPECT_TRUE(walk.Reach(server, d.SOPosition.Get()));
      EXPECT_TRUE(walk.Reach(server, d.DSPosition.Get()));
    }
    for (const auto& plate : stage.Plates) {
      // The two sides of a counter: servers come to PPosition, cooks to EPosition.
      EXPECT_TRUE(walk.Reach(server, plate->PPosition.Get()));
      EXPECT_TRUE(walk.Reach(chef, plate->EPosition.Get()));
    }
    for (const auto& station : info->stations) {
      for (const auto& bench : station.benches) {
        EXPECT_TRUE(walk.Reach(chef, bench->GetChild(0)));
        // Servers need the benches too, because hall dishes are theirs from the bench on.
        EXPECT_TRUE(walk.Reach(server, bench->GetChild(0)));
      }
    }
  }
}

TEST(StageSceneTest, TheSmallStageHasItsAnchorsWallsAndDepthsWhereItsLayoutPutsThem) {
  engine::World world;
  StageSceneInfo* info =
      game::BuildStageFloor(world, StageLayoutReader::LoadAsset("stages/Stage_Test.json"));
  world.Tick(1);  // background pieces sort themselves before the first frame
  SetUpFloor(*info);
  StageManager& stage = *StageManager::getInstance();

  Transform* table = info->Tables->GetChild(0);
  // The layout gives this table two chairs, and only the active one is in service after set-up.
  ASSERT_EQ(stage.Chairs.size(), 1u);
  const game::Chair& chair = *stage.Chairs[0];
  // These two are positions in the world, while FPosition below is measured from the table, so its
  // -0.6 does not move with the table.
  EXPECT_EQ(chair.CPosition->Position(), engine::Vector3(-1.2f, -2.4f, 0));
  EXPECT_EQ(chair.OPosition->Position(), engine::Vector3(0, -1.2f, 0));
  EXPECT_EQ(chair.FPosition->LocalPosition(), engine::Vector3(-0.6f, 0, 0));
  EXPECT_EQ(chair.TPosition->GetGameObject().Name(), "Tip");
  // Looks: the base shown, the bigger one waiting; -2.4 - 0.5 = -2.9 from the bottom.
  auto* look = table->GetChild(0)->GetGameObject().GetComponent<engine::SpriteRenderer>();
  // About 2900. The cast cuts off the fraction, so a float just short of 2900 would become 2899;
  // repeating the same float steps gives both sides the same rounding.
  EXPECT_EQ(look->SortingOrder(), static_cast<int>((-2.4f + 0 - 0.5f) * -1000.0f));
  // With 1010 in place of 1000 this is about 2929, so a tip draws in front of its table.
  EXPECT_EQ(chair.TipOrder, static_cast<int>((-2.4f + 0 - 0.5f) * -1010.0f));
  EXPECT_FALSE(table->GetChild(1)->GetGameObject().ActiveSelf());

  // The counter's body and the table are walls; the aisle and the seats are not.
  const engine::LayerMask bg = engine::LayerMask::GetMask({"bg"});
  EXPECT_NE(engine::Physics2D::OverlapCircle({0, 1.2f}, 0.4f, bg), nullptr);
  EXPECT_NE(engine::Physics2D::OverlapCircle({0, -2.4f}, 0.4f, bg), nullptr);
  EXPECT_EQ(engine::Physics2D::OverlapCircle({-1.2f, -2.4f}, 0.4f, bg), nullptr);
  // The circle test is the same one OnFreeCell makes, with radius 0.4 around a cell centre.
  EXPECT_EQ(engine::Physics2D::OverlapCircle({2.4f, 1.2f}, 0.4f, bg), nullptr);
  // A closed table stands in no one's way.
  table->GetGameObject().SetActive(false);
  EXPECT_EQ(engine::Physics2D::OverlapCircle({0, -2.4f}, 0.4f, bg), nullptr);
  // Opened again, because the seat and look checks below use this table.
  table->GetGameObject().SetActive(true);

  // Walls sort by their bottoms too: 1.2 - 0.5 = 0.7.
  GameObject* wall = world.Find("Bg/Wall_0");
  ASSERT_NE(wall, nullptr);
  EXPECT_EQ(wall->Layer(), "bg");
  // About -700, well below the table's 2900: what stands higher up the floor is drawn behind.
  EXPECT_EQ(wall->GetComponent<engine::SpriteRenderer>()->SortingOrder(),
            static_cast<int>((0 + 1.2f - 0.5f) * -1000.0f));

  // The spare seat comes into service, and the table takes its next look.
  Direct_Table* fixture = table->GetGameObject().GetComponent<Direct_Table>();
  // Three seats are asked for but only one is spare, so the result is the number really opened.
  EXPECT_EQ(fixture->NewChairSet(3), 1);
  fixture->ChangeTable();
  EXPECT_EQ(stage.Chairs.size(), 2u);
  // The new seat is added at the end of the list, so chair 0 keeps its index. Its food spot is at
  // +0.6, across the table from the first one's -0.6.
  EXPECT_EQ(stage.Chairs[1]->FPosition->LocalPosition(), engine::Vector3(0.6f, 0, 0));
  EXPECT_FALSE(table->GetChild(0)->GetGameObject().ActiveSelf());
  EXPECT_TRUE(table->GetChild(1)->GetGameObject().ActiveSelf());

  ASSERT_EQ(stage.Plates.size(), 1u);
  // The counter's body lies around y = 1.2, so the spots at 0 and 2.4 are on opposite sides of it,
  // one for servers and one for cooks.
  EXPECT_EQ(stage.Plates[0]->PPosition->Position(), engine::Vector3(0, 0, 0));
  EXPECT_EQ(stage.Plates[0]->EPosition->Position(), engine::Vector3(0, 2.4f, 0));
}

TEST(StageSceneTest, ACoverWaitingAmongTheTablesIsNotTakenForATable) {
  engine::World world;
  StageSceneInfo* info =
      game::BuildStageFloor(world, StageLayoutReader::LoadAsset("stages/Stage_Test.json"));
  // Templates are instantiated by path, so they have to be registered before the call below.
  game::RegisterStageTemplates();
  auto cover = engine::Assets::Instantiate<StageTemplates::Builder>(StageTemplates::kTableCover,
                                                                    world, info->Tables.Get());
  ASSERT_TRUE(cover.has_value());
  // The cover is now a real child next to the table. FloorChildren goes by component and not by
  // position or count, so it still finds one table.
  ASSERT_EQ(info->Tables->ChildCount(), 2);
  EXPECT_EQ(FloorChildren<Direct_Table>(*info->Tables, true).size(), 1u);
  // Set-up runs with the cover in place and must still yield the table's single open seat.
  SetUpFloor(*info);
  EXPECT_EQ(StageManager::getInstance()->Chairs.size(), 1u);
}

TEST(StageSceneTest, TheStageSceneComesWithItsFloorManagersAndTemplates) {
  engine::World world;
  game::RegisterGameScenes(world);
  world.LoadScene("Stage_1_1");

  auto* info = world.FindObjectOfType<StageSceneInfo>();
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->GetGameObject().Name(), "Stage_1_1");
  EXPECT_EQ(info->layout->stage, 1);
  EXPECT_NE(world.FindObjectOfType<StageManager>(), nullptr);
  EXPECT_NE(world.FindObjectOfType<game::CommonPopupBase>(true), nullptr);
  for (const char* path : {StageTemplates::kCustomer, StageTemplates::kDriver,
                           StageTemplates::kServer, StageTemplates::kChef, StageTemplates::kHelp,
                           StageTemplates::kTableCover, StageTemplates::kStaffCover}) {
    SCOPED_TRACE(path);
    // The result is an optional: has_value says whether a template was found for the path, and the
    // value is the object made under the given parent.
    auto made =
        engine::Assets::Instantiate<StageTemplates::Builder>(path, world, info->effects.Get());
    ASSERT_TRUE(made.has_value());
    EXPECT_EQ((*made)->GetTransform().Parent(), info->effects.Get());
  }
  // The effects the stage manager makes: a sorted tip and money pop-up with their components.
  auto tip =
      engine::Assets::Instantiate<StageTemplates::EffectBuilder>(StageTemplates::kTip, world);
  // Effects come from another builder type that returns a handle, so there are two things to
  // check: that a template was found, and that the handle holds an object.
  ASSERT_TRUE(tip.has_value() && tip->Get() != nullptr);
  EXPECT_NE(tip->Get()->GetComponent<engine::SortingGroup>(), nullptr);
  EXPECT_NE(tip->Get()->GetComponent<game::Tip>(), nullptr);
  auto money =
      engine::Assets::Instantiate<StageTemplates::EffectBuilder>(StageTemplates::kMoney, world);
  ASSERT_TRUE(money.has_value() && money->Get() != nullptr);
  EXPECT_NE(money->Get()->GetComponent<game::RewardEffect>(), nullptr);
  using game::Character_Type;
  const std::pair<const char*, Character_Type> figures[] = {
      {StageTemplates::kCustomer, Character_Type::Customer},
      {StageTemplates::kDriver, Character_Type::Driver},
      {StageTemplates::kServer, Character_Type::Server},
      {StageTemplates::kChef, Character_Type::Chef},
      {StageTemplates::kHelp, Character_Type::Help}};
  for (auto [path, type] : figures) {
    SCOPED_TRACE(path);
    // Used without a check because the loop above has already shown that these paths can be built.
    GameObject* figure =
        *engine::Assets::Instantiate<StageTemplates::Builder>(path, world, info->Characters.Get());
    auto* character = figure->GetComponent<game::Character>();
    ASSERT_NE(character, nullptr);
    EXPECT_EQ(character->type, type);
    EXPECT_NE(figure->GetComponent<game::TargetMove>(), nullptr);
  }
  // The scene and what the templates made run their first frames without complaint.
  engine::LogCapture log;
  // Log capture began just above, so only what the running frames report counts here, not messages
  // from loading the scene.
  world.Tick(5);
  EXPECT_FALSE(log.Contains("", engine::LogLevel::Error));
}

TEST(StageSceneTest, AStageWithoutAUsableLayoutSaysWhichFileAndStillOpensItsManagers) {
  // Created before the scene loads, as the error is logged while it is being built.
  engine::LogCapture log;
  engine::World world;
  // Registered by hand with numbers that have no usable layout, so the failure happens inside
  // BuildStageScene and must not stop the load.
  world.RegisterScene("Stage_9_9", [](engine::World& w) { game::BuildStageScene(w, 9, 9); });
  world.LoadScene("Stage_9_9");
  EXPECT_TRUE(log.Contains("stages/Stage_9_9.json", engine::LogLevel::Error));
  EXPECT_NE(world.FindObjectOfType<StageManager>(), nullptr);
  // No scene info is left behind, so code looking for it gets null and has to cope without a
  // floor, while the managers are there as usual.
  EXPECT_EQ(world.FindObjectOfType<StageSceneInfo>(), nullptr);
}
