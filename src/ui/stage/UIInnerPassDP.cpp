/*
 * Fills one stage row of a pass track from its table row and the player's saved pass, and carries
 * a tap on a claim button through to the payout. SetDP first puts the row back to a neutral look,
 * then brings each of its two rewards into one of three states: locked with a notice, claimable,
 * or claimed. A claim goes to AddDataManager, and the gem count that comes back goes on to the
 * owning UIInnerPass for its popup. A row can be filled again, so whatever a fill changes has to
 * be undone or overwritten by the next one.
 */
#include "ui/stage/UIInnerPassDP.h"

#include <fmt/format.h>

#include <string>

#include "core/Extensions.h"
#include "data/LanguageData.h"
#include "economy/AddDataManager.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "ui/common/UIMenuButton.h"
#include "ui/stage/UIInnerPass.h"
#include "ui/stage/UIStage.h"

namespace game {
namespace {

constexpr const char* kPassOn = "Map/pass/pass_on";
constexpr const char* kPassOff = "Map/pass/pass_off";
constexpr const char* kEnergyOn = "Map/pass/energy_on";
constexpr const char* kEnergyOff = "Map/pass/energy_off";

void Show(const engine::Component* part, bool shown) {
  if (part != nullptr) part->GetGameObject().SetActive(shown);
}

// A claim button's own picture and the first picture among its children (the gem).
void Tint(UIMenuButton& button, engine::Color color) {
  if (auto* own = button.GetComponent<engine::Image>()) own->SetColor(color);
  if (auto* gem = Extensions::GetComponentInOnlyChildren<engine::Image>(button.GetTransform())) {
    gem->SetColor(color);
  }
}

// Undoes what Claimed did to a button and drops the action of the last fill, which still holds
// that fill's location and stage.
void Neutral(UIMenuButton* button) {
  if (button == nullptr) return;
  button->SetEnabled(true);
  Tint(*button, UIInnerPassDP::kWhite);
  button->ClearAction();
}

// A claimed reward: its check shown, its price and button gray, the button inert.
void Claimed(engine::Image* check, engine::Text* price, UIMenuButton* button) {
  Show(check, true);
  if (price != nullptr) price->SetColor(UIInnerPassDP::kGray);
  if (button != nullptr) {
    Tint(*button, UIInnerPassDP::kGray);
    button->SetEnabled(false);
  }
}

}  // namespace

// Leaves the two locks alone, since SetDP sets them either way on each fill. The stage pictures go
// to their unreached look, which SetImageOn turns over for an open stage.
void UIInnerPassDP::ResetDP() {
  if (engine::Text* p = freePrice.Get()) p->SetColor(kWhite);
  if (engine::Text* p = premiumPrice.Get()) p->SetColor(kWhite);
  Show(freeCheck.Get(), false);
  Show(premiumCheck.Get(), false);
  Neutral(btnFreeGet.Get());
  Neutral(btnPremiumGet.Get());
  if (engine::Image* icon = stageIcon.Get()) icon->SetColor(kGray);
  if (engine::Image* grade = stageGrade.Get()) Extensions::SetImgSprite(*grade, kPassOff, true);
  if (engine::Image* energy = stageEnergy.Get()) {
    Extensions::SetImgSprite(*energy, kEnergyOff, false);
  }
}

void UIInnerPassDP::SetImageOn() {
  if (engine::Image* icon = stageIcon.Get()) icon->SetColor(kWhite);
  if (engine::Image* grade = stageGrade.Get()) Extensions::SetImgSprite(*grade, kPassOn, true);
  if (engine::Image* energy = stageEnergy.Get())
    Extensions::SetImgSprite(*energy, kEnergyOn, false);
}

void UIInnerPassDP::SetDP(const Pass_Data& row, const Pass& userData, bool isOpen) {
  ManagerCheck();
  ResetDP();
  // The actions below run long after this call, so they hold a Ref and test it at the tap instead
  // of keeping a bare this.
  engine::Ref<UIInnerPassDP> self(this);
  const int location = row.local_num;
  const int stage = row.target_stage;
  // Location and stage are copied, because the table row is only a reference and may be gone by
  // the time of the tap.
  auto claim = [self, location, stage](bool premium) {
    return [self, location, stage, premium] {
      if (UIInnerPassDP* cell = self.Get()) cell->GetReward(location, stage, premium);
    };
  };
  // Keeps the key's pointer, not its text, so pass string literals only. The message is looked up
  // at the tap.
  auto notice = [self](const char* key) {
    return [self, key] {
      if (UIInnerPassDP* cell = self.Get()) cell->OpenInfoPopup(LanguageData::LoadStr(key));
    };
  };

  if (engine::Text* p = freePrice.Get()) p->SetText(std::to_string(row.reward_quantity));
  Show(freeLock.Get(), !isOpen);
  if (UIMenuButton* free = btnFreeGet.Get()) {
    if (!isOpen) {
      free->SetAction(notice("local_pass_reward_lock"));
    } else if (userData.rewardFreeStage < stage) {
      // The saved number works as a high-water mark: with rewardFreeStage at 3, stages 1 to 3 show
      // as claimed and an open stage 4 can be claimed.
      free->SetAction(claim(false));
    } else {
      Claimed(freeCheck.Get(), freePrice.Get(), free);
    }
  }

  if (engine::Image* icon = stageIcon.Get()) {
    Extensions::SetImgSprite(*icon, fmt::format("Map/stage_icon_{}_{}", location, stage),
                             kStageIconScale);
  }
  if (isOpen) SetImageOn();

  if (engine::Text* p = premiumPrice.Get()) p->SetText(std::to_string(row.pre_reward_quantity));
  const bool premiumOpen = isOpen && userData.isPremium;
  Show(premiumLock.Get(), !premiumOpen);
  if (UIMenuButton* premium = btnPremiumGet.Get()) {
    if (!premiumOpen) {
      // A premium owner on a stage not reached yet is told what a free reward would say: it
      // is the stage, not the purchase, that is missing.
      premium->SetAction(
          notice(userData.isPremium ? "local_pass_reward_lock" : "local_pre_pass_notice"));
    } else if (userData.rewardPremiumStage < stage) {
      // The premium reward has a mark of its own, so one side of a row can be claimed while the
      // other still waits.
      premium->SetAction(claim(true));
    } else {
      Claimed(premiumCheck.Get(), premiumPrice.Get(), premium);
    }
  }
}

void UIInnerPassDP::GetReward(int location, int stage, bool isPremium) {
  AddDataManager* add = AddDataManager::CheckInstance();
  const int gems = add != nullptr ? add->GetPassReward(location, stage, isPremium) : 0;
  if (UIInnerPass* track = innerPass.Get()) track->RewardPopup(gems);
}

void UIInnerPassDP::OpenInfoPopup(const std::string& text) {
  if (auto* map = GetGameObject().GetComponentInParent<UIStage>(true)) map->OpenPopup(text);
}

}  // namespace game
