/*
 * Runs a restaurant stage from loading to quitting: it wires itself to the built floor, sends in
 * guests or drivers on a timer, and hands their orders to servers and chefs. Awake has to succeed
 * first, as it raises setUp_, which the other engine callbacks test before they touch the
 * managers. Fixtures register their chairs, benches and plates here, and figures then ask for a
 * free one, so these lists and listMainOrders are the state that the dispatch shares. Guests move
 * between an active list and a waiting pool and are reused rather than rebuilt. The rest picks
 * random dishes for orders, keeps drivers on separate grid cells and opens the stage's pop-ups.
 */
#include "stage/StageManager.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <functional>
#include <stdexcept>

#include "data/DataManager.h"
#include "data/Efficient.h"
#include "data/LanguageData.h"
#include "data/SceneLoad.h"
#include "data/Stage_Data.h"
#include "economy/AddDataManager.h"
#include "economy/CostumeDataManager.h"
#include "engine/Assets.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "stage/Cover_Button.h"
#include "stage/Direct_Table.h"
#include "stage/DriveTh_Table.h"
#include "stage/Interect_Object.h"
#include "stage/Kitchen_Table.h"
#include "stage/OrderManager.h"
#include "stage/StageSceneInfo.h"
#include "stage/StageTemplates.h"
#include "stage/characters/Character.h"
#include "stage/characters/TargetMove.h"
#include "tutorial/TutorialManager.h"
#include "ui/UIMain.h"
#include "ui/common/CommonPopupBase.h"
#include "ui/common/UIMenuButton.h"
#include "ui/option/UIOption.h"
#include "ui/package/UIGacha.h"
#include "ui/package/UIPackageInfo.h"
#include "ui/package/UIPackageShop.h"
#include "ui/special/RewardFlight.h"
#include "ui/special/UISpecial.h"

