#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/CustomNumeric.h"
#include "core/Singleton.h"
#include "data/Food_Data.h"
#include "data/SaveList.h"
#include "data/Upgrade_Data.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/ParticleSystem.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Transform.h"
#include "engine/Vector2.h"
#include "stage/Chair.h"
#include "stage/CharUpData.h"
#include "stage/DriveTable.h"
#include "stage/FoodUpData.h"
#include "stage/KitchenFood.h"
#include "stage/Order.h"
#include "stage/OrderList.h"
#include "stage/WorkBench.h"
#include "stage/characters/Character_Type.h"
#include "stage/characters/Node.h"

namespace game {

struct Efficient;
class AddDataManager;
class Character;
class CostumeDataManager;
class DataManager;
class GodOfSales;
class OrderManager;
class SceneLoad;
class Tip;
class TutorialManager;
class UIGacha;
class UIPackageInfo;
class UIPackageShop;
class UIMain;
class UIOption;
struct ShoppingBag;
class UISpecial;
class UIOpenClear;
struct Stage_Data;

// The hub of the play scene; it lives with the stage scene. Code outside the stage scene
// reaches it with CheckInstance, so that nothing happens when no stage is open.
//
// It decides how the scene starts (the first stage with the tutorial, a stage entered for
// the first time and kept closed until its open button, or a resumed stage), sets the floor
// up from the fixtures and the save, brings guests (boats on the drive-through) in, keeps
// the floor registries and the order queues the figures poll, and reacts to the back key and
// to the app's pause and resume.
//
// Without the player's data or a built floor (a scene whose layout failed, a test of one
// fixture) it sets nothing up and is a plain registry.
class StageManager : public Singleton<StageManager> {
 public:
  // A drive-through boat that can say whether it stands at the window; a cooked dish is
  // carried to a boat only then.
  class BoatAtWindow {
   public:
    virtual ~BoatAtWindow() = default;
    virtual bool IsReadyAtWindow() const = 0;
  };

  // A resume at least this long after the last active time reloads the stage.
  static constexpr double kReloadAfterSeconds = 180.0;
  static constexpr double kSpawnSeconds = 1.0;
  static constexpr double kDriveSpawnSeconds = 2.0;
  // The path grid's cell size.
  static constexpr float kGridCell = 1.2f;

  DataManager* dataMgr = nullptr;
  OrderManager* orderMgr = nullptr;
  SceneLoad* sceneLoadMgr = nullptr;
  AddDataManager* addDataMgr = nullptr;
  TutorialManager* tutorialMgr = nullptr;
  CostumeDataManager* costumeMgr = nullptr;

  // Scene anchors, taken from the built floor when the manager wakes.
  engine::Ref<engine::Transform> Cust_Start_Position;
  engine::Ref<engine::Transform> Cust_End_Position;
  engine::Ref<engine::Transform> Serv_Start_Position;
  engine::Ref<engine::Transform> Chef_Start_Position;
  // Template paths; the guest template is the boat's on the drive-through.
  std::string Cust_Pre;
  std::string Serv_Pre;
  std::string Chef_Pre;

  Node startNode;
  int Customer_Cnt = 0;
  bool isDriveTh = false;
  std::vector<engine::Ref<Character>> chefs;
  std::vector<engine::Ref<Character>> servers;
  // The order manager's own menu list, not a copy.
  SaveList<Food_Data> foodList;
  // The HUD writes itself in when it wakes.
  engine::Ref<UIMain> mainUI;
  // The options screen, which the HUD's builder makes.
  engine::Ref<UIOption> optionUI;
  // The special pop-up host of the scene, found when the manager wakes; empty without one.
  engine::Ref<UISpecial> specialUI;
  bool isFirst_Order = true;

  engine::Ref<engine::Transform> InterObject;
  engine::Ref<engine::Transform> Tables;
  // Empty on a floor without a kitchen.
  engine::Ref<engine::Transform> Kitchen;
  engine::Ref<engine::Transform> effects;
  // Every figure's parent; its first child is the main character.
  engine::Ref<engine::Transform> Characters;

