#include "scenes/StageScene.h"

#include <fmt/format.h>

#include <algorithm>
#include <functional>
#include <string>

#include "engine/Animator.h"
#include "engine/AnimatorController.h"
#include "engine/Assets.h"
#include "engine/BoxCollider2D.h"
#include "engine/Camera.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/ParticleSystem.h"
#include "engine/RectTransform.h"
#include "engine/SortingGroup.h"
#include "engine/SpriteRenderer.h"
#include "engine/Text.h"
#include "engine/Tilemap.h"
#include "scenes/GameScenes.h"
#include "scenes/StageLayoutError.h"
#include "scenes/StageLayoutReader.h"
#include "stage/Bg_Order.h"
#include "stage/Cover_Button.h"
#include "stage/Direct_Table.h"
#include "stage/DriveTh_Table.h"
#include "stage/FloorDepth.h"
#include "stage/Kitchen_Table.h"
#include "stage/MainCamera.h"
#include "stage/RewardEffect.h"
#include "stage/StageManager.h"
#include "stage/Throbber.h"
#include "stage/Tip.h"
#include "stage/WorkBenchEvent.h"
#include "stage/characters/Character.h"
#include "stage/characters/CharacterCostume.h"
#include "stage/characters/Chef.h"
#include "stage/characters/Customer.h"
#include "stage/characters/Driver.h"
#include "stage/characters/FaceTheTable.h"
#include "stage/characters/FoodExpedition.h"
#include "stage/characters/FoodPickup.h"
#include "stage/characters/FoodReceive.h"
#include "stage/characters/GodOfSales.h"
#include "stage/characters/MakeFood.h"
#include "stage/characters/OrderReceive.h"
#include "stage/characters/PathGrid.h"
#include "stage/characters/Server.h"
#include "stage/characters/TargetMove.h"
#include "tutorial/TutorialManager.h"
#include "tutorial/TutorialOverlay.h"
#include "tutorial/TutorialSlots.h"
#include "ui/UIMain.h"
#include "ui/common/CommonPopupBase.h"
#include "ui/common/PopupTutorialText.h"
#include "ui/common/UIBuild.h"
#include "ui/common/UIMenuButton.h"
#include "ui/hud/UIMainBuilder.h"
#include "ui/special/PopupOpenRewardBuilder.h"
#include "ui/special/UISpecial.h"
#include "ui/special/UISpecialBanner.h"
#include "ui/stage/PopupMenuBuilder.h"
#include "ui/stage/UIOpenClear.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;
using engine::World;

constexpr int kTutorialCanvasOrder = 150;
// Above the HUD's screens, below the tutorial's bubble; the special pop-ups (offline earnings on
// a resume) lie over the stage map and the open and clear card.
constexpr int kSpecialCanvasOrder = 120;
constexpr int kStageScreensCanvasOrder = 110;
// The stage's reward flights leave the special pop-ups and the cards, so they fly over them.
constexpr int kEffectCanvasOrder = 130;

Vector3 At(Vector2 p) {
  return {p.x, p.y, 0};
}

GameObject* Child(World& world, const std::string& name, Transform* parent, Vector2 local) {
  GameObject* go = world.CreateGameObject(name, parent);
  go->GetTransform().SetLocalPosition(At(local));
  return go;
}

// The floor's art is not part of the program: each piece gets a sprite named for what it
// is, at its size, which the renderer draws as a placeholder shape.
void ShowAs(GameObject* go, const std::string& path, Vector2 size) {
  engine::Sprite sprite;
  sprite.path = path;
  sprite.width = static_cast<int>(size.x * sprite.pixelsPerUnit);
  sprite.height = static_cast<int>(size.y * sprite.pixelsPerUnit);
  go->AddComponent<engine::SpriteRenderer>()->SetSprite(
      std::make_shared<const engine::Sprite>(std::move(sprite)));
}

// A piece with a rectangle, which the depth rules measure from its bottom edge.
GameObject* Piece(World& world, const std::string& name, Transform* parent,
                  const StageLayout::Piece& piece) {
  GameObject* go = world.CreateGameObjectWith<engine::RectTransform>(name, parent);
  auto& rect = static_cast<engine::RectTransform&>(go->GetTransform());
  rect.SetSizeDelta(piece.size);
  rect.SetLocalPosition(At(piece.position));
  ShowAs(go, "Stage/" + name, piece.size);
  go->SetActive(piece.shown);
  return go;
}