namespace game {
namespace {

// The app update's reward, as the data manager grants it, and its flight.
constexpr int kUpdateRewardGems = 10;
constexpr int kUpdateRewardIcons = 5;

// Serves as the plain button action of several pop-ups. It looks the box up at the time of the
// press, so nothing has to be captured, and it does nothing if no box exists by then.
void CloseBox() {
  if (auto* box = CommonPopupBase::CheckInstance()) box->CloseUI();
}

// Half-way cases go to the even neighbour, as the grid's own rounding does.
int GridIndex(float world) {
  // nearbyint follows the current rounding mode, by default ties to even, so 2.5 cells give 2 and
  // 3.5 give 4. StageLayout::CellOf sends 2.5 to 3 instead, so the two must not be swapped for
  // points on a cell border.
  return static_cast<int>(std::nearbyint(world / StageManager::kGridCell));
}

bool IsStaff(Character_Type type) {
  return type == Character_Type::Server || type == Character_Type::Chef;
}

// The role whose rest slots a figure uses: servers and chefs their own; the main and the
// help character serve while their server role is on, else cook; others have none.
Character_Type RestRole(const Character& c) {
  // A main or help figure carries several Character components on one object, so its own type does
  // not settle the role. The enabled state of its Server component does, and Chef is the fallback
  // when none is enabled.
  if (IsStaff(c.type)) return c.type;
  if (c.type != Character_Type::Main && c.type != Character_Type::Help) return Character_Type::None;
  for (Character* role : c.GetGameObject().GetComponents<Character>()) {
    if (role->type == Character_Type::Server && role->Enabled()) return Character_Type::Server;
  }
  return Character_Type::Chef;
}

engine::GameObject* CurrentTarget(Character& c) {
  TargetMove* walk = c.GetTargetMove();
  return walk != nullptr ? walk->target.Get() : nullptr;
}

// Compares by address. A null figure would match the refs that have lost their object too, so the
// callers rule out null first.
void EraseFigure(std::vector<engine::Ref<Character>>& list, const Character* figure) {
  std::erase_if(list, [&](const engine::Ref<Character>& r) { return r.Get() == figure; });
}

bool Holds(const std::vector<engine::Ref<Character>>& list, const Character* figure) {
  return std::any_of(list.begin(), list.end(),
                     [&](const engine::Ref<Character>& r) { return r.Get() == figure; });
}

}  // namespace

// Set-up and lifecycle

void StageManager::Awake() {
  // Before the set-up, whose offline check opens its pop-ups.
  specialUI = GetWorld().FindObjectOfType<UISpecial>(true);
  dataMgr = DataManager::CheckInstance();
  // Leaving here keeps setUp_ false, and OnEnable, Start, Update and the resume path then do
  // nothing, as they rely on the managers fetched below.
  if (dataMgr == nullptr || !WireFloor()) {
    engine::Log::Info("Stage manager: no player data or no floor, nothing set up");
    return;
  }
  orderMgr = OrderManager::getInstance();
  addDataMgr = AddDataManager::getInstance();
  costumeMgr = CostumeDataManager::getInstance();
  SceneLoad* scenes = SceneLoad::getInstance();
  setUp_ = true;

  bool isNew = scenes->GetStageLoad();
  foodList = orderMgr->currentFoodDataList;
  // A stage whose menu is one dish not yet learned has nothing to restore, so it is handled as new
  // even if the scene flow did not say so.
  if (!isNew && foodList && foodList->size() == 1 && foodList->front() &&
      !foodList->front()->isLearn) {
    scenes->SetStageLoad();
    isNew = true;
  }

  const Stage_Data* stage = dataMgr->GetCurrentStageData();
  const bool firstStage = stage != nullptr && stage->local_num == 1 && stage->stage_num == 1;
  // The very start of the game takes the new-stage path whatever the load flag says, and stays
  // enabled so that play begins at once.
  if (firstStage && dataMgr->GetTutorialStep() == 0) {
    Set_Stage();
    return;
  }
  if (isNew) {
    Set_Stage();
    // The first stage never shows the open screen, so it opens at once.
    if (!firstStage) SetEnabled(false);
    return;
  }
  Load_Stage();
  if (scenes->GetLoadPopup()) LoadNoticePopup();
}

// Copies the scene's references into this manager and returns false only when the scene has no
// StageSceneInfo. It must run before SetUpFixtures, which walks Tables and Kitchen.
bool StageManager::WireFloor() {
  auto* info = GetWorld().FindObjectOfType<StageSceneInfo>(true);
  if (info == nullptr) return false;
  Cust_Start_Position = info->Cust_Start_Position;
  Cust_End_Position = info->Cust_End_Position;
  Serv_Start_Position = info->Serv_Start_Position;
  Chef_Start_Position = info->Chef_Start_Position;
  Characters = info->Characters;
  Tables = info->Tables;
  Kitchen = info->Kitchen;
  InterObject = info->InterObject;
  effects = info->effects;
  // Without a layout the stage counts as one with seated guests.
  const bool drive = info->layout && info->layout->driveThrough;
  Cust_Pre = drive ? StageTemplates::kDriver : StageTemplates::kCustomer;
  Serv_Pre = StageTemplates::kServer;
  Chef_Pre = StageTemplates::kChef;
  // The built floor lists its stations; each gets its station component once.
  for (const StageSceneInfo::Station& s : info->stations) {
    engine::Transform* group = s.group.Get();
    if (group == nullptr || group->GetGameObject().GetComponent<Interect_Object>()) continue;
    auto* station = group->GetGameObject().AddComponent<Interect_Object>();
    station->foodNum = s.foodNum;
    station->Benchs = s.benches;
    station->Furnitures = s.furniture;
    station->learn = s.learn;
    station->menuInfo = s.menuInfo;
  }
  return true;
}

void StageManager::SetUpFixtures() {
  const Stage_Data* stage = dataMgr->GetCurrentStageData();
  // This flag picks the spawn check and its interval, while WireFloor picks the figure template
  // from the layout's driveThrough. Both have to agree on a stage, or the check would spawn the
  // wrong kind of figure.
  if (stage != nullptr && stage->stage_num == 6) isDriveTh = true;
  if (engine::Transform* tables = Tables.Get()) {
    for (int i = 0; i < tables->ChildCount(); ++i) {
      engine::GameObject& table = tables->GetChild(i)->GetGameObject();
      // An inactive table is still closed and waits for its upgrade, so it is left out of the
      // set-up here.
      if (!table.ActiveSelf()) continue;
      if (isDriveTh) {
        if (auto* drive = table.GetComponent<DriveTh_Table>()) drive->TableSet();
      } else if (auto* direct = table.GetComponent<Direct_Table>()) {
        direct->TableSet();
      }
    }
  }
  if (engine::Transform* kitchen = Kitchen.Get()) {
    for (int i = 0; i < kitchen->ChildCount(); ++i) {
      engine::GameObject& counter = kitchen->GetChild(i)->GetGameObject();
      if (!counter.ActiveSelf()) continue;
      if (auto* k = counter.GetComponent<Kitchen_Table>()) k->KitchenTableSet();
    }
  }
  // This overwrites the guest limit rather than adding to it, so it has to run before anything
  // that raises the limit. With no stage data the limit is 0 and nobody arrives.
  Customer_Cnt = stage != nullptr ? stage->def_customer : 0;
}

void StageManager::Set_Stage() {
  // A new stage earns nothing for the time before it.
  awayTimeTaken_ = true;
  // Only the first station in child order matters: the upPrice of its dish becomes the player's
  // starting money, so that the first purchase is affordable.
  Interect_Object* first = nullptr;
  if (engine::Transform* inter = InterObject.Get()) {
    for (auto* station : inter->GetGameObject().GetComponentsInChildren<Interect_Object>()) {
      first = station;
      break;
    }
  }
  std::shared_ptr<Food_Data> dish = first ? orderMgr->GetCurrentFoodData(first->foodNum) : nullptr;
  if (dish && dish->upPrice) {
    dataMgr->SetUserDollarData(*dish->upPrice);
  } else {
    engine::Log::Error("Stage set-up: no menu station with a dish; the money is left as it is");
  }
  SetUpFixtures();
}

void StageManager::Load_Stage() {
  // The order matters: the fixtures exist before the active upgrades are replayed on them, and the
  // time away is looked at last, on the finished floor.
  SetUpFixtures();
  if (SaveList<Upgrade_Data> ups = orderMgr->GetUpgradeList()) {
    for (const auto& up : *ups) {
      if (up && up->isActive) OperationLoad(up);
    }
  }
  CheckOfflineData();
}

// Builds a figure from its template under the parent, places it and gives it the speed of its
// role. It returns null if the template cannot be built, which callers must check before using the
// figure.
Character* StageManager::SpawnFigure(const std::string& templatePath, engine::Transform* parent,
                                     engine::Vector3 position, int figureType) {
  auto made =
      engine::Assets::Instantiate<StageTemplates::Builder>(templatePath, GetWorld(), parent);
  engine::GameObject* go = made ? *made : nullptr;
  if (go == nullptr) {
    engine::Log::Error("Stage: no template {}", templatePath);
    return nullptr;
  }
  go->GetTransform().SetPosition(position);
  auto* figure = go->GetComponent<Character>();
  if (figure == nullptr) {
    // A template without its role yet still stands on the floor as a plain figure.
    figure = go->AddComponent<Character>();
    figure->type = static_cast<Character_Type>(figureType);
  }
  // A new figure walks at its role's current speed; later changes come through
  // UpdateCharacterSpeed.
  if (TargetMove* move = figure->GetTargetMove()) {
    move->moveSpeed = GetCharacterMoveSpeedByType(figureType);
  }
  return figure;
}

void StageManager::OnEnable() {
  // dataMgr may be null until setUp_ is true, so the flag guards the call as well as the step
  // itself.
  if (setUp_) dataMgr->CheckUserVersion();
}

void StageManager::Start() {
  if (!setUp_) return;
  tutorialMgr = TutorialManager::getInstance();
  sceneLoadMgr = SceneLoad::getInstance();
  if (engine::Transform* start = Cust_Start_Position.Get()) {
    const engine::Vector3 p = start->Position();
    // The entrance as a grid cell. Check_Driver compares the drivers' claimed cells with it to see
    // whether there is room for another one.
    startNode = Node(false, GridIndex(p.x), GridIndex(p.y));
  }
  periodic_ = StartCoroutine(PeriodicCheck());
  GodOfSalesUpdate();
  CostumeUpdate();
  BalloonUpdate();

  const Stage_Data* stage = dataMgr->GetCurrentStageData();
  if (stage == nullptr) return;
  // A tutorial step that is due continues only on the stage it belongs to. Step 4 also asks for
  // the first location and test group "A"; steps 9 and 17 look at the stage number alone.
  const int step = dataMgr->GetTutorialStep();
  if (step == 17 && stage->stage_num == 7) {
    tutorialMgr->PlayStep(17);
  } else if (step == 9 && stage->stage_num == 4) {
    tutorialMgr->PlayStep(9);
  } else if (step == 4 && stage->local_num == 1 && stage->stage_num == 2 &&
             dataMgr->AbGroup == "A") {
    tutorialMgr->PlayStep(4);
  }
}

engine::Routine StageManager::PeriodicCheck() {
  while (true) {
    // The wait comes before the check, so the first guest appears one interval after the start,
    // and each round brings in one figure at most. The loop has no end of its own and runs until
    // OnDestroy stops it.
    co_await engine::WaitForSeconds(isDriveTh ? kDriveSpawnSeconds : kSpawnSeconds);
    if (isDriveTh) {
      Check_Driver();
    } else {
      Check_Character_Active();
    }
  }
}

void StageManager::Check_Character_Active() {
  // Refs to destroyed guests go first, since they would otherwise count as present and hold back
  // new arrivals.
  std::erase_if(aCustomers, [](const engine::Ref<Character>& r) { return !r; });
  const int active = static_cast<int>(aCustomers.size());
  // The smaller of the two limits rules: with Customer_Cnt at 5 and 3 chairs registered, no fourth
  // guest is sent in while three are active.
  if (active >= Customer_Cnt || active >= static_cast<int>(Chairs.size())) return;
  engine::Transform* start = Cust_Start_Position.Get();
  if (start == nullptr) return;
  // A pooled guest destroyed with its object is dropped, not reused.
  while (!wCustomers.empty() && !wCustomers.front()) wCustomers.pop_front();
  if (wCustomers.empty()) {
    // The pool is empty on this path, so the index equals the number of active guests, for example
    // 2 when two are present. It is a count at the time of arrival and not a unique id.
    const int idx = active + static_cast<int>(wCustomers.size());
    Character* guest = SpawnFigure(Cust_Pre, start->Parent(), start->Position(),
                                   static_cast<int>(Character_Type::Customer));
    if (guest == nullptr) return;
    guest->charIdx = idx;
    // A guest role registers itself when it wakes; a plain figure is listed here.
    Set_Awake_Customer(guest);
    // A guest arriving during the balloon event comes with its balloon.
    CharacterBalloonCheck(guest);
    return;
  }
  // The loop above left a living guest at the front. It is moved to the entrance before it is
  // activated, so that whatever runs on waking already finds it there.
  Character* guest = wCustomers.front().Get();
  wCustomers.pop_front();
  guest->GetTransform().SetPosition(start->Position());
  guest->GetGameObject().SetActive(true);
  Set_Awake_Customer(guest);
  CharacterBalloonCheck(guest);
}

// The drive-through counterpart of Check_Character_Active. Chairs play no part here; instead the
// entrance cell must be free, and if it is taken the arrival waits for the next round.
void StageManager::Check_Driver() {
  std::erase_if(aDrivers, [](const engine::Ref<Character>& r) { return !r; });
  const int active = static_cast<int>(aDrivers.size());
  if (active >= Customer_Cnt) return;
  engine::Transform* start = Cust_Start_Position.Get();
  if (start == nullptr) return;
  while (!wDrivers.empty() && !wDrivers.front()) wDrivers.pop_front();
  if (wDrivers.empty()) {
    // Null as the asker means that no driver is exempt, so a living driver on the entrance cell
    // holds back the new one.
    if (IsOtherDriverAtNode(startNode, nullptr)) return;
    const int idx = active + static_cast<int>(wDrivers.size());
    Character* driver = SpawnFigure(Cust_Pre, start->Parent(), start->Position(),
                                    static_cast<int>(Character_Type::Driver));
    if (driver == nullptr) return;
    driver->charIdx = idx;
    // The cell was found free just above, so this claim succeeds and its result needs no check. It
    // is made before the driver is listed, which keeps the next arrival off the same cell.
    UpdateDriverPosition(driver, startNode);
    Set_Awake_Driver(driver);
    return;
  }
  Character* driver = wDrivers.front().Get();
  // Tested before the pop, so a driver that has to wait keeps its place at the front of the pool.
  if (IsOtherDriverAtNode(startNode, driver)) return;
  wDrivers.pop_front();
  driver->GetTransform().SetPosition(start->Position());
  UpdateDriverPosition(driver, startNode);
  driver->GetGameObject().SetActive(true);
  Set_Awake_Driver(driver);
}

void StageManager::Set_Awake_Customer(Character* guest) {
  // Both a waking guest role and the spawn code may register the same figure. The check keeps it
  // listed once, or it would use up two places of the guest limit.
  if (guest != nullptr && !Holds(aCustomers, guest)) aCustomers.emplace_back(guest);
}

void StageManager::Set_Awake_Driver(Character* driver) {
  if (driver != nullptr && !Holds(aDrivers, driver)) aDrivers.emplace_back(driver);
}

void StageManager::Set_Wait_Customer(Character* guest) {
  if (guest == nullptr) return;
  EraseFigure(aCustomers, guest);
  // The pool is not searched for duplicates, so this must be called once per departure; a guest
  // pooled twice could be sent in again while already on the floor.
  wCustomers.emplace_back(guest);
}

void StageManager::Set_Wait_Driver(Character* driver) {
  if (driver == nullptr) return;
  EraseFigure(aDrivers, driver);
  wDrivers.emplace_back(driver);
  // Giving up the cell matters as much as the pooling: a claim left behind would keep other
  // drivers off that cell.
  std::erase_if(driverPositions, [&](const DriverPosition& p) { return p.driver.Get() == driver; });
}

// Takes a served figure out of the active count, so that the next one may come while this one is
// still leaving. It does not pool the figure or release a driver's cell; Set_Wait_Customer and
// Set_Wait_Driver do that.
void StageManager::Order_End(Character* guestOrDriver) {
  if (guestOrDriver == nullptr) return;
  if (guestOrDriver->type == Character_Type::Driver) {
    EraseFigure(aDrivers, guestOrDriver);
  } else {
    EraseFigure(aCustomers, guestOrDriver);
  }
  // Invoked after the removal, so listeners see the active lists without this figure.
  GuestServed.Invoke(guestOrDriver);
}

void StageManager::Update() {
  // The key asks to quit only when nothing lies over the stage. A visible pop-up, HUD panel,
  // package info or special screen makes this handler leave the press alone.
  if (!setUp_ || !engine::Input::GetKeyDown(engine::KeyCode::Escape)) return;
  if (CommonPopupBase* box = CommonPopupBase::CheckInstance(); box != nullptr && box->IsShown()) {
    return;
  }
  if (UIMain* hud = mainUI.Get(); hud != nullptr && hud->CheckActiveUI()) return;
  if (UIPackageInfo* info = packageInfo.Get(); info != nullptr && info->CheckActiveUI()) return;
  if (UISpecial* special = specialUI.Get(); special != nullptr && special->IsShown()) return;
  ExitGamePopup();
}

void StageManager::ExitGamePopup() {
  CommonPopupBase* box = CommonPopupBase::getInstance();
  box->Create()
      ->TitleImg("UI/Alert", 1.0f)
      ->Title(LanguageData::LoadStr("game_over"))
      ->MainText(LanguageData::LoadStr("game_over_ment"))
      ->TwoButton(LanguageData::LoadStr("cancel"), LanguageData::LoadStr("check"), CloseBox,
                  [] { engine::World::Current().Quit(); })
      ->Show();
}

void StageManager::ExitGame() {
  GetWorld().Quit();
}

void StageManager::OnApplicationPause(bool paused) {
  DataManager* data = DataManager::CheckInstance();
  if (data == nullptr) return;
  if (paused) {
    // The time is stamped before the save so that the saved game can carry it. This branch comes
    // before the setUp_ check, so progress is also saved when the stage itself was not set up.
    data->UpdateLastActiveTime(true);
    data->SaveGame();
    return;
  }
  if (!setUp_) return;
  // After a long absence the whole scene is reloaded. A shorter one only settles the earnings of
  // the time away and frees unused assets, on the running stage.
  const double elapsed = (GetWorld().GetClock().UtcNow() - data->GetLstActiveTime()).TotalSeconds();
  if (elapsed >= kReloadAfterSeconds) {
    RestartGame();
    return;
  }
  CheckOfflinePrice();
  // Quick switches between apps would otherwise start a second clean-up while the first is still
  // waiting.
  if (!cleanup_.IsRunning()) cleanup_ = StartCoroutine(CleanupResources());
}

void StageManager::RestartGame() {
  SceneLoad::getInstance()->ReloadScene(false);
}

engine::Routine StageManager::CleanupResources() {
  // This local lives in the coroutine's frame for the whole wait and keeps the operation alive for
  // the plain pointer that the condition captures. In a narrower scope the pointer would dangle.
  std::shared_ptr<const engine::AssetUnloadOperation> unload = engine::Assets::UnloadUnusedAssets();
  // Held by plain pointer: see the scene flow's waits.
  const engine::AssetUnloadOperation* op = unload.get();
  std::function<bool()> done = [op] { return op == nullptr || op->IsDone(); };
  // Freed memory goes back with the released assets; there is no collector to run after.
  co_await engine::WaitUntil(done);
}

void StageManager::ReLoadStringData() {
  // The station pop-ups, the HUD and the tutorial texts reload theirs once they exist.
  UpdateMainUI();
}

void StageManager::OnDestroy() {
  StopAllCoroutines();
}

void StageManager::SetMainUI(UIMain* hud) {
  mainUI = engine::Ref<UIMain>(hud);
}

UIMain* StageManager::GetMainUI() const {
  return mainUI.Get();
}

// Registries and dispatch

void StageManager::Set_Empty_Chair(std::shared_ptr<Chair> chair) {
  if (chair) Chairs.push_back(std::move(chair));
}

// Gives the first free chair in the order of registration, or null when all are taken. It does not
// reserve the chair: the caller has to set its customer before anyone asks again.
std::shared_ptr<Chair> StageManager::Check_Empty_Chair() const {
  for (const auto& chair : Chairs) {
    if (!chair->customer) return chair;
  }
  return nullptr;
}

void StageManager::Clear_Chair(const std::shared_ptr<Chair>& chair) {
  if (chair) chair->customer = {};
}

void StageManager::Set_WorkBench(std::shared_ptr<WorkBench> bench) {
  if (bench) Benches.push_back(std::move(bench));
}

namespace {

// Gives -1 for a bench without a dish. OrderDish uses the same value for an order without food, so
// callers must rule out negative numbers before comparing the two, or an empty bench would match
// an empty order.
int BenchDish(const WorkBench& bench) {
  return bench.order && bench.order->food ? bench.order->food->foodNum : -1;
}

int OrderDish(const Order& order) {
  return order.food ? order.food->foodNum : -1;
}

// The first free bench of the dish among those of a dispatch; the bits answer no at once for
// the small dish numbers.
WorkBench* FreeBenchFor(int dish, const std::vector<std::pair<int, WorkBench*>>& free,
                        std::uint64_t freeBits) {
  // Shifts before masking. With dishes 3 and 5 free the bits are 40; for dish 4, 40 >> 4 is 2,
  // whose lowest bit is 0, so the answer is null without a search. Numbers outside 0 to 63 have no
  // bit and go through the list.
  if (dish >= 0 && dish < 64 && (freeBits >> dish & 1) == 0) return nullptr;
  for (const auto& [d, bench] : free) {
    if (d == dish) return bench;
  }
  return nullptr;
}

}  // namespace

std::shared_ptr<WorkBench> StageManager::WorkBench_Check(const Order& order) const {
  const int dish = OrderDish(order);
  if (dish < 0) return nullptr;
  for (const auto& bench : Benches) {
    if (BenchDish(*bench) == dish && !bench->Worker) return bench;
  }
  return nullptr;
}

// Tells how many free benches of the dish remain once the listed orders have had theirs. Each
// listed order of the dish counts, whatever its kind, and the result can be negative: 2 free
// benches and 3 orders give -1.
int StageManager::WorkBench_Order_Check(int foodNum) const {
  int free = 0;
  for (const auto& bench : Benches) {
    if (BenchDish(*bench) == foodNum && !bench->Worker) ++free;
  }
  for (const auto& order : listMainOrders) {
    if (OrderDish(*order) == foodNum) --free;
  }
  return free;
}

void StageManager::Set_Working_Bench(const engine::Transform* bench, engine::GameObject* worker) {
  for (const auto& b : Benches) {
    // A null worker frees the bench again. Until this is called with a worker, a bench assigned to
    // an order still counts as free.
    if (b->Bench.Get() == bench) b->Worker = engine::Ref<engine::GameObject>(worker);
  }
}

void StageManager::Set_KitchenFood(std::shared_ptr<KitchenFood> plate) {
  if (plate) Plates.push_back(std::move(plate));
}

std::shared_ptr<KitchenFood> StageManager::KitchenPlate_Check() const {
  if (Plates.empty()) {
    // A floor with kitchen dishes and no counter is a broken layout; the dish waits.
    engine::Log::Error("No kitchen plate for a cooked dish");
    return nullptr;
  }
  // Picks the plate with the fewest waiting dishes. The strict comparison keeps the earlier plate
  // on a tie, so loads of 2, 1 and 1 give the second one.
  std::shared_ptr<KitchenFood> best = Plates.front();
  for (const auto& plate : Plates) {
    if (plate->orderFood.size() < best->orderFood.size()) best = plate;
  }
  return best;
}

void StageManager::Set_Drive_Table(std::shared_ptr<DriveTable> table) {
  DTable = std::move(table);
}

void StageManager::Set_Order(std::shared_ptr<Order> order) {
  if (!order) return;
  // On a drive-through stage an order that comes without a table is served at the counter's
  // position.
  if (!order->table && DTable) order->table = DTable->SOPosition;
  Orders.push_back(std::move(order));
}

std::shared_ptr<Order> StageManager::Check_Order_List() {
  if (Orders.empty()) return nullptr;
  std::shared_ptr<Order> oldest = std::move(Orders.front());
  Orders.pop_front();
  return oldest;
}

void StageManager::Set_Food_Order(std::shared_ptr<Order> order) {
  if (!order) return;
  isFirst_Order = false;
  listMainOrders.push_back(std::move(order));
}

bool StageManager::ChefMissHolds() const {
  // The last fruitless chef scan still stands if neither the order list nor the set of free
  // benches has changed since. freeBenches_ must be rebuilt before this is asked. A listed order
  // that changes its dish in place does not alter the revision, so listed orders have to keep
  // theirs.
  return chefMiss_.valid && chefMiss_.revision == listMainOrders.Revision() &&
         chefMiss_.free == freeBenches_;
}

// Finds the oldest order a chef can cook now and returns its index, or the list's size for none.
// Direct orders and finished dishes are passed over, as those go to servers.
size_t StageManager::FindChefOrder(const std::vector<std::pair<int, WorkBench*>>& free,
                                   std::uint64_t freeBits) const {
  for (size_t i = 0; i < listMainOrders.size(); ++i) {
    const Order& order = *listMainOrders[i];
    if (order.directOrder || order.data == Order::Order_data::Expedition) continue;
    if (FreeBenchFor(OrderDish(order), free, freeBits) != nullptr) return i;
  }
  return listMainOrders.size();
}

// Takes the next job for a server or a chef off the list, or returns null if there is none. A chef
// gets the oldest order with a free bench; a server gets the first entry that is either a direct
// order with a free bench or a finished dish ready to be handed over.
std::shared_ptr<Order> StageManager::Check_Food_OrderList(int characterType) {
  const bool server = characterType == static_cast<int>(Character_Type::Server);
  const bool chef = characterType == static_cast<int>(Character_Type::Chef);
  if (!server && !chef) return nullptr;
  // The benches stay as they are while the orders are scanned, so the free bench of each dish
  // (what WorkBench_Check gives) is found once. An idle chef asks every frame, over a list
  // that on a busy floor holds many orders of dishes whose benches are all taken, so the
  // dishes with a free bench are also kept as bits (dish numbers are small) for a quick no.
  std::vector<std::pair<int, WorkBench*>>& free = freeBenches_;
  // The vector is a member, so clearing it keeps its memory and the question asked each frame need
  // not allocate. ChefMissHolds also compares it with the remembered set.
  free.clear();
  std::uint64_t freeBits = 0;
  for (const auto& bench : Benches) {
    const int dish = BenchDish(*bench);
    if (dish < 0 || bench->Worker) continue;
    // One bench per dish is enough, and the first registered wins, just as in WorkBench_Check.
    if (std::none_of(free.begin(), free.end(), [&](const auto& f) { return f.first == dish; })) {
      free.emplace_back(dish, bench.get());
      if (dish < 64) freeBits |= std::uint64_t{1} << dish;
    }
  }
  auto freeBench = [&](const Order& order) {
    return FreeBenchFor(OrderDish(order), free, freeBits);
  };

  if (chef) {
    if (free.empty()) return nullptr;
    if (ChefMissHolds()) {
      // Debug builds hold the memo to the scan it stands for.
      assert(FindChefOrder(free, freeBits) == listMainOrders.size() &&
             "a listed order changed its dish or kind");
      return nullptr;
    }
    const size_t at = FindChefOrder(free, freeBits);
    if (at == listMainOrders.size()) {
      // Remembers the failure together with what it depended on, so that idle chefs asking again
      // can skip the scan until an order or a bench changes.
      chefMiss_.revision = listMainOrders.Revision();
      chefMiss_.free = free;
      chefMiss_.valid = true;
      return nullptr;
    }
    chefMiss_.valid = false;
    Order& order = *listMainOrders[at];
    // The bench cannot be null here, as FindChefOrder accepted this order against the same list
    // and bits. The bench is only noted on the order; marking it as occupied is left to
    // Set_Working_Bench.
    order.workBench = freeBench(order)->Bench;
    std::shared_ptr<Order> taken = std::move(listMainOrders[at]);
    listMainOrders.erase(listMainOrders.begin() + static_cast<std::ptrdiff_t>(at));
    return taken;
  }

  // Read through the const list, so that an ask that takes nothing changes nothing.
  const OrderList& listed = listMainOrders;
  for (auto it = listed.begin(); it != listed.end(); ++it) {
    Order& order = **it;
    if (order.directOrder) {
      WorkBench* bench = freeBench(order);
      if (bench == nullptr) continue;
      order.workBench = bench->Bench;
      // A direct order is handed over as a copy, with the bench already noted in it, whereas a
      // finished dish further down is passed on as the same shared object.
      auto copy = std::make_shared<Order>(order);
      // Erasing invalidates the iterator, which is fine only because the function returns right
      // after.
      listMainOrders.erase(it);
      return copy;
    }
    if (order.data != Order::Order_data::Expedition) continue;
    // A dish for a driver leaves the counter only once the boat is ready at the window. Otherwise
    // it stays listed and the scan goes on, so one late boat does not block the others. If the
    // guest is gone or is not a driver, the dish is taken without this wait.
    engine::GameObject* guest = order.customer.Get();
    Character* figure = guest != nullptr ? guest->GetComponent<Character>() : nullptr;
    if (figure != nullptr && figure->type == Character_Type::Driver) {
      auto* boat = dynamic_cast<BoatAtWindow*>(figure);
      // The component found first may be another role on the same object, so the others are
      // searched for the one that knows the window.
      if (boat == nullptr) {
        for (Character* c : guest->GetComponents<Character>()) {
          if ((boat = dynamic_cast<BoatAtWindow*>(c)) != nullptr) break;
        }
      }
      if (boat == nullptr || !boat->IsReadyAtWindow()) continue;
    }
    std::shared_ptr<Order> taken = *it;
    listMainOrders.erase(it);
    return taken;
  }
  return nullptr;
}

// Adds a dish to the menu unless its number is already there. False means that nothing was added,
// be it for a duplicate, a null dish or a menu not yet loaded.
bool StageManager::Set_Cur_Food_List(const std::shared_ptr<Food_Data>& food) {
  if (!food || !foodList) return false;
  for (const auto& entry : *foodList) {
    if (entry && entry->foodNum == food->foodNum) return false;
  }
  foodList->push_back(food);
  return true;
}

// A copy of the menu in ascending dish number, without null entries. The pickers below depend on
// this order: they treat the last index as the top dish.
std::vector<std::shared_ptr<Food_Data>> StageManager::SortedMenu() const {
  std::vector<std::shared_ptr<Food_Data>> sorted;
  if (foodList) {
    for (const auto& entry : *foodList) {
      if (entry) sorted.push_back(entry);
    }
  }
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const auto& a, const auto& b) { return a->foodNum < b->foodNum; });
  return sorted;
}

