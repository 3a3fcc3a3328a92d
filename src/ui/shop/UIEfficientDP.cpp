/*
 * Draws one item of the boost shop and starts it when its button is tapped. SetDP fills the cell
 * from the item's row and the player's saved record, and gives the button an action that calls
 * Efficient. Efficient asks AddDataManager to start the boost; on success it has the parent shop
 * redraw, which brings control back to SetDP, and on refusal it opens the gem shop popup. The two
 * also share a tutorial slot, which SetDP fills with the button and Efficient empties.
 */
#include "ui/shop/UIEfficientDP.h"

#include <memory>
#include <optional>
#include <string>

#include "core/Extensions.h"
#include "data/DataManager.h"
#include "data/Efficient.h"
#include "data/LanguageData.h"
#include "economy/AddDataManager.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "stage/StageManager.h"
#include "tutorial/TutorialManager.h"
#include "ui/UIMain.h"
#include "ui/common/Palette.h"
#include "ui/common/UIMenuButton.h"
#include "ui/shop/UIEfficient.h"

namespace game {

void UIEfficientDP::SetDP(const Efficient_Data& row) {
  ManagerCheck();
  DataManager* data = dataMgr.Get();
  UIMenuButton* b = button.Get();
  if (data == nullptr || b == nullptr) return;
  b->PreSetting();
  const std::shared_ptr<game::Efficient> record = data->GetUserEfficientData(row.idx);
  const std::string idx = std::to_string(row.idx);
  if (engine::Text* t = title.Get()) t->SetText(LanguageData::LoadStr(row.item_name));
  if (engine::Text* t = text.Get())
    t->SetText(LanguageData::LoadStr("eff_op_explain_" + idx + "_1"));
  const bool income = row.idx == UIEfficient::kIncomeItem;
  if (income) {
    const StageManager* stage = stageMgr.Get();
    // Empty when there is no stage or the stage has no amount to give. The button then turns gray
    // and the text changes to the variant without a value.
    const std::optional<CustomNumeric> tenMinutes =
        stage != nullptr ? stage->GetAllFoodNormalPrice() : std::nullopt;
    b->SetGray(!tenMinutes, false);
    if (engine::Text* t = text.Get()) {
      t->SetText(tenMinutes ? Extensions::WithValue(LanguageData::LoadStr("eff_op_explain_3_1"),
                                                    tenMinutes->ToString())
                            : LanguageData::LoadStr("eff_op_explain_3_2"));
    }
  }
  const std::string picture = "UI/Efficient/" + row.efficient_icon;
  // Free uses go before the price: with 2 left the button shows the item's picture and "2", with
  // none or no record the gem and the row's price.
  if (record && record->count > 0) {
    b->SetImage(picture, true, income ? kIncomeFreeSize : kFreeSize);
    if (engine::Text* t = cost.Get()) t->SetText(std::to_string(record->count));
    TutorialManager* tutorial = TutorialManager::CheckInstance();
    if (income && tutorial != nullptr && data->GetTutorialStep() == UIEfficient::kIncomeStep) {
      tutorial->targets[UIEfficient::kIncomeSlot] = &b->GetTransform();
    }
  } else {
    b->SetImage(ui::Palette::kGemSprite, true);
    if (engine::Text* t = cost.Get()) t->SetText(std::to_string(row.price));
  }
  if (engine::Image* i = icon.Get()) Extensions::SetImgSprite(*i, picture, true);
  b->ClearAction();
  engine::Ref<UIEfficientDP> self(this);
  // Copied because the row belongs to the shop's list, which is replaced on each redraw, while the
  // action runs later.
  const int item = row.idx;
  b->SetAction([self, item] {
    if (UIEfficientDP* cell = self.Get()) cell->Efficient(item);
  });
}

void UIEfficientDP::Efficient(int idx) {
  DataManager* data = dataMgr.Get();
  TutorialManager* tutorial = TutorialManager::CheckInstance();
  if (idx == UIEfficient::kIncomeItem && tutorial != nullptr && data != nullptr &&
      data->GetTutorialStep() == UIEfficient::kIncomeStep) {
    // The slot is emptied before the start, so the tutorial no longer points at this button once
    // it has been tapped.
    tutorial->targets[UIEfficient::kIncomeSlot] = nullptr;
  }
  AddDataManager* boosts = AddDataManager::CheckInstance();
  if (boosts == nullptr) return;
  UIEfficient* shop = GetComponentInParent<UIEfficient>();
  StageManager* stage = stageMgr.Get();
  // A refused start leaves the cell as it is, since nothing was redrawn, and passes the shop's
  // object along for the popup to hide.
  if (!boosts->EfficientStart(idx)) {
    if (stage != nullptr) {
      std::vector<engine::Ref<engine::GameObject>> hide;
      if (shop != nullptr) hide.emplace_back(&shop->GetGameObject());
      stage->OpenDiaShopPopup({}, std::move(hide));
    }
    return;
  }
  // Only the income item sends icons from its button toward the HUD; without a HUD or button the
  // effect is left out and the boost still counts.
  if (idx == UIEfficient::kIncomeItem && stage != nullptr) {
    UIMain* hud = stage->GetMainUI();
    UIMenuButton* from = button.Get();
    if (hud != nullptr && from != nullptr) {
      stage->MakeVezierEffectUI(CustomNumeric(), hud->GetEffectTarget(CustomNumeric()),
                                &from->GetTransform(), UIEfficient::kIncomeIcons);
    }
  }
  // Redraws all cells and counters, not just this one, because a start can change both the uses
  // left and the gems.
  if (shop != nullptr) shop->SetDP();
}

}  // namespace game