// A table's blocker is a wall nobody should see: it sits under the table's own picture.
void Wall(World& world, const std::string& name, Transform* parent, Vector2 local, Vector2 size,
          bool shown = true) {
  GameObject* go = world.CreateGameObjectWith<engine::RectTransform>(name, parent);
  auto& rect = static_cast<engine::RectTransform&>(go->GetTransform());
  rect.SetSizeDelta(size);
  rect.SetLocalPosition(At(local));
  go->SetLayer("bg");
  go->AddComponent<engine::BoxCollider2D>()->SetSize(size);
  if (shown) ShowAs(go, "Stage/wall", size);
}

void BuildGrid(World& world, const StageLayout& layout) {
  GameObject* grid = world.CreateGameObject("Grid");
  GameObject* col = Child(world, "Col", &grid->GetTransform(),
                          {-StageLayout::kCellSize / 2, -StageLayout::kCellSize / 2});
  auto* tiles = col->AddComponent<engine::Tilemap>();
  tiles->SetCellSize({StageLayout::kCellSize, StageLayout::kCellSize});
  // The walk grid keeps the row and column at the tile bounds' exclusive maximum, so the
  // tiles stop one short of the layout's inclusive corner.
  tiles->FillBox(layout.gridMin, layout.gridMax);

  GameObject* bg = world.CreateGameObject("Bg");
  bg->AddComponent<Bg_Order>();
  int n = 0;
  for (const StageLayout::Wall& wall : layout.walls) {
    Wall(world, fmt::format("Wall_{}", n++), &bg->GetTransform(), wall.position, wall.size);
  }
}

Transform* BuildSlots(World& world, const char* name, Transform* parent,
                      const std::vector<Vector2>& slots) {
  GameObject* group = world.CreateGameObject(name, parent);
  for (size_t i = 0; i < slots.size(); ++i) {
    // Staff walk back to their slot along the path grid and stop on its cell's centre as the
    // grid computes it; a slot standing exactly there makes every walk from it alike.
    const GridCell cell = PathGrid::CellOf(slots[i].x, slots[i].y);
    const Vector2 centre{PathGrid::CenterX(cell.x), PathGrid::CenterY(cell.y)};
    Child(world, fmt::format("Slot_{}", i), &group->GetTransform(), centre);
  }
  return &group->GetTransform();
}

void BuildTable(World& world, Transform* tables, size_t index, const StageLayout::TableLayout& t) {
  GameObject* go = Child(world, fmt::format("Table_{}", index), tables, t.position);
  go->AddComponent<Direct_Table>();
  Transform* at = &go->GetTransform();
  for (const StageLayout::Piece& img : t.imgs) Piece(world, Direct_Table::kImg, at, img);
  for (const StageLayout::Spot& seat : t.chairs) {
    GameObject* chair = Child(world, Direct_Table::kChair, at, seat.position);
    ShowAs(chair, "Stage/chair", {0.6f, 0.6f});
    chair->SetActive(seat.active);
  }
  for (Vector2 p : t.tips) Child(world, Direct_Table::kTip, at, p);
  for (Vector2 p : t.orders) Child(world, Direct_Table::kOrder, at, p);
  for (Vector2 p : t.directions) Child(world, Direct_Table::kDirection, at, p);
  // The body blocks the walk only while the table is open.
  if (t.blocker.x > 0 && t.blocker.y > 0) Wall(world, "Block", at, {0, 0}, t.blocker, false);
  go->SetActive(t.active);
}

void BuildDriveCounter(World& world, Transform* tables, const StageLayout::DriveCounterLayout& d) {
  GameObject* go = Child(world, "DriveTable", tables, d.position);
  go->AddComponent<DriveTh_Table>();
  Transform* at = &go->GetTransform();
  // The counter's pictures sort by their bottoms, as a dining table's do, so that the
  // raised wall under the counter stays behind it.
  const float y = at->Position().y;
  for (const StageLayout::Piece& img : d.imgs) {
    GameObject* piece = Piece(world, "Img", at, img);
    piece->GetComponent<engine::SpriteRenderer>()->SetSortingOrder(
        FloorDepth::Order(FloorDepth::BottomOf(y, piece->GetTransform()), -1000));
  }
  Child(world, DriveTh_Table::kOrder, at, d.order);
  Child(world, DriveTh_Table::kDriveOrder, at, d.driveOrder);
  Child(world, DriveTh_Table::kDispenseOrder, at, d.dispenseOrder);
  Child(world, DriveTh_Table::kTip, at, d.tip);
  Child(world, DriveTh_Table::kPickup, at, d.pickup);
}