  // Floor registries the fixtures and stations fill while the scene sets itself up;
  // nothing leaves them.
  std::vector<std::shared_ptr<Chair>> Chairs;
  std::vector<std::shared_ptr<WorkBench>> Benches;
  std::vector<std::shared_ptr<KitchenFood>> Plates;
  // An empty record until the drive-through counter registers.
  std::shared_ptr<DriveTable> DTable = std::make_shared<DriveTable>();

  std::vector<engine::Ref<Character>> aCustomers;
  std::deque<engine::Ref<Character>> wCustomers;
  std::vector<engine::Ref<Character>> aDrivers;
  std::deque<engine::Ref<Character>> wDrivers;

  // Guests' waiting orders, oldest first.
  std::deque<std::shared_ptr<Order>> Orders;
  // Dish orders to be cooked (Order) or carried from a plate (Expedition), scanned from the
  // front.
  OrderList listMainOrders;

  // The lane cell each boat holds on the drive-through, so that boats keep their distance.
  struct DriverPosition {
    engine::Ref<Character> driver;
    Node node;
  };
  std::vector<DriverPosition> driverPositions;

  // Set-up and lifecycle

  void Set_Stage();
  void Load_Stage();
  // One guest-spawn attempt; one boat-spawn attempt on the drive-through.
  void Check_Character_Active();
  void Check_Driver();
  // A guest or boat is active; one already active is not listed twice.
  void Set_Awake_Customer(Character* guest);
  void Set_Awake_Driver(Character* driver);
  // A guest or boat has walked out and waits in its pool; the boat gives up its lane cell.
  void Set_Wait_Customer(Character* guest);
  void Set_Wait_Driver(Character* driver);
  void RestartGame();
  void ReLoadStringData();
  void SetMainUI(UIMain* hud);
  UIMain* GetMainUI() const;
  // Asks whether to quit the game.
  void ExitGamePopup();
  void ExitGame();

  // Registries and dispatch

  void Set_Empty_Chair(std::shared_ptr<Chair> chair);
  std::shared_ptr<Chair> Check_Empty_Chair() const;
  void Clear_Chair(const std::shared_ptr<Chair>& chair);
  void Set_WorkBench(std::shared_ptr<WorkBench> bench);
  std::shared_ptr<WorkBench> WorkBench_Check(const Order& order) const;
  // Free benches for the dish minus its dish orders; may be negative.
  int WorkBench_Order_Check(int foodNum) const;
  void Set_Working_Bench(const engine::Transform* bench, engine::GameObject* worker);
  void Set_KitchenFood(std::shared_ptr<KitchenFood> plate);
  void Set_FoodPlate(std::shared_ptr<KitchenFood> plate) { Set_KitchenFood(std::move(plate)); }
  // The plate with the fewest dishes, the first on a tie; null, logged, without plates.
  std::shared_ptr<KitchenFood> KitchenPlate_Check() const;
  void Set_Drive_Table(std::shared_ptr<DriveTable> table);
  const std::shared_ptr<DriveTable>& Get_Dtable() const { return DTable; }

  void Set_Order(std::shared_ptr<Order> order);
  std::shared_ptr<Order> Check_Order_List();
  void Set_Food_Order(std::shared_ptr<Order> order);
  // The next dish order for a chef (2) or a server (3); null when none fits.
  std::shared_ptr<Order> Check_Food_OrderList(int characterType);
  bool Check_Order_Remain() const { return !listMainOrders.empty(); }
  bool Is_First_Order() const { return isFirst_Order; }
  // False when a dish of that number is on the menu already.
  bool Set_Cur_Food_List(const std::shared_ptr<Food_Data>& food);

  // A guest's dish and quantity; no dish (logged) on an empty menu.
  std::pair<std::shared_ptr<Food_Data>, int> GetRndFood();
  // An index into the menu sorted by dish number.
  int GetRndFoodNum();
  // A boat's dishes and quantities, in choice order; never more dishes than the menu has.
  std::pair<std::vector<std::shared_ptr<Food_Data>>, std::vector<int>> GetRndFoodList();