int StageManager::GoalFoodLevel(const OrderManager& orders) {
  try {
    return orders.GetGoalFoodLevel();
  } catch (const std::runtime_error& e) {
    engine::Log::Error("Stage goal: {}", e.what());
    return 0;
  }
}

float StageManager::Progress() const {
  if (orderMgr == nullptr) return 0;
  const int goal = GoalFoodLevel(*orderMgr);
  if (goal <= 0) return 0;
  // A percentage: 30 levels of a goal of 120 give 25. The pickers use it to let orders grow as the
  // stage advances.
  return static_cast<float>(orderMgr->GetCurrentAllFoodLevel()) / static_cast<float>(goal) * 100.0f;
}

int StageManager::CommonFoodIndex(const std::vector<std::shared_ptr<Food_Data>>& sorted) {
  engine::Random& rnd = GetWorld().GetRandom();
  const int n = static_cast<int>(sorted.size());
  // Needs at least 3 dishes. The upper bound of Range is exclusive, so with 5 dishes half of the
  // draws give index 0 to 2. The other half tries the top dish, then the second, each only if it
  // has a free bench beyond the listed orders, and falls back to the lower ones.
  if (rnd.Range(0, 10000) >= 5000) return rnd.Range(0, n - 2);
  if (WorkBench_Order_Check(sorted[n - 1]->foodNum) >= 1) return n - 1;
  if (WorkBench_Order_Check(sorted[n - 2]->foodNum) > 0) return n - 2;
  return rnd.Range(0, n - 2);
}

