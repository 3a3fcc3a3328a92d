/*
 * Checks the life of a tip left on a table, from first amount to collection, and the hiding of a
 * money pop-up. Each tip test calls SetTip on the stage, finds the resulting object in tipList,
 * taps it through a hand-made pointer event and ticks the world so the collect animation can end.
 * The user's balance, the tip's text and the active flags of its children show the outcome. The
 * last test needs no tip, so it runs on the base fixture alone.
 */
#include <gtest/gtest.h>

#include <functional>

#include "PriceFixture.h"
#include "engine/Animator.h"
#include "engine/Assets.h"
#include "engine/GameObject.h"
#include "engine/PointerEventData.h"
#include "engine/SortingGroup.h"
#include "engine/Text.h"
#include "stage/RewardEffect.h"
#include "stage/Tip.h"

namespace game::testing {
namespace {

class TipTest : public PriceTest {
 public:
  void SetUp() override {
    PriceTest::SetUp();
    engine::Assets::RegisterTemplate<engine::Ref<engine::GameObject>(engine::World&)>("Object/Tip",
                                                                                      BuildTip);
    table = h.world->CreateGameObject("Table");
    // The anchor is a child of the table because the tip is expected to become its sibling, at the
    // anchor's position.
    anchor = h.world->CreateGameObject("Tip", &table->GetTransform());
    anchor->GetTransform().SetPosition({3, 2, 0});
    // Starting from zero makes the balance equal to what the taps have paid.
    data->SetUserDollarData(Money("0"));
  }

  Tip* OnlyTip() {
    // ASSERT_EQ can't be used in a function that returns a value, so an empty list yields null,
    // which callers check before going on.
    EXPECT_EQ(stage->tipList.size(), 1u);
    return stage->tipList.empty() ? nullptr : stage->tipList.front().Get();
  }
  // Relies on the child order of the tip: 0 is the ordinary look, 1 the special one.
  bool Special(Tip* tip) { return tip->GetTransform().GetChild(1)->GetGameObject().ActiveSelf(); }
  bool Ordinary(Tip* tip) { return tip->GetTransform().GetChild(0)->GetGameObject().ActiveSelf(); }
  void Tap(Tip* tip) {
    engine::PointerEventData event;
    tip->OnPointerClick(event);
  }
  // The special-tip chance: over 100 always, 0 never.
  void SpecialChance(int percent) {
    // The costume is put on once; later calls only rewrite the option value, so the chance can
    // change in mid-test without a second costume adding to it.
    if (!chanceWorn_) {
      Wear(CostumeAbilityType::amaizing_tip, percent);
      chanceWorn_ = true;
    }
    for (auto& row : costumes->listCostumeData) {
      if (row.option_num == static_cast<int>(CostumeAbilityType::amaizing_tip)) {
        row.option_value = percent;
      }
    }
  }

  engine::GameObject* table = nullptr;
  engine::GameObject* anchor = nullptr;

