#include "ui/stage/PopupMenu.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <tuple>

#include "core/Extensions.h"
#include "data/LanguageData.h"
#include "data/SoundManager.h"
#include "economy/CostumeDataManager.h"
#include "engine/Animator.h"
#include "engine/Assets.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "stage/Interect_Object.h"
#include "stage/OrderManager.h"
#include "stage/StageManager.h"
#include "stage/WorkBenchButton.h"

namespace game {
namespace {

constexpr const char* kCloseFlag = "close";
constexpr const char* kStarSprite = "Popup/ui_img_main_star";
constexpr const char* kEmptyStarSprite = "Popup/ui_img_main_star0";

void SetText(const engine::Ref<engine::Text>& label, const std::string& text) {
  if (engine::Text* t = label.Get()) t->SetText(text);
}

}  // namespace

std::string PopupMenu::TimeText(int makeTime, float timeM) {
  const float seconds = std::ceil(timeM * static_cast<float>(makeTime) * 100.0f) / 100.0f;
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, seconds);
  if (ec != std::errc()) return "s";
  return std::string(buf, end) + "s";
}

void PopupMenu::FindParts() {
  if (!interObj) {
    if (engine::Transform* parent = GetTransform().Parent()) {
      interObj = parent->GetGameObject().GetComponentInChildren<Interect_Object>(true);
    }
  }
  if (!button) button = GetComponentInChildren<WorkBenchButton>(true);
}

void PopupMenu::Awake() {
  UIBase::Awake();
  FindParts();
  if (popupState == popupMenu::Recipe) {
    if (auto* first = GetComponentInChildren<engine::Text>(true)) {
      first->SetText(LanguageData::LoadStr("new_menu"));
    }
  }
}

void PopupMenu::OnEnable() {
  // A touch that began while it was last shown, and closed it, is not an outside tap now.
  isOrtherClick = false;
  SetPopupMenu(popupState);
}

void PopupMenu::Update() {
  UIBasePopup::Update();
  MenuPopupClick();
}

void PopupMenu::SetPopupMenu(popupMenu kind) {
  FindParts();
  Interect_Object* station = interObj.Get();
  if (station == nullptr) return;
  foodData = station->currentFoodData;
  if (kind == popupMenu::Upgrade) {
    UpdatePopup();
    return;
  }
  WorkBenchButton* b = button.Get();
  if (b == nullptr || !foodData || !foodData->upPrice) return;
  b->Type = WorkBenchButton::ButtonType::Create;
  b->CreateWorkBenchCost(*foodData->upPrice);
}

void PopupMenu::UpdatePopup() {
  FindParts();
  Interect_Object* station = interObj.Get();
  if (station == nullptr || !station->currentFoodData) return;
  foodData = station->currentFoodData;
  SetUpgradeMenu();
  if (isMax) return;
  const OrderManager* orders = OrderManager::CheckInstance();
  if (orders == nullptr) return;
  std::shared_ptr<CustomNumeric> next = orders->GetNextFoodData(*foodData);
  if (!next) return;
  CustomNumeric price = *next;
  if (CostumeDataManager* costumes = CostumeDataManager::CheckInstance()) {
    if (auto cut = costumes->GetUserAbilityData(CostumeAbilityType::menu_reduce)) {
      // The same hold to 0-100 % as the station's own price, so both show one figure.
      const int percent = std::clamp(cut->value, 0, 100);
      price = price - price * (static_cast<float>(percent) * 0.01f);
    }
  }
  if (WorkBenchButton* b = button.Get()) b->CreateUpgradeCost(price.ToString());
}

void PopupMenu::ShowPrice() {
  if (!foodData) return;
  StageManager* stage = StageManager::CheckInstance();
  if (stage != nullptr) {
    auto [up, whole] = stage->GetFoodUpgradeData(foodData->foodNum);
    foodUpData = up;
    multy = whole;
  }
  const float priceM = foodUpData ? foodUpData->priceM : 1.0f;
  const CustomNumeric sell = foodData->sellPrice ? *foodData->sellPrice : CustomNumeric();
  SetText(textPrice, (sell * priceM * multy).ToString());
}

