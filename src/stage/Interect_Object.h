#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "core/CustomNumeric.h"
#include "data/Food_Data.h"
#include "economy/CostumeDataManager.h"
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Transform.h"

namespace game {

class Cover_Button;
class DataManager;
class OrderManager;
class PopupMenu;
class StageManager;
struct Food_Info;

// A menu station: one dish of the stage, its bench slots and furniture. It learns and levels
// its dish, places a cover over each bench it wins and opens the benches when such a cover
// is tapped. A scene set-up opens, without covers, every bench the saved level grants.
class Interect_Object : public engine::Behaviour {
 public:
  static constexpr float kCoverDrop = 0.8f;
  // Highlight slots the tutorial points at: the first bench cover, and the guide object
  // hidden once dish 1 reaches its top level.
  static constexpr int kTutorialCoverSlot = 2;
  static constexpr int kTutorialGuideSlot = 15;
  // The dish whose first bench cover also asks the player for a review.
  static constexpr int kReviewDish = 7;

  // Benches registered with the stage manager so far; the next bench slot to open.
  std::int32_t currentWorkBench = 0;
  // The learn pop-up (unlearned dish) and the level-up pop-up; either may be missing.
  engine::Ref<engine::GameObject> learn;
  engine::Ref<engine::GameObject> menuInfo;
  // The can-level-up mark; found as "Station/Upgrade" under the station when not given.
  engine::Ref<engine::GameObject> upgrade;
  // Bench slots in order; child 0 of each is where the cook stands.
  std::vector<engine::Ref<engine::Transform>> Benchs;
  // Furniture looks, indexed like the benches.
  std::vector<engine::Ref<engine::Transform>> Furnitures;
  const Food_Info* foodInfo = nullptr;
  std::int32_t foodNum = 0;
  bool isLearn = false;
  // Benches won so far, opened or still under a cover.
  std::int32_t workBenchNum = 0;
  // The menu entry once learned, else a fresh level-1 copy.
  std::shared_ptr<Food_Data> currentFoodData;
  DataManager* dataMgr = nullptr;
  OrderManager* orderMgr = nullptr;
  StageManager* stageMgr = nullptr;
  bool isMax = false;

  std::shared_ptr<Food_Data> GetFoodData() const { return currentFoodData; }
  // Opens the benches the learned dish's level grants; nothing for an unlearned dish.
  void LoadData(const std::shared_ptr<Food_Data>& food);
  // What the next step costs the player: the level-1 price to learn, or the next level's
  // price cut by the menu-price costume ability; none at the top level or without a dish.
  std::optional<CustomNumeric> NextPrice() const;
  // Shows the can-level-up mark while the next step is affordable and the stations are open.
  void MakeAbleCheck();
  // Learns the dish, or levels it up once. False, with nothing changed, when the money is
  // short, the dish is at its top level or the station has no dish.
  bool UpgradeWorkBench();
  // Opens every bench of this station still waiting under a cover; how many opened.
  int WorkBenchOpen();
  // Opens bench slot `currentWorkBench`, shows furniture `benchNum` and registers the bench.
  void WorkBenchSet(std::int32_t benchNum);
  void SetOrderImg();

  void OpenPopup();
  void ClosePopupAni();
  void ClosePopup();

  // The bench covers under this station that still wait for a tap, in scene order.
  std::vector<Cover_Button*> WaitingCovers() const;
  // The level-up pop-up's component; null when the station has none.
  PopupMenu* LevelPopup() const;

 protected:
  // The station is set up before the first frame rather than at wake, so that the stage
  // manager and the order manager exist and the scene has given it its dish and slots.
  void Start() override;
  void Update() override;

 private:
  bool Learn();
  bool LevelUp();
  // A cover over bench slot `slot` that opens bench `workBenchNum`; null when there is no
  // such slot or template.
  Cover_Button* PlaceCover(std::int32_t slot, bool gem);
  engine::GameObject* StationObject() const;
  // The level's gem reward flies from the pop-up's gem mark to the HUD's counter.
  void FlyGems(int gems);
  // The next level's price row, as the menu table gave it for that dish record at that
  // level: the can-level-up mark asks for it at every frame, and it changes only when the
  // dish levels up or the table is loaded again.
  const CustomNumeric* NextLevelRowPrice() const;
  // NextPrice as last worked out, with what it read: the mark asks at every frame, and the
  // price changes only with the dish, its level, the tables and the worn costumes.
  const std::optional<CustomNumeric>& KeptNextPrice();
  struct KeptPrice {
    bool valid = false;
    const Food_Data* dish = nullptr;
    bool learned = false;
    std::int32_t level = 0;
    const CustomNumeric* up = nullptr;
    std::optional<CustomNumeric> upValue;
    const OrderManager* orders = nullptr;
    const void* table = nullptr;
    std::size_t tableSize = 0;
    const CostumeDataManager* costumes = nullptr;
    CostumeDataManager::WornKey worn;
    std::optional<CustomNumeric> price;
    std::uint64_t revision = 0;  // goes up at every working out
  };
  KeptPrice kept_;
  engine::Ref<CostumeDataManager> costumes_;
  // Whether the mark shows, for the price of that revision and the money then.
  struct Able {
    bool valid = false;
    std::uint64_t priceRevision = 0;
    bool closed = false;
    CustomNumeric money;
    bool show = false;
  };
  Able able_;
  bool started_ = false;
  mutable const CustomNumeric* nextRowPrice_ = nullptr;
  mutable const Food_Data* nextRowFor_ = nullptr;
  mutable std::int32_t nextRowLevel_ = -1;
  mutable const void* nextRowTable_ = nullptr;
  mutable std::size_t nextRowTableSize_ = 0;
};

}  // namespace game