// Draws a guest's dish and its quantity. An empty menu gives a null dish with quantity 0, so
// callers have to check the dish.
std::pair<std::shared_ptr<Food_Data>, int> StageManager::GetRndFood() {
  const std::vector<std::shared_ptr<Food_Data>> sorted = SortedMenu();
  const int n = static_cast<int>(sorted.size());
  if (n == 0) {
    engine::Log::Error("Guest order: the menu is empty");
    return {nullptr, 0};
  }
  engine::Random& rnd = GetWorld().GetRandom();

  std::optional<int> promoted;
  if (dataMgr != nullptr) {
    std::shared_ptr<Efficient> promo = dataMgr->GetUserEfficientData(5);
    // remainTime is the moment the promotion ends, and count holds the number of the promoted
    // dish, which is turned into an index of the sorted menu.
    if (promo && promo->remainTime >= GetWorld().GetClock().UtcNow()) {
      for (int k = 0; k < n; ++k) {
        if (sorted[k]->foodNum == promo->count) {
          promoted = k;
          break;
        }
      }
      // A promoted dish that is not on the menu leaves the ordinary rule in force.
    }
  }

  int i = 0;
  if (promoted) {
    // Eight draws in ten take the promoted dish. The rest follow the ordinary pick, except that a
    // menu of fewer than 3 dishes gives its first one.
    if (rnd.Range(0, 10000) < 8000) {
      i = *promoted;
    } else {
      i = n < 3 ? 0 : CommonFoodIndex(sorted);
    }
  } else {
    i = n < 3 ? rnd.Range(0, n) : CommonFoodIndex(sorted);
  }

  const float p = Progress();
  // The bound is exclusive: up to 15 percent progress each order is for 1, up to 40 percent for 1
  // or 2, and beyond that for 1 to 3. The top dish is ordered singly unless it is the only one.
  const int bound = p <= 15 ? 2 : (p <= 40 ? 3 : 4);
  const int quantity = (i == n - 1 && n > 1) ? 1 : rnd.Range(1, bound);
  return {sorted[i], quantity};
}

