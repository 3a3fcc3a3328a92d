#pragma once

#include <fmt/format.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/CustomNumeric.h"
#include "core/Decimal.h"
#include "data/DataManager.h"
#include "data/DataManagerHarness.h"
#include "data/Food_Data.h"
#include "data/SceneLoad.h"
#include "data/Upgrade_Data.h"
#include "data/XmlLoader.h"
#include "data/XmlTables.h"
#include "economy/CostumeDataManager.h"
#include "scenes/GameScenes.h"
#include "stage/OrderManager.h"
#include "stage/StageManager.h"

namespace game::testing {

// A booted player moved onto a stage of the sample data, and that stage's scene entered the
// way the scene flow enters it, on the simulated clock. Each instance has a data directory
// of its own, so two of them never share a save.
class SampleStage {
 public:
  // Boots a new world; the stage scenes of the sample data are registered, the title is
  // left out, so the boot's first routine ends without replacing the stage.
  DataManager* Start(engine::DateTime utcNow = DataManagerHarness::Morning()) {
    data = h.Start(utcNow);
    engine::World& world = *h.world;
    for (int loc = 1; loc <= 2; ++loc) {
      for (int st = 1; st <= 7; ++st) {
        world.RegisterScene(fmt::format("Stage_{}_{}", loc, st),
                            [loc, st](engine::World& w) { BuildStageScene(w, loc, st); });
      }
    }
    world.RegisterScene("StageLoading", BuildLoadingScene);
    return data;
  }

  void MoveTo(int location, int stage, int step) {
    auto& user = *data->all_data.user;
    user.localNum = location;
    user.stageNum = stage;
    user.tutorialStep = step;
    data->location = location;
    data->stage = stage;
  }

  // A saved menu record of a dish of the stage, learned or not, at a level: with the make
  // time and prices of the location's menu row for that level when there is one.
  std::shared_ptr<Food_Data> SaveMenu(int stage, int foodNum, bool learned, int level = 1) {
    auto dish = std::make_shared<Food_Data>();
    dish->stageNum = stage;
    dish->foodNum = foodNum;
    dish->foodLevel = level;
    data->xmlLoader->LoadLocateStageData(data->location);
    const XmlRowList& rows = data->xmlLoader->FoodDataList;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      int rowStage = 0, rowDish = 0, rowLevel = 0;
      XmlTables::GetData(rows[i], "stage_num", rowStage);
      XmlTables::GetData(rows[i], "product_num", rowDish);
      XmlTables::GetData(rows[i], "level", rowLevel);
      if (rowStage == stage && rowDish == foodNum && rowLevel == level) {
        dish = OrderManager::FoodDataFromRow(rows[i], i);
      }
    }
    dish->isLearn = learned;
    // The saved price is the row's own: no earlier doubling multiplies it.
    dish->magProfit = 1;
    data->all_data.user->listFoodData->push_back(dish);
    return dish;
  }

  // A saved operation upgrade of the stage, bought or not.
  void SaveUpgrade(int stage, Upgrade_Type type, float option, bool bought = true) {
    auto up = std::make_shared<Upgrade_Data>();
    up->stageNum = stage;
    up->upgradeType = type;
    up->option = option;
    up->isActive = bought;
    data->all_data.user->listUpgradeData->push_back(up);
  }

  // Enters the saved stage as a new or a resumed one; its manager after the first frame.
  StageManager* Enter(bool asNew) {
    data->xmlLoader->LoadLocateStageData(data->location);
    SceneLoad* flow = SceneLoad::getInstance();
    flow->_localStage = *data->GetCurrentStageData();
    flow->_isStartLoad = asNew;
    h.world->LoadScene(SceneLoad::StageSceneName(*flow->_localStage));
    h.world->Tick(1);
    return StageManager::CheckInstance();
  }

  bool RunUntil(const std::function<bool()>& done, double seconds) {
    return h.RunUntil(done, seconds);
  }

  // Stage 1-1 resumed past the tutorial with dish 1 learned at level 1 and nothing bought;
  // its manager after the first frame.
  StageManager* ResumeFirstStage() {
    Start();
    SaveFirstStagePastTutorial();
    return Enter(/*asNew=*/false);
  }
  // The save of that stage, for a test that sets services up before entering it.
  void SaveFirstStagePastTutorial() {
    MoveTo(1, 1, 19);
    SaveMenu(1, 1, true);
  }

  // Wears a costume of the catalogue whose ability `option` is set to `percent`.
  void WearAbility(int costumeNum, int option, int percent) {
    auto costume = std::make_shared<Costume>();
    costume->costumeNum = costumeNum;
    costume->grade = 1;
    costume->slot = 3;
    costume->isEquip = true;
    data->AddUserData<Costume>(costume);
    for (auto& row : CostumeDataManager::getInstance()->listCostumeData) {
      if (row.costume_num == costumeNum && row.option_num == option) row.option_value = percent;
    }
  }

  DataManagerHarness h;
  DataManager* data = nullptr;
};

}  // namespace game::testing