void PopupMenu::SetUpgradeMenu() {
  if (!foodData) return;
  SetText(textLevel, "Lv" + std::to_string(foodData->foodLevel));
  const Interect_Object* station = interObj.Get();
  if (station != nullptr && station->foodInfo != nullptr) {
    SetText(textName, LanguageData::LoadStr(station->foodInfo->food_name));
  }
  ShowPrice();
  SetText(textTime, TimeText(foodData->makeTime, foodUpData ? foodUpData->timeM : 1.0f));
  if (isMax) {
    SetText(textLevel, LanguageData::LoadStr("level_max"));
    return;
  }
  const OrderManager* orders = OrderManager::CheckInstance();
  if (orders == nullptr) return;
  std::tie(starGrade, maxStar) = orders->GetCurStarGrade(*foodData, false);
  SetStar();
  const int c = orders->GetCurrentGauge(foodData->foodLevel);
  float fill = 0;
  if (foodData->foodLevel != c && starGrade.menu_level != c) {
    fill =
        static_cast<float>(foodData->foodLevel - c) / static_cast<float>(starGrade.menu_level - c);
  }
  if (engine::Image* gauge = slideImg.Get()) gauge->SetFillAmount(fill);
}

void PopupMenu::PlaceStars() {
  engine::GameObject* row = stars.Get();
  if (row == nullptr) return;
  if (auto* rect = dynamic_cast<engine::RectTransform*>(&row->GetTransform())) {
    rect->SetAnchoredPosition({static_cast<float>(kStarSlots - maxStar) * kStarStep, kStarRowY});
  }
  for (engine::Transform* child : row->GetTransform().Children()) {
    child->GetGameObject().SetActive(false);
  }
}

void PopupMenu::SetStar() {
  PlaceStars();
  engine::GameObject* row = stars.Get();
  if (row == nullptr) return;
  engine::Transform& at = row->GetTransform();
  for (int i = 0; i < maxStar && i < at.ChildCount(); ++i) {
    engine::GameObject& star = at.GetChild(i)->GetGameObject();
    star.SetActive(true);
    const std::string path =
        i + 1 < starGrade.count ? kStarSprite + std::to_string(starGrade.grade) : kEmptyStarSprite;
    if (auto* image = star.GetComponent<engine::Image>()) {
      image->SetSprite(engine::Assets::LoadSprite(path));
    }
  }
}

void PopupMenu::SetMax() {
  isMax = true;
  SetText(textLevel, LanguageData::LoadStr("level_max"));
  const OrderManager* orders = OrderManager::CheckInstance();
  if (orders != nullptr && foodData) {
    std::tie(starGrade, maxStar) = orders->GetCurStarGrade(*foodData, true);
  }
  PlaceStars();
  if (engine::GameObject* row = stars.Get()) {
    engine::Transform& at = row->GetTransform();
    for (int i = 0; i < maxStar && i < at.ChildCount(); ++i) {
      engine::GameObject& star = at.GetChild(i)->GetGameObject();
      star.SetActive(true);
      if (auto* image = star.GetComponent<engine::Image>()) {
        Extensions::SetImgSprite(*image, kStarSprite + std::to_string(starGrade.grade), false);
      }
    }
  }
  if (engine::Image* gauge = slideImg.Get()) gauge->SetFillAmount(1);
  if (Interect_Object* station = interObj.Get()) foodData = station->currentFoodData;
  ShowPrice();
  if (WorkBenchButton* b = button.Get()) {
    b->SetMax();
    b->CreateUpgradeCost(LanguageData::LoadStr("max"));
  }
}

void PopupMenu::ViewMultiImg() {
  if (multyCoroutine) StopCoroutine(multyCoroutine);
  multyCoroutine = StartCoroutine(MultiPriceImg());
}

engine::Routine PopupMenu::MultiPriceImg() {
  engine::GameObject* note = multiImg.Get();
  if (note == nullptr) co_return;
  if (auto* label = note->GetComponentInChildren<engine::Text>(true)) {
    label->SetText(LanguageData::LoadStr("cos_option_16"));
  }
  note->SetActive(true);
  co_await engine::WaitForSeconds(kMultiSeconds);
  if (engine::GameObject* shown = multiImg.Get()) shown->SetActive(false);
  multyCoroutine = {};
}

void PopupMenu::ClosePopupAni() {
  if (SoundManager* sound = soundMgr.Get()) sound->PlaySound(ButtonSoundType::buttonClose);
  if (engine::GameObject* note = multiImg.Get()) note->SetActive(false);
  if (auto* animator = GetComponent<engine::Animator>()) {
    animator->SetBool(kCloseFlag, true);
  } else {
    GetGameObject().SetActive(false);
  }
}

void PopupMenu::PopupClose() {
  if (auto* animator = GetComponent<engine::Animator>()) animator->SetBool(kCloseFlag, false);
  if (engine::GameObject* note = multiImg.Get()) note->SetActive(false);
  GetGameObject().SetActive(false);
}

}  // namespace game
