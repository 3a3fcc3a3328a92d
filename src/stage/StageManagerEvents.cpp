#include <string>

#include "data/Costume.h"
#include "data/DataManager.h"
#include "data/Efficient.h"
#include "data/Help_Character.h"
#include "economy/CostumeDataManager.h"
#include "engine/Assets.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ParticleSystemRenderer.h"
#include "engine/SortingGroup.h"
#include "engine/World.h"
#include "stage/StageManager.h"
#include "stage/StageTemplates.h"
#include "stage/characters/Character.h"
#include "stage/characters/CharacterCostume.h"
#include "stage/characters/Chef.h"
#include "stage/characters/GodOfSales.h"
#include "stage/characters/Server.h"
#include "stage/characters/TargetMove.h"
#include "ui/UIMain.h"

namespace game {
namespace {

constexpr int kBoostItem = 1;
constexpr int kBigBoostItem = 2;
constexpr int kIncomeItem = 3;
constexpr int kBalloonItem = 4;
// A hired help character comes back into a new scene only while more than this much of its
// cool time is left, that is within 600 s of its start with the usual 1800 s.
constexpr double kHelpReturnCoolSeconds = 1200;
constexpr const char* kHelpBannerImage = "UI/help_2";
constexpr float kHelpBannerScale = 1.5f;
constexpr float kBoostBannerTime = 1.0f;

StageManager::BannerRequest BoostBanner(const char* title, const char* image, const char* sub) {
  StageManager::BannerRequest banner;
  banner.titleKey = title;
  banner.imagePath = image;
  banner.subKey = sub;
  banner.remainTime = kBoostBannerTime;
  return banner;
}

bool IsSpecialBalloon() {
  DataManager* data = DataManager::CheckInstance();
  std::shared_ptr<Efficient> item =
      data != nullptr ? data->GetUserEfficientData(kBalloonItem) : nullptr;
  return item && item->isSpecial;
}

}  // namespace

// Help character

GodOfSales* StageManager::GetHelpCharacter() const {
  engine::Transform* all = Characters.Get();
  if (all == nullptr) return nullptr;
  return all->GetGameObject().GetComponentInChildren<GodOfSales>(true);
}

GodOfSales* StageManager::CreateHelpCharacter() {
  const std::string path = Sales_Pre.empty() ? std::string(StageTemplates::kHelp) : Sales_Pre;
  auto made =
      engine::Assets::Instantiate<StageTemplates::Builder>(path, GetWorld(), Characters.Get());
  engine::GameObject* object = made ? *made : nullptr;
  GodOfSales* help = object != nullptr ? object->GetComponent<GodOfSales>() : nullptr;
  if (help == nullptr) engine::Log::Error("Stage: no help character in the template {}", path);
  return help;
}

void StageManager::PlaceHelpCharacter(GodOfSales& help) {
  const bool kitchen = Kitchen.Get() != nullptr;
  engine::GameObject& object = help.GetGameObject();
  Chef* chef = object.GetComponent<Chef>();
  Server* server = object.GetComponent<Server>();
  if (chef != nullptr) chef->SetEnabled(kitchen);
  if (server != nullptr) server->SetEnabled(!kitchen);
  help.SetIsChef(kitchen);
  Staff* role = kitchen ? static_cast<Staff*>(chef) : static_cast<Staff*>(server);
  if (role != nullptr) {
    // The walk and the visit act on the role that works, not on the first one made.
    help.character = role;
    if (TargetMove* walk = object.GetComponent<TargetMove>()) walk->character = role;
  }
  if (engine::Transform* place = kitchen ? Chef_Start_Position.Get() : Serv_Start_Position.Get()) {
    object.GetTransform().SetParent(place->Parent(), true);
    object.GetTransform().SetPosition(place->Position());
  }
  help.SetData();
  if (object.ActiveSelf()) {
    help.Restart();
  } else {
    object.SetActive(true);
  }
}

void StageManager::GodOfSalesUpdate() {
  DataManager* data = DataManager::CheckInstance();
  std::shared_ptr<Help_Character> record = data != nullptr ? data->GetUserHelpData() : nullptr;
  if (!record) return;
  if (UIMain* hud = mainUI.Get()) hud->CheckHelpTime();
  const double coolLeft = (record->coolTime - GetWorld().GetClock().UtcNow()).TotalSeconds();
  if (!(coolLeft > kHelpReturnCoolSeconds)) return;
  GodOfSales* help = GetHelpCharacter();
  if (help == nullptr) help = CreateHelpCharacter();
  if (help == nullptr) return;
  PlaceHelpCharacter(*help);
  UpdateCharacterSpeed();
}

void StageManager::StartGodOfSales(bool isStart) {
  std::shared_ptr<Help_Character> record = DataManager::getInstance()->GetUserHelpData();
  if (!record) {
    // A visit is always saved before it starts; without one there is nothing to count.
    engine::Log::Error("Help character: no saved visit to start");
    return;
  }
  GodOfSales* help = GetHelpCharacter();
  if (help == nullptr) {
    help = CreateHelpCharacter();
    if (help == nullptr) return;
    isStart = true;
  }
  engine::GameObject& object = help->GetGameObject();
  Character* role = Kitchen.Get() != nullptr
                        ? static_cast<Character*>(object.GetComponent<Chef>())
                        : static_cast<Character*>(object.GetComponent<Server>());
  if (isStart) {
    PlaceHelpCharacter(*help);
    BannerRequest banner;
    banner.titleKey = "god_work_in_" + std::to_string(record->charIdx);
    banner.isTwoText = true;
    banner.imagePath = kHelpBannerImage;
    banner.subKey = "god_work_in_sub";
    banner.imageScale = kHelpBannerScale;
    bannerRequests.push_back(std::move(banner));
  } else {
    help->SetData();
    help->Restart();
  }
  CharacterBalloonCheck(role);
  UpdateMainUI();
  if (UIMain* hud = mainUI.Get()) hud->CheckHelpTime();
  UpdateCharacterSpeed();
}

bool StageManager::IsSalesInStage() const {
  GodOfSales* help = GetHelpCharacter();
  return help != nullptr && help->GetGameObject().ActiveInHierarchy();
}

void StageManager::SalesEndBanner() {
  if (GodOfSales* help = GetHelpCharacter()) {
    if (engine::ParticleSystem* burst = salesParticle.Get()) {
      burst->GetTransform().SetPosition(help->GetTransform().Position());
      auto* group = help->GetComponent<engine::SortingGroup>();
      auto* renderer = burst->GetComponent<engine::ParticleSystemRenderer>();
      if (group != nullptr && renderer != nullptr) renderer->SetSortingOrder(group->SortingOrder());
      burst->Play();
    }
  }
  DataManager* data = DataManager::CheckInstance();
  std::shared_ptr<Help_Character> record = data != nullptr ? data->GetUserHelpData() : nullptr;
  if (!record) return;
  BannerRequest banner;
  banner.titleKey = "god_work_out_" + std::to_string(record->charIdx);
  banner.imagePath = kHelpBannerImage;
  banner.imageScale = kHelpBannerScale;
  banner.imagePosition = engine::Vector2{0, -53};
  bannerRequests.push_back(std::move(banner));
}

// Costumes

void StageManager::CostumeUpdate() {
  engine::Transform* all = Characters.Get();
  CharacterCostume* wardrobe = nullptr;
  if (all != nullptr && all->ChildCount() > 0) {
    wardrobe = all->GetChild(0)->GetGameObject().GetComponentInChildren<CharacterCostume>(true);
  }
  // A main figure without costume layers shows nothing, but the speeds still follow what is
  // worn.
  if (wardrobe != nullptr) wardrobe->UnEquip();
  DataManager* data = DataManager::CheckInstance();
  CostumeDataManager* costumes = CostumeDataManager::CheckInstance();
  if (wardrobe != nullptr && data != nullptr && costumes != nullptr) {
    SaveList<Costume> worn =
        data->GetUserDataList<Costume>([](const Costume& c) { return c.isEquip; });
    if (worn) {
      for (const auto& costume : *worn) {
        wardrobe->SetCostume(
            costumes->GetCostumeDataByNum(costume->costumeNum, costume->grade, costume->subGrade));
      }
    }
  }
  UpdateCharacterSpeed();
}

// Balloon event

void StageManager::BalloonUpdate() {
  DataManager* data = DataManager::CheckInstance();
  if (data == nullptr) return;
  if (std::shared_ptr<Efficient> item = data->GetUserEfficientData(kBalloonItem)) {
    StartBalloon(item);
  }
}

void StageManager::StartBalloon(const std::shared_ptr<Efficient>& item) {
  if (!item) return;
  if (!balloonCoroutine.IsRunning()) balloonCoroutine = StartCoroutine(BalloonRoutine(item));
  CharacterBalloonCheckAll();
}

engine::Routine StageManager::BalloonRoutine(std::shared_ptr<Efficient> item) {
  // Read at every check: a second start of the item moves its end.
  while (item->remainTime > GetWorld().GetClock().UtcNow()) {
    co_await engine::WaitForSeconds(1.0);
  }
  balloonCoroutine = {};
  CharacterBalloonCheckAll();
}

void StageManager::CharacterBalloonCheckAll() {
  const bool on = balloonCoroutine.IsRunning();
  const bool special = IsSpecialBalloon();
  if (engine::Transform* all = Characters.Get()) {
    for (engine::Transform* child : all->Children()) {
      // The help character carries a role for each job; both float together.
      for (Character* figure : child->GetGameObject().GetComponents<Character>()) {
        figure->SetBalloonState(on, special);
      }
    }
  }
  UpdateCharacterSpeed();
}

void StageManager::CharacterBalloonCheck(Character* character) {
  if (character == nullptr) return;
  if (TargetMove* walk = character->GetTargetMove()) walk->CheckCurrentLayer();
  character->SetBalloonState(balloonCoroutine.IsRunning(), IsSpecialBalloon());
  UpdateCharacterSpeed();
}

// Boost items

void StageManager::Start_Efficient(const std::shared_ptr<Efficient>& item) {
  if (!item) return;
  auto updateStrip = [this] {
    if (UIMain* hud = mainUI.Get()) hud->UpdateEfficient();
  };
  switch (item->idx) {
    case kBoostItem:
      updateStrip();
      bannerRequests.push_back(
          BoostBanner("eff_item_1", "UI/Efficient/eff_icon_1", "eff_op_explain_1_2"));
      break;
    case kBigBoostItem:
      updateStrip();
      bannerRequests.push_back(
          BoostBanner("eff_item_2", "UI/Efficient/eff_icon_2", "eff_op_explain_2_2"));
      break;
    case kIncomeItem:
      // A floor without workbenches has no income to pay ahead.
      if (std::optional<CustomNumeric> income = GetAllFoodNormalPrice()) {
        DataManager::getInstance()->PlusDollar(*income);
      }
      break;
    case kBalloonItem:
      StartBalloon(item);
      updateStrip();
      bannerRequests.push_back(
          item->isSpecial ? BoostBanner("eff_item_4_1", "UI/Efficient/special", "eff_op_notice_4_2")
                          : BoostBanner("eff_item_4", "UI/Efficient/normal", "eff_op_notice_4_1"));
      break;
    default:
      break;
  }
}

}  // namespace game