void BuildKitchen(World& world, Transform* kitchen, size_t index,
                  const StageLayout::KitchenLayout& k) {
  GameObject* go = Child(world, fmt::format("Kitchen_{}", index), kitchen, k.position);
  go->AddComponent<Kitchen_Table>();
  Transform* at = &go->GetTransform();
  // The counter's sorting group is on its picture, a sibling of the plates: on the counter
  // object itself it would hold the plates inside it, below the picture.
  for (size_t i = 0; i < k.imgs.size(); ++i) {
    GameObject* img = Piece(world, Kitchen_Table::kImg, at, k.imgs[i]);
    if (i == 0) img->AddComponent<engine::SortingGroup>();
  }
  for (const StageLayout::Spot& spot : k.pickups) {
    Child(world, Kitchen_Table::kPickup, at, spot.position)->SetActive(spot.active);
  }
  for (Vector2 p : k.plates) {
    GameObject* plate = Child(world, Kitchen_Table::kFood, at, p);
    plate->AddComponent<engine::SortingGroup>();
    ShowAs(plate, "Stage/plate", {0.5f, 0.5f});
  }
  for (Vector2 p : k.expeditions) Child(world, Kitchen_Table::kExpedition, at, p);
}

// Where a station's pop-ups stand: under the benches, kept inside the camera's view and
// clear of the HUD's top strip, which covers the stations' row under the fixed camera.
Vector2 PopupCentre(const StageLayout& layout, const StageLayout::StationLayout& s) {
  constexpr float kPopupHalfWidth = 2.4f;
  constexpr float kSideMargin = 1.8f;
  constexpr float kBelowViewTop = 6.8f;
  const float middle =
      s.benches.empty() ? 0 : (s.benches.front().position.x + s.benches.back().position.x) / 2;
  const float halfWidth =
      layout.camera.size * ui::Palette::kReference.x / ui::Palette::kReference.y;
  const float reach = std::max(0.0f, halfWidth - kPopupHalfWidth - kSideMargin);
  return {std::clamp(s.position.x + middle, -reach, reach),
          layout.camera.y + layout.camera.size - kBelowViewTop};
}

StageSceneInfo::Station BuildStation(World& world, Transform* inter, const StageLayout& layout,
                                     const StageLayout::StationLayout& s) {
  StageSceneInfo::Station built;
  built.foodNum = s.foodNum;
  GameObject* group = Child(world, fmt::format("Station_{}", s.foodNum), inter, s.position);
  Transform* at = &group->GetTransform();
  built.group = at;
  GameObject* station = Child(world, "Station", at, {0, 0});
  ShowAs(station, fmt::format("Stage/station_{}", s.foodNum), {1.0f, 1.0f});
  // The can-level-up mark comes first under the station, its level-up sparkle after it.
  Child(world, "Upgrade", &station->GetTransform(), {0, 0});
  Child(world, "Particle", &station->GetTransform(), {0, 0})
      ->AddComponent<engine::ParticleSystem>();
  built.station = &station->GetTransform();
  for (size_t i = 0; i < s.benches.size(); ++i) {
    GameObject* bench = Child(world, fmt::format("Bench_{}", i), at, s.benches[i].position);
    Child(world, "Stand", &bench->GetTransform(), s.benches[i].stand);
    built.benches.emplace_back(&bench->GetTransform());
  }
  for (const StageLayout::FurnitureLayout& f : s.furniture) {
    GameObject* piece = Child(world, f.name, at, f.position);
    ShowAs(piece, "Stage/" + f.name, {0.8f, 0.8f});
    // A tap on the furniture opens the station's pop-up.
    piece->AddComponent<engine::BoxCollider2D>()->SetSize({0.8f, 0.8f});
    piece->AddComponent<WorkBenchEvent>();
    built.furniture.emplace_back(&piece->GetTransform());
  }
  const StationPopups popups = BuildStationPopups(*at, PopupCentre(layout, s));
  built.learn = popups.learn;
  built.menuInfo = popups.menuInfo;
  return built;
}

