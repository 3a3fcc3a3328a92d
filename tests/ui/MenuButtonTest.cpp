/*
 * Taps menu buttons through the UI driver and checks what a tap toggles, closes, pays or buys, and
 * how captions, cost and gray states change a button's look. The first fixture builds plain
 * buttons under the screen root; its gem bubble case also moves world time forward, because the
 * gauge and the bubble's end depend on it. The upgrade case runs on the order fixture instead,
 * with an open stage, a set amount of money and a list that only counts its rebuilds. Actions
 * given to buttons write the state they see into locals, which shows what happens before and after
 * an action.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/LanguageData.h"
#include "data/Stage_Data.h"
#include "engine/Image.h"
#include "engine/UIDriver.h"
#include "stage/OrderFixture.h"
#include "ui/ScreenHarness.h"
#include "ui/common/UIBuild.h"
#include "ui/common/UIMenuButton.h"
#include "ui/special/PopupOpenReward.h"
#include "ui/stage/UIStage.h"
#include "ui/stage/UIUpgrade.h"

namespace game {
namespace {

using testing::ScreenTest;

// Looks are compared by sprite path. A button with no image, or an image with no sprite, gives an
// empty string instead of a null dereference.
std::string SpriteOf(const UIMenuButton& b) {
  const auto* image = b.GetComponent<engine::Image>();
  return image && image->GetSprite() ? image->GetSprite()->path : std::string();
}

class MenuButtonTest : public ScreenTest {
 protected:
  UIMenuButton* MakeButton(engine::Transform& parent, const char* name = "button") {
    return ui::Button(parent, name, "Go", ui::Place::Centre({300, 120}));
  }
};

TEST_F(MenuButtonTest, ATapTogglesItsObjectAndAStageButtonClosesTheMapAfterItsOwnActions) {
  engine::GameObject* target = &ui::Node(Root(), "target")->GetGameObject();
  target->SetActive(false);
  UIMenuButton* b = MakeButton(Root());
  b->SetPurpose(target);
  Driver().Tap(b->GetGameObject());
  EXPECT_TRUE(target->ActiveSelf());
  Driver().Tap(b->GetGameObject());
  EXPECT_FALSE(target->ActiveSelf());

  // The stage button is a child of the map node, so closing the map also hides the button that was
  // just tapped.
  engine::RectTransform* mapRoot = ui::Node(Root(), "UIStage");
  auto* map = mapRoot->GetGameObject().AddComponent<UIStage>();
  UIMenuButton* stageButton = MakeButton(*mapRoot, "stage");
  stageButton->SetStageData(Stage_Data{});
  bool mapShownDuringAction = false;
  // Notes whether the map was still active while the action ran. The flag starts false, so the
  // check also fails if the action is never called.
  stageButton->SetAction([&] { mapShownDuringAction = map->GetGameObject().ActiveSelf(); });
  stageButton->isClickSound = true;
  const int clicks = Sounds("buttonClick");
  Driver().Tap(stageButton->GetGameObject());
  EXPECT_TRUE(mapShownDuringAction);
  EXPECT_FALSE(map->GetGameObject().ActiveSelf());
  EXPECT_EQ(Sounds("buttonClick"), clicks + 1);
}

TEST_F(MenuButtonTest, TextCostAndGrayLooks) {
  StartData();
  UIMenuButton* b = MakeButton(Root());
  // The caption "0" is replaced by the translated word for free; other captions such as "12" are
  // shown as given.
  b->SetText("0");
  EXPECT_EQ(testing::ShownText(b), LanguageData::LoadStr("free"));
  b->SetText("12", 0xFF0000FFu);
  EXPECT_EQ(testing::ShownText(b), "12");
  EXPECT_EQ(b->text->GetColor(), (engine::Color{1, 0, 0, 1}));

  // Without a bound upgrade the cost never grays the button.
  EXPECT_TRUE(b->SetCost(CustomNumeric(Decimal(999), "z"), true));
  EXPECT_TRUE(b->isTouchEnabled);
  EXPECT_EQ(SpriteOf(*b), ui::Palette::kButtonGreenSprite);

  b->SetGray(true);
  EXPECT_EQ(SpriteOf(*b), ui::Palette::kButtonGraySprite);
  b->SetGray(false);
  EXPECT_EQ(SpriteOf(*b), ui::Palette::kButtonGreenSprite);

  UIMenuButton* stageButton = MakeButton(Root(), "stage");
  stageButton->SetStageData(Stage_Data{});
  // A stage button keeps its yellow sprite in both states, so gray never swaps it for the green or
  // gray one.
  for (bool gray : {true, false}) {
    stageButton->SetGray(gray);
    EXPECT_EQ(SpriteOf(*stageButton), ui::Palette::kButtonYellowSprite);
  }
}

TEST_F(MenuButtonTest, AnIconButtonsPictureKeepsItsColoursOnAGrayButtonWhenAsked) {
  UIMenuButton* b = ui::IconButton(Root(), "shop", ui::Palette::kGemSprite, "Shop",
                                   ui::Place::Centre({160, 160}));
  engine::Image* icon = b->childImage.Get();
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->GetSprite()->path, ui::Palette::kGemSprite);
  // A tint other than white, so the later checks for white prove that SetGray with its second
  // argument resets the colour and does not just leave it untouched.
  icon->SetColor({0.5f, 0.8f, 1, 1});

  // Plain gray grays the picture; asked to, the picture keeps the colour it was made with.
  b->SetGray(true);
  ASSERT_TRUE(icon->GetMaterial());
  EXPECT_TRUE(icon->GetMaterial()->grayscale);
  b->SetGray(true, true);
  EXPECT_FALSE(icon->GetMaterial());
  EXPECT_EQ(icon->GetColor(), engine::Color::White());
  b->SetGray(false, true);
  EXPECT_FALSE(icon->GetMaterial());
  EXPECT_EQ(icon->GetColor(), engine::Color::White());
  b->SetImage(ui::Palette::kMoneySprite, true, engine::Vector2{90, 90});
  EXPECT_EQ(icon->GetSprite()->path, ui::Palette::kMoneySprite);
  EXPECT_EQ(icon->GetRectTransform()->Size(), (engine::Vector2{90, 90}));
}

TEST_F(MenuButtonTest, AGemBubbleRunsDownOverThirtySecondsAndPaysTenGemsWithTheAdFreePurchase) {
  StartData();
  // The gauge is added before PreSetting and StartGaugeBar, and the countdown is read through it
  // later. The result is held as a Ref because the bubble can be destroyed during the test: the
  // Ref then tests false, where a raw pointer would dangle.
  auto make = [&] {
    UIMenuButton* b = MakeButton(Root(), "bubble");
    ui::Gauge(b->GetTransform(), "gauge", ui::Place::Bottom({200, 24}, 8));
    b->PreSetting();
    b->StartGaugeBar();
    return engine::Ref<UIMenuButton>(b);
  };
  engine::Ref<UIMenuButton> bubble = make();
  EXPECT_EQ(Sounds("effectNReward"), 1);
  h.world->Advance(10.0);
  ASSERT_TRUE(bubble);
  // 30 seconds less the 10 that passed leaves 20, and the gauge is filled to 20/30. The next 20.1
  // seconds bring the total to 30.1, just past the end.
  EXPECT_EQ(bubble->remainTime, 20);
  EXPECT_FLOAT_EQ(bubble->gauge->FillAmount(), 20.0f / 30);
  h.world->Advance(20.1);
  EXPECT_FALSE(bubble);

  // Without the purchase a tap hands the bubble to the reward offer with the time left.
  bubble = make();
  h.world->Advance(4.0);
  Driver().Tap(bubble->GetGameObject());
  ASSERT_TRUE(bubble);
  PopupOpenReward* offer = PopupOpenReward::CheckInstance();
  ASSERT_NE(offer, nullptr);
  EXPECT_TRUE(offer->GetGameObject().ActiveSelf());
  // The bubble had run for 4 seconds, so the offer takes over 30 - 4 = 26. No gem is paid yet, and
  // the bubble itself is still there.
  EXPECT_EQ(offer->remainTime, 26);
  EXPECT_EQ(data->GetCurrentGem(), 0);

  // With it the tap pays at once and the bubble goes.
  data->all_data.user->adSkip = true;
  // The same bubble is tapped again; only the adSkip flag has changed since the tap that opened
  // the offer.
  Driver().Tap(bubble->GetGameObject());
  h.world->Tick();
  EXPECT_FALSE(bubble);
  EXPECT_EQ(data->GetCurrentGem(), 10);

  // Clearing its actions stops the gauge too: the bubble then never expires.
  bubble = make();
  bubble->ClearAction();
  h.world->Advance(40.0);
  EXPECT_TRUE(bubble);
}

using MenuButtonUpgradeTest = testing::OrderTest;

// An upgrade list with one buy button, and the list's rebuilds counted.
class CountingUpgradeList : public UIUpgrade {
 public:
  // Does not call the base method, so no list cells are built and the counter is the only effect.
  void ResetDP() override { ++rebuilds; }
  int rebuilds = 0;
};

TEST_F(MenuButtonUpgradeTest, ATapBuysTheUpgradeOnlyWhenItsCutPriceIsPaidFirst) {
  struct Case {
    const char* name;
    const char* money;
    bool bought;
    const char* moneyAfter;
  };
  // The upgrade costs 50 here: with 50 the purchase goes through and leaves 0, with 49 it is
  // refused and the money stays 49.
  for (const Case& c :
       std::vector<Case>{{"exact", "50", true, "0"}, {"short", "49", false, "49"}}) {
    SCOPED_TRACE(c.name);
    data = h.Start();
    // Past the tutorial: its first step would hold the buttons.
    data->all_data.user->tutorialStep = 19;
    OpenStage();
    SetMoney(c.money);
    engine::Canvas* canvas = ui::ScreenCanvas(*h.world, "Canvas", 300);
    engine::RectTransform* listRoot = ui::Node(canvas->GetTransform(), "UIUpgrade");
    auto* list = listRoot->GetGameObject().AddComponent<CountingUpgradeList>();
    UIMenuButton* buy = ui::Button(*listRoot, "buy", "50", ui::Place::Centre({300, 120}));
    std::shared_ptr<Upgrade_Data> first = orders->GetFirstUpgradeData();
    buy->SetUpgradeData(first);
    // Starts true so that the check for false fails if the action never runs. The action runs in
    // both cases, before the upgrade becomes active.
    bool boughtDuringAction = true;
    buy->SetAction([&] { boughtDuringAction = first->isActive; });

    engine::UIDriver(*h.world).Tap(buy->GetGameObject());
    EXPECT_FALSE(boughtDuringAction);
    EXPECT_EQ(first->isActive, c.bought);
    EXPECT_EQ(MoneyText(), c.moneyAfter);
    // A refused purchase must leave no trace: no operated upgrade on the stage and no rebuild of
    // the list.
    EXPECT_EQ(stage->operatedUpgrades.size(), c.bought ? 1u : 0u);
    EXPECT_EQ(list->rebuilds, c.bought ? 1 : 0);
  }
}

}  // namespace
}  // namespace game
