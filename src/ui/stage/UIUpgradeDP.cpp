#include "ui/stage/UIUpgradeDP.h"

#include <charconv>
#include <cmath>
#include <utility>
#include <vector>

#include "data/DataManager.h"
#include "data/LanguageData.h"
#include "economy/CostumeDataManager.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "stage/OrderManager.h"
#include "stage/StageManager.h"
#include "ui/common/UIMenuButton.h"
#include "ui/stage/UIUpgrade.h"

namespace game {
namespace {

std::string FloatText(float v) {
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return ec == std::errc() ? std::string(buf, end) : std::string();
}

void Show(const engine::Ref<engine::GameObject>& go, bool shown) {
  if (engine::GameObject* g = go.Get()) g->SetActive(shown);
}

}  // namespace

std::optional<int> UIUpgradeDP::QuickGemPrice(float ratio) {
  if (std::isnan(ratio)) return std::nullopt;
  const float held =
      std::fmin(std::fmax(ratio, static_cast<float>(minUpgrade)), static_cast<float>(maxUpgrade));
  return static_cast<int>(held);
}

std::optional<int> UIUpgradeDP::QuickGemPrice(const CustomNumeric& price,
                                              const std::optional<CustomNumeric>& tenMinutes) {
  // No income, or none above zero, gives nothing to measure the price by: no offer, rather
  // than the highest price or a division by zero.
  if (!tenMinutes || !(*tenMinutes > CustomNumeric())) return std::nullopt;
  const CustomNumeric share = *tenMinutes / kIncomeShare;
  if (share.NumericPart().IsZero()) return std::nullopt;
  return QuickGemPrice(price / share);
}

CustomNumeric UIUpgradeDP::RowCost(const Upgrade_Data& up) {
  return OrderManager::GetUpgradePrice(up);
}

void UIUpgradeDP::ShowRow(const std::shared_ptr<Upgrade_Data>& up) {
  upData = up;
  if (engine::Text* t = title.Get())
    t->SetText(LanguageData::LoadStr(up->upgradeName.value_or("")));
  if (engine::Text* t = text.Get()) t->SetText(SetTypeToText(*up));
  SetSpriteImg(*up);
}

void UIUpgradeDP::SetDP(std::shared_ptr<Upgrade_Data> upgrade) {
  ManagerCheck();
  if (!upgrade) return;
  ShowRow(upgrade);
  if (UIMenuButton* b = button.Get()) SetButton(*b, upgrade);
}

bool UIUpgradeDP::SetButton(UIMenuButton& b, const std::shared_ptr<Upgrade_Data>& up) {
  const CustomNumeric c = RowCost(*up);
  b.PreSetting();
  b.SetUpgradeData(up);
  const bool affordable = b.SetCost(c, true);
  b.SetText(c.ToString());
  return affordable;
}

bool UIUpgradeDP::UpdateButtonEnable(const CustomNumeric& c) {
  UIMenuButton* b = button.Get();
  return b != nullptr && b->SetCost(c, true);
}

void UIUpgradeDP::SetQuickDP(std::shared_ptr<Upgrade_Data> upgrade) {
  ManagerCheck();
  if (!upgrade) return;
  ShowRow(upgrade);
  if (engine::Text* t = fast.Get()) t->SetText(LanguageData::LoadStr("now"));
  UIMenuButton* b = button.Get();
  if (b == nullptr) return;
  b->ClearAction();
  StageManager* stage = StageManager::CheckInstance();
  const CustomNumeric listed = upgrade->price ? *upgrade->price : CustomNumeric();
  const std::optional<int> gems =
      stage != nullptr ? QuickGemPrice(listed, stage->GetAllFoodNormalPrice()) : std::nullopt;
  if (!gems) return;
  const int price = *gems;
  engine::Ref<UIUpgradeDP> self(this);
  std::weak_ptr<Upgrade_Data> bound = upgrade;
  b->SetAction([self, bound, price] {
    UIUpgradeDP* row = self.Get();
    std::shared_ptr<Upgrade_Data> up = bound.lock();
    DataManager* data = DataManager::CheckInstance();
    OrderManager* orders = OrderManager::CheckInstance();
    if (row == nullptr || !up || data == nullptr || orders == nullptr) return;
    UIUpgrade* list = row->GetComponentInParent<UIUpgrade>();
    if (data->GetCurrentGem() < price) {
      // Nothing is bought; the shortage box's button puts the list away for the gem shop.
      if (StageManager* stage = StageManager::CheckInstance()) {
        std::vector<engine::Ref<engine::GameObject>> hide;
        if (list != nullptr) hide.emplace_back(&list->GetGameObject());
        stage->OpenDiaShopPopup({}, std::move(hide));
      }
      return;
    }
    if (orders->OperationUpgrade(up, price) && list != nullptr) list->ResetDP();
  });
  b->SetText(std::to_string(price));
}

void UIUpgradeDP::SetDirectDP(std::shared_ptr<Upgrade_Data> upgrade) {
  ManagerCheck();
  if (!upgrade) return;
  ShowRow(upgrade);
  UIMenuButton* buy = button.Get();
  if (buy == nullptr) return;
  std::weak_ptr<Upgrade_Data> bound = upgrade;
  buy->SetAction([bound] {
    std::shared_ptr<Upgrade_Data> up = bound.lock();
    OrderManager* orders = OrderManager::CheckInstance();
    if (up && orders != nullptr) orders->UpgradeProcess(up, true);
  });
  buy->SetText(upgrade->price ? upgrade->price->ToString() : std::string("0"));
}

std::string UIUpgradeDP::SetTypeToText(const Upgrade_Data& up) const {
  const std::string option = FloatText(up.option);
  const std::string dish = LanguageData::LoadStr("food_" + std::to_string(up.product_num));
  switch (up.upgradeType) {
    case Upgrade_Type::chefCount:
      return "+" + option + "  " + LanguageData::LoadStr("op_option_1");
    case Upgrade_Type::servCount:
      return "+" + option + "  " + LanguageData::LoadStr("op_option_2");
    case Upgrade_Type::custCount:
    case Upgrade_Type::tbcuCount:
      return "+" + option + "  " + LanguageData::LoadStr("op_option_3");
    case Upgrade_Type::chefSpeed:
      return LanguageData::LoadStr("cos_option_6");
    case Upgrade_Type::servSpeed:
      return LanguageData::LoadStr("cos_option_7");
    case Upgrade_Type::makeSpeed:
      return dish + "  " + LanguageData::LoadStr("op_option_7");
    case Upgrade_Type::multyprice:
      return "x" + option + "  " + dish + LanguageData::LoadStr("op_option_5");
    case Upgrade_Type::allprice:
      return "x" + option + "  " + LanguageData::LoadStr("op_option_6");
  }
  return {};
}

void UIUpgradeDP::SetSpriteImg(const Upgrade_Data& up) {
  Show(addImage, false);
  Show(upImage, false);
  std::string path;
  switch (up.upgradeType) {
    case Upgrade_Type::chefCount:
      path = "UI/Upgrade/ui_icon_upgrade_chef";
      break;
    case Upgrade_Type::servCount:
      path = "UI/Upgrade/ui_icon_upgrade_parttimejob";
      break;
    case Upgrade_Type::custCount:
      path = "UI/Upgrade/ui_icon_upgrade_guest";
      break;
    case Upgrade_Type::tbcuCount:
      path = "UI/Upgrade/ui_icon_upgrade_table";
      break;
    case Upgrade_Type::chefSpeed:
    case Upgrade_Type::servSpeed:
      path = "UI/Upgrade/ui_icon_upgrade_speed";
      break;
    case Upgrade_Type::allprice:
      path = "UI/Upgrade/ui_icon_upgrade_all";
      Show(upImage, true);
      break;
    case Upgrade_Type::makeSpeed:
    case Upgrade_Type::multyprice: {
      const OrderManager* orders = OrderManager::CheckInstance();
      const Food_Info* info = orders != nullptr ? orders->GetFoodInfo(up.product_num) : nullptr;
      if (info != nullptr) path = "Food/" + info->food_name;
      const bool time = up.upgradeType == Upgrade_Type::makeSpeed;
      if (engine::GameObject* add = addImage.Get()) {
        SetImageSprite(add, time ? "UI/Upgrade/time" : "UI/money");
        if (time) add->GetTransform().SetLocalScale({0.8f, 0.8f, 1});
      }
      Show(addImage, true);
      Show(upImage, true);
      break;
    }
  }
  SetImageSprite(icon.Get(), path);
}

}  // namespace game
