#include <fmt/format.h>

#include <charconv>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/StringHandler.h"
#include "data/DataManager.h"
#include "data/SceneLoad.h"
#include "data/ShoppingBag.h"
#include "data/Stage_Data.h"
#include "economy/CostumeDataManager.h"
#include "engine/Analytics.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Services.h"
#include "engine/World.h"
#include "stage/OrderManager.h"
#include "stage/StageManager.h"
#include "tutorial/TutorialManager.h"
#include "ui/special/RewardBox.h"
#include "ui/special/UISpecial.h"
#include "ui/stage/UIOpenClear.h"

namespace game {
namespace {

constexpr int kLastStageOfLocation = 7;
constexpr int kRewardGem = 2;
constexpr int kRewardBag = 3;
constexpr int kRewardCostume = 4;
constexpr int kRewardDollar = 1;

std::vector<std::string> SplitComma(const std::string& text) {
  std::vector<std::string> parts;
  std::string::size_type from = 0;
  while (true) {
    const auto at = text.find(',', from);
    parts.push_back(text.substr(from, at == std::string::npos ? std::string::npos : at - from));
    if (at == std::string::npos) break;
    from = at + 1;
  }
  return parts;
}

std::optional<int> TryInt(std::string_view text) {
  std::int32_t value = 0;
  if (!StringHandler::TryParseInt(text, value)) return std::nullopt;
  return value;
}

// The stage table and the shop rows give well-formed values; a bad one is the caller's fault.
int ParseInt(std::string_view text, std::string_view what) {
  if (std::optional<int> v = TryInt(text)) return *v;
  throw std::invalid_argument(fmt::format("{}: \"{}\" is not a whole number", what, text));
}

std::string BagImage(int bagType) {
  const CostumeDataManager* costumes = CostumeDataManager::CheckInstance();
  if (costumes == nullptr) return {};
  for (const ShoppingBagData& row : costumes->listShoppingBag) {
    if (row.shopping_bag_type == bagType) return row.image;
  }
  return {};
}

std::string CostumeIcon(int idx) {
  CostumeDataManager* costumes = CostumeDataManager::getInstance();
  const Costume_Data* row = costumes->GetCostumeDataByIdx(idx);
  if (row == nullptr) return {};
  return "UI/costume/icon/" + costumes->GetCostumeInfo(row->costume_num, row->grade).img;
}

}  // namespace

bool StageManager::GetIsLastStage() const {
  DataManager* data = DataManager::CheckInstance();
  if (data == nullptr || !data->all_data.user) return false;
  const int location = data->location;
  const int stage = data->stage;
  const bool nextInLocation = stage < kLastStageOfLocation;
  const int nextLocation = nextInLocation ? location : location + 1;
  const int nextStage = nextInLocation ? stage + 1 : 1;
  return data->GetStageData([&](const Stage_Data& row) {
    return row.local_num == nextLocation && row.stage_num == nextStage;
  }) == nullptr;
}

int StageManager::GetGoalLevel() {
  OrderManager* orders = orderMgr != nullptr ? orderMgr : OrderManager::CheckInstance();
  if (orders == nullptr) return 0;
  const int goal = GoalFoodLevel(*orders);
  DataManager* data = DataManager::CheckInstance();
  if (data != nullptr && data->all_data.user && data->GetTutorialStep() == 3 &&
      orders->GetCurrentAllFoodLevel() == goal) {
    if (TutorialManager* tutorial = TutorialManager::CheckInstance()) tutorial->PlayStep(3);
  }
  return goal;
}

bool StageManager::IsGoalReached() {
  OrderManager* orders = orderMgr != nullptr ? orderMgr : OrderManager::CheckInstance();
  if (orders == nullptr || !orders->currentFoodDataList) return false;
  const int goal = GetGoalLevel();
  return goal > 0 && orders->GetCurrentAllFoodLevel() >= goal && !GetIsLastStage();
}

void StageManager::ClearAction() {
  // The HUD's button and the map's can both be pressed, and a finger can land twice: the
  // reward is paid and the player moved on once.
  if (cleared_) {
    engine::Log::Info("Stage clear asked again; already cleared");
    return;
  }
  DataManager* data = dataMgr != nullptr ? dataMgr : DataManager::CheckInstance();
  const Stage_Data* stage = data != nullptr ? data->GetCurrentStageData() : nullptr;
  if (stage == nullptr) {
    engine::Log::Error("Stage clear: no current stage row");
    return;
  }
  if (stage->stage_num == kLastStageOfLocation) {
    if (UISpecial* host = specialUI.Get()) host->OpenUI(SpUIType::LastStage, true);
    return;
  }
  cleared_ = true;
  const Stage_Data row = *stage;
  // The station pop-ups are children of the stations; none is built yet, so nothing shows.
  if (row.reward_type != 0) RewardAction(row.reward_type, row.quantity);
  engine::Analytics& analytics = engine::Services::GetAnalytics();
  analytics.LogEvent("stage_clear", fmt::format("{}_{}", row.local_num, row.stage_num));
  analytics.LogEvent("stage_clearAB",
                     fmt::format("{}_{}_{}", data->AbGroup, row.local_num, row.stage_num));
  if (engine::Transform* all = Characters.Get()) all->GetGameObject().SetActive(false);
  engine::Log::Info("Stage {}-{} cleared", row.local_num, row.stage_num);
  if (OCPopup.Get() == nullptr) OCPopup = GetWorld().FindObjectOfType<UIOpenClear>(true);
  if (UIOpenClear* card = OCPopup.Get()) {
    card->ClearStage();
  } else {
    // Without the card the player still moves on, and the next stage loads.
    data->SetNextStageData();
    if (SceneLoad* scenes = SceneLoad::CheckInstance()) scenes->LoadNextScene();
  }
}

void StageManager::RewardAction(int type, const std::string& value) {
  struct {
    std::string path;
    int count = 0;
    float scale = 0.01f;
  } shown;
  DataManager* data = DataManager::getInstance();
  switch (type) {
    case kRewardCostume: {
      const int idx = ParseInt(value, "Costume reward");
      shown.path = CostumeIcon(idx);
      CostumeDataManager::getInstance()->GiveCostume(idx);
      shown.scale = 0.02f;
      break;
    }
    case kRewardBag: {
      const std::vector<std::string> fields = SplitComma(value);
      const int bagType = ParseInt(fields[0], "Bag reward type");
      const int count = ParseInt(fields.size() > 1 ? fields[1] : std::string(), "Bag reward count");
      auto bags = std::make_shared<ShoppingBag>();
      bags->bagType = bagType;
      bags->quantity = count;
      data->UpdateUserBagData(bags);
      shown.path = "UI/costume/" + BagImage(bagType);
      shown.count = count;
      break;
    }
    case kRewardGem: {
      const int amount = ParseInt(value, "Gem reward");
      data->SetUserGemData(amount);
      shown.path = "UI/Dia";
      shown.count = amount;
      break;
    }
    default:
      break;
  }
  UISpecial* host = specialUI.Get();
  if (host == nullptr) return;
  engine::GameObject* boxObject = host->rewardBox.Get();
  if (RewardBox* box = boxObject != nullptr ? boxObject->GetComponent<RewardBox>() : nullptr) {
    box->SetRewardImage(shown.path, shown.count, shown.scale);
  }
  host->OpenUI(SpUIType::RewardBox, false, true);
}

std::string StageManager::GetRewardPathByTypeValue(int type, const std::string& value) const {
  const std::vector<std::string> fields = SplitComma(value);
  switch (type) {
    case kRewardGem:
      return "UI/shopDia";
    case kRewardBag:
      return "UI/costume/shopping_icon_" + fields[0];
    case kRewardCostume:
      return CostumeIcon(ParseInt(fields[0], "Costume reward"));
    case 9:
      return "UI/package/icon/dp_icon_9";
    case 10:
      return "UI/package/icon/dp_icon_10";
    case 11:
      return "UI/package/pass_img";
    default:
      return {};
  }
}

std::pair<std::string, int> StageManager::GetImgPathAndQtyByRewardType(
    const Stage_Data& stageData) const {
  const std::vector<std::string> fields = SplitComma(stageData.quantity);
  switch (stageData.reward_type) {
    case kRewardBag:
      return {"UI/costume/" + BagImage(TryInt(fields[0]).value_or(0)),
              fields.size() > 1 ? TryInt(fields[1]).value_or(0) : 0};
    case kRewardGem:
      return {"UI/Dia", TryInt(stageData.quantity).value_or(0)};
    case kRewardDollar:
      return {"UI/Dollar", 0};
    default:
      return {"", 0};
  }
}

void StageManager::SetThrobber(bool active) {
  if (engine::GameObject* spinner = throbber.Get()) spinner->SetActive(active);
}

void StageManager::ObjectTimeDelay(engine::GameObject* obj, float delay) {
  if (obj == nullptr) return;
  obj->SetActive(true);
  // A second call before the first wait ends would otherwise hide the object early.
  StopCoroutine(objectDelay_);
  objectDelay_ = StartCoroutine(HideAfter(engine::Ref<engine::GameObject>(obj), delay));
}

engine::Routine StageManager::HideAfter(engine::Ref<engine::GameObject> obj, float delay) {
  co_await engine::WaitForSeconds(delay);
  if (engine::GameObject* o = obj.Get()) o->SetActive(false);
}

}  // namespace game
