/*
 * Runs and builds the pop-up that sets the old and the new odds of the levelled bag one above the
 * other. BuildUIShopBagLevelUp makes the hidden panel and fills in the references, Awake then ties
 * the confirm button to the host's close call, and SetData fills both rows before the pop-up is
 * shown.
 */
#include "ui/package/UIShopBagLevelUp.h"

#include <string>
#include <vector>

#include "data/LanguageData.h"
#include "economy/CostumeDataManager.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "ui/common/UIBuild.h"
#include "ui/common/UIMenuButton.h"
#include "ui/package/UIShoppingBagInfoDP.h"
#include "ui/special/UISpecial.h"

namespace game {

void UIShopBagLevelUp::Awake() {
  // The action holds a Ref and looks it up at the tap, so a tap after the pop-up is gone does
  // nothing.
  engine::Ref<UIShopBagLevelUp> self(this);
  if (UIMenuButton* confirm = buttonConfirm.Get()) {
    confirm->ClearAction();
    confirm->SetAction([self] {
      UIShopBagLevelUp* popup = self.Get();
      if (popup == nullptr) return;
      UISpecial::Close(popup->GetComponentInParent<UISpecial>(true), popup->GetGameObject());
    });
  }
}

// The levels are stored before the table is looked up, so PreLevel and NextLevel answer even if
// the manager is absent and the rows stay unfilled. Levels count from 1: level 3 reads rows[2],
// and level 0 has no row.
void UIShopBagLevelUp::SetData(int preLevel, int nextLevel) {
  preLevel_ = preLevel;
  nextLevel_ = nextLevel;
  CostumeDataManager* costumes = CostumeDataManager::CheckInstance();
  if (costumes == nullptr) return;
  const std::vector<ShoppingBagData> rows = costumes->GetBagDataList();
  auto fill = [&](UIShoppingBagInfoDP* row, int level) {
    // A level the table does not hold shows only its number.
    const bool known = level >= 1 && level <= static_cast<int>(rows.size());
    if (row != nullptr)
      row->SetDP(known ? rows[level - 1].probability : std::string(), level, false);
  };
  fill(preDP.Get(), preLevel);
  fill(nextDP.Get(), nextLevel);
}

UIShopBagLevelUp* BuildUIShopBagLevelUp(engine::Transform& parent) {
  using ui::Place;
  engine::Image* panel = ui::Panel(parent, "UIShopBagLevelUp", Place::Centre({1000, 700}));
  engine::Transform& p = panel->GetTransform();
  ui::Header(p, LanguageData::LoadStr("level_up"));
  UIShoppingBagInfoDP* pre = BuildUIShoppingBagInfoDP(p, "preDP", Place::Top({930, 124}, 170));
  ui::Label(p, "arrow", "\u25BC", Place::Top({120, 80}, 310), ui::Palette::kTitleSize,
            ui::Palette::kText, true);
  UIShoppingBagInfoDP* next = BuildUIShoppingBagInfoDP(p, "nextDP", Place::Top({930, 124}, 400));
  UIMenuButton* confirm = ui::Button(p, "buttonConfirm", LanguageData::LoadStr("check"),
                                     Place::Bottom({360, 110}, 60), ui::Look::Green);
  // Off before the component is added: Awake reads buttonConfirm and would bind nothing if it ran
  // before the assignments below.
  panel->GetGameObject().SetActive(false);

  auto* popup = panel->GetGameObject().AddComponent<UIShopBagLevelUp>();
  popup->preDP = pre;
  popup->nextDP = next;
  popup->buttonConfirm = confirm;
  return popup;
}

}  // namespace game
