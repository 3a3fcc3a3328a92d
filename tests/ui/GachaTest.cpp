// The bag-opening screen, opened by taps on the HUD and the shop and driven on the simulated
// clock: what is drawn is granted at once, the reveal only shows it.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/Costume.h"
#include "data/DataManager.h"
#include "data/LanguageData.h"
#include "data/RBusinessTrip.h"
#include "data/ShoppingBag.h"
#include "economy/CostumeDataManager.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/RectTransform.h"
#include "engine/ScrollRect.h"
#include "engine/Text.h"
#include "engine/UIDriver.h"
#include "engine/World.h"
#include "scenarios/SampleStage.h"
#include "stage/StageManager.h"
#include "tutorial/TutorialManager.h"
#include "ui/ScreenHarness.h"
#include "ui/UIMain.h"
#include "ui/common/PopupButton.h"
#include "ui/common/PopupTutorialText.h"
#include "ui/common/UIMenuButton.h"
#include "ui/costume/UICostumeListDP.h"
#include "ui/package/UIGacha.h"
#include "ui/package/UIPackageShop.h"
#include "ui/package/UIShopBagLevelUp.h"
#include "ui/package/UIShoppingBag.h"
#include "ui/package/UIShoppingBagDP.h"
#include "ui/package/UIShoppingBagInfoDP.h"
#include "ui/special/UISpecial.h"

namespace game {
namespace {

using testing::Shown;
using testing::ShownText;

// Stage 1-1 of the sample data resumed past the tutorial; the bags a test gives are opened
// from the HUD's bag button (a stack of three or more) or the shop's bag cells.
class GachaTest : public ::testing::Test, protected testing::SampleStage {
 protected:
  void SetUp() override {
    Start();
    SaveFirstStagePastTutorial();
    ASSERT_NO_FATAL_FAILURE(EnterStage());
  }
  void EnterStage() {
    // The sample boxes hold a few gems beside their costumes: left out, every bag gives a
    // costume, so that the counts below do not hang on the dice.
    auto& items = CostumeDataManager::getInstance()->listItemBox;
    std::erase_if(items, [](const Item_Box_Data& item) { return item.reward_type != 4; });
    stage = Enter(false);
    ASSERT_NE(stage, nullptr);
    hud = stage->GetMainUI();
    ASSERT_NE(hud, nullptr);
  }

  engine::World& World() { return *h.world; }
  engine::UIDriver Finger() { return engine::UIDriver(World()); }
  UIGacha& Gacha() const { return *stage->gachaUI.Get(); }
  std::shared_ptr<ShoppingBag> Give(int type, int qty, int picks = 0) {
    auto bag = data->GetShopBagByType(type);
    if (!bag) {
      bag = std::make_shared<ShoppingBag>();
      bag->bagType = type;
      data->AddUserData<ShoppingBag>(bag);
    }
    bag->quantity = qty;
    bag->pickCount = picks;
    hud->UpdateMainUI();
    return bag;
  }
  std::size_t Owned() const {
    SaveList<Costume> all = data->GetUserDataList<Costume>(nullptr);
    return all ? all->size() : 0;
  }
  void TapBagButton() {
    ASSERT_TRUE(Shown(hud->shoppingBag.Get()));
    Finger().Tap(hud->shoppingBag->GetGameObject());
  }
  bool ConfirmShown() const { return Shown(Gacha().confirm.Get()); }
  bool RevealUntil(const std::function<bool()>& done, double seconds = 10) {
    return RunUntil(done, seconds);
  }
  float ContentY() const { return Gacha().scrollRect->Content()->AnchoredPosition().y; }
  float WindowX() const {
    return static_cast<engine::RectTransform&>(Gacha().scrollRect->GetTransform())
        .AnchoredPosition()
        .x;
  }
  int ShownCells() const {
    int n = 0;
    for (const auto& cell : Gacha().DPs) n += Shown(cell.Get()) ? 1 : 0;
    return n;
  }
  static float Alpha(const UICostumeListDP& cell) {
    return cell.GetGameObject().GetComponent<engine::Image>()->GetColor().a;
  }