// Every figure: a sorted root whose first child holds the body picture, as the roles
// expect to find it.
GameObject* FigureBody(World& world, Transform* parent, const char* name, Transform** body) {
  GameObject* go = world.CreateGameObject(name, parent);
  go->AddComponent<engine::SortingGroup>();
  GameObject* root = world.CreateGameObject("Root", &go->GetTransform());
  GameObject* look = world.CreateGameObject("Body", &root->GetTransform());
  ShowAs(look, std::string("Character/") + name, {0.8f, 1.2f});
  *body = &look->GetTransform();
  // The foot shadow, beside the body, gives the figure its depth. It sits near the bottom of
  // the body's picture, below the figure's own place, so that a guest on a seat (placed at
  // the seat's own height) draws in front of the seat and the edge of its table.
  GameObject* shadow = Child(world, "Order", &root->GetTransform(), {0, -0.55f});
  ShowAs(shadow, "Object/foot_shadow", {0.6f, 0.2f});
  shadow->GetComponent<engine::SpriteRenderer>()->SetSortingOrder(-1);
  return go;
}

// The costume layers of a figure that wears costumes, under its body so that they turn with
// it. A layer's picture fills the costume box of 170 x 125 sprite pixels, which the holder's
// scale brings to the body's size. The back parts draw behind the body; the others in front,
// in the order made: tunic, its front, the accessory, the hat.
void CostumeLayers(World& world, Transform* body, CharacterCostume& wardrobe) {
  constexpr float kHolderScale = 0.5f;
  GameObject* holder = world.CreateGameObject("Costume", body);
  holder->GetTransform().SetLocalScale({kHolderScale, kHolderScale, 1});
  // In the holder's units: the hat on the head, the tunic on the chest, the accessory in the
  // hand.
  const Vector2 head{0, 1.2f}, chest{0, -0.3f}, hand{1.0f, -0.3f};
  auto layer = [&](const char* name, Vector2 at, int order) {
    GameObject* go =
        world.CreateGameObjectWith<engine::RectTransform>(name, &holder->GetTransform());
    go->GetTransform().SetLocalPosition(At(at));
    auto* renderer = go->AddComponent<engine::SpriteRenderer>();
    renderer->SetSortingOrder(order);
    return engine::Ref<engine::SpriteRenderer>(renderer);
  };
  wardrobe.costumeSpHatBack = layer("HatBack", head, -1);
  wardrobe.costumeSpTunicBack = layer("TunicBack", chest, -1);
  wardrobe.costumeSpTunic = layer("Tunic", chest, 0);
  wardrobe.costumeSpTunicFront = layer("TunicFront", chest, 0);
  wardrobe.costumeSpAcc = layer("Acc", hand, 0);
  wardrobe.costumeSpHat = layer("Hat", head, 0);
}

// The restaurant's main character: it stands at its spot in the player's costumes.
GameObject* MainFigure(World& world, Transform* parent, Vector2 spot) {
  Transform* body = nullptr;
  GameObject* go = FigureBody(world, parent, "Main", &body);
  go->GetTransform().SetLocalPosition(At(spot));
  CostumeLayers(world, body, *go->AddComponent<CharacterCostume>());
  go->AddComponent<Character>()->type = Character_Type::Main;
  return go;
}

// A speech bubble with `slots` places for a dish picture and its count.
Transform* Bubble(World& world, GameObject* figure, int slots) {
  GameObject* bubble = world.CreateGameObject("bubble", &figure->GetTransform());
  for (int i = 0; i < slots; ++i) {
    GameObject* slot = world.CreateGameObject("slot", &bubble->GetTransform());
    GameObject* holder = world.CreateGameObject("holder", &slot->GetTransform());
    holder->AddComponent<engine::SpriteRenderer>();
    holder->AddComponent<engine::Text>();
  }
  return &bubble->GetTransform();
}