 private:
  bool chanceWorn_ = false;
};

TEST_F(TipTest, TipsOnOneAnchorAddUpAndOneTapPaysOnce) {
  stage->SetTip(&anchor->GetTransform(), Money("250"), -2020);
  stage->SetTip(&anchor->GetTransform(), Money("1a"), -2020);
  Tip* tip = OnlyTip();
  ASSERT_NE(tip, nullptr);
  // One "a" is a thousand, so 250 is 0.25a and the sum reads 1.25a.
  EXPECT_EQ(tip->tipText->GetText(), "1.25a");
  // The tip sorts 100 above the order passed in: -2020 + 100 = -1920.
  EXPECT_EQ(tip->GetGameObject().GetComponent<engine::SortingGroup>()->SortingOrder(), -1920);
  EXPECT_EQ(tip->GetTransform().Parent(), &table->GetTransform());
  EXPECT_FLOAT_EQ(tip->GetTransform().Position().x, 3.0f);

  Tap(tip);
  Tap(tip);  // while the collect animation plays
  EXPECT_EQ(data->GetCurrentDollar(), "1.25a");

  h.world->Tick(3);
  EXPECT_FALSE(tip->GetGameObject().ActiveSelf());
  EXPECT_FALSE(tip->animator->GetGameObject().ActiveSelf());

  // The hidden tip is the one the anchor uses again.
  stage->SetTip(&anchor->GetTransform(), Money("7"), -2020);
  EXPECT_EQ(OnlyTip(), tip);
  EXPECT_TRUE(tip->GetGameObject().ActiveSelf());
  // Collecting cleared the old sum; otherwise 1250 would still be counted in here.
  EXPECT_EQ(tip->tipText->GetText(), "7");
}

TEST_F(TipTest, ASpecialTipStaysSpecialWhileItGrows) {
  SpecialChance(0);
  stage->SetTip(&anchor->GetTransform(), Money("10"), 0);
  Tip* tip = OnlyTip();
  ASSERT_NE(tip, nullptr);
  EXPECT_TRUE(Ordinary(tip));
  EXPECT_FALSE(Special(tip));

  SpecialChance(101);
  stage->SetTip(&anchor->GetTransform(), Money("10"), 0);
  EXPECT_FALSE(Ordinary(tip));
  EXPECT_TRUE(Special(tip));

  SpecialChance(0);
  stage->SetTip(&anchor->GetTransform(), Money("10"), 0);
  EXPECT_FALSE(Ordinary(tip));
  EXPECT_TRUE(Special(tip));
  // Three tips of 10: turning special leaves the shown sum as it is.
  EXPECT_EQ(tip->tipText->GetText(), "30");
}

TEST_F(TipTest, ANewTipInterruptsTheCollectAnimation) {
  stage->SetTip(&anchor->GetTransform(), Money("40"), 0);
  Tip* tip = OnlyTip();
  ASSERT_NE(tip, nullptr);
  Tap(tip);
  EXPECT_TRUE(tip->animator->GetGameObject().ActiveSelf());
  EXPECT_EQ(tip->animator->GetGameObject().GetComponentInChildren<engine::Text>()->GetText(), "40");

  stage->SetTip(&anchor->GetTransform(), Money("5"), 0);
  EXPECT_FALSE(tip->animator->GetGameObject().ActiveSelf());
  // Runs past the point where the interrupted animation would have hidden the tip, which must stay
  // up with its new amount.
  h.world->Tick(3);
  EXPECT_TRUE(tip->GetGameObject().ActiveSelf());
  EXPECT_EQ(tip->tipText->GetText(), "5");
  // The 40 was paid at the tap; the 5 still waits for its own.
  EXPECT_EQ(data->GetCurrentDollar(), "40");
}

TEST_F(TipTest, AnotherAnchorGetsItsOwnTip) {
  // Same name and same parent as the first anchor, so only the anchor's identity can keep the two
  // tips apart.
  engine::GameObject* other = h.world->CreateGameObject("Tip", &table->GetTransform());
  stage->SetTip(&anchor->GetTransform(), Money("1"), 0);
  stage->SetTip(&other->GetTransform(), Money("2"), 0);
  ASSERT_EQ(stage->tipList.size(), 2u);
  EXPECT_EQ(stage->tipList[1]->tipText->GetText(), "2");
}

TEST_F(PriceTest, MoneyPopUpHidesAfterItsAnimation) {
  engine::GameObject* popUp = h.world->CreateGameObject("money");
  popUp->AddComponent<engine::SortingGroup>();
  popUp->AddComponent<engine::Animator>();
  h.world->CreateGameObject("price", &popUp->GetTransform())->AddComponent<engine::Text>();
  auto* effect = popUp->AddComponent<RewardEffect>();
  effect->SetOrderInLayer(-3300);
  effect->SetText("1.5a");
  effect->StartEffect();
  // Unlike a tip, the pop-up uses the given order with no offset.
  EXPECT_EQ(popUp->GetComponent<engine::SortingGroup>()->SortingOrder(), -3300);
  EXPECT_EQ(popUp->GetComponentInChildren<engine::Text>()->GetText(), "1.5a");
  EXPECT_TRUE(popUp->ActiveSelf());
  h.world->Tick(3);
  EXPECT_FALSE(popUp->ActiveSelf());
}

}  // namespace
}  // namespace game::testing