  // Another boat (or a boat that is gone) holds a cell with these coordinates.
  bool IsOtherDriverAtNode(const Node& node, const Character* driver) const;
  // Claims the cell for this boat; false while another boat holds it.
  bool UpdateDriverPosition(Character* driver, const Node& node);
  // Another boat holds one of the two cells after `current` on the path.
  bool IsDriverAheadInPath(const Node& current, const std::vector<Node>& path,
                           const Character* driver) const;

  // Where an idle staff member goes to rest: its own spot unless another idle member of its
  // role is bound there, else the first free slot of its role, else where it is.
  engine::GameObject* GetEmptyRestTargetPos(Character* character) const;

  void Order_End(Character* guestOrDriver);

  // Raised when a guest or a boat has received the last portion of its order.
  engine::Event<Character*> GuestServed;
  // Raised when a portion is handed over, with what it paid.
  engine::Event<const CustomNumeric&> DishServed;

  // Stand-ins the player-state operations and the screens call; the floor effects and the
  // package shop come with the stage and its screens.

  // Redraws the HUD when one is registered.
  void UpdateMainUI();
  // The bag-opening screen, set in the scene.
  engine::Ref<UIGacha> gachaUI;
  // Shows the bag-opening screen on that bag, then redraws the HUD.
  void GachaStart(std::shared_ptr<ShoppingBag> bag, bool isAd);
  // The package shop and the host of the package info pages, set in the scene.
  engine::Ref<UIPackageShop> packageShop;
  engine::Ref<UIPackageInfo> packageInfo;
  // The package info screen on a package's page.
  void OpenPackageInfo(int type);
  // The reward info panel of the package info host on a reward.
  void OpenRewardInfo(int type, int value, int level);
  // Shows the options screen, over whichever screen led to it.
  void OpenOption();
  // The notice at the end of a cloud save.
  void SaveNoticePopup();
  // The alert shown when the device has no internet.
  void InternetConnectAlert();
  // Refreshes the options screen, shown or not (after a sign-out and after sync replies).
  void UpdateOptionUI();
  // The alert shown when an ad could not be loaded for another reason.
  void ConnectErrorAlert();
  // Redraws the package shop while it is shown.
  void UpdatePackageUI();
  // Tells the player about the gems of a new app version.
  void OpenUpdateRewardPopup();
  // The gem-shortage box of a gem price that cannot be paid: its button hides the objects,
  // runs the action and opens the package shop on its gems. Nothing on location 1's first
  // three stages.
  void OpenDiaShopPopup(std::function<void()> closeAction,
                        std::vector<engine::Ref<engine::GameObject>> closeObject);
  // Offline earnings at set-up and at a short resume.
  void CheckOfflineData();
  void CheckOfflinePrice();
  // The notice after a cloud load.
  void LoadNoticePopup();
  // The store-review request, blurred.
  void OpenReviewPopup();
  // The video-channel invitation, blurred, when the internet is reachable and its reward was
  // not taken yet, or when the options screen asks.
  void OpenYoutubePopup(bool isOption);
  // The levelled bag's level-up pop-up, from level preLevel to nextLevel, in the special host.
  void OpenShopBagLevelUp(int preLevel, int nextLevel);

  // Staff, tables and upgrades on the floor
  //
  // A bought upgrade brings its staff and tables behind covers the player taps open; a
  // resumed stage re-applies every bought upgrade at once, without covers. Speed and price
  // upgrades go into the multiplier records below.