std::function<StageTemplates::Builder> Figure(const char* name, Character_Type type) {
  return [name, type](World& world, Transform* parent) {
    Transform* body = nullptr;
    GameObject* go = FigureBody(world, parent, name, &body);
    switch (type) {
      case Character_Type::Customer: {
        Transform* bubble = Bubble(world, go, 0);
        go->AddComponent<TargetMove>();
        go->AddComponent<FaceTheTable>();
        go->AddComponent<Customer>()->orderImg = bubble;
        break;
      }
      case Character_Type::Driver: {
        Transform* bubble = Bubble(world, go, 4);
        go->AddComponent<TargetMove>();
        go->AddComponent<Driver>()->orderImg = bubble;
        break;
      }
      case Character_Type::Chef:
      case Character_Type::Server: {
        GameObject* dish = world.CreateGameObject("Food_Img", body);
        dish->AddComponent<engine::SpriteRenderer>();
        world.CreateGameObject("Sparkle", &dish->GetTransform())
            ->AddComponent<engine::ParticleSystem>();
        if (type == Character_Type::Chef) {
          go->AddComponent<Chef>()->type = type;
        } else {
          go->AddComponent<Server>()->type = type;
        }
        go->AddComponent<TargetMove>();
        go->AddComponent<MakeFood>();
        if (type == Character_Type::Chef) {
          go->AddComponent<FoodExpedition>();
        } else {
          go->AddComponent<OrderReceive>();
          go->AddComponent<FoodPickup>();
          go->AddComponent<FoodReceive>();
        }
        break;
      }
      default:
        go->AddComponent<TargetMove>();
        go->AddComponent<Character>()->type = type;
    }
    return go;
  };
}

// A cover's box animation: it waits closed, and opens once told to.
std::shared_ptr<const engine::AnimatorController> CoverAnimation(const char* idle, const char* open,
                                                                 float openSeconds) {
  auto controller = std::make_shared<engine::AnimatorController>();
  controller->name = std::string(open) + "_Controller";
  controller->parameters = {{Cover_Button::kOpenFlag, false}};
  controller->states = {{idle, 1.0f, true}, {open, openSeconds, false}};
  controller->transitions = {{idle, open, {{Cover_Button::kOpenFlag, true}}}};
  return controller;
}

// A cover: its box (the staff box animates on a child, the table and bench boxes on
// themselves), a shadow, particles shown at the opening, and child 3, a rectangle the tutorial
// can point at. The collider lets a tap reach it.
std::function<StageTemplates::Builder> CoverTemplate(const char* name, bool staff, Vector2 size) {
  return [name, staff, size](World& world, Transform* parent) {
    // A staff cover is a rectangle so that the tutorial can point at the first one.
    GameObject* go = staff ? world.CreateGameObjectWith<engine::RectTransform>(name, parent)
                           : world.CreateGameObject(name, parent);
    go->AddComponent<engine::SortingGroup>();
    GameObject* box = world.CreateGameObject("Box", &go->GetTransform());
    ShowAs(box, std::string("Object/") + name, size);
    GameObject* animated = staff ? box : go;
    animated->AddComponent<engine::Animator>()->SetController(
        staff ? CoverAnimation("Carrier_Idle", Cover_Button::kOpenState, 1.0f)
              : CoverAnimation("Cover_Idle", "Cover_Open_Ani", 0.8f));
    GameObject* shadow = world.CreateGameObject("Shadow", &go->GetTransform());
    ShowAs(shadow, "Object/cover_shadow", {size.x, 0.3f});
    shadow->GetComponent<engine::SpriteRenderer>()->SetSortingOrder(-1);
    GameObject* particles = world.CreateGameObject("Particle", &go->GetTransform());
    particles->AddComponent<engine::ParticleSystem>();
    particles->SetActive(false);
    GameObject* guide =
        world.CreateGameObjectWith<engine::RectTransform>("Guide", &go->GetTransform());
    static_cast<engine::RectTransform&>(guide->GetTransform()).SetSizeDelta(size);
    go->AddComponent<engine::BoxCollider2D>()->SetSize(size);
    // Last, so that it finds every sprite above when it wakes.
    go->AddComponent<Cover_Button>();
    return go;
  };
}