  StageManager* stage = nullptr;
  UIMain* hud = nullptr;
};

TEST_F(GachaTest, OneBagGrowsOutOfTheBagWithItsNameAndConfirmClosesTheScreen) {
  Give(2, 1);
  const std::size_t before = Owned();
  Finger().Tap(hud->packageShop->GetGameObject());
  UIShoppingBagDP& cell = *hud->PackageShopObj->uiShoppingBag->listDP[1].Get();
  Finger().Tap(cell.buttonBuy->GetGameObject());

  // Drawn, granted and spent before anything is shown.
  ASSERT_TRUE(Shown(&Gacha()));
  EXPECT_EQ(Owned(), before + 1);
  EXPECT_EQ(data->GetShopBagByType(2)->quantity, 0);
  EXPECT_EQ(data->GetShopBagByType(2)->pickCount, 1);
  EXPECT_TRUE(Gacha().bag[1]->ActiveInHierarchy());
  EXPECT_FALSE(Shown(Gacha().DP.Get()));
  EXPECT_FALSE(Shown(Gacha().title.Get()));
  EXPECT_FALSE(ConfirmShown());

  // The costume comes out once the bag has opened, and grows with its animation.
  World().Advance(0.15);
  EXPECT_FALSE(Shown(Gacha().DP.Get()));
  ASSERT_TRUE(RevealUntil([&] { return Shown(Gacha().DP.Get()); }));
  EXPECT_LT(Gacha().DP->GetTransform().LocalScale().x, UIGacha::kSingleGrowth);
  EXPECT_FALSE(Shown(Gacha().title.Get()));

  // Full-grown, its name; the confirm button half a second later.
  ASSERT_TRUE(RevealUntil([&] { return Shown(Gacha().title.Get()); }));
  EXPECT_FLOAT_EQ(Gacha().DP->GetTransform().LocalScale().x, UIGacha::kSingleGrowth);
  EXPECT_FLOAT_EQ(Alpha(*Gacha().DP), 1);
  const Costume& won = *data->GetUserDataList<Costume>(nullptr)->back();
  EXPECT_EQ(ShownText(Gacha().title.Get()),
            LanguageData::LoadStr(CostumeDataManager::getInstance()
                                      ->GetCostumeInfo(won.costumeNum, won.grade)
                                      .costume_name));
  EXPECT_EQ(Gacha().DP->currentCostume->costumeNum, won.costumeNum);
  World().Advance(0.4);
  EXPECT_FALSE(ConfirmShown());
  World().Advance(0.2);
  ASSERT_TRUE(ConfirmShown());
  EXPECT_EQ(ShownText(Gacha().confirm.Get()), LanguageData::LoadStr("check"));

  Finger().Tap(Gacha().confirm->GetGameObject());
  EXPECT_FALSE(Shown(&Gacha()));
  EXPECT_FALSE(Shown(stage->specialUI.Get()));
  EXPECT_EQ(Owned(), before + 1);
}

TEST_F(GachaTest, SeveralBagsAppearOneByOneInAGridCentredByTheirCount) {
  struct Case {
    int bags;
    float windowX;
  };
  int opened = 0;
  for (const Case c : {Case{2, 250}, Case{3, 125}, Case{5, 0}}) {
    SCOPED_TRACE(c.bags);
    const std::size_t before = Owned();
    // The HUD offers a stack of three or more; two are opened from the shop's cell.
    Give(3, c.bags, opened);
    if (c.bags >= 3) {
      TapBagButton();
    } else {
      stage->GachaStart(data->GetShopBagByType(3), false);
    }
    EXPECT_EQ(Owned(), before + static_cast<std::size_t>(c.bags));
    EXPECT_EQ(data->GetShopBagByType(3)->quantity, 0);
    opened += c.bags;
    EXPECT_FLOAT_EQ(WindowX(), c.windowX);
    EXPECT_EQ(ShownText(Gacha().title.Get()), "");

    // One by one, each cell in its own reveal.
    ASSERT_TRUE(RevealUntil([&] { return ShownCells() == 1; }));
    EXPECT_EQ(ShownText(Gacha().title.Get()), LanguageData::LoadStr("new_costume"));
    EXPECT_FALSE(ConfirmShown());
    ASSERT_TRUE(RevealUntil([&] { return ConfirmShown(); }));
    EXPECT_EQ(ShownCells(), c.bags);
    World().Advance(1);
    for (int i = 0; i < c.bags; ++i) {
      EXPECT_FLOAT_EQ(Alpha(*Gacha().DPs[i]), 1) << i;
      EXPECT_FLOAT_EQ(Gacha().DPs[i]->GetTransform().LocalScale().x, 1.1f) << i;
    }
    Finger().Tap(Gacha().confirm->GetGameObject());
    EXPECT_FALSE(Shown(&Gacha()));
  }
  // Cells are made once and reused.
  EXPECT_EQ(Gacha().DPs.size(), 5u);
}

TEST_F(GachaTest, ATapOnTheBackgroundSkipsTheRevealAndMarksTheBonusBag) {
  // The fifth bag of type 3 is drawn from its bonus box.
  Give(3, 5);
  TapBagButton();
  UIMenuButton* skip = Gacha().mainBg->GetGameObject().GetComponent<UIMenuButton>();
  // While the bag opens there is nothing to skip yet.
  Finger().Tap(skip->GetGameObject());
  EXPECT_FALSE(ConfirmShown());
  ASSERT_TRUE(RevealUntil([&] { return ShownCells() == 2; }));

  Finger().Tap(skip->GetGameObject());
  EXPECT_TRUE(ConfirmShown());
  EXPECT_TRUE(Shown(Gacha().title.Get()));
  EXPECT_EQ(ShownCells(), 5);
  for (int i = 0; i < 5; ++i) {
    const UICostumeListDP& cell = *Gacha().DPs[i];
    EXPECT_FLOAT_EQ(Alpha(cell), 1) << i;
    EXPECT_FLOAT_EQ(cell.GetTransform().LocalScale().x, 1.1f) << i;
    EXPECT_EQ(Shown(cell.recommend.Get()), i == 4) << i;
  }
  EXPECT_EQ(ShownText(Gacha().DPs[4]->recommend.Get()),
            LanguageData::LoadStr("shopping_bag_bonus_1_2"));
  // A short grid stays at its top, nothing left to reveal later.
  EXPECT_FLOAT_EQ(ContentY(), 0);
  World().Advance(2);
  EXPECT_EQ(ShownCells(), 5);
  EXPECT_FLOAT_EQ(ContentY(), 0);

  // A skipped cell lies exactly where a revealed one does.
  const engine::Vector3 skipped = Gacha().DPs[1]->GetTransform().LocalPosition();
  Finger().Tap(Gacha().confirm->GetGameObject());
  Give(3, 5, 5);
  TapBagButton();
  ASSERT_TRUE(RevealUntil([&] { return ConfirmShown(); }));
  World().Advance(1);
  EXPECT_EQ(Gacha().DPs[1]->GetTransform().LocalPosition(), skipped);
}

TEST_F(GachaTest, ALongGridFollowsTheRevealRowByRowAndASkipGoesToItsEnd) {
  Give(2, 17);
  TapBagButton();
  ASSERT_EQ(Gacha()._listCostume.size(), 17u);
  ASSERT_TRUE(RevealUntil([&] { return Shown(Gacha().DPs[12].Get()); }));
  EXPECT_FLOAT_EQ(ContentY(), 0);
  ASSERT_TRUE(RevealUntil([&] { return Shown(Gacha().DPs[13].Get()); }));
  EXPECT_FLOAT_EQ(ContentY(), UIGacha::kRowStep);
  ASSERT_TRUE(RevealUntil([&] { return ConfirmShown(); }));
  EXPECT_FLOAT_EQ(ContentY(), 2 * UIGacha::kRowStep);
  Finger().Tap(Gacha().confirm->GetGameObject());

  // Opened again and skipped at once: the grid's end, back at its top at the next opening.
  Give(2, 17, 17);
  TapBagButton();
  EXPECT_FLOAT_EQ(ContentY(), 0);
  ASSERT_TRUE(RevealUntil([&] { return ShownCells() == 1; }));
  Finger().Tap(Gacha().mainBg->GetGameObject());
  EXPECT_FLOAT_EQ(ContentY(), 2 * UIGacha::kRowStep);
  EXPECT_EQ(ShownCells(), 17);
}

TEST_F(GachaTest, TheConfirmOpensTheLevelUpWhenTheLevelledBagReachedANewLevel) {
  // Level 1 holds five openings: three opened, three more owned.
  CostumeDataManager& costumes = *CostumeDataManager::getInstance();
  Give(1, 3, 3);
  TapBagButton();
  EXPECT_EQ(costumes.GetBagDataByType(1)->idx, 2);
  ASSERT_TRUE(RevealUntil([&] { return ConfirmShown(); }));
  UISpecial* host = stage->specialUI.Get();
  EXPECT_FALSE(Shown(host));
  Finger().Tap(Gacha().confirm->GetGameObject());
  EXPECT_FALSE(Shown(&Gacha()));
  UIShopBagLevelUp* levelUp = host->shopBagLevelUp->GetComponent<UIShopBagLevelUp>();
  ASSERT_TRUE(Shown(levelUp));
  EXPECT_EQ(levelUp->PreLevel(), 1);
  EXPECT_EQ(levelUp->NextLevel(), 2);
  EXPECT_EQ(ShownText(levelUp->preDP->level.Get()), "Lv.1");
  EXPECT_EQ(ShownText(levelUp->nextDP->level.Get()), "Lv.2");
  Finger().Tap(levelUp->buttonConfirm->GetGameObject());
  EXPECT_FALSE(Shown(host));

  // Within one level, no pop-up.
  Give(1, 3, 6);
  TapBagButton();
  ASSERT_TRUE(RevealUntil([&] { return ConfirmShown(); }));
  Finger().Tap(Gacha().confirm->GetGameObject());
  EXPECT_FALSE(Shown(host));
}

TEST_F(GachaTest, AnAdBagOpensExactlyOneBagOfTheStack) {
  std::shared_ptr<ShoppingBag> bag = Give(1, 4);
  stage->GachaStart(bag, true);
  EXPECT_EQ(bag->quantity, 3);
  EXPECT_EQ(bag->pickCount, 1);
  ASSERT_TRUE(RevealUntil([&] { return ConfirmShown(); }));
  EXPECT_TRUE(Shown(Gacha().DP.Get()));
  EXPECT_EQ(ShownCells(), 0);
  EXPECT_EQ(h.analytics->Count("gacha"), 0);
  EXPECT_EQ(h.analytics->Count("ad_process"), 1);
}

// What the draw cannot show closes the screen, and what the player had or was granted stays.
TEST_F(GachaTest, ABagThatCannotBeOpenedTakesNothingAndCloses) {
  CostumeDataManager& costumes = *CostumeDataManager::getInstance();
  const int box = costumes.GetBagDataByType(2)->item_box_num;
  auto row = [box](int type, int value) {
    Item_Box_Data item;
    item.box_num = box;
    item.reward_type = type;
    item.reward_value = value;
    item.rate_point = 1;
    return item;
  };
  engine::LogCapture log;

  // Nothing offered: the HUD's opening closes at once.
  Gacha().StartCostumeGacha();
  EXPECT_FALSE(Shown(&Gacha()));
  // A stack with nothing left draws nothing.
  std::size_t before = Owned();
  stage->GachaStart(Give(2, 0), false);
  EXPECT_FALSE(Shown(&Gacha()));
  EXPECT_EQ(Owned(), before);

  // A box naming a costume the table lacks: the first draw is granted and shown, the failing
  // one takes no bag and stops the opening.
  costumes.listItemBox = {row(4, 1), row(4, 99999)};
  World().GetRandom().Script({0.0, 0.99});
  stage->GachaStart(Give(2, 3), false);
  EXPECT_EQ(Owned(), before + 1);
  EXPECT_EQ(data->GetShopBagByType(2)->quantity, 2);
  EXPECT_EQ(data->GetShopBagByType(2)->pickCount, 1);
  EXPECT_TRUE(log.Contains("CostumeData_99999_IsNull", engine::LogLevel::Error));
  ASSERT_TRUE(RevealUntil([&] { return ConfirmShown(); }));
  EXPECT_TRUE(Shown(Gacha().DP.Get()));
  Finger().Tap(Gacha().confirm->GetGameObject());

  // An empty box takes no bag.
  costumes.listItemBox.clear();
  stage->GachaStart(Give(2, 3), false);
  EXPECT_FALSE(Shown(&Gacha()));
  EXPECT_EQ(data->GetShopBagByType(2)->quantity, 3);
  EXPECT_TRUE(log.Contains("Item is Null", engine::LogLevel::Error));

  // Gems in a bag's box are granted, though the screen has no costume to show for them.
  costumes.listItemBox = {row(2, 30)};
  const int gems = data->GetCurrentGem();
  stage->GachaStart(Give(2, 1), false);
  EXPECT_FALSE(Shown(&Gacha()));
  EXPECT_EQ(data->GetCurrentGem(), gems + 30);
  EXPECT_EQ(data->GetShopBagByType(2)->quantity, 0);
  EXPECT_TRUE(log.Contains("Item is Null2", engine::LogLevel::Error));
}

TEST_F(GachaTest, AnOpeningInterruptedMidRevealNeitherLosesNorDoublesACostume) {
  Give(2, 5);
  const std::size_t before = Owned();
  TapBagButton();
  ASSERT_TRUE(RevealUntil([&] { return ShownCells() == 2; }));

  // The player leaves mid-reveal: the save already holds every costume and no bag.
  World().Quit();
  const All_Data saved = h.SavedTree();
  ASSERT_TRUE(saved.user && saved.user->costumes && saved.user->listShopBag);
  EXPECT_EQ(saved.user->costumes->size(), before + 5);
  for (const auto& bag : *saved.user->listShopBag) {
    if (bag->bagType == 2) {
      EXPECT_EQ(bag->quantity, 0);
    }
  }

  // Closed unfinished and come back to: nothing is drawn again.
  Gacha().GetGameObject().SetActive(false);
  World().Advance(1);
  EXPECT_EQ(Owned(), before + 5);
  Gacha().StartCostumeGacha();
  EXPECT_FALSE(Shown(&Gacha()));
  EXPECT_EQ(Owned(), before + 5);
}

// Step 9 of the tutorial through this screen, as a pupil taps what it lights: the HUD's bag
// button, the one bag of the stack it opens (the tutorial's costume), then its confirm.
class GachaTutorialTest : public GachaTest, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    Start();
    data->AbGroup = GetParam();
    MoveTo(1, 4, 9);
    data->GetDailyData<RBusinessTrip>()->tripReward = true;
    SaveMenu(4, 4, true);
  }
};

