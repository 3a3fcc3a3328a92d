/*
 * Plays the wardrobe screen by taps: wearing and taking off costumes, raising levels, taking
 * refunds and reading the bonus summary, with the saved costumes and gems checked beside the drawn
 * text. Worn costumes sit in slots and the others in the grid, so wearing moves a costume from one
 * to the other. Prices and bonuses follow from the level, so levels and gems are picked to make
 * each sum easy to trace. Where a test changes the save behind an open screen, something has to
 * redraw it before the text is read.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Extensions.h"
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
#include "ui/UIMain.h"
#include "ui/common/CommonPopupBase.h"
#include "ui/common/UIMenuButton.h"
#include "ui/costume/PopupCostume.h"
#include "ui/costume/UIAbilityDP.h"
#include "ui/costume/UICostume.h"
#include "ui/costume/UICostumeList.h"
#include "ui/costume/UICostumeListDP.h"
#include "ui/package/UIPackageShop.h"

namespace game {
namespace {

using testing::kHat1;
using testing::kHat4;
using testing::kTunic2;

using CostumeScreenTest = testing::CostumeFixture;

TEST_F(CostumeScreenTest, WearingFromTheGridFillsTheSlotTheBonusAndTheSaveAndTakingOffUndoesIt) {
  std::shared_ptr<Costume> hat = Give(kHat1, 3);
  std::shared_ptr<Costume> tunic = Give(kTunic2);
  SetGems(40);
  UICostume& screen = Open();
  EXPECT_EQ(Gems(screen), "40");
  EXPECT_EQ(screen.rate->GetText(), "0%");
  ASSERT_EQ(Cells(screen).size(), 2u);
  EXPECT_EQ(Cells(screen)[0]->currentCostume, hat) << "the higher level comes first";

  Tap(CellOf(screen, hat));
  PopupCostume& info = *screen.equipPopup;
  ASSERT_TRUE(Shown(&info));
  EXPECT_EQ(TextOf(info, 1), "Lv3/10");
  // Entry 3 is the bonus now and entry 4 the one a level higher: 2 + 2 x 1 = 4 %, then 2 + 3 x 1 =
  // 5 %.
  EXPECT_EQ(TextOf(info, 3), "+4%");
  EXPECT_EQ(TextOf(info, 4), "+5%");
  EXPECT_EQ(Label(info.buttonConfirm.Get()), LanguageData::LoadStr("wear"));
  Tap(info.buttonConfirm.Get());

  EXPECT_FALSE(Shown(&info));
  EXPECT_TRUE(hat->isEquip);
  UICostumeListDP* slotCell = screen.equipSlot.at(1).Get();
  EXPECT_TRUE(Shown(slotCell));
  EXPECT_EQ(slotCell->currentCostume, hat);
  // Level 3 of grade 1: 2 % and 1 % for each of the two levels above the first.
  EXPECT_EQ(screen.rate->GetText(), "+4%");
  // The next step costs 3 gems times the present level: 3 x 3 = 9.
  EXPECT_EQ(Label(SlotButton(screen, 1)), "9");
  ASSERT_EQ(Cells(screen).size(), 1u) << "a worn costume leaves the grid";
  EXPECT_EQ(Cells(screen)[0]->currentCostume, tunic);

  // Taken off from its slot's cell: the slot empties, the grid takes it back.
  Tap(slotCell);
  ASSERT_TRUE(Shown(&info));
  EXPECT_EQ(Label(info.buttonConfirm.Get()), LanguageData::LoadStr("take_off"));
  Tap(info.buttonConfirm.Get());
  EXPECT_FALSE(hat->isEquip);
  EXPECT_FALSE(Shown(slotCell));
  EXPECT_FALSE(Shown(SlotButton(screen, 1)));
  EXPECT_EQ(screen.rate->GetText(), "0%");
  EXPECT_EQ(Cells(screen).size(), 2u);
}

TEST_F(CostumeScreenTest, WearingIntoAFullSlotTakesTheOldOneOffInTheSave) {
  std::shared_ptr<Costume> first = Give(kHat1);
  std::shared_ptr<Costume> second = Give(kHat4);
  // Set before opening, so the screen fills slot 1 from the save as if the hat had been worn
  // earlier.
  first->isEquip = true;
  UICostume& screen = Open();
  EXPECT_EQ(screen.equipSlot.at(1)->currentCostume, first);
  Tap(CellOf(screen, second));
  Tap(screen.equipPopup->buttonConfirm.Get());
  EXPECT_TRUE(second->isEquip);
  EXPECT_FALSE(first->isEquip);
  EXPECT_EQ(screen.equipSlot.at(1)->currentCostume, second);
  EXPECT_EQ(screen.myCostumes->size(), 1u);
  ASSERT_EQ(Cells(screen).size(), 1u);
  EXPECT_EQ(Cells(screen)[0]->currentCostume, first);
}

TEST_F(CostumeScreenTest, TheSlotButtonLevelsForGemsUntilMaxAndShortGemsTakeNothing) {
  std::shared_ptr<Costume> hat = Give(kHat1, 4);
  hat->isEquip = true;
  // Exactly the price at level 4, 3 x 4 = 12, so the step succeeds at the boundary and leaves 0.
  SetGems(12);
  UICostume& screen = Open();
  UIMenuButton* levelUp = SlotButton(screen, 1);
  ASSERT_TRUE(Shown(levelUp));
  EXPECT_EQ(Label(levelUp), "12");
  Tap(levelUp);
  EXPECT_EQ(hat->level, 5);
  EXPECT_EQ(data->GetCurrentGem(), 0);
  EXPECT_EQ(Gems(screen), "0");
  // Level 5 gives 2 + 4 x 1 = 6 %, and the next step costs 3 x 5 = 15.
  EXPECT_EQ(screen.rate->GetText(), "+6%");
  EXPECT_EQ(Label(levelUp), "15");

  // Too few gems: on the first stages no box comes, and nothing is paid or gained.
  Tap(levelUp);
  EXPECT_EQ(hat->level, 5);
  EXPECT_FALSE(CommonPopupBase::CheckInstance()->IsShown());

  // At the top level the button reads Max and does nothing.
  hat->level = 10;
  SetGems(1000);
  // The level and gems were written directly to the save, so the screen has to be told to redraw
  // before its label is read.
  screen.ResetRateData();
  EXPECT_EQ(Label(levelUp), "Max");
  Tap(levelUp);
  EXPECT_EQ(hat->level, 10);
  EXPECT_EQ(data->GetCurrentGem(), 1000);
}

TEST_F(CostumeScreenTest, ShortGemsPastTheFirstStagesOfferTheGemShopAndCloseTheWardrobe) {
  std::shared_ptr<Costume> hat = Give(kHat1, 2);
  hat->isEquip = true;
  // One gem short: the step from level 2 costs 3 x 2 = 6.
  SetGems(5);
  // Whether the shortage box appears depends on the stage number, so it is raised before the tap;
  // on stage 1 the same shortage stays silent.
  data->all_data.user->stageNum = 4;
  UICostume& screen = Open();
  Tap(SlotButton(screen, 1));
  EXPECT_EQ(hat->level, 2);
  EXPECT_EQ(data->GetCurrentGem(), 5);
  CommonPopupBase* box = CommonPopupBase::CheckInstance();
  ASSERT_TRUE(box->IsShown());
  Tap(box->buttonConfirm.Get());
  EXPECT_FALSE(screen.GetGameObject().ActiveSelf());
  EXPECT_TRUE(Shown(hud->PackageShopObj.Get()));
}

TEST_F(CostumeScreenTest, TheRefundPaysEveryLevelStepBackAndIsHiddenAtLevelOne) {
  std::shared_ptr<Costume> hat = Give(kHat1, 5);
  SetGems(0);
  UICostume& screen = Open();
  Tap(CellOf(screen, hat));
  PopupCostume& info = *screen.equipPopup;
  UIMenuButton* refund = info.espButton[0].Get();
  ASSERT_TRUE(Shown(refund));
  Tap(refund);
  PopupCostume& inner = *info.innerPopup[1];
  ASSERT_TRUE(Shown(&inner));
  // 3 x (1 + 2 + 3 + 4).
  EXPECT_EQ(TextOf(inner, 1), "+30");
  // The refund resets the level but keeps the info open, so the numbers behind the inner pop-up
  // must be redrawn in place.
  Tap(inner.buttonConfirm.Get());
  EXPECT_FALSE(Shown(&inner));
  EXPECT_EQ(hat->level, 1);
  EXPECT_EQ(data->GetCurrentGem(), 30);
  EXPECT_EQ(Gems(screen), "30");
  EXPECT_TRUE(Shown(&info));
  EXPECT_EQ(TextOf(info, 1), "Lv1/10");
  EXPECT_FALSE(Shown(refund));

  // The info's level-up button pays and refreshes the info.
  Tap(info.espButton[1].Get());
  EXPECT_EQ(hat->level, 2);
  // The step from level 1 costs 3 x 1, so 30 - 3 = 27.
  EXPECT_EQ(data->GetCurrentGem(), 27);
  EXPECT_EQ(TextOf(info, 1), "Lv2/10");
}

TEST_F(CostumeScreenTest, TheBonusSummaryListsTheWornAbilitiesOrSaysThereAreNone) {
  UICostume& screen = Open();
  Tap(screen.btnInfo.Get());
  PopupCostume& summary = *screen.ratePopup;
  ASSERT_TRUE(Shown(&summary));
  // Entry 3 is the notice that there are no bonuses; it gives way once something is worn.
  EXPECT_TRUE(Shown(summary.subText[3].Get()));
  auto& rect = static_cast<engine::RectTransform&>(summary.GetTransform());
  EXPECT_EQ(rect.SizeDelta(), (engine::Vector2{1000, 520}));
  Tap(summary.buttonClose.Get());

  // Given while the wardrobe is already open: the summary has to pick up the change when it is
  // opened again.
  Give(kHat1)->isEquip = true;
  Give(kTunic2)->isEquip = true;
  Tap(screen.btnInfo.Get());
  EXPECT_FALSE(Shown(summary.subText[3].Get()));
  // One 75-unit line for each of the two worn costumes: 519 + 150 = 669. The +4 % below is 2 %
  // from each at level 1.
  EXPECT_EQ(rect.SizeDelta(), (engine::Vector2{1000, 519 + 2 * 75}));
  EXPECT_EQ(TextOf(summary, 2), "+4%");
}

}  // namespace
}  // namespace game