// The help character: one figure with both staff roles (the stage manager enables the one
// its floor needs) and their actions, a wardrobe, and its visit with the gauge, the time-up
// mark and the extension button over it.
GameObject* HelpFigure(World& world, Transform* parent) {
  Transform* body = nullptr;
  GameObject* go = FigureBody(world, parent, "Help", &body);
  // Built asleep: the stage manager wakes it once it has chosen its role and its place, so
  // that its visit starts once.
  go->SetActive(false);
  // The costume layers come before the dish, so that a carried dish draws over them.
  CostumeLayers(world, body, *go->AddComponent<CharacterCostume>());
  GameObject* dish = world.CreateGameObject("Food_Img", body);
  dish->AddComponent<engine::SpriteRenderer>();
  world.CreateGameObject("Sparkle", &dish->GetTransform())->AddComponent<engine::ParticleSystem>();
  GameObject* frame =
      world.CreateGameObjectWith<engine::RectTransform>("Gauge", &go->GetTransform());
  GameObject* fill =
      world.CreateGameObjectWith<engine::RectTransform>("Fill", &frame->GetTransform());
  auto* gauge = fill->AddComponent<engine::Image>();
  gauge->SetType(engine::Image::Type::Filled);
  GameObject* warning = world.CreateGameObject("Warning", &go->GetTransform());
  warning->SetActive(false);
  // The extension button takes taps on the floor, so it stands on a world canvas of its own
  // above the head.
  constexpr int kOfferOrder = 6;
  engine::Canvas* offer =
      ui::WorldCanvas(go->GetTransform(), "ButtonAdd", {70, 70}, {0.45f, 0.9f}, kOfferOrder);
  ui::Palette::RegisterAssets();
  offer->GetGameObject().AddComponent<engine::Image>()->SetSprite(
      engine::Assets::LoadSprite(ui::Palette::kInsetSprite));
  ui::Label(offer->GetTransform(), "plus", "+", ui::Place::Fill(), 48, ui::Palette::kText, true);
  auto* button = offer->GetGameObject().AddComponent<UIMenuButton>();
  offer->GetGameObject().SetActive(false);
  // The walk comes before the roles, so that it binds to the role enabled later rather than
  // to the first one made.
  go->AddComponent<TargetMove>();
  go->AddComponent<Chef>()->type = Character_Type::Help;
  go->AddComponent<Server>()->type = Character_Type::Help;
  go->AddComponent<MakeFood>();
  go->AddComponent<FoodExpedition>();
  go->AddComponent<OrderReceive>();
  go->AddComponent<FoodPickup>();
  go->AddComponent<FoodReceive>();
  auto* visit = go->AddComponent<GodOfSales>();
  visit->gauge = gauge;
  visit->warning = warning;
  visit->buttonAdd = button;
  return go;
}

// A one-state animation that plays once for `seconds`; its end hides the pop-up.
std::shared_ptr<const engine::AnimatorController> PlayOnce(const char* state, float seconds) {
  auto controller = std::make_shared<engine::AnimatorController>();
  controller->name = std::string(state) + "_Controller";
  controller->states = {{state, seconds, false}};
  return controller;
}

// The tip on a table: the ordinary and the special look, the amount, and the collect
// animation with a label of its own.
engine::Ref<GameObject> TipAsset(World& world) {
  GameObject* root = world.CreateGameObject("Tip");
  root->AddComponent<engine::SortingGroup>();
  ShowAs(world.CreateGameObject("normal", &root->GetTransform()), "Object/tip", {0.6f, 0.4f});
  GameObject* special = world.CreateGameObject("special", &root->GetTransform());
  ShowAs(special, "Object/tip_special", {0.6f, 0.4f});
  special->SetActive(false);
  GameObject* label = world.CreateGameObject("price", &root->GetTransform());
  GameObject* collect = world.CreateGameObject("collect", &root->GetTransform());
  world.CreateGameObject("price", &collect->GetTransform())->AddComponent<engine::Text>();
  auto* animator = collect->AddComponent<engine::Animator>();
  animator->SetController(PlayOnce("Tip_Collect", 0.6f));
  collect->SetActive(false);
  // A finger collects it (the tutorial's tip step lights it for one).
  root->AddComponent<engine::BoxCollider2D>()->SetSize({0.6f, 0.4f});
  Tip* tip = root->AddComponent<Tip>();
  tip->tipText = label->AddComponent<engine::Text>();
  tip->animator = animator;
  return root;
}