int StageManager::GetRndFoodNum() {
  const int n = static_cast<int>(SortedMenu().size());
  engine::Random& rnd = GetWorld().GetRandom();
  if (n < 3) return rnd.Range(0, n);
  // The share of the top dish shrinks as the menu grows: 15, 10 or 5 percent. About half of the
  // draws fall in the band from t to t + 5000, near the top, and the rest go lower. With 7 dishes
  // t is 500: a draw of 300 gives index 6, 3000 gives 4 to 6, and 9000 gives 0 to 3.
  const int t = n == 3 ? 1500 : (n <= 5 ? 1000 : 500);
  const int r = rnd.Range(0, 10000);
  if (r < t) return n - 1;
  if (r > t + 5000) {
    if (n == 3) return 0;
    return n <= 5 ? rnd.Range(0, n - 2) : rnd.Range(0, n - 3);
  }
  if (n == 3) return 1;
  return n <= 6 ? rnd.Range(n - 2, n) : rnd.Range(n - 3, n);
}

// Builds a boat's order as two parallel lists, where the quantity at an index belongs to the dish
// at that index. No dish appears twice, and both lists are empty when the menu is.
std::pair<std::vector<std::shared_ptr<Food_Data>>, std::vector<int>>
StageManager::GetRndFoodList() {
  std::pair<std::vector<std::shared_ptr<Food_Data>>, std::vector<int>> out;
  const std::vector<std::shared_ptr<Food_Data>> sorted = SortedMenu();
  const int n = static_cast<int>(sorted.size());
  if (n == 0) {
    engine::Log::Error("Boat order: the menu is empty");
    return out;
  }
  engine::Random& rnd = GetWorld().GetRandom();
  const float p = Progress();
  int dishes = rnd.Range(1, p <= 15 ? 2 : (p <= 40 ? 3 : (p <= 70 ? 4 : 5)));
  // More distinct dishes than the menu holds could never all be found.
  dishes = std::min(dishes, n);
  const int bound = p <= 40 ? 3 : 4;
  // Caps the whole order at 10 portions. Only a fourth dish can go over: after 3, 3 and 3 one
  // portion is left, so a draw of 3 is recorded as 1. The budget is not reduced in that case,
  // which is harmless as no dish follows.
  int budget = 10;
  for (int k = 0; k < dishes; ++k) {
    int q = rnd.Range(1, bound);
    std::shared_ptr<Food_Data> d = GetRndFood().first;
    GetRndFoodNum();
    // Comparing pointers is enough, because GetRndFood and the sorted menu share the same dish
    // objects.
    auto chosen = [&](const std::shared_ptr<Food_Data>& f) {
      return std::find(out.first.begin(), out.first.end(), f) != out.first.end();
    };
    while (chosen(d)) d = sorted[GetRndFoodNum()];
    // The top dish comes singly here too. GetRndFood's own quantity was dropped above, so the rule
    // has to be applied again.
    if (n >= 3 && d == sorted[n - 1]) q = 1;
    int recorded = budget;
    if (q <= budget) {
      recorded = q;
      budget -= q;
    }
    out.first.push_back(d);
    out.second.push_back(recorded);
  }
  return out;
}