  // Applies a just-bought operation upgrade.
  void OperationUpgrade(const std::shared_ptr<Upgrade_Data>& upgrade);
  // Re-applies a bought upgrade on a resumed stage.
  void OperationLoad(const std::shared_ptr<Upgrade_Data>& upgrade);
  // Guest capacity, or covers on the next free staff slots; throws "Doesn't Match UpData "
  // for any other kind.
  void Set_New_Character(const std::shared_ptr<Upgrade_Data>& upgrade);
  // Opens spare chairs at the open tables, then puts a cover on the next closed table for
  // the rest; a cover still waiting is opened first.
  void Set_New_Table(float count);
  // Opens chairs and closed tables at once; throws "RemainCountError" on a negative rest.
  void Load_Tables(float count);
  void Update_Customer_Count(int count);
  // A chef (type 2) or a server (type 1) at `parent`'s position, or at its slot without one.
  Character* CreateCharacter(int type, engine::Transform* parent);
  // A tap on a staff cover: every staff cover opens.
  void CreateCharacterClick();
  // Opens every cover that waits, staff, table and bench; how many started opening. One call
  // for a player that does not tap.
  int OpenAllCovers();
  // Adds a staff kind's move-speed upgrade (chefSpeed or servSpeed).
  void CharacterProcess(Upgrade_Type type, float option);
  // A dish's (or the whole menu's) price or cooking-time factor.
  void FoodProcess(const std::shared_ptr<Upgrade_Data>& upgrade);
  // CharacterProcess or FoodProcess for a speed or price upgrade; false for any other kind.
  bool ApplyRateUpgrade(const std::shared_ptr<Upgrade_Data>& upgrade);
  // The speed record of a key (5 chefs, 6 servers), made when missing.
  std::shared_ptr<CharUpData> GetCharUpgradeData(int key);
  // Redraws a registered plate: its last dish, or nothing.
  void UpdateKitchenImg(const std::shared_ptr<KitchenFood>& plate);
  // The upgrades bought on this floor since it was set up, in the order they were applied.
  std::vector<std::shared_ptr<Upgrade_Data>> operatedUpgrades;

  // The stage-open button's step: the closed stage opens.
  void OpenStage() { SetEnabled(true); }
  // Whether the manager was set up on a built floor with the player's data.
  bool IsSetUp() const { return setUp_; }
  // Whether the time away before this stage opened has been reckoned (offline earnings, or
  // none for a new stage); until then the saves must not stamp the active time over it.
  bool AwayTimeTaken() const { return awayTimeTaken_; }

 protected:
  // Scene-local: the base step is left out on purpose.
  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;

 private:
  engine::Routine PeriodicCheck();
  engine::Routine CleanupResources();
  // Takes the anchors and templates from the built floor; false when there is none.
  bool WireFloor();
  void SetUpFixtures();
  // The menu sorted by dish number, equal numbers in menu order.
  std::vector<std::shared_ptr<Food_Data>> SortedMenu() const;
  // The goal progress in percent, for the order sizes.
  float Progress() const;
  // The menu's goal level; 0, logged, when the stage has no menu rows.
  static int GoalFoodLevel(const OrderManager& orders);
  int CommonFoodIndex(const std::vector<std::shared_ptr<Food_Data>>& sorted);
  Character* SpawnFigure(const std::string& templatePath, engine::Transform* parent,
                         engine::Vector3 position, int figureType);
  engine::RoutineHandle periodic_;
  engine::RoutineHandle cleanup_;
  bool setUp_ = false;
  bool awayTimeTaken_ = false;

  // Prices, boosts, speeds and offline earnings
  //
  // Money amounts and speeds of the floor, from the menu, the floor's upgrades, the timed
  // boosts, the toys and the costumes of the player and of the working help character.
 public:
  // The floor's upgrade multipliers, kept by the upgrades: per dish (and for the whole
  // menu), and per staff kind (key 5 chefs, 6 servers).
  std::vector<std::shared_ptr<FoodUpData>> foodUpgradeData;
  std::vector<std::shared_ptr<CharUpData>> charUpgradeData;
  // Set while the balloon event runs.
  engine::RoutineHandle balloonCoroutine;
  // One tip per anchor; tips live with the stage scene and are reused.
  std::vector<engine::Ref<Tip>> tipList;

  // What the offline screen is given; shown is cleared when the screen is closed.
  struct OfflineEarnings {
    CustomNumeric amount;
    int seconds = 0;
    int limit = 0;
    bool shown = false;
  };
  OfflineEarnings offlineEarnings;
  // Set when the daily business-trip screen was asked for before the offline earnings.
  bool businessTripShown = false;

