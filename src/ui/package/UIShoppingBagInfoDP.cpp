/*
 * Draws one row of odds from a text of percentages, where a field's position decides its grade.
 * Fields other than "0" are packed in order onto the first icon children, and the remaining icons
 * are hidden. The row and its icons are then positioned together, so the two offsets at the end of
 * SetDP must be changed as a pair.
 */
#include "ui/package/UIShoppingBagInfoDP.h"

#include <string_view>
#include <vector>

#include "core/Extensions.h"
#include "economy/PackageDataManager.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "engine/Transform.h"

namespace game {

// Positions 0 to 3 are grades 1 to 4, and positions 4 and 5 are grade 4 with sub-grades 1 and 2.
std::pair<int, int> UIShoppingBagInfoDP::GetValueData(int fCount) {
  switch (fCount) {
    case 0:
      return {1, 0};
    case 1:
      return {2, 0};
    case 2:
      return {3, 0};
    case 3:
      return {4, 0};
    case 4:
      return {4, 1};
    case 5:
      return {4, 2};
    default:
      return {0, 0};
  }
}

void UIShoppingBagInfoDP::SetDP(const std::string& prob, int lv, bool isFocus) {
  if (engine::Image* b = bg.Get()) b->GetGameObject().SetActive(!isFocus);
  if (engine::Image* f = focusBg.Get()) f->GetGameObject().SetActive(isFocus);
  engine::GameObject* row = icons.Get();
  if (row == nullptr) return;
  engine::Transform& at = row->GetTransform();
  const std::vector<std::string> fields = PackageDataManager::RewardFields(prob);
  // n counts icons used while k counts fields read. With fields 0, 30, 70 the first is skipped, k
  // = 1 puts grade 2 on icon 0, k = 2 puts grade 3 on icon 1, and n ends at 2.
  int n = 0;
  for (std::size_t k = 0; k < fields.size() && n < at.ChildCount(); ++k) {
    if (fields[k] == "0") continue;
    const auto [grade, sub] = GetValueData(static_cast<int>(k));
    engine::Transform* icon = at.GetChild(n);
    icon->GetGameObject().SetActive(true);
    if (auto* picture = icon->GetGameObject().GetComponent<engine::Image>()) {
      Extensions::SetImgSprite(*picture, "UI/costume/shop_costume" + std::to_string(grade), true);
    }
    std::vector<engine::Text*> labels =
        icon->GetGameObject().GetComponentsInChildren<engine::Text>(true);
    if (!labels.empty()) labels[0]->SetText(fields[k] + "%");
    if (labels.size() > 1) {
      engine::Transform* badge = labels[1]->GetTransform().Parent();
      if (sub != 0) labels[1]->SetText("+" + std::to_string(sub));
      if (badge != nullptr) badge->GetGameObject().SetActive(sub != 0);
    }
    ++n;
  }
  auto* rect = dynamic_cast<engine::RectTransform*>(&at);
  if (engine::Text* l = level.Get()) {
    l->GetGameObject().SetActive(lv != 0);
    if (lv != 0) l->SetText("Lv." + std::to_string(lv));
  }
  if (rect != nullptr) {
    // 71 is half of kIconStep. For two icons the row moves to 142 - 355 = -213 and the icons stand
    // at 142 and 284 inside it, which gives -71 and 71, even around the middle. A row with a level
    // stays at 58 to leave its label in place.
    rect->SetAnchoredPosition({lv != 0 ? 58.0f : 71.0f * static_cast<float>(n) - 355.0f, 0});
  }
  // The shown icons are packed against the row's right end, so the row's own move is all
  // that centres them.
  for (int i = 0; i < at.ChildCount(); ++i) {
    engine::Transform* icon = at.GetChild(i);
    // An earlier call may have shown more icons than this one needs.
    if (i >= n) {
      icon->GetGameObject().SetActive(false);
      continue;
    }
    if (auto* r = dynamic_cast<engine::RectTransform*>(icon)) {
      r->SetAnchoredPosition({kIconStep * static_cast<float>(i - n) + kIconStep / 2 + 355.0f, 0});
    }
  }
}

}  // namespace game