bool StageManager::IsOtherDriverAtNode(const Node& node, const Character* driver) const {
  return std::any_of(driverPositions.begin(), driverPositions.end(), [&](const DriverPosition& p) {
    return p.driver.Get() != driver && p.node == node;
  });
}

// Moves a driver's claim to the cell and keeps one entry per driver. False means that another
// driver holds the cell; the old claim then stays and the driver should not advance. Claiming its
// own cell again succeeds.
bool StageManager::UpdateDriverPosition(Character* driver, const Node& node) {
  if (IsOtherDriverAtNode(node, driver)) return false;
  for (DriverPosition& p : driverPositions) {
    if (p.driver.Get() == driver) {
      p.node = node;
      return true;
    }
  }
  driverPositions.push_back({engine::Ref<Character>(driver), node});
  return true;
}

bool StageManager::IsDriverAheadInPath(const Node& current, const std::vector<Node>& path,
                                       const Character* driver) const {
  auto at = std::find(path.begin(), path.end(), current);
  if (at == path.end()) return false;
  size_t i = static_cast<size_t>(at - path.begin());
  // Looks at no more than the next two cells of the path: at the first of A, B, C, D it checks B
  // and C. A position that is not on the path reports nobody ahead.
  for (size_t k = i + 1; k <= i + 2 && k < path.size(); ++k) {
    if (IsOtherDriverAtNode(path[k], driver)) return true;
  }
  return false;
}