TEST_P(GachaTutorialTest, TheStepOpensOneBagOfTheStackAndGoesOnAtTheConfirm) {
  auto stack = std::make_shared<ShoppingBag>();
  stack->bagType = 2;
  stack->quantity = 5;
  data->AddUserData<ShoppingBag>(stack);
  const std::size_t before = Owned();
  ASSERT_NO_FATAL_FAILURE(EnterStage());
  TutorialManager* tutorial = TutorialManager::CheckInstance();
  ASSERT_NE(tutorial, nullptr);

  bool opened = false;
  bool done = false;
  for (int i = 0; i < 480 && !done; ++i) {
    opened = opened || Shown(&Gacha());
    if (tutorial->BubbleWaiting()) {
      Finger().Tap(tutorial->popupTutorialText->touchPanel->GetGameObject());
    } else if (engine::Transform* lit = tutorial->LitTarget();
               lit != nullptr && lit->GetGameObject().ActiveInHierarchy() &&
               lit != tutorial->targets[3].Get()) {
      Finger().Tap(lit->GetGameObject());
    }
    World().Advance(0.25);
    done = data->GetTutorialStep() == 10 && !tutorial->IsRunningTutorial();
  }
  ASSERT_TRUE(done);
  EXPECT_TRUE(opened);
  EXPECT_FALSE(Shown(&Gacha()));
  EXPECT_EQ(stack->quantity, 4);
  ASSERT_EQ(Owned(), before + 1);
  const Costume& won = *data->GetUserDataList<Costume>(nullptr)->back();
  const Costume_Data* row = CostumeDataManager::getInstance()->GetCostumeDataByIdx(19);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(won.costumeNum, row->costume_num);
  // The step ends on the costume button, lit for the next one.
  EXPECT_EQ(tutorial->LitTarget(), tutorial->targets[3].Get());
}

INSTANTIATE_TEST_SUITE_P(BothScripts, GachaTutorialTest, ::testing::Values("A", "B"));

}  // namespace
}  // namespace game