// The sale amount over a guest.
engine::Ref<GameObject> MoneyAsset(World& world) {
  GameObject* root = world.CreateGameObject("money");
  root->AddComponent<engine::SortingGroup>();
  root->AddComponent<engine::Animator>()->SetController(PlayOnce("Money_Up", 1.0f));
  world.CreateGameObject("price", &root->GetTransform())->AddComponent<engine::Text>();
  root->AddComponent<RewardEffect>();
  return root;
}

}  // namespace

void RegisterStageTemplates() {
  using engine::Assets;
  using Builder = StageTemplates::Builder;
  using EffectBuilder = StageTemplates::EffectBuilder;
  Assets::RegisterTemplate<Builder>(StageTemplates::kCustomer,
                                    Figure("Customer", Character_Type::Customer));
  Assets::RegisterTemplate<Builder>(StageTemplates::kDriver,
                                    Figure("Driver", Character_Type::Driver));
  Assets::RegisterTemplate<Builder>(StageTemplates::kServer,
                                    Figure("Server", Character_Type::Server));
  Assets::RegisterTemplate<Builder>(StageTemplates::kChef, Figure("Chef", Character_Type::Chef));
  Assets::RegisterTemplate<Builder>(StageTemplates::kHelp, HelpFigure);
  Assets::RegisterTemplate<Builder>(StageTemplates::kTableCover,
                                    CoverTemplate("Cover", false, {1.8f, 1.4f}));
  Assets::RegisterTemplate<Builder>(StageTemplates::kStaffCover,
                                    CoverTemplate("Lugg", true, {1.0f, 1.2f}));
  // A bench box fits its bench, so that neighbouring benches stay tappable.
  Assets::RegisterTemplate<Builder>(StageTemplates::kBenchCover,
                                    CoverTemplate("cover_new", false, {1.0f, 1.0f}));
  Assets::RegisterTemplate<Builder>(StageTemplates::kBenchGemCover,
                                    CoverTemplate("cover_new_gem", false, {1.0f, 1.0f}));
  Assets::RegisterTemplate<Builder>(StageTemplates::kGemOffer, BuildGemOffer);
  Assets::RegisterTemplate<EffectBuilder>(StageTemplates::kTip, TipAsset);
  Assets::RegisterTemplate<EffectBuilder>(StageTemplates::kMoney, MoneyAsset);
}

StageSceneInfo* BuildStageFloor(World& world, const StageLayout& layout) {
  GameObject* root =
      world.CreateGameObject(fmt::format("Stage_{}_{}", layout.location, layout.stage));
  auto* info = root->AddComponent<StageSceneInfo>();
  info->layout = std::make_shared<const StageLayout>(layout);

  GameObject* camera = world.CreateGameObject("Main Camera");
  camera->SetTag("MainCamera");
  camera->GetTransform().SetPosition({0, layout.camera.y, -10});
  auto* cam = camera->AddComponent<engine::Camera>();
  cam->SetOrthographic(true);
  cam->SetOrthographicSize(layout.camera.size);
  auto* mainCamera = camera->AddComponent<MainCamera>();
  mainCamera->clampMin = layout.camera.clampMin;
  mainCamera->clampMax = layout.camera.clampMax;
  mainCamera->FixedPosY = layout.camera.fixedPosY;
  mainCamera->orthoSize = layout.camera.orthoSize;
  info->camera = &camera->GetTransform();

  BuildGrid(world, layout);

  // Every figure of the floor lives under one parent, whose first child is the main
  // character; the guests' start point sits there too, since its parent is where new guests go.
  GameObject* characters = world.CreateGameObject("Characters");
  info->Characters = &characters->GetTransform();
  MainFigure(world, &characters->GetTransform(), layout.mainSpot);
  info->Cust_Start_Position =
      &Child(world, "Cust_Start_Position", &characters->GetTransform(), layout.guestStart)
           ->GetTransform();
  info->Cust_End_Position =
      &Child(world, "Cust_End_Position", &characters->GetTransform(), layout.guestExit)
           ->GetTransform();
  info->Serv_Start_Position =
      BuildSlots(world, "Serv_Start_Position", &characters->GetTransform(), layout.serverSlots);
  info->Chef_Start_Position =
      BuildSlots(world, "Chef_Start_Position", &characters->GetTransform(), layout.chefSlots);

  GameObject* tables = world.CreateGameObject("Tables");
  info->Tables = &tables->GetTransform();
  for (size_t i = 0; i < layout.tables.size(); ++i) {
    BuildTable(world, &tables->GetTransform(), i, layout.tables[i]);
  }
  if (layout.driveCounter) BuildDriveCounter(world, &tables->GetTransform(), *layout.driveCounter);

  if (!layout.kitchens.empty()) {
    GameObject* kitchen = world.CreateGameObject("Kitchen");
    info->Kitchen = &kitchen->GetTransform();
    for (size_t i = 0; i < layout.kitchens.size(); ++i) {
      BuildKitchen(world, &kitchen->GetTransform(), i, layout.kitchens[i]);
    }
  }

  GameObject* inter = world.CreateGameObject("InterObject");
  info->InterObject = &inter->GetTransform();
  for (const StageLayout::StationLayout& s : layout.stations) {
    info->stations.push_back(BuildStation(world, &inter->GetTransform(), layout, s));
  }

  // The flying icons are screen elements: a world start is turned into a screen point.
  info->effects = &ui::ScreenCanvas(world, "effects", kEffectCanvasOrder)->GetTransform();
  return info;
}