  // Reward flights: `count` currency icons of T (int: gems, CustomNumeric: money) fly from
  // `start` to `target`; the icons are decoration and pay nothing. Nothing when count < 1.
  // From a world object to a HUD element (stage pool):
  template <typename T>
  void MakeVezierEffect(T rewardVal, engine::Transform* target, engine::Transform* start,
                        int count);
  // From a screen element to a HUD element (stage pool):
  template <typename T>
  void MakeVezierEffectUI(T rewardVal, engine::Transform* target, engine::Transform* start,
                          int count);
  // Between two HUD elements, on the HUD's own pool:
  template <typename T>
  void MakeVezierEffectSC(T rewardVal, engine::Transform* target, engine::Transform* start,
                          int count);
  // Between two screen elements on a flatter curve (stage pool):
  template <typename T>
  void MakeVezierEffectUIS(T rewardVal, engine::Transform* target, engine::Transform* start,
                           int count);
  // The stage's flying icons, hidden ones free; new ones go under `effects`. It only grows.
  std::vector<engine::Ref<engine::GameObject>> effectPool;

  // The dish's record (a fresh one, not stored, when the floor has none) and the whole-menu
  // price multiplier.
  std::pair<std::shared_ptr<FoodUpData>, float> GetFoodUpgradeData(int foodNum) const;
  float GetTotalBoost() const;
  float GetCharacterPriceAdd(int characterType) const;
  // The money one cooked dish pays when a figure of that type cooked it.
  CustomNumeric GetFoodTotalPrice(const Food_Data& dish, int characterType) const;
  // Ten minutes of income; none while no workbench is on the floor.
  std::optional<CustomNumeric> GetAllFoodNormalPrice() const;
  // One minute of income: the ad money reward.
  CustomNumeric GetAdRewardCustomNumeric() const;
  float GetCharacterMoveSpeedByType(int characterType) const;
  float GetCharacterMakeSpeedByType(int characterType) const;
  float GetCharacterMakeSkipPro(int characterType) const;
  float GetCharacterMakePerfectFood(int characterType) const;
  float GetCharacterAmaizingTipPro() const;
  // The active figures of that type under Characters, in child order.
  std::vector<Character*> SelectCharacters(Character_Type type) const;
  // Each active child of Characters with its first figure, in child order.
  std::vector<Character*> ActiveFigures() const;
  void UpdateCharacterSpeed();
  void SetTip(engine::Transform* tipPosition, const CustomNumeric& amount, int sortingOrder);
  // The tutorial's tip of one thousand on the first chair.
  void SetTipTutorial();
  // The sale pop-up at that place: a free one under Characters, or a new "Object/money".
  void SetMoneyEffect(float x, float y, float z, const std::string& price);
  // CheckOfflineData and CheckOfflinePrice stand with the set-up above.
  void DelOfflinePrice();

  // Help character, balloon event and boost items
  //
  // The visiting help character, the balloon event (boost item 4) that lifts every figure
  // on a balloon and speeds it up, the start of the other boost items, and the main
  // character's costumes.
 public:
  // The help character's template; the stage's own when empty.
  std::string Sales_Pre;
  // The burst played where the help character leaves; none on a floor without one.
  engine::Ref<engine::ParticleSystem> salesParticle;

  // A request to the transient banner, in one of its two forms: the boost form (title,
  // image, sub-text, time) or the help form (one or two lines, image scale and place).
  struct BannerRequest {
    std::string titleKey;
    bool isTwoText = false;
    std::string imagePath;
    std::string subKey;  // empty: no sub-text
    float imageScale = 1.0f;
    std::optional<engine::Vector2> imagePosition;
    float remainTime = 0;
  };
  // What the banner was asked to show, oldest first, for the banner screen to show.
  std::vector<BannerRequest> bannerRequests;