// Gives the figure a resting spot: its present target if no resting figure of its role holds it,
// else the first free slot. With all slots held it gets its present target back, so spots may then
// be shared.
engine::GameObject* StageManager::GetEmptyRestTargetPos(Character* character) const {
  if (character == nullptr) return nullptr;
  engine::GameObject* own = CurrentTarget(*character);
  const Character_Type role = RestRole(*character);
  if (role == Character_Type::None) return own;
  engine::Transform* slots =
      role == Character_Type::Server ? Serv_Start_Position.Get() : Chef_Start_Position.Get();

  // The figures resting or walking to rest under Characters hold their spots. The live
  // figures are asked instead of every object below Characters, most of which are the
  // guests' looks.
  std::vector<engine::GameObject*> taken;
  if (engine::Transform* all = Characters.Get()) {
    for (Character* c : Character::Live()) {
      // Main and help figures are matched through the server or chef component that RestRole
      // chose, since this compares component types.
      if (c->type != role) continue;
      if (c->state != Character_State::idle && c->state != Character_State::idleMove) continue;
      if (!c->GetTransform().IsChildOf(*all)) continue;
      if (engine::GameObject* t = CurrentTarget(*c)) taken.push_back(t);
    }
  }
  auto isTaken = [&](const engine::GameObject* t) {
    return std::find(taken.begin(), taken.end(), t) != taken.end();
  };
  // Only real targets are collected as taken, so a figure without a target gets null back here.
  if (!isTaken(own)) return own;
  if (slots != nullptr) {
    for (int i = 0; i < slots->ChildCount(); ++i) {
      engine::GameObject* slot = &slots->GetChild(i)->GetGameObject();
      // Covers wait among the slots until they open; nobody rests on one.
      if (slot->GetComponent<Cover_Button>() != nullptr) continue;
      if (!isTaken(slot)) return slot;
    }
  }
  return own;
}