// The loading spinner over everything of the stage, hidden until the stage manager shows it.
static GameObject* BuildThrobber(engine::Transform& parent) {
  engine::RectTransform* root = ui::Node(parent, "Throbber");
  ui::Dim(*root);
  ui::Icon(*root, "spinner", ui::Palette::kGuideSprite, ui::Place::Centre({120, 120}))
      ->SetRaycastTarget(false);
  root->GetGameObject().AddComponent<Throbber>();
  root->GetGameObject().SetActive(false);
  return &root->GetGameObject();
}

void BuildStageScene(World& world, int location, int stage) {
  // Before the stage manager, whose set-up may open the offline earnings or the business trip.
  engine::Canvas* special = ui::ScreenCanvas(world, "SpecialCanvas", kSpecialCanvasOrder);
  BuildUISpecial(special->GetTransform());
  RegisterStageTemplates();
  try {
    BuildStageFloor(world, StageLayoutReader::Load(location, stage));
  } catch (const StageLayoutError& e) {
    // The managers still come up, so the player sees the stage's screens and can leave.
    engine::Log::Error("Stage layout: {}", e.what());
    world.CreateGameObject(fmt::format("Stage_{}_{}", location, stage));
  }
  auto* manager = world.CreateGameObject("StageManager")->AddComponent<StageManager>();
  UIMain* hud = BuildUIMain(world);

  BuildPopupOpenReward(world);
  engine::Canvas* screens = ui::ScreenCanvas(world, "StageCanvas", kStageScreensCanvasOrder);
  manager->OCPopup = BuildUIOpenClear(screens->GetTransform());
  BuildUISpecialBanner(screens->GetTransform());
  manager->throbber = BuildThrobber(screens->GetTransform());

  BuildCommonPopupBase(world);
  // Above the HUD's screens, below the message box.
  engine::Canvas* tutorial = ui::ScreenCanvas(world, "TutorialCanvas", kTutorialCanvasOrder);
  PopupTutorialText* bubble = BuildPopupTutorialText(tutorial->GetTransform());
  TutorialManager* tutorialMgr = BuildTutorialOverlay(world, tutorial->GetTransform(), bubble,
                                                      TutorialSlots::SceneStep(location, stage));
  TutorialSlots::Fill(*tutorialMgr, world, location, stage);
  // The guide bar is a hint on the HUD: the HUD's full screens cover it, as they cover the
  // rest of the HUD, instead of it lying over their headers.
  engine::GameObject* guide = tutorialMgr->guide.Get();
  engine::Transform* hudLayer = hud != nullptr ? hud->GetTransform().Parent() : nullptr;
  if (guide != nullptr && hudLayer != nullptr) {
    guide->GetTransform().SetParent(hudLayer, false);
    guide->GetTransform().SetSiblingIndex(hud->GetTransform().GetSiblingIndex() + 1);
  }
}

}  // namespace game
