/*
 * Draws one reward cell, either from a package line, whose quantity is text, or from a bare type
 * and number. Both SetDP overloads first bind the cell's button and put the frame and badges back
 * to plain, because a cell can be refilled with another kind of reward. Costumes then get their
 * grade look from CostumeLook. A tap goes through OpenRewardInfoPopup to the stage's reward info
 * panel.
 */
#include "ui/package/UIPackageRewardDP.h"

#include <string>
#include <vector>

#include "core/Extensions.h"
#include "data/LanguageData.h"
#include "economy/CostumeDataManager.h"
#include "economy/PackageDataManager.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "engine/Transform.h"
#include "stage/StageManager.h"
#include "ui/common/UIMenuButton.h"

namespace game {
namespace {

constexpr const char* kFrame = "UI/package/ui_img_shop_back";

// Takes null so that callers can pass the result of Ref::Get() unchecked.
void Show(engine::Component* part, bool shown) {
  if (part != nullptr) part->GetGameObject().SetActive(shown);
}

}  // namespace

void UIPackageRewardDP::BindInfoButton(int rewardType, int value) {
  UIMenuButton* button = GetComponent<UIMenuButton>();
  if (button == nullptr) return;
  button->ClearAction();
  engine::Ref<UIPackageRewardDP> self(this);
  // Type and value are copied into the action, so each refill must bind again or a tap would open
  // the previous reward.
  button->SetAction([self, rewardType, value] {
    if (UIPackageRewardDP* cell = self.Get()) cell->OpenRewardInfoPopup(rewardType, value);
  });
}

void UIPackageRewardDP::SetDP(const Package_list& rewardData) {
  ManagerCheck();
  const std::vector<std::string> fields = PackageDataManager::RewardFields(rewardData.quantity);
  const int value = PackageDataManager::RewardValue(rewardData.quantity);
  std::string path;
  if (StageManager* stage = stageMgr.Get()) {
    path = stage->GetRewardPathByTypeValue(rewardData.type, rewardData.quantity);
  }
  BindInfoButton(rewardData.type, value);
  // With no path the picture already in the cell stays.
  if (engine::Image* picture = icon.Get(); picture != nullptr && !path.empty()) {
    Extensions::SetImgSprite(*picture, path, true);
  }
  // A costume shown here earlier would otherwise leave its badges on the next reward.
  Show(equipType.Get(), false);
  Show(subGrade.Get(), false);
  if (engine::Image* frame = bg.Get()) Extensions::SetImgSprite(*frame, kFrame, false);
  engine::Text* caption = explain.Get();
  // Bags and costumes are captioned with the second field; a quantity with a single field gives
  // them an empty caption.
  const std::string second = fields.size() > 1 ? fields[1] : std::string();
  switch (rewardData.type) {
    case PackageDataManager::kRewardBag:
      if (caption != nullptr) caption->SetText(second);
      break;
    case PackageDataManager::kRewardCostume:
      if (CostumeDataManager* costumes = CostumeDataManager::CheckInstance()) {
        // A costume without a table row keeps the plain frame and no badges, but still gets its
        // caption.
        if (const Costume_Data* row = costumes->GetCostumeDataByIdx(value)) CostumeLook(*row);
      }
      if (caption != nullptr) caption->SetText(second);
      break;
    case PackageDataManager::kRewardAdSkip:
    case PackageDataManager::kRewardBase:
      // For these two types the whole quantity text is a language key and not an amount.
      if (caption != nullptr) caption->SetText(LanguageData::LoadStr(rewardData.quantity));
      break;
    case PackageDataManager::kRewardPass:
      if (caption != nullptr) caption->SetText(LanguageData::LoadStr("local_pre_pass"));
      break;
    default:
      // Types up to the gem show their first field, so the split must yield at least one; other
      // types that reach this branch keep the caption they had.
      if (rewardData.type <= PackageDataManager::kRewardGem && caption != nullptr) {
        caption->SetText(fields.front());
      }
      break;
  }
}

void UIPackageRewardDP::SetDP(int rewardType, int rewardValue, bool bgSet) {
  ManagerCheck();
  if (engine::Image* own = GetComponent<engine::Image>()) {
    // Only the alpha changes, so the cell stays active and its button remains bound even without a
    // visible background.
    engine::Color white{1, 1, 1, bgSet ? 1.0f : 0.0f};
    own->SetColor(white);
  }
  BindInfoButton(rewardType, rewardValue);
  Show(equipType.Get(), false);
  Show(subGrade.Get(), false);
  if (engine::Image* frame = bg.Get()) Extensions::SetImgSprite(*frame, kFrame, false);
  engine::Text* caption = explain.Get();
  if (rewardType == PackageDataManager::kRewardGem) {
    if (caption != nullptr) caption->SetText(std::to_string(rewardValue));
    // A gem leaves before the caption is hidden below, and its picture is not touched by this
    // overload.
    return;
  }
  if (rewardType > PackageDataManager::kRewardCostume) return;
  if (rewardType == PackageDataManager::kRewardCostume) {
    if (CostumeDataManager* costumes = CostumeDataManager::CheckInstance()) {
      if (const Costume_Data* row = costumes->GetCostumeDataByIdx(rewardValue)) {
        CostumeLook(*row);
        // There is no reward path here as in the other overload, so the picture's name is looked
        // up by costume number and grade.
        const Costume_Info look = costumes->GetCostumeInfo(row->costume_num, row->grade);
        if (engine::Image* picture = icon.Get()) {
          Extensions::SetImgSprite(*picture, "UI/costume/icon/" + look.img, true);
        }
      }
    }
  }
  // Reached by costumes, with or without a table row, and by the other types up to the costume
  // except the gem.
  Show(caption, false);
}

void UIPackageRewardDP::CostumeLook(const Costume_Data& costume) {
  const std::string grade = std::to_string(costume.grade);
  if (engine::Image* frame = bg.Get()) {
    Extensions::SetImgSprite(*frame, "UI/costume/back_grade_" + grade, false);
  }
  if (engine::Image* badge = equipType.Get()) {
    Extensions::SetImgSprite(*badge, "UI/costume/type_grade_" + grade, true);
    // The badge is an image itself, so the slot icon is sought among its children only.
    if (auto* slot =
            Extensions::GetComponentInOnlyChildren<engine::Image>(badge->GetTransform(), true)) {
      Extensions::SetImgSprite(*slot, "UI/costume/icon_type_" + std::to_string(costume.slot), true);
    }
    Show(badge, true);
  }
  // Sub-grade 0 means no badge, and both callers have hidden it before coming here.
  if (costume.sub_grade == 0) return;
  if (engine::Image* badge = subGrade.Get()) {
    Show(badge, true);
    // The badge art follows the grade and the label the sub-grade: grade 4 with sub-grade 2 uses
    // sub_grade_4 and reads "+2".
    Extensions::SetImgSprite(*badge, "UI/costume/sub_grade_" + grade, true);
    if (auto* label = badge->GetGameObject().GetComponentInChildren<engine::Text>(true)) {
      Extensions::SetTextMtrl(*label, "UI/costume/Maplestory_Bold_SDF_grade_" + grade);
      label->SetText("+" + std::to_string(costume.sub_grade));
    }
  }
}

void UIPackageRewardDP::OpenRewardInfoPopup(int rewardType, int value) {
  // Each filled cell with a button gets a tap action whatever its type, so types outside the gem
  // to costume range are turned away here.
  if (rewardType < PackageDataManager::kRewardGem ||
      rewardType > PackageDataManager::kRewardCostume) {
    return;
  }
  if (StageManager* stage = stageMgr.Get()) stage->OpenRewardInfo(rewardType, value, 1);
}

}  // namespace game
