/*
 * Explains a single package reward. SetData only stores the type, value and level; activating the
 * object runs OpenPanel, which picks the panel for the type and fills it before showing it. Gems
 * and bags share the common panel, while a costume is handed to the PopupCostume on the other one.
 */
#include "ui/package/PopupRewardInfo.h"

#include <memory>
#include <string>

#include "core/Extensions.h"
#include "data/LanguageData.h"
#include "economy/CostumeDataManager.h"
#include "economy/PackageDataManager.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Text.h"
#include "engine/Transform.h"
#include "ui/common/UIMenuButton.h"
#include "ui/costume/PopupCostume.h"

namespace game {

void PopupRewardInfo::Awake() {
  UIBase::Awake();
  costumeMgr = CostumeDataManager::CheckInstance();
  packageMgr = PackageDataManager::CheckInstance();
  Init();
}

void PopupRewardInfo::Init() {
  // Keeps the close button from being wired twice.
  if (initialised_) return;
  initialised_ = true;
  UIMenuButton* close = buttonClose.Get();
  if (close == nullptr) return;
  close->SetCloseUI(&GetGameObject());
  engine::Ref<PopupRewardInfo> self(this);
  close->SetAction([self] {
    if (PopupRewardInfo* info = self.Get()) info->HidePanels();
  });
}

// Needed at closing because OpenPanel switches one panel on without switching the other off; a gem
// shown after a costume would otherwise appear together with it.
void PopupRewardInfo::HidePanels() {
  if (engine::GameObject* panel = commonPanel.Get()) panel->SetActive(false);
  if (engine::GameObject* panel = equipPanel.Get()) panel->SetActive(false);
}

void PopupRewardInfo::SetData(int type, int value, int level) {
  rewardType = type;
  rewardValue = value;
  costumelevel = level;
}

void PopupRewardInfo::OnEnable() {
  OpenPanel();
}

// Looks up the parts of the common panel first, each of which may be missing: a missing picture or
// label is skipped and the rest is still filled.
void PopupRewardInfo::OpenPanel() {
  engine::GameObject* common = commonPanel.Get();
  engine::Image* picture =
      common != nullptr
          ? Extensions::GetComponentInOnlyChildren<engine::Image>(common->GetTransform(), true)
          : nullptr;
  engine::Text* name = picture != nullptr
                           ? picture->GetGameObject().GetComponentInChildren<engine::Text>(true)
                           : nullptr;
  engine::Text* description = subPanel ? Extensions::GetComponentInOnlyChildren<engine::Text>(
                                             subPanel->GetTransform(), true)
                                       : nullptr;

  switch (rewardType) {
    case PackageDataManager::kRewardCostume: {
      if (costumeMgr == nullptr) costumeMgr = CostumeDataManager::CheckInstance();
      std::shared_ptr<Costume> costume =
          costumeMgr != nullptr ? costumeMgr->GetCostumeByIdx(rewardValue) : nullptr;
      engine::GameObject* equip = equipPanel.Get();
      auto* popup = equip != nullptr ? equip->GetComponent<PopupCostume>() : nullptr;
      // Returns before any panel is activated, so the pop-up itself stays open without the
      // costume.
      if (!costume || popup == nullptr) {
        engine::Log::Error("Reward info: no costume row {} to show", rewardValue);
        return;
      }
      // The level shown is the one given to SetData. It and the costume must be set before the
      // panel is activated below.
      costume->level = costumelevel;
      popup->costume = std::move(costume);
      // The first button under the panel's direct children must close this surrounding pop-up as
      // well. This code runs at every costume showing, so the old actions are cleared first rather
      // than piling up.
      if (auto* first =
              Extensions::GetComponentInOnlyChildren<UIMenuButton>(equip->GetTransform(), true)) {
        first->ClearAction();
        first->SetCloseUI(&GetGameObject());
        engine::Ref<PopupRewardInfo> self(this);
        first->SetAction([self] {
          if (PopupRewardInfo* info = self.Get()) info->HidePanels();
        });
      }
      // Shown again when it already was, so the costume pop-up fills itself with this one.
      equip->SetActive(false);
      equip->SetActive(true);
      return;
    }
    case PackageDataManager::kRewardBag: {
      // The bag number completes the names: 3 gives the picture "UI/costume/shopping_icon_3" and
      // the text keys "shopping_bag_3" and "shopping_bag_explain_info_3".
      const std::string bag = std::to_string(rewardValue);
      if (picture != nullptr) {
        Extensions::SetImgSprite(*picture, "UI/costume/shopping_icon_" + bag, true);
      }
      if (name != nullptr) name->SetText(LanguageData::LoadStr("shopping_bag_" + bag));
      if (description != nullptr) {
        description->SetText(LanguageData::LoadStr("shopping_bag_explain_info_" + bag));
      }
      if (common != nullptr) common->SetActive(true);
      return;
    }
    case PackageDataManager::kRewardGem:
      if (picture != nullptr) Extensions::SetImgSprite(*picture, "UI/shopDia", true);
      if (name != nullptr) name->SetText(LanguageData::LoadStr("gem"));
      if (description != nullptr) description->SetText(LanguageData::LoadStr("gem_explain"));
      if (common != nullptr) common->SetActive(true);
      return;
    // A type without a panel of its own leaves both panels as they are.
    default:
      return;
  }
}

}  // namespace game
