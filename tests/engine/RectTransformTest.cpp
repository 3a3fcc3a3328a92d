/*
 * Checks rectangle layout and hit tests with numbers that follow from one panel, which covers x
 * 800 to 1200 and y 350 to 650. Each test hangs a child on it, changes anchors, pivot, size,
 * offsets or rotation, and compares the outcome in world or local coordinates. Corner 0 is the
 * lower left, corner 2 the upper right. Nothing ticks the world, so a change to the panel must
 * reach its children by the next read.
 */
#include <gtest/gtest.h>

#include "engine/Camera.h"
#include "engine/RectTransform.h"
#include "engine/Screen.h"
#include "engine/World.h"

using engine::Camera;
using engine::Rect;
using engine::RectTransform;
using engine::Vector2;
using engine::Vector3;
using engine::World;

namespace {

void ExpectNear(Vector2 a, Vector2 b) {
  EXPECT_NEAR(a.x, b.x, 1e-3);
  EXPECT_NEAR(a.y, b.y, 1e-3);
}

class RectTransformTest : public ::testing::Test {
 protected:
  // Must stay above panel: members are initialised in order, and panel's initialiser already
  // creates an object in this world.
  World world;
  RectTransform* Make(const char* name, RectTransform* parent) {
    auto* go = world.CreateGameObjectWith<RectTransform>(name, parent);
    return static_cast<RectTransform*>(&go->GetTransform());
  }
  // A 400 × 300 panel with its pivot at its centre, placed at (1000, 500).
  RectTransform* panel = [this] {
    RectTransform* p = Make("panel", nullptr);
    p->SetSizeDelta({400, 300});
    p->SetAnchoredPosition({1000, 500});
    return p;
  }();
};

}  // namespace

TEST_F(RectTransformTest, AnchorsPivotAndSizeDeltaPlaceTheRectangleInItsParent) {
  struct Case {
    Vector2 anchorMin, anchorMax, pivot, anchored, sizeDelta;
    Vector2 worldMin, size;
  } cases[] = {
      // Centred 100 × 50.
      {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {950, 475}, {100, 50}},
      // Pinned to the top-right corner, pivot there too, 10 px in.
      {{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 50}, {1090, 590}, {100, 50}},
      // Stretched over the whole width, 20 px less, bottom edge.
      {{0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {-20, 40}, {810, 350}, {380, 40}},
      // Stretched both ways: the parent's size plus sizeDelta.
      {{0, 0}, {1, 1}, {0, 0}, {5, 5}, {-10, -10}, {805, 355}, {390, 290}},
  };
  // Traced for the second case: the anchor is the panel's corner (1200, 650), the offset puts the
  // pivot at (1190, 640), and taking off 100 × 50 gives the lower left (1090, 590).
  for (const Case& c : cases) {
    RectTransform* child = Make("child", panel);
    child->SetAnchors(c.anchorMin, c.anchorMax);
    child->SetPivot(c.pivot);
    child->SetSizeDelta(c.sizeDelta);
    child->SetAnchoredPosition(c.anchored);
    ExpectNear(child->Size(), c.size);
    ExpectNear(child->GetWorldCorners()[0], c.worldMin);
    ExpectNear(child->AnchoredPosition(), c.anchored);
  }
}

TEST_F(RectTransformTest, OffsetsMoveOneEdgeEachAndChildrenFollowTheirParentsCorners) {
  RectTransform* fit = Make("fit", panel);
  fit->SetAnchors({0, 0}, {1, 1});
  fit->SetSizeDelta({0, 0});
  // Each setter must leave the opposite edge alone: the bottom goes to 350 + 30 = 380 and the top
  // to 650 - 64 = 586, a height of 206.
  fit->SetOffsetMin({0, 30});
  fit->SetOffsetMax({0, -64});
  ExpectNear(fit->OffsetMin(), {0, 30});
  ExpectNear(fit->OffsetMax(), {0, -64});
  ExpectNear(fit->Size(), {400, 206});
  ExpectNear(fit->GetWorldCorners()[0], {800, 380});
  ExpectNear(fit->GetWorldCorners()[2], {1200, 586});

  RectTransform* badge = Make("badge", panel);
  badge->SetAnchors({1, 1}, {1, 1});
  badge->SetSizeDelta({20, 20});
  badge->SetAnchoredPosition({-15, -15});
  panel->SetSizeDelta({600, 300});  // grows 100 each side
  // The anchor moves from x 1200 to 1300, and 1300 - 15 + 10 = 1295.
  ExpectNear(badge->GetWorldCorners()[2], {1295, 645});
  ExpectNear(badge->AnchoredPosition(), {-15, -15});
  ExpectNear(fit->Size(), {600, 206});
}

TEST_F(RectTransformTest, PivotChangesMoveTheRectangleUnlessKeptInPlace) {
  RectTransform* a = Make("a", panel);
  a->SetSizeDelta({100, 100});
  a->SetPivot({0, 0});  // anchored position kept: the rectangle's corner goes to the anchor
  ExpectNear(a->GetWorldCorners()[0], {1000, 500});
  // With true the rectangle stays put and the anchored position takes up the change: the pivot is
  // now the corner (1100, 600), 100 from the anchor each way. GetRect() measures from the pivot,
  // hence its minimum of -100.
  a->SetPivot({1, 1}, true);
  ExpectNear(a->GetWorldCorners()[0], {1000, 500});
  ExpectNear(a->AnchoredPosition(), {100, 100});
  ExpectNear(a->GetRect().Min(), {-100, -100});
}

TEST_F(RectTransformTest, ScreenPointsAreTestedInTheRectanglesOwnTurnedSpace) {
  RectTransform* bar = Make("bar", panel);
  bar->SetSizeDelta({200, 20});
  bar->SetLocalRotation(90);  // now 20 wide and 200 tall around (1000, 500)
  EXPECT_TRUE(RectTransform::RectangleContainsScreenPoint(*bar, {1005, 590}, nullptr));
  // This point would hit if the bar were tested unturned, reaching from x 900 to 1100.
  EXPECT_FALSE(RectTransform::RectangleContainsScreenPoint(*bar, {1090, 505}, nullptr));
  Vector2 local;
  // 50 above the centre on screen is 50 along the bar's own x axis once the turn is undone.
  ASSERT_TRUE(RectTransform::ScreenPointToLocalPointInRectangle(*bar, {1000, 550}, nullptr, local));
  ExpectNear(local, {50, 0});

  // Through a camera: a world-space rectangle one unit across at the origin.
  engine::Screen::SetResolution(1000, 1000, true);
  auto* camera = world.CreateGameObject("cam")->AddComponent<Camera>();
  camera->GetTransform().SetLocalPosition({0, 0, -10});
  RectTransform* sign = Make("sign", nullptr);
  sign->SetSizeDelta({1, 1});
  // The camera shows 100 pixels per unit, so the sign covers pixels 450 to 550 both ways.
  EXPECT_TRUE(RectTransform::RectangleContainsScreenPoint(*sign, {549, 451}, camera));
  EXPECT_FALSE(RectTransform::RectangleContainsScreenPoint(*sign, {560, 500}, camera));
  ExpectNear(RectTransform::WorldToScreenPoint(camera, {0.5f, 0.5f, 0}), {550, 550});
}