// Stand-ins

void StageManager::UpdateMainUI() {
  if (UIMain* hud = mainUI.Get()) hud->UpdateMainUI();
}

void StageManager::GachaStart(std::shared_ptr<ShoppingBag> bag, bool isAd) {
  if (UIGacha* gacha = gachaUI.Get()) {
    gacha->GetGameObject().SetActive(true);
    gacha->StartCostumeGacha(std::move(bag), isAd);
  }
  UpdateMainUI();
}

void StageManager::OpenPackageInfo(int type) {
  if (UIPackageInfo* info = packageInfo.Get()) info->OpenDP(type);
}

void StageManager::OpenRewardInfo(int type, int value, int level) {
  if (UIPackageInfo* info = packageInfo.Get()) info->OpenRewardInfo(type, value, level);
}

void StageManager::OpenOption() {
  UIOption* option = optionUI.Get();
  if (option == nullptr) {
    // The HUD's own option screen stands in when none was assigned to the manager.
    if (UIMain* hud = mainUI.Get()) option = hud->OptionObj.Get();
  }
  if (option == nullptr) return;
  // The purchase alert may lead here from over the package shop, which lies above it.
  option->GetTransform().SetAsLastSibling();
  option->GetGameObject().SetActive(true);
}

void StageManager::UpdatePackageUI() {
  UIPackageShop* shop = packageShop.Get();
  // A closed shop is left alone; only a visible one is refreshed.
  if (shop != nullptr && shop->GetGameObject().ActiveInHierarchy()) shop->UpdateData();
}

void StageManager::LoadNoticePopup() {
  CommonPopupBase* box = CommonPopupBase::CheckInstance();
  if (box == nullptr) return;
  box->Create()
      ->Title(LanguageData::LoadStr("load"))
      ->MainText(LanguageData::LoadStr("load_ment_2"))
      ->OneButton(LanguageData::LoadStr("check"), CloseBox)
      ->Show();
}

void StageManager::OpenUpdateRewardPopup() {
  CommonPopupBase* box = CommonPopupBase::CheckInstance();
  if (box == nullptr) return;
  // The gems were granted already; the box tells the player and flies them to the counter.
  engine::Ref<StageManager> self(this);
  engine::Ref<UIMenuButton> confirm = box->buttonConfirm;
  // The title is fixed text, so it has to be changed together with kUpdateRewardGems.
  box->Create()
      ->Title("+10")
      ->TitleImg("UI/Dia", 1.5f)
      ->MainText(LanguageData::LoadStr("update_ment_3"))
      ->OneButton(LanguageData::LoadStr("check"),
                  [self, confirm] {
                    StageManager* stage = self.Get();
                    UIMenuButton* from = confirm.Get();
                    // The action holds refs, so the flight is skipped if the stage or the button
                    // is gone by the time of the press. It starts before the box closes because it
                    // sets out from the box's button.
                    if (stage != nullptr && from != nullptr) {
                      FlyRewardToHud(stage, kUpdateRewardGems, &from->GetTransform(),
                                     kUpdateRewardIcons);
                    }
                    CloseBox();
                  })
      ->Show();
}

void StageManager::OpenDiaShopPopup(std::function<void()> closeAction,
                                    std::vector<engine::Ref<engine::GameObject>> closeObject) {
  const Stage_Data* at = dataMgr ? dataMgr->GetCurrentStageData() : nullptr;
  // On the first three stages of the first location the offer is not made, and closeAction is not
  // run either.
  if (at != nullptr && at->local_num == 1 && at->stage_num <= 3) return;
  CommonPopupBase* box = CommonPopupBase::CheckInstance();
  if (box == nullptr) return;
  engine::Ref<UIMain> hud = mainUI;
  box->Create()
      ->TitleImg("UI/Dia", 1.5f)
      ->Title(LanguageData::LoadStr("dont_enough_gem"))
      ->MainText(LanguageData::LoadStr("not_enough_gem"))
      ->CloseButton()
      ->OneButton(
          LanguageData::LoadStr("check"),
          [hud, closeAction = std::move(closeAction), closeObject = std::move(closeObject)] {
            // The caller's objects are hidden and its action run first, then the box closes, and
            // only then does the shop open, so that it is not covered by them. The close button is
            // not given this action.
            for (const auto& object : closeObject) {
              if (engine::GameObject* go = object.Get()) go->SetActive(false);
            }
            if (closeAction) closeAction();
            CloseBox();
            UIMain* main = hud.Get();
            if (UIPackageShop* shop = main != nullptr ? main->PackageShopObj.Get() : nullptr)
              shop->OpenGemFocus();
          })
      ->Show();
}

void StageManager::SaveNoticePopup() {
  CommonPopupBase* box = CommonPopupBase::CheckInstance();
  if (box == nullptr) return;
  box->Create()
      ->Title(LanguageData::LoadStr("save"))
      ->MainText(LanguageData::LoadStr("save_ment_3"))
      ->OneButton(LanguageData::LoadStr("check"), CloseBox)
      ->Show();
}

void StageManager::InternetConnectAlert() {
  CommonPopupBase* box = CommonPopupBase::CheckInstance();
  if (box == nullptr) return;
  // Either button just closes the box; no new attempt to connect starts from here.
  box->Create()
      ->TitleImg("UI/Wifi", 1.0f)
      ->MainText(LanguageData::LoadStr("internet_connection_ment"))
      ->CloseButton()
      ->OneButton(LanguageData::LoadStr("check"), CloseBox)
      ->Show();
}

void StageManager::UpdateOptionUI() {
  if (UIOption* option = optionUI.Get()) option->UpdateData();
}

void StageManager::ConnectErrorAlert() {
  CommonPopupBase* box = CommonPopupBase::CheckInstance();
  if (box == nullptr) return;
  box->Create()
      ->TitleImg("UI/Alert", 1.0f)
      ->MainText(LanguageData::LoadStr("try_again"))
      ->CloseButton()
      ->OneButton(LanguageData::LoadStr("check"), CloseBox)
      ->Show();
}

}  // namespace game
