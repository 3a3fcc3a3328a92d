/*
 * Fills one ability row with its grade picture and its coloured text, and locks it when the
 * ability's grade is above the current grade. SetDP does the whole fill, while ResetDP renews only
 * the text and lock state of a row already filled. Both hand a locked row to BindLocked, which
 * ties the row's button to the pop-up that contains it.
 */
#include "ui/costume/UIAbilityDP.h"

#include <fmt/format.h>

#include <string>

#include "core/Extensions.h"
#include "data/LanguageData.h"
#include "economy/CostumeDataManager.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "ui/common/UIMenuButton.h"
#include "ui/costume/PopupCostume.h"
#include "ui/costume/UICostume.h"

namespace game {
namespace {

constexpr int kTopGrade = 6;

std::string OptionKey(const Costume_Ability& ability) {
  return "cos_option_" + std::to_string(static_cast<int>(ability.type));
}

void Show(engine::GameObject* part, bool shown) {
  if (part != nullptr) part->SetActive(shown);
}

}  // namespace

void UIAbilityDP::Awake() {
  UIBase::Awake();
  costumeMgr = CostumeDataManager::CheckInstance();
}

// Looks the manager up again if Awake left it null, and keeps the result for later fills.
CostumeDataManager* UIAbilityDP::Manager() {
  ManagerCheck();
  if (costumeMgr == nullptr) costumeMgr = CostumeDataManager::getInstance();
  return costumeMgr;
}

std::string UIAbilityDP::AbilityText(CostumeDataManager& costumes, const Costume_Ability& ability) {
  // A top-grade ability is the costume's own, named after it and without a value.
  if (ability.grade == kTopGrade) {
    return fmt::format(
        "{} {}",
        LanguageData::LoadStr(costumes.GetCostumeInfo(ability.purposeNum, kTopGrade).costume_name),
        LanguageData::LoadStr(OptionKey(ability)));
  }
  return LanguageData::LoadStr(OptionKey(ability)) + " " + Extensions::RateString(ability.value);
}

// The blur and lock show even when the row has no button. The button itself stays visible only
// inside the costume screen, under a pop-up, and with isInfo false.
void UIAbilityDP::BindLocked(const std::shared_ptr<Costume_Ability>& ability, bool plus,
                             bool isInfo) {
  Show(blurImg.Get(), true);
  Show(lockImg.Get(), true);
  UIMenuButton* button = buttonDirect.Get();
  if (button == nullptr) return;
  button->GetGameObject().SetActive(true);
  if (auto* picture = button->GetComponent<engine::Image>()) {
    Extensions::SetImgSprite(*picture, plus ? "UI/costume/ui_btn_plus" : "UI/costume/ui_btn_info",
                             false);
  }
  auto* popup = GetGameObject().GetComponentInParent<PopupCostume>(true);
  const bool inScreen = GetGameObject().GetComponentInParent<UICostume>(true) != nullptr;
  // A reused row may still carry the action of an earlier ability, so that goes first.
  button->ClearAction();
  if (inScreen && popup != nullptr) {
    engine::Ref<PopupCostume> owner(popup);
    // The action holds the ability itself but reaches the pop-up through a Ref, tested at the
    // press because the pop-up may be gone by then.
    button->SetAction([owner, ability] {
      if (PopupCostume* p = owner.Get()) p->OpenInnerPopup(Costume_Popup_Type::upgrade, ability);
    });
  } else {
    button->GetGameObject().SetActive(false);
  }
  if (isInfo) button->GetGameObject().SetActive(false);
}

// A null ability leaves the row as it was. An unlocked ability doesn't hide an earlier lock;
// ResetDP does that.
void UIAbilityDP::SetDP(const std::shared_ptr<Costume_Ability>& ability, int currentGrade,
                        Costume_Popup_Type /*type*/, bool isInfo) {
  if (!ability) return;
  CostumeDataManager* costumes = Manager();
  if (engine::Image* grade = gradeImg.Get()) {
    Extensions::SetImgSprite(*grade, "UI/costume/avility_grade_" + std::to_string(ability->grade),
                             true);
  }
  if (engine::Text* text = explain.Get()) {
    const engine::Color32 c = CostumeDataManager::GetColorByGrade(ability->grade);
    // Bytes become fractions of one: 51 gives 0.2.
    text->SetColor({c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f});
    text->SetText(AbilityText(*costumes, *ability));
  }
  if (currentGrade < ability->grade) {
    // From grade 1, abilities of grade 2 and 3 get the plus picture and grade 4 the info picture.
    const bool plus =
        (currentGrade < 3 && ability->grade == 3) || ability->grade - currentGrade == 1;
    BindLocked(ability, plus, isInfo);
  }
}

void UIAbilityDP::ResetDP(const std::shared_ptr<Costume_Ability>& ability, int currentGrade,
                          bool isInfo) {
  if (!ability) return;
  if (engine::Text* text = explain.Get()) text->SetText(AbilityText(*Manager(), *ability));
  // Unlocked is the starting state; BindLocked below turns the parts on again if the grade still
  // falls short.
  Show(blurImg.Get(), false);
  Show(lockImg.Get(), false);
  if (UIMenuButton* button = buttonDirect.Get()) {
    button->ClearAction();
    button->GetGameObject().SetActive(false);
  }
  if (currentGrade < ability->grade) {
    const bool plus = (currentGrade < 3 && ability->grade == 3) ||
                      (ability->grade <= 4 && ability->grade - currentGrade == 1);
    BindLocked(ability, plus, isInfo);
  }
}

}  // namespace game
