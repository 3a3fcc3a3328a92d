#include <fmt/format.h>

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/Extensions.h"
#include "data/DataManager.h"
#include "data/SoundManager.h"
#include "engine/Assets.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ParticleSystem.h"
#include "engine/RectTransform.h"
#include "engine/SpriteRenderer.h"
#include "engine/World.h"
#include "stage/Cover_Button.h"
#include "stage/Direct_Table.h"
#include "stage/Food_Info.h"
#include "stage/Interect_Object.h"
#include "stage/OrderManager.h"
#include "stage/StageManager.h"
#include "stage/StageTemplates.h"
#include "stage/characters/Character.h"
#include "stage/characters/Chef.h"
#include "stage/characters/Server.h"
#include "tutorial/TutorialManager.h"

namespace game {
namespace {

constexpr int kServerType = 1;
constexpr int kChefType = 2;
// Servers take the servSpeed record.
constexpr int kServerSpeedKey = static_cast<int>(Upgrade_Type::servSpeed);
// At this tutorial step the first server cover is what the tutorial points at.
constexpr int kTutorialServerCoverStep = 2;
constexpr int kTutorialServerCoverSlot = 9;
// A plate's dish picture, in pixels.
constexpr engine::Vector2 kPlateDishSize{90, 90};

std::string UpgradeTypeName(Upgrade_Type type) {
  switch (type) {
    case Upgrade_Type::chefCount:
      return "chefCount";
    case Upgrade_Type::servCount:
      return "servCount";
    case Upgrade_Type::custCount:
      return "custCount";
    case Upgrade_Type::tbcuCount:
      return "tbcuCount";
    case Upgrade_Type::chefSpeed:
      return "chefSpeed";
    case Upgrade_Type::servSpeed:
      return "servSpeed";
    case Upgrade_Type::makeSpeed:
      return "makeSpeed";
    case Upgrade_Type::multyprice:
      return "multyprice";
    case Upgrade_Type::allprice:
      return "allprice";
  }
  return std::to_string(static_cast<int>(type));
}

// The staff members a count upgrade brings, the same when it is bought and when a saved
// stage re-applies it: the option truncated, none below one.
int StaffCount(float option) {
  if (!(option >= 1.0f)) return 0;
  if (option >= static_cast<float>(std::numeric_limits<int>::max())) {
    return std::numeric_limits<int>::max();
  }
  return static_cast<int>(option);
}

// The slots of a staff group, in child order: covers waiting among them are not slots.
std::vector<engine::Transform*> StaffSlots(const engine::Transform& group) {
  std::vector<engine::Transform*> slots;
  for (engine::Transform* child : group.Children()) {
    if (child->GetGameObject().GetComponent<Cover_Button>() == nullptr) slots.push_back(child);
  }
  return slots;
}

}  // namespace

// Speed and price upgrades act the same whether just bought or re-applied on load.
bool StageManager::ApplyRateUpgrade(const std::shared_ptr<Upgrade_Data>& upgrade) {
  switch (upgrade->upgradeType) {
    case Upgrade_Type::chefSpeed:
    case Upgrade_Type::servSpeed:
      CharacterProcess(upgrade->upgradeType, upgrade->option);
      return true;
    case Upgrade_Type::makeSpeed:
    case Upgrade_Type::multyprice:
    case Upgrade_Type::allprice:
      FoodProcess(upgrade);
      return true;
    default:
      return false;
  }
}

void StageManager::OperationUpgrade(const std::shared_ptr<Upgrade_Data>& upgrade) {
  if (!upgrade) return;
  operatedUpgrades.push_back(upgrade);
  switch (upgrade->upgradeType) {
    case Upgrade_Type::chefCount:
    case Upgrade_Type::servCount:
    case Upgrade_Type::custCount:
      Set_New_Character(upgrade);
      break;
    case Upgrade_Type::tbcuCount:
      Set_New_Table(upgrade->option);
      break;
    default:
      if (!ApplyRateUpgrade(upgrade)) {
        engine::Log::Warning("Upgrade of unknown kind {} does nothing on the floor",
                             static_cast<int>(upgrade->upgradeType));
      }
      break;
  }
}

void StageManager::OperationLoad(const std::shared_ptr<Upgrade_Data>& upgrade) {
  if (!upgrade) return;
  const int whole = StaffCount(upgrade->option);
  switch (upgrade->upgradeType) {
    case Upgrade_Type::chefCount:
      for (int i = 0; i < whole; ++i) CreateCharacter(kChefType, nullptr);
      break;
    case Upgrade_Type::servCount:
      for (int i = 0; i < whole; ++i) CreateCharacter(kServerType, nullptr);
      break;
    case Upgrade_Type::custCount:
      Customer_Cnt += static_cast<int>(upgrade->option);
      break;
    case Upgrade_Type::tbcuCount:
      Load_Tables(upgrade->option);
      break;
    default:
      if (!ApplyRateUpgrade(upgrade)) {
        engine::Log::Warning("Saved upgrade of unknown kind {} does nothing on the floor",
                             static_cast<int>(upgrade->upgradeType));
      }
      break;
  }
}

void StageManager::Set_New_Character(const std::shared_ptr<Upgrade_Data>& upgrade) {
  if (!upgrade) return;
  const Upgrade_Type type = upgrade->upgradeType;
  if (type == Upgrade_Type::custCount) {
    Customer_Cnt += static_cast<int>(upgrade->option);
    return;
  }
  if (type != Upgrade_Type::servCount && type != Upgrade_Type::chefCount) {
    throw std::runtime_error("Doesn't Match UpData " + UpgradeTypeName(type));
  }
  const int n = StaffCount(upgrade->option);
  if (n < 1) return;
  const bool chef = type == Upgrade_Type::chefCount;
  engine::Transform* group = chef ? Chef_Start_Position.Get() : Serv_Start_Position.Get();
  if (group == nullptr) {
    // A floor without staff slots: the purchase stands and the next set-up brings them.
    engine::Log::Error("Stage: no {} slots for the bought staff", chef ? "chef" : "server");
    return;
  }
  const Cover_Button::buttonType kind =
      chef ? Cover_Button::buttonType::chef : Cover_Button::buttonType::server;
  const int c = static_cast<int>((chef ? chefs : servers).size());
  // Covers already opening but whose member is not out yet still hold their slot.
  int v = 0;
  if (engine::Transform* all = Characters.Get()) {
    for (Cover_Button* cover : all->GetGameObject().GetComponentsInChildren<Cover_Button>(true)) {
      if (cover->bType == kind && cover->HoldsSlot()) ++v;
    }
  }
  const std::vector<engine::Transform*> slots = StaffSlots(*group);
  DataManager* data = DataManager::CheckInstance();
  for (int i = 0; i < n; ++i) {
    Cover_Button* cover =
        Cover_Button::FromTemplate(GetWorld(), StageTemplates::kStaffCover, group->Parent());
    if (cover == nullptr) return;
    const int index = c + v + i;
    engine::Transform* slot = nullptr;
    if (index < static_cast<int>(slots.size())) {
      slot = slots[index];
    } else {
      engine::Log::Warning("Stage: no {} slot {}; the cover stands at the slots' place",
                           chef ? "chef" : "server", index);
    }
    if (chef) {
      cover->SetCharacter<Chef>(slot != nullptr ? slot : group);
    } else {
      cover->SetCharacter<Server>(slot != nullptr ? slot : group);
    }
    // The slot's parent is the group itself; a cover standing in for a missing slot still
    // waits among the slots.
    if (slot == nullptr) cover->GetTransform().SetParent(group, false);
    cover->GetTransform().SetPosition((slot != nullptr ? slot : group)->Position());
    if (!chef && data != nullptr && data->GetTutorialStep() == kTutorialServerCoverStep) {
      if (TutorialManager* tutorial = TutorialManager::CheckInstance()) {
        engine::Transform* rect = dynamic_cast<engine::RectTransform*>(&cover->GetTransform());
        tutorial->targets[kTutorialServerCoverSlot] = engine::Ref<engine::Transform>(rect);
      }
    }
  }
}

void StageManager::Set_New_Table(float count) {
  engine::Transform* tables = Tables.Get();
  if (tables == nullptr) return;
  // At most one table cover waits: the one before opens now.
  for (Cover_Button* cover : tables->GetGameObject().GetComponentsInChildren<Cover_Button>(true)) {
    if (cover->bType == Cover_Button::buttonType::table && cover->IsWaiting()) {
      cover->PreTableSet();
    }
  }
  int a = static_cast<int>(count);
  const std::vector<engine::Transform*> children = tables->Children();
  for (engine::Transform* child : children) {
    if (a <= 0) break;
    engine::GameObject& go = child->GetGameObject();
    auto* table = go.GetComponent<Direct_Table>();
    if (table == nullptr) continue;
    if (go.ActiveSelf()) {
      const int b = table->NewChairSet(a);
      if (b > 0) {
        table->ChangeTable();
        Customer_Cnt += b;
        a -= b;
      }
      continue;
    }
    Cover_Button* cover =
        Cover_Button::FromTemplate(GetWorld(), StageTemplates::kTableCover, child->Parent());
    if (cover == nullptr) return;
    cover->SetTable(child, a);
    cover->GetTransform().SetPosition(child->Position());
    return;
  }
  // Seats beyond the last table are dropped: the walk ran out of tables.
}

void StageManager::Load_Tables(float count) {
  engine::Transform* tables = Tables.Get();
  if (tables == nullptr) return;
  int p = static_cast<int>(count);
  const std::vector<engine::Transform*> children = tables->Children();
  for (engine::Transform* child : children) {
    if (p == 0) return;
    if (p < 0) throw std::runtime_error("RemainCountError" + std::to_string(p));
    engine::GameObject& go = child->GetGameObject();
    auto* table = go.GetComponent<Direct_Table>();
    if (table == nullptr) continue;
    if (go.ActiveSelf()) {
      const int b = table->NewChairSet(p);
      if (b > 0) {
        table->ChangeTable();
        Customer_Cnt += b;
        p -= b;
      }
      continue;
    }
    go.SetActive(true);
    table->TableSet();
    const int b = table->NewChairSet(p);
    Customer_Cnt += b;
    p -= b;
  }
}

void StageManager::Update_Customer_Count(int count) {
  Customer_Cnt += count;
}

Character* StageManager::CreateCharacter(int type, engine::Transform* parent) {
  const bool chef = type == kChefType;
  if (!chef && type != kServerType) return nullptr;
  engine::Transform* group = chef ? Chef_Start_Position.Get() : Serv_Start_Position.Get();
  std::vector<engine::Ref<Character>>& staff = chef ? chefs : servers;
  if (group == nullptr) return nullptr;
  engine::Vector3 at = group->Position();
  const std::vector<engine::Transform*> slots = StaffSlots(*group);
  if (parent != nullptr) {
    at = parent->Position();
  } else if (staff.size() < slots.size()) {
    at = slots[staff.size()]->Position();
  } else {
    engine::Log::Warning("Stage: no free {} slot; the new one stands at the slots' parent",
                         chef ? "chef" : "server");
  }
  Character* figure =
      SpawnFigure(chef ? Chef_Pre : Serv_Pre, group->Parent(), at,
                  static_cast<int>(chef ? Character_Type::Chef : Character_Type::Server));
  if (figure == nullptr) return nullptr;
  staff.emplace_back(figure);
  figure->charIdx = static_cast<int>(staff.size());
  if (!chef) {
    // The record is made here so that a server hired before any speed upgrade still shares
    // the one the upgrades raise later.
    GetCharUpgradeData(kServerSpeedKey);
    if (auto* server = figure->GetGameObject().GetComponent<Server>()) server->UpdateData();
  }
  // A figure hired during the balloon event floats at once, and every speed is refreshed.
  CharacterBalloonCheck(figure);
  return figure;
}

void StageManager::CreateCharacterClick() {
  if (SoundManager* sound = SoundManager::CheckInstance()) sound->VibeOnce();
  engine::Transform* all = Characters.Get();
  if (all == nullptr) return;
  for (Cover_Button* cover : all->GetGameObject().GetComponentsInChildren<Cover_Button>()) {
    if (cover->IsStaffCover() && cover->IsWaiting()) cover->CreateStart();
  }
}

int StageManager::OpenAllCovers() {
  int opened = 0;
  bool staffWaiting = false;
  if (engine::Transform* all = Characters.Get()) {
    for (Cover_Button* cover : all->GetGameObject().GetComponentsInChildren<Cover_Button>()) {
      if (cover->IsStaffCover() && cover->IsWaiting()) {
        staffWaiting = true;
        ++opened;
      }
    }
  }
  if (staffWaiting) CreateCharacterClick();
  if (engine::Transform* tables = Tables.Get()) {
    for (Cover_Button* cover : tables->GetGameObject().GetComponentsInChildren<Cover_Button>()) {
      if (cover->bType == Cover_Button::buttonType::table && cover->IsWaiting()) {
        cover->PreTableSet();
        ++opened;
      }
    }
  }
  // A bench cover opens through its station, as its tap does.
  if (engine::Transform* stations = InterObject.Get()) {
    for (Interect_Object* station :
         stations->GetGameObject().GetComponentsInChildren<Interect_Object>()) {
      opened += station->WorkBenchOpen();
    }
  }
  return opened;
}

void StageManager::CharacterProcess(Upgrade_Type type, float option) {
  std::shared_ptr<CharUpData> record = GetCharUpgradeData(static_cast<int>(type));
  record->speedM += option;
  UpdateCharacterSpeed();
}

void StageManager::FoodProcess(const std::shared_ptr<Upgrade_Data>& upgrade) {
  if (!upgrade) return;
  std::shared_ptr<FoodUpData> record;
  for (const auto& r : foodUpgradeData) {
    if (r && r->foodNum == upgrade->product_num) {
      record = r;
      break;
    }
  }
  if (!record) {
    record = std::make_shared<FoodUpData>();
    record->foodNum = upgrade->product_num;
    foodUpgradeData.push_back(record);
  }
  if (upgrade->upgradeType == Upgrade_Type::multyprice) record->priceM *= upgrade->option;
  if (upgrade->upgradeType == Upgrade_Type::makeSpeed) record->timeM *= upgrade->option;
  // The whole-menu rows raise the menu's price factor whatever their kind.
  if (upgrade->product_num == FoodUpData::kWholeMenu) record->priceM *= upgrade->option;
}

std::shared_ptr<CharUpData> StageManager::GetCharUpgradeData(int key) {
  for (const auto& record : charUpgradeData) {
    if (record && record->charType == key) return record;
  }
  auto record = std::make_shared<CharUpData>();
  record->charType = key;
  charUpgradeData.push_back(record);
  return record;
}

void StageManager::UpdateKitchenImg(const std::shared_ptr<KitchenFood>& plate) {
  if (!plate || std::find(Plates.begin(), Plates.end(), plate) == Plates.end()) return;
  engine::Transform* at = plate->FPosition.Get();
  if (at == nullptr) return;
  // The dish picture is the first sprite under the plate, not the plate's own look.
  engine::SpriteRenderer* picture = nullptr;
  for (engine::Transform* child : at->Children()) {
    picture = child->GetGameObject().GetComponentInChildren<engine::SpriteRenderer>(true);
    if (picture != nullptr) break;
  }
  engine::ParticleSystem* sparkle =
      at->GetGameObject().GetComponentInChildren<engine::ParticleSystem>(true);

  std::shared_ptr<Order> last;
  for (auto it = plate->orderFood.rbegin(); it != plate->orderFood.rend(); ++it) {
    if (*it) {
      last = *it;
      break;
    }
  }
  if (!last || !last->food) {
    if (picture != nullptr) picture->SetSprite(nullptr);
    if (sparkle != nullptr) sparkle->GetGameObject().SetActive(false);
    return;
  }
  if (picture == nullptr) {
    // A plate built without a dish picture gets one the first time it holds a dish.
    engine::GameObject* dish = GetWorld().CreateGameObject("Food_Img", at);
    picture = dish->AddComponent<engine::SpriteRenderer>();
    picture->SetSortingOrder(1);
  }
  const OrderManager* menu = OrderManager::CheckInstance();
  const Food_Info* info = menu != nullptr ? menu->GetFoodInfo(last->food->foodNum) : nullptr;
  const std::string path = info != nullptr ? "Food/" + info->food_name : std::string();
  if (info != nullptr && engine::Assets::LoadSprite(path)) {
    Extensions::SetImgSprite(*picture, path, kPlateDishSize);
  } else {
    // No picture for the dish: an empty plate look beats the previous dish's.
    picture->SetSprite(nullptr);
  }
  if (sparkle != nullptr) sparkle->GetGameObject().SetActive(last->food->isPerfect);
}

}  // namespace game
