/*
 * Drives the wardrobe's pop-ups by taps and checks both the screen and the save: joining two
 * costumes into one, paying gems for a direct grade-up, reading the costume info, and asking for a
 * grade that is out of reach. The save is stocked before the screen is opened, so the grid and
 * slots show it from the start. Synthesis and grade-up both end in the same result pop-up, which
 * has to be closed before the player is back at the synthesis or the info it came from.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/DataManager.h"
#include "data/LanguageData.h"
#include "economy/CostumeDataManager.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "engine/UIDriver.h"
#include "stage/StageManager.h"
#include "ui/CostumeFixture.h"
#include "ui/CostumeInfoLook.h"
#include "ui/UIMain.h"
#include "ui/common/UIMenuButton.h"
#include "ui/costume/PopupCostume.h"
#include "ui/costume/UIAbilityDP.h"
#include "ui/costume/UICostume.h"
#include "ui/costume/UICostumeList.h"
#include "ui/costume/UICostumeListDP.h"

namespace game {
namespace {

using testing::kHat1;
using testing::kTunic2;

class CostumePopupTest : public testing::CostumeFixture {
 protected:
  // The ability row of the costume info that shows the first ability of that grade.
  UIAbilityDP* RowOfGrade(const UICostume& screen, int costumeNum, int grade) {
    // The pop-up's rows are taken to follow the order of this list, so an ability's index is also
    // its row's index; at() throws if that row does not exist.
    CostumeDataManager::Abilities all = costumes->GetCostumeAbility(costumeNum, 6);
    for (std::size_t i = 0; i < all.size(); ++i) {
      if (all[i]->grade == grade) return screen.equipPopup->listAbilityDP.at(i).Get();
    }
    return nullptr;
  }
};

TEST_F(CostumePopupTest, TwoPicksOfARuleSynthesizeByTapsAndTheResultClosesOnlyAfterItsEffect) {
  std::shared_ptr<Costume> base = Give(kTunic2, 3);
  std::shared_ptr<Costume> material = Give(kTunic2);
  Give(kHat1);
  SetGems(0);
  UICostume& screen = Open();
  UICostumeList& list = *screen.costumeList;
  // The alert dot on the synthesize button: something can be synthesized.
  EXPECT_TRUE(Shown(list.buttonSynthesize->GetTransform().GetChild(1)));

  Tap(list.buttonSynthesize.Get());
  PopupCostume& popup = *screen.synthesizePopup;
  ASSERT_TRUE(Shown(&popup));
  EXPECT_EQ(list.type, CostumeListUI_Type::synthesize);
  EXPECT_TRUE(Shown(popup.espObject[0].Get()));
  EXPECT_FALSE(Shown(popup.espObject[1].Get()));

  Tap(CellOf(screen, base));
  EXPECT_EQ(list.type, CostumeListUI_Type::synthesize_pick);
  ASSERT_EQ(list.synthesizeList->size(), 1u);
  EXPECT_TRUE(base->isCheck);
  EXPECT_TRUE(Shown(popup.espObject[1].Get()));
  // Two slots for this rule: the third hidden, the row shifted to centre the two.
  EXPECT_FALSE(Shown(popup.espObject[6].Get()));
  EXPECT_EQ(static_cast<engine::RectTransform&>(*popup.espObject[6]->GetTransform().Parent())
                .AnchoredPosition(),
            (engine::Vector2{116.5f, -708.5f}));
  UIMenuButton& confirm = *popup.buttonConfirm;
  // Called directly rather than tapped, so the refusal is shown to come from the action itself,
  // whatever state the button is in.
  confirm.PlayAction();
  EXPECT_EQ(Owned()->size(), 3u) << "one pick cannot start a synthesis";

  // Tapping the base again starts over.
  Tap(CellOf(screen, base));
  EXPECT_TRUE(list.synthesizeList->empty());
  EXPECT_EQ(list.type, CostumeListUI_Type::synthesize);
  EXPECT_FALSE(base->isCheck);

  Tap(CellOf(screen, base));
  Tap(CellOf(screen, material));
  ASSERT_EQ(list.synthesizeList->size(), 2u);
  // The material is at level 1 and has no steps to pay back, so only the base's two steps add to
  // the 0 gems held.
  Tap(&confirm);
  // The base's levels come back as gems: 3 x (1 + 2).
  EXPECT_EQ(data->GetCurrentGem(), 9);
  SaveList<Costume> owned = Owned();
  // Three owned, two used up, one made: 3 - 2 + 1 = 2. The hat stays, and the new costume is last
  // in the list.
  ASSERT_EQ(owned->size(), 2u);
  std::shared_ptr<Costume> made = owned->back();
  EXPECT_EQ(made->costumeNum, 2);
  EXPECT_EQ(made->grade, 2);
  EXPECT_EQ(made->level, 1);

  PopupCostume& result = *screen.resultPopup;
  ASSERT_TRUE(Shown(&result));
  EXPECT_EQ(result.subText[0]->GetText(), LanguageData::LoadStr("synthesize_success"));
  // This tap comes before the clock has moved, so it must be ignored; once 1.2 seconds have
  // passed, the same tap closes the result.
  Tap(result.buttonClose.Get());
  EXPECT_TRUE(Shown(&result)) << "the close button waits for the effect";
  Finger().Advance(1.2);
  EXPECT_TRUE(Shown(result.subText[4].Get()));
  Tap(result.buttonClose.Get());
  EXPECT_FALSE(Shown(&result));
  EXPECT_TRUE(Shown(&popup));
  EXPECT_TRUE(list.synthesizeList->empty());
  EXPECT_EQ(list.type, CostumeListUI_Type::synthesize);

  // Closing the synthesis puts the grid back to the plain wardrobe.
  Tap(popup.buttonClose.Get());
  EXPECT_FALSE(Shown(&popup));
  EXPECT_EQ(list.type, CostumeListUI_Type::none);
  EXPECT_TRUE(Shown(list.buttonSynthesize.Get()));
}

TEST_F(CostumePopupTest, ADirectGradeUpIsPaidInGemsKeepsTheCostumeWornAndReturnsToItsInfo) {
  std::shared_ptr<Costume> hat = Give(kHat1, 4);
  hat->isEquip = true;
  SetGems(20);
  UICostume& screen = Open();
  // A worn costume is not in the grid, so its info is reached through the slot's cell.
  Tap(screen.equipSlot.at(1).Get());
  PopupCostume& info = *screen.equipPopup;
  ASSERT_TRUE(Shown(&info));
  UIAbilityDP* next = RowOfGrade(screen, 1, 2);
  ASSERT_NE(next, nullptr);
  ASSERT_TRUE(Shown(next->buttonDirect.Get()));
  Tap(next->buttonDirect.Get());
  PopupCostume& upgrade = *info.innerPopup[0];
  ASSERT_TRUE(Shown(&upgrade));
  EXPECT_TRUE(Shown(upgrade.buttonConfirm.Get()));
  EXPECT_EQ(Label(upgrade.buttonConfirm.Get()), "50");
  EXPECT_EQ(Height(upgrade), PopupCostume::kUpgradeHeight);

  // Too few gems: nothing is paid, the costume stays.
  Tap(upgrade.buttonConfirm.Get());
  // Even with the 18 gems its levels would return, 20 would reach only 38 of the 50, and the
  // refusal must leave the levels alone too.
  EXPECT_EQ(data->GetCurrentGem(), 20);
  EXPECT_EQ(hat->grade, 1);
  EXPECT_EQ(hat->level, 4);

  Tap(upgrade.buttonClose.Get());
  // With 60 gems the sum becomes 60 + 18 - 50 = 28, which shows that the refund and the price are
  // both booked.
  SetGems(60);
  Tap(next->buttonDirect.Get());
  Tap(upgrade.buttonConfirm.Get());
  // The levels come back first (3 x (1 + 2 + 3) = 18), then 50 are paid.
  EXPECT_EQ(data->GetCurrentGem(), 28);
  SaveList<Costume> owned = Owned();
  ASSERT_EQ(owned->size(), 1u);
  std::shared_ptr<Costume> made = owned->front();
  EXPECT_EQ(made->grade, 2);
  EXPECT_EQ(made->level, 1);
  EXPECT_TRUE(made->isEquip);
  // The slot must follow to the upgraded costume without the screen being reopened.
  EXPECT_EQ(screen.equipSlot.at(1)->currentCostume, made);

  PopupCostume& result = *screen.resultPopup;
  ASSERT_TRUE(Shown(&result));
  Finger().Advance(1.2);
  Tap(result.buttonClose.Get());
  EXPECT_FALSE(Shown(&result));
  ASSERT_TRUE(Shown(&info));
  EXPECT_EQ(info.costume, made);
  // The new grade starts at level 1 with a cap of 15, where grade 1 stops at 10.
  EXPECT_EQ(info.subText[1]->GetText(), "Lv1/15");
}

TEST_F(CostumePopupTest, TheInfoNamesTheGradeOnItsPlateAndListsEveryAbilityInside) {
  // Grades 1 and 2 of the hat, and its grade 3 with a sub-grade.
  for (int idx : {kHat1, 25, 121}) {
    SCOPED_TRACE(idx);
    // Each round adds one more hat and the earlier ones stay owned, so the cell is found by object
    // and not by position.
    std::shared_ptr<Costume> hat = Give(idx);
    UICostume& screen = Open();
    Tap(CellOf(screen, hat));
    const PopupCostume& info = *screen.equipPopup;
    ASSERT_TRUE(Shown(&info));
    testing::ExpectGradeAndAbilitiesReadable(info, *hat);
    // Both are closed so that the next round can open the wardrobe from the HUD again.
    Tap(info.buttonClose.Get());
    Tap(screen.buttonClose.Get());
  }
}

TEST_F(CostumePopupTest, AGradeTwoStepsAwayIsShownButNotOffered) {
  std::shared_ptr<Costume> hat = Give(kHat1);
  // Well above the 50 gems of the single step, so that the hidden confirm button points to the
  // grade and not to a lack of gems.
  SetGems(1000);
  UICostume& screen = Open();
  Tap(CellOf(screen, hat));
  UIAbilityDP* far = RowOfGrade(screen, 1, 4);
  ASSERT_NE(far, nullptr);
  ASSERT_TRUE(Shown(far->buttonDirect.Get()));
  EXPECT_TRUE(Shown(far->lockImg.Get()));
  Tap(far->buttonDirect.Get());
  PopupCostume& upgrade = *screen.equipPopup->innerPopup[0];
  ASSERT_TRUE(Shown(&upgrade));
  EXPECT_FALSE(Shown(upgrade.buttonConfirm.Get()));
  EXPECT_EQ(Height(upgrade), PopupCostume::kNoUpgradeHeight);
  EXPECT_EQ(data->GetCurrentGem(), 1000);
}

}  // namespace
}  // namespace game