  // Brings a hired help character back into a freshly loaded scene.
  void GodOfSalesUpdate();
  // A hiring (true) places the help character and announces it; an extension (false)
  // only restarts its visit where it stands.
  void StartGodOfSales(bool isStart);
  bool IsSalesInStage() const;
  // The help character leaves: a burst where it stands and the leave banner.
  void SalesEndBanner();
  // Dresses the main character in the equipped costumes.
  void CostumeUpdate();
  void BalloonUpdate();
  // Starts the balloon event unless it runs; either way every figure is checked again.
  void StartBalloon(const std::shared_ptr<Efficient>& item);
  // Gives one figure (or every figure) the balloon state of the event and refreshes the
  // speeds; a figure spawned or hired during the event comes with its balloon.
  void CharacterBalloonCheck(Character* character);
  void CharacterBalloonCheckAll();
  // Applies a boost item that has just started.
  void Start_Efficient(const std::shared_ptr<Efficient>& item);
  // The help character, inactive or not; null when none was made.
  GodOfSales* GetHelpCharacter() const;

  // Stage goal and clear
  //
  // The goal is reached when the summed dish levels reach the goal level; the clear pays the
  // stage's reward, advances the player and shows the clear card, once per scene.
 public:
  // The clear card of the scene; found on the first clear when the scene did not set it.
  engine::Ref<UIOpenClear> OCPopup;

  // The loading spinner shown while sign-in and connection run.
  engine::Ref<engine::GameObject> throbber;
  void SetThrobber(bool active);

  // No stage row follows the current one, in this location or as stage 1 of the next.
  bool GetIsLastStage() const;
  // The goal level; at tutorial step 3 a goal already met plays that step. 0 without a menu.
  int GetGoalLevel();
  // The goal level is reached (and the stage is not the last of the game).
  bool IsGoalReached();
  // The stage clear; a second call in the same scene does nothing.
  void ClearAction();
  bool IsCleared() const { return cleared_; }
  // Grants one reward (2 gems, 3 bags "type,count", 4 costume index) and shows it in the
  // reward box; other types grant nothing. Throws std::invalid_argument on a malformed value.
  void RewardAction(int type, const std::string& value);
  // The icon of a reward line of the packages; empty for a type without one.
  std::string GetRewardPathByTypeValue(int type, const std::string& value) const;
  // The icon and quantity of a stage's clear reward, as the stage map shows it.
  std::pair<std::string, int> GetImgPathAndQtyByRewardType(const Stage_Data& stageData) const;
  // Shows obj, and hides it after `delay` seconds; a new call restarts the wait.
  void ObjectTimeDelay(engine::GameObject* obj, float delay);

 private:
  engine::Routine HideAfter(engine::Ref<engine::GameObject> obj, float delay);
  bool cleared_ = false;
  engine::RoutineHandle objectDelay_;

 private:
  engine::Routine BalloonRoutine(std::shared_ptr<Efficient> item);
  GodOfSales* CreateHelpCharacter();
  // Enables the role the floor needs (chef with a kitchen, else server) and puts the
  // figure in that role's place.
  void PlaceHelpCharacter(GodOfSales& help);

  // Room for the free benches of one dispatch, kept so that a frame's many asks make none.
  std::vector<std::pair<int, WorkBench*>> freeBenches_;
  // The last chef's ask that found nothing: the list's revision then and the dishes with a
  // free bench. Idle chefs ask every frame; while the list is unchanged and the same dishes
  // have a free bench, the answer is again nothing. A listed order keeps its dish and its
  // kind (hall or kitchen, cooked or not): those change only on orders taken off the list,
  // and an order changed that way comes back as a change of the list.
  struct ChefMiss {
    std::uint64_t revision = 0;
    std::vector<std::pair<int, WorkBench*>> free;
    bool valid = false;
  };
  ChefMiss chefMiss_;
  bool ChefMissHolds() const;
  // The scan itself; the list's index of the order taken, or its size when none is.
  size_t FindChefOrder(const std::vector<std::pair<int, WorkBench*>>& free,
                       std::uint64_t freeBits) const;
};

}  // namespace game
