/*
 * Fills one costume cell with its picture and marks, and plays the reveal used for rewards. The
 * fill methods go through Look for the frame, icon, slot, level and sub-grade, then switch the
 * marks that suit the mode. Those given a shared costume keep it in currentCostume, which the tap
 * handlers and EndReveal read later. Taps are passed up to the enclosing screen or grid. For a
 * reward, SetRewardDP has to come before StartReward or SkipEffect, since it stores what EndReveal
 * shows.
 */
#include "ui/costume/UICostumeListDP.h"

#include <algorithm>
#include <string>
#include <utility>

#include "core/Extensions.h"
#include "data/LanguageData.h"
#include "economy/CostumeDataManager.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "ui/common/UIMenuButton.h"
#include "ui/costume/PopupCostume.h"
#include "ui/costume/UICostume.h"
#include "ui/costume/UICostumeList.h"

namespace game {
namespace {

// Switches the part's whole object, so its children go with it; a reference left unset is skipped.
void Show(engine::Component* part, bool shown) {
  if (part != nullptr) part->GetGameObject().SetActive(shown);
}

void Sprite(engine::Image* image, const std::string& path) {
  if (image != nullptr) Extensions::SetImgSprite(*image, path, true);
}

// The true argument includes hidden children, so a badge's label can be written while the badge is
// still switched off.
engine::Text* TextOf(engine::Component* part) {
  return part != nullptr ? part->GetGameObject().GetComponentInChildren<engine::Text>(true)
                         : nullptr;
}

}  // namespace

void UICostumeListDP::Awake() {
  UIBase::Awake();
  costumeMgr = CostumeDataManager::CheckInstance();
}

// The pointer taken in Awake may be null, so it is fetched again here on use and then kept.
CostumeDataManager* UICostumeListDP::Manager() {
  ManagerCheck();
  if (costumeMgr == nullptr) costumeMgr = CostumeDataManager::getInstance();
  return costumeMgr;
}

void UICostumeListDP::Look(int num, int grade, int subGrade, const std::string& levelText) {
  CostumeDataManager* costumes = Manager();
  // When no row matches, d is null and the slot icon and its frame keep what they showed before.
  const Costume_Data* d = costumes->GetCostumeDataByNum(num, grade, subGrade);
  const std::string g = std::to_string(grade);
  if (auto* own = GetComponent<engine::Image>()) {
    Extensions::SetImgSprite(*own, "UI/costume/back_grade_" + g, false);
  }
  Sprite(costumeImg.Get(), "UI/Costume/icon/" + costumes->GetCostumeInfo(num, grade).img);
  if (d != nullptr) {
    engine::Image* type = costumeType.Get();
    Sprite(type, "UI/costume/icon_type_" + std::to_string(d->slot));
    if (type != nullptr && type->GetTransform().Parent() != nullptr) {
      Sprite(type->GetTransform().Parent()->GetGameObject().GetComponent<engine::Image>(),
             "UI/costume/type_grade_" + std::to_string(d->grade));
    }
  }
  const std::string font = "UI/costume/Maplestory_Bold_SDF_grade_" + g;
  if (engine::Text* label = level.Get()) {
    Extensions::SetTextMtrl(*label, font);
    label->SetText(levelText);
  }
  if (engine::Image* badge = upgrade.Get()) {
    // Set both ways because a cell can be filled again: sub-grade 0 hides a badge left from the
    // previous costume, while grade 3 with sub-grade 2 shows sub_grade_3 and "+2".
    badge->GetGameObject().SetActive(subGrade != 0);
    if (subGrade != 0) {
      Sprite(badge, "UI/costume/sub_grade_" + g);
      if (engine::Text* plus = TextOf(badge)) {
        Extensions::SetTextMtrl(*plus, font);
        plus->SetText("+" + std::to_string(subGrade));
      }
    }
  }
}

void UICostumeListDP::WornBadge(const Costume& costume, CostumeListUI_Type type) {
  engine::Image* badge = equip.Get();
  if (badge == nullptr) return;
  // The wardrobe mode gets no worn badge; only the two synthesis modes point out a worn costume.
  const bool shown = type != CostumeListUI_Type::none && costume.isEquip;
  badge->GetGameObject().SetActive(shown);
  if (shown) {
    if (engine::Text* label = TextOf(badge)) label->SetText(LanguageData::LoadStr("wearing"));
  }
}

void UICostumeListDP::SetDP(std::shared_ptr<Costume> costume, bool isTouchEnable,
                            CostumeListUI_Type type) {
  if (!costume) return;
  currentCostume = std::move(costume);
  // The parameter has been moved from and is empty by now, so the rest reads through
  // currentCostume.
  const Costume& c = *currentCostume;
  Look(c.costumeNum, c.grade, c.subGrade, "Lv." + std::to_string(c.level));
  Show(recommend.Get(), false);
  WornBadge(c, type);
  if (isTouchEnable) {
    if (auto* button = GetComponentInChildren<UIMenuButton>(true)) {
      button->SetSoundEnable(true, UIButton::ClickType::click);
      button->SetSoundEnable(false, UIButton::ClickType::down);
      button->SetSoundEnable(false, UIButton::ClickType::up);
      button->ClearAction();
      if (type == CostumeListUI_Type::none) {
        // The handler captures the cell, not the costume, so a tap uses whatever currentCostume
        // holds at that moment.
        button->SetAction([this] { ClickInfo(); });
      } else {
        button->SetAction([this] { ClickSynthesize(); });
      }
    }
  }
  Show(check.Get(), false);
  if (type == CostumeListUI_Type::none) {
    Show(redDot.Get(), false);
    Show(recommend.Get(), Manager()->IsRecommendCostume(c));
  } else {
    Show(recommend.Get(), false);
    Show(redDot.Get(), Manager()->IsSynthesizableCostume(c));
    Show(check.Get(), c.isCheck);
  }
  // Comes after the mode's marks to override them: a cell without touch shows no recommendation,
  // even in the wardrobe mode.
  if (!isTouchEnable) Show(recommend.Get(), false);
}

void UICostumeListDP::SetDP(std::shared_ptr<Costume> costume, CostumeListUI_Type type) {
  if (!costume) return;
  currentCostume = std::move(costume);
  // The zero vector means that no scale was set and would shrink the cell to nothing, so it
  // becomes 1; a scale set before the call is kept.
  if (scale == engine::Vector3{0, 0, 0}) scale = {1, 1, 1};
  GetTransform().SetLocalScale(scale);
  const Costume& c = *currentCostume;
  Look(c.costumeNum, c.grade, c.subGrade, "Lv." + std::to_string(c.level));
  WornBadge(c, type);
  Show(check.Get(), false);
  Show(redDot.Get(), false);
  Show(recommend.Get(), false);
}

void UICostumeListDP::SetDP(int costumeNum, int grade, int subGrade, bool isTouch, int /*DpNum*/) {
  Look(costumeNum, grade, subGrade, "Lv.1");
  if (isTouch) {
    if (auto* button = GetComponent<UIMenuButton>()) {
      button->SetSoundEnable(true, UIButton::ClickType::click);
      button->ClearAction();
      button->SetAction([this] { ClickSynthesize(); });
    }
  } else if (auto* button = GetComponentInChildren<UIMenuButton>(true)) {
    button->SetEnabled(false);
  }
  Show(equip.Get(), false);
  Show(recommend.Get(), false);
  Show(redDot.Get(), false);
  Show(check.Get(), false);
}

void UICostumeListDP::SetRewardDP(std::shared_ptr<Costume> costume, bool isBenefit, int bagType) {
  if (!costume) return;
  currentCostume = std::move(costume);
  Costume& c = *currentCostume;
  Look(c.costumeNum, c.grade, c.subGrade, "Lv." + std::to_string(c.level));
  Show(recommend.Get(), false);
  if (engine::Text* mark = TextOf(recommend.Get())) {
    if (bagType == 4) mark->SetText(LanguageData::LoadStr("shopping_bag_bonus_2_2"));
    if (bagType == 3) mark->SetText(LanguageData::LoadStr("shopping_bag_bonus_1_2"));
  }
  isRewardBenefit = isBenefit;
  // The answer is stored on the shared costume itself, and EndReveal reads it from there once the
  // reveal is over.
  c.isSynthesizable = Manager()->IsSynthesizableCostume(c);
  Show(recommend.Get(), false);
  Show(redDot.Get(), false);
}

void UICostumeListDP::ClickInfo() {
  if (auto* screen = GetGameObject().GetComponentInParent<UICostume>(true)) {
    screen->OpenPopup(Costume_Popup_Type::equip_info, currentCostume);
  }
}

void UICostumeListDP::ClickSynthesize() {
  if (auto* list = GetGameObject().GetComponentInParent<UICostumeList>(true)) {
    list->SetSynthesizeList(currentCostume);
  }
}

void UICostumeListDP::Fade(float alpha) {
  const engine::Color white{1, 1, 1, alpha};
  for (auto* image : GetGameObject().GetComponentsInChildren<engine::Image>(true)) {
    image->SetColor(white);
  }
  for (auto* text : GetGameObject().GetComponentsInChildren<engine::Text>(true)) {
    text->SetColor(white);
  }
}

// Moves the pivot without moving the picture, by shifting the position by the scaled size times
// the pivot change. For size 200 by 100, scale 1.3 and a pivot going from 0,0 to 0.5,0.5, the
// shift is 130, 65. Repeating the call with the same pivot shifts nothing.
void UICostumeListDP::SetPivot(engine::RectTransform& rect, engine::Vector2 newPivot) {
  const engine::Vector2 size = rect.Size();
  const engine::Vector3 s = rect.LocalScale();
  const engine::Vector2 old = rect.Pivot();
  rect.SetAnchoredPosition(
      rect.AnchoredPosition() +
      engine::Vector2{size.x * s.x * (newPivot.x - old.x), size.y * s.y * (newPivot.y - old.y)});
  rect.SetPivot(newPivot);
}

void UICostumeListDP::StartReward() {
  GetGameObject().SetActive(true);
  StartCoroutine(StartRewardEffect());
}

void UICostumeListDP::EndReveal() {
  Fade(1);
  GetTransform().SetLocalScale(kRevealTo);
  Show(redDot.Get(), currentCostume && currentCostume->isSynthesizable);
  Show(recommend.Get(), isRewardBenefit);
}

engine::Routine UICostumeListDP::StartRewardEffect() {
  Fade(0);
  // Set before the pivot changes, because SetPivot multiplies its shift by the current scale.
  GetTransform().SetLocalScale(kRevealFrom);
  if (auto* rect = dynamic_cast<engine::RectTransform*>(&GetTransform())) {
    SetPivot(*rect, {0.5f, 0.5f});
  }
  co_await engine::WaitForSeconds(kWaitSeconds);
  float elapsed = 0;
  while (elapsed < kRevealSeconds) {
    // Halfway, at 0.25 seconds, t is 0.5: alpha 0.5 and scale 1.2. The loop ends without drawing t
    // = 1, so EndReveal sets the exact final values.
    const float t = elapsed / kRevealSeconds;
    Fade(t);
    GetTransform().SetLocalScale(kRevealFrom + (kRevealTo - kRevealFrom) * std::min(t, 1.0f));
    co_await engine::NextFrame{};
    elapsed += static_cast<float>(GetWorld().GetClock().DeltaTime());
  }
  EndReveal();
}

void UICostumeListDP::SkipEffect() {
  // The running reveal has to stop first, or its next frame would overwrite the finished alpha and
  // scale.
  StopAllCoroutines();
  GetGameObject().SetActive(true);
  if (auto* rect = dynamic_cast<engine::RectTransform*>(&GetTransform())) {
    SetPivot(*rect, {0.5f, 0.5f});
  }
  EndReveal();
}

}  // namespace game
