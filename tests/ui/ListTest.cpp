/*
 * Builds scroll lists and a tab screen in a test world and compares positions, sizes and
 * visibility with numbers worked out by hand. A test first makes the list, then places rows one by
 * one, and then has the list size its content, because the expected height depends on the rows
 * already placed. Focus moves and taps run on the world's clock, so those tests advance it before
 * they look at the result.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/LanguageData.h"
#include "engine/RectTransform.h"
#include "engine/ScrollRect.h"
#include "engine/Text.h"
#include "engine/UIDriver.h"
#include "ui/ScreenHarness.h"
#include "ui/common/UIBuild.h"
#include "ui/common/UIMenuButton.h"
#include "ui/common/UIScrollView.h"
#include "ui/common/UITabBase.h"

namespace game {
namespace {

using engine::Vector2;
using testing::ScreenTest;

// Y grows upward here, so rows further down the list have more negative Y values.
class ListTest : public ScreenTest {
 protected:
  // A list screen, as its builder makes one: the screen's rectangle holding its list.
  UIScrollView* MakeList(bool vertical = true) {
    engine::RectTransform* screen = ui::Node(Root(), "screen");
    ui::List list = ui::ListView(*screen, "list", ui::Place::Centre({900, 1200}), vertical);
    content = list.content;
    return screen->GetGameObject().AddComponent<UIScrollView>();
  }
  // The new row starts under the root; the list's placement call moves it under the content.
  engine::GameObject& Row(Vector2 size, ui::RowKind kind = ui::RowKind::Vertical) {
    return ui::Row(Root(), "row", size, kind)->GetGameObject();
  }
  static float Y(const engine::GameObject& row) { return row.GetTransform().LocalPosition().y; }
  static float X(const engine::GameObject& row) { return row.GetTransform().LocalPosition().x; }

  // Null until MakeList runs, so a test that reads it must make its list first.
  engine::RectTransform* content = nullptr;
};

TEST_F(ListTest, RowsGoDownByTheirHeightAndGapAndTheContentFitsThem) {
  UIScrollView* list = MakeList();
  std::vector<engine::GameObject*> rows;
  for (int i = 0; i < 3; ++i) {
    engine::GameObject& row = Row({800, 150});
    // The step is height plus gap, 150 + 10 = 160, which puts the three rows at 0, -160 and -320.
    list->SetVerticalDP(row, ScrollDirection::TopToBottom, 0, 10);
    rows.push_back(&row);
  }
  EXPECT_EQ(Y(*rows[0]), 0);
  EXPECT_EQ(Y(*rows[1]), -160);
  EXPECT_EQ(Y(*rows[2]), -320);
  list->SetVerticalScroll(0);
  // The gap after the last row counts too: 3 * 160 = 480, not 470.
  EXPECT_EQ(content->SizeDelta().y, 480);
  // The rows sit at the top of the viewport and stay there as the content grew.
  EXPECT_EQ(rows[0]->GetTransform().Parent(), content);
  EXPECT_EQ(Y(*rows[1]), -160);

  // Placement counts only the rows shown: a row placed while the second is hidden takes its
  // place.
  rows[1]->SetActive(false);
  // With two of three rows hidden, one is left to count, so the next row lands at -160 instead of
  // -480.
  rows[2]->SetActive(false);
  engine::GameObject& next = Row({800, 150});
  list->SetVerticalDP(next, ScrollDirection::TopToBottom, 0, 10);
  EXPECT_EQ(Y(next), -160);
}

TEST_F(ListTest, AGridOfFiveColumnsStartsItsSixthCellOnTheSecondLine) {
  UIScrollView* list = MakeList();
  std::vector<engine::GameObject*> cells;
  for (int i = 0; i < 6; ++i) {
    engine::GameObject& cell = Row({160, 200}, ui::RowKind::Grid);
    // A column step is 160 + 12 = 172 and a line step 200 + 16 = 216. Index 4 ends the first line
    // at x = 698; index 5 wraps to x = 10, y = -236.
    list->SetVerticalHorizonDP(cell, 5, ScrollDirection::TopToBottom, Vector2{10, -20},
                               Vector2{12, 16});
    cells.push_back(&cell);
  }
  EXPECT_EQ(X(*cells[4]), 10 + 4 * 172);
  EXPECT_EQ(Y(*cells[4]), -20);
  EXPECT_EQ(X(*cells[5]), 10);
  EXPECT_EQ(Y(*cells[5]), -20 - 216);
  list->SetVerticalHorizonScroll(5, 0, 20);
  // Six cells in five columns need two lines, which gives 432 - 20 = 412.
  EXPECT_EQ(content->SizeDelta().y, -20 + 2 * 216);
}

TEST_F(ListTest, AFocusMoveEndsExactlyOnItsRowAndFreesTheList) {
  UIScrollView* list = MakeList();
  for (int i = 0; i < 12; ++i) {
    list->SetVerticalDP(Row({800, 150}), ScrollDirection::TopToBottom, 0, 10);
  }
  list->SetVerticalScroll(0);
  // The target is four steps plus the offset, 4 * 160 + 20 = 660. Twelve rows make 1920 of content
  // in a list 1200 tall, so the target lies within the scroll range.
  list->FocusIdx(4, 20, MoveDirection::Top, true);
  // Scrolling is off while the move runs and must be back on once it ends.
  EXPECT_FALSE(list->scrollRect->Enabled());
  // After 0.25 the content must be strictly between start and target; 0.3 more is enough to
  // finish.
  h.world->Advance(0.25);
  EXPECT_GT(content->AnchoredPosition().y, 0);
  EXPECT_LT(content->AnchoredPosition().y, 660);
  h.world->Advance(0.3);
  EXPECT_EQ(content->AnchoredPosition(), (Vector2{0, 4 * 160 + 20}));
  EXPECT_TRUE(list->scrollRect->Enabled());
  EXPECT_EQ(list->lastPosition, list->scrollRect->NormalizedPosition());

  list->ReSetScroll(ScrollDirection::TopToBottom, 0);
  EXPECT_EQ(content->AnchoredPosition(), Vector2{});
  EXPECT_EQ(content->SizeDelta().y, 12 * 160);
}

TEST_F(ListTest, TabButtonsOpenTheirPanelAndCaptionsFollowTheirKeys) {
  engine::RectTransform* screen = ui::Node(Root(), "tabs");
  // The screen stays inactive until the panels, buttons, texts and keys are all filled in, so
  // activation finds complete lists.
  screen->GetGameObject().SetActive(false);
  auto* tabs = screen->GetGameObject().AddComponent<UITabBase>();
  for (int i = 0; i < 2; ++i) {
    engine::RectTransform* panel = ui::Node(*screen, "panel" + std::to_string(i));
    ui::ListView(*panel, "list", ui::Place::Centre({900, 1200}));
    panel->GetGameObject().AddComponent<UIScrollView>();
    // The caption is built empty, so the taps by text below succeed only if the keys were turned
    // into captions.
    UIMenuButton* button = ui::Button(*screen, "tab" + std::to_string(i), "",
                                      ui::Place::Top({300, 100}, 40, i * 320.0f));
    tabs->tabObject.emplace_back(&panel->GetGameObject());
    tabs->tabButton.emplace_back(button);
    tabs->tabText.emplace_back(button->GetComponentInChildren<engine::Text>(true));
  }
  tabs->SetStringKey({"cancel", "check"});
  screen->GetGameObject().SetActive(true);
  h.world->Tick();
  ASSERT_EQ(tabs->TabScrolls().size(), 2u);
  EXPECT_NE(tabs->TabScrolls()[1].Get(), nullptr);

  engine::UIDriver ui = Driver();
  ui.TapText(LanguageData::LoadStr("check"));
  EXPECT_FALSE(tabs->tabObject[0]->ActiveSelf());
  EXPECT_TRUE(tabs->tabObject[1]->ActiveSelf());
  ui.TapText(LanguageData::LoadStr("cancel"));
  EXPECT_TRUE(tabs->tabObject[0]->ActiveSelf());
  // Index 2 is one past the last tab: it opens nothing, yet the panel that was open still closes.
  tabs->OpenTab(2);
  EXPECT_FALSE(tabs->tabObject[0]->ActiveSelf());
  EXPECT_FALSE(tabs->tabObject[1]->ActiveSelf());
}

}  // namespace
}  // namespace game
