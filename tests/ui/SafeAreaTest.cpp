#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/RectTransform.h"
#include "engine/Screen.h"
#include "ui/ScreenHarness.h"
#include "ui/common/ModuleSafeArea.h"
#include "ui/common/SafeArea.h"
#include "ui/common/UIBase.h"
#include "ui/common/UIBuild.h"

namespace game {
namespace {

using engine::Rect;
using engine::Screen;
using engine::Vector2;
using Framework::SafeArea::ModuleSafeArea;
using Framework::SafeArea::SafeAreaType;
using testing::ScreenTest;

using SafeAreaTest = ScreenTest;

void ExpectNear(Vector2 actual, Vector2 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f);
  EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

TEST_F(SafeAreaTest, ANotchedPhoneGetsItsInsetsAsAnchorsAndAsShrunkOffsets) {
  Screen::SetResolution(1080, 2340, true);
  const Rect safe{0, 60, 1080, 2200};
  auto anchors = ModuleSafeArea::GetAnchorPair(safe, true, true);
  ASSERT_TRUE(anchors);
  ExpectNear(anchors->Min, {0, 60.0f / 2340});
  ExpectNear(anchors->Max, {1, 2260.0f / 2340});
  auto offsets = ModuleSafeArea::GetOffsetPair(safe, true, true);
  ASSERT_TRUE(offsets);
  ExpectNear(offsets->Min, {0, 60});
  ExpectNear(offsets->Max, {0, -80});

  // The component applies 50 % of the bottom inset and 80 % of the top one.
  Screen::SetSafeArea(safe);
  engine::RectTransform* panel = ui::Node(Root(), "panel");
  auto* fit = panel->GetGameObject().AddComponent<Framework::SafeArea::SafeArea>();
  ExpectNear(panel->OffsetMin(), {0, 30});
  ExpectNear(panel->OffsetMax(), {0, -64});

  // It fits again only when the screen changes.
  panel->SetOffsetMin({0, 0});
  h.world->Tick();
  ExpectNear(panel->OffsetMin(), {0, 0});
  Screen::SetSafeArea({0, 100, 1080, 2140});
  h.world->Tick();
  ExpectNear(panel->OffsetMin(), {0, 50});
  fit->safeAreaType = SafeAreaType::Anchor;
  Screen::SetOrientation(engine::ScreenOrientation::PortraitUpsideDown);
  h.world->Tick();
  ExpectNear(panel->AnchorMin(), {0, 100.0f / 2340});
}

TEST_F(SafeAreaTest, AnAxisThatDoesNotConformAndTheEdgeCases) {
  Screen::SetResolution(1080, 2340, true);
  auto freeY = ModuleSafeArea::GetAnchorPair({30, 60, 1000, 2200}, true, false);
  ASSERT_TRUE(freeY);
  EXPECT_EQ(freeY->Min.y, 0);
  EXPECT_EQ(freeY->Max.y, 1);
  EXPECT_NEAR(freeY->Min.x, 30.0f / 1080, 1e-6f);

  auto whole = ModuleSafeArea::GetOffsetPair({0, 0, 1080, 2340}, true, true);
  ASSERT_TRUE(whole);
  EXPECT_EQ(whole->Min, Vector2{});
  EXPECT_EQ(whole->Max, Vector2{});
  auto wholeAnchors = ModuleSafeArea::GetAnchorPair({0, 0, 1080, 2340}, true, true);
  EXPECT_EQ(wholeAnchors->Min, Vector2{});
  EXPECT_EQ(wholeAnchors->Max, (Vector2{1, 1}));

  EXPECT_FALSE(ModuleSafeArea::GetAnchorPair({-10, 0, 1080, 2340}, true, true));
  Screen::SetResolution(0, 2340, true);
  EXPECT_FALSE(ModuleSafeArea::GetOffsetPair({0, 60, 1080, 2200}, true, true));
}

TEST_F(SafeAreaTest, TheScreenBaseFitsItsFirstShownChildOnce) {
  Screen::SetResolution(1000, 2000, true);
  Screen::SetSafeArea({100, 200, 800, 1600});
  engine::RectTransform* screen = ui::Node(Root(), "screen");
  engine::RectTransform* hidden = ui::Node(*screen, "hidden");
  hidden->GetGameObject().SetActive(false);
  engine::RectTransform* shown = ui::Node(*screen, "shown");
  UIBase::ApplySafeArea(*screen);
  ExpectNear(shown->AnchorMin(), {0.1f, 0.1f});
  ExpectNear(shown->AnchorMax(), {0.9f, 0.9f});
  EXPECT_EQ(hidden->AnchorMin(), Vector2{});
}

}  // namespace
}  // namespace game
