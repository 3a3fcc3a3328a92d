#include <gtest/gtest.h>

#include <vector>

#include "engine/Camera.h"
#include "engine/Graphic.h"
#include "engine/Mask.h"
#include "engine/RectTransform.h"
#include "engine/Screen.h"
#include "engine/StencilMaterial.h"
#include "engine/UIFinder.h"
#include "tutorial/CustomUnmask.h"
#include "tutorial/CustomUnmaskRaycastFilter.h"
#include "tutorial/TutorialManager.h"
#include "tutorial/TutorialOverlay.h"
#include "ui/ScreenHarness.h"
#include "ui/common/PopupTutorialText.h"
#include "ui/common/UIBuild.h"
#include "ui/common/UIMenuButton.h"

namespace game {
namespace {

using engine::Vector2;
using engine::Vector3;

Vector2 Centre(const engine::RectTransform& r) {
  const auto c = r.GetWorldCorners();
  return {(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
}

// The tutorial overlay of the stage scene over a HUD canvas, on a 540 x 960 screen (the
// screen canvases scale by a half; the spotlight's canvas is in pixels).
class SpotlightTest : public testing::ScreenTest {
 protected:
  SpotlightTest() {
    engine::Screen::SetResolution(540, 960, true);
    hud = ui::ScreenCanvas(*h.world, "HUD", 0);
    engine::Canvas* tutorialCanvas = ui::ScreenCanvas(*h.world, "TutorialCanvas", 150);
    tutorial = BuildTutorialOverlay(*h.world, tutorialCanvas->GetTransform(),
                                    BuildPopupTutorialText(tutorialCanvas->GetTransform()));
    mask = tutorial->customUnmask.Get();
    h.world->Tick();
  }
  engine::RectTransform& Hole() const { return *mask->Rect(); }
  engine::RectTransform* Target(Vector2 pivot, float rotation, Vector2 pos = {100, -200}) {
    engine::RectTransform* t =
        ui::Node(hud->GetTransform(), "target", ui::Place::Centre({200, 100}));
    t->SetPivot(pivot);
    t->SetAnchoredPosition(pos);
    t->SetLocalRotation(rotation);
    return t;
  }
  // Frames until the spotlight reports its end; -1 when it never does within 2 s.
  int FramesToEnd() {
    for (int i = 1; i <= 120; ++i) {
      h.world->Tick();
      if (mask->isMoveEnd) return i;
    }
    return -1;
  }

  engine::Canvas* hud = nullptr;
  TutorialManager* tutorial = nullptr;
  CustomUnmask* mask = nullptr;
};

TEST_F(SpotlightTest, TheHoleSitsCentredOnAScreenTargetWhateverItsPivotAndRotation) {
  struct Case {
    Vector2 pivot;
    float rotation;
  };
  for (const Case& c :
       std::vector<Case>{{{0.5f, 0.5f}, 0}, {{0, 0}, 0}, {{0, 0}, 90}, {{1, 0.5f}, 90}}) {
    SCOPED_TRACE(::testing::Message()
                 << "pivot " << c.pivot.x << "," << c.pivot.y << " turned " << c.rotation);
    engine::RectTransform* target = Target(c.pivot, c.rotation);
    mask->FitToTarget(target);
    EXPECT_FALSE(mask->isWorld);
    const Vector2 want = Centre(*target);
    EXPECT_NEAR(Centre(Hole()).x, want.x, 1e-3);
    EXPECT_NEAR(Centre(Hole()).y, want.y, 1e-3);
    // Half-scale canvas, pixel-sized hole.
    EXPECT_NEAR(Hole().SizeDelta().x, 100, 1e-3);
    EXPECT_NEAR(Hole().SizeDelta().y, 50, 1e-3);
    EXPECT_FLOAT_EQ(Hole().Rotation(), c.rotation);
    engine::Destroy(&target->GetGameObject());
    h.world->Tick();
  }
}

TEST_F(SpotlightTest, AWorldTargetIsCoveredWhereTheMainCameraShowsIt) {
  engine::GameObject* cam = h.world->CreateGameObject("Main Camera");
  cam->SetTag("MainCamera");
  cam->GetTransform().SetPosition({0, -4, -10});
  cam->AddComponent<engine::Camera>()->SetOrthographicSize(10);  // 48 pixels a unit
  engine::GameObject* table = h.world->CreateGameObjectWith<engine::RectTransform>("table");
  auto& rect = static_cast<engine::RectTransform&>(table->GetTransform());
  rect.SetSizeDelta({2, 1});
  rect.SetPosition({1, -3, 0});
  mask->FitToTarget(&rect);
  EXPECT_TRUE(mask->isWorld);
  EXPECT_NEAR(Hole().SizeDelta().x, 96, 1e-3);
  EXPECT_NEAR(Hole().SizeDelta().y, 48, 1e-3);
  // Screen point of (1, -3): 270 + 48, 480 + 48.
  EXPECT_NEAR(Centre(Hole()).x, 318, 1e-3);
  EXPECT_NEAR(Centre(Hole()).y, 528, 1e-3);
}

TEST_F(SpotlightTest, TheSpotlightShrinksOntoItsTargetAndThenSetsTheGateAsAsked) {
  for (bool isTouch : {true, false}) {
    SCOPED_TRACE(isTouch);
    engine::RectTransform* target = Target({0.5f, 0.5f}, 0);
    mask->FitToTargetStart(target, 1.2f, 0, isTouch);
    EXPECT_FALSE(tutorial->isTouchEnabled);
    EXPECT_TRUE(mask->GetGameObject().ActiveSelf());
    EXPECT_NEAR(Hole().SizeDelta().x, 500, 1e-3);
    h.world->Tick(2);
    EXPECT_NEAR(Hole().SizeDelta().x, 500, 1e-3);  // the first animated frame is still at 5
    // Half a second of frames after the wait, then two more.
    EXPECT_EQ(FramesToEnd(), 30 + 1);
    EXPECT_NEAR(Hole().SizeDelta().x, 120, 1e-3);
    EXPECT_EQ(tutorial->isTouchEnabled, isTouch);
    engine::Destroy(&target->GetGameObject());
    tutorial->isTouchEnabled = true;
  }
}

TEST_F(SpotlightTest, ANewSpotlightStopsTheOldOneWhoseEndNeverComes) {
  engine::RectTransform* first = Target({0.5f, 0.5f}, 0, {0, 0});
  engine::RectTransform* second = Target({0.5f, 0.5f}, 0, {0, 300});
  mask->FitToTargetStart(first, 1.1f, 0, true);
  h.world->Tick(20);
  mask->FitToTargetStart(second, 1.1f, 0, true);
  EXPECT_FALSE(tutorial->isTouchEnabled);
  EXPECT_EQ(FramesToEnd(), 33);
  EXPECT_NEAR(Centre(Hole()).y, Centre(*second).y, 1e-3);
}

TEST_F(SpotlightTest, OnlyWhatLiesUnderTheHoleCanBeTapped) {
  int inside = 0, outside = 0;
  UIMenuButton* lit = ui::Button(hud->GetTransform(), "lit", "Lit", ui::Place::Centre({300, 120}));
  UIMenuButton* dark =
      ui::Button(hud->GetTransform(), "dark", "Dark", ui::Place::Centre({300, 120}, {0, -500}));
  lit->SetAction([&] { ++inside; });
  dark->SetAction([&] { ++outside; });
  tutorial->targets[0] = &lit->GetTransform();
  engine::RoutineHandle spot = tutorial->StartCoroutine(tutorial->Spot(0, 1.1f, true));
  engine::UIDriver ui = Driver();
  ui.Tap(lit->GetGameObject());  // the gate is closed while the light closes in
  EXPECT_EQ(inside, 0);
  h.world->Tick(40);
  ASSERT_TRUE(spot.IsDone());
  // The dim covers the other button: a tap there reaches the dim, not the button.
  EXPECT_NE(engine::UIFinder::WhyNotTappable(dark->GetGameObject()), "");
  ui.TapAt(*engine::UIFinder::ScreenPoint(dark->GetGameObject()));
  ui.Tap(lit->GetGameObject());
  EXPECT_EQ(outside, 0);
  EXPECT_EQ(inside, 1);

  // Just inside and just outside the hole's edge.
  auto* filter = h.world->FindObjectOfType<CustomUnmaskRaycastFilter>();
  const auto c = Hole().GetWorldCorners();
  EXPECT_FALSE(filter->IsRaycastLocationValid({c[0].x + 1, c[0].y + 1}, nullptr));
  EXPECT_TRUE(filter->IsRaycastLocationValid({c[0].x - 1, c[0].y + 1}, nullptr));
  // Without its mask live, the overlay takes every touch.
  tutorial->UnMasked();
  EXPECT_TRUE(filter->IsRaycastLocationValid({c[0].x + 1, c[0].y + 1}, nullptr));
  ui.Tap(dark->GetGameObject());
  EXPECT_EQ(outside, 1);
}

TEST_F(SpotlightTest, TheHoleInvertsTheMaskBitAndItsChildrenRestoreItAndHidingReleasesBoth) {
  mask->FitToTargetStart(Target({0.5f, 0.5f}, 0), 1.1f, 0, true);
  engine::Graphic* g = mask->graphic();
  const auto material = g->MaterialForRendering();
  ASSERT_NE(material, nullptr);
  const engine::StencilState want{.reference = 1,
                                  .operation = engine::StencilOp::Invert,
                                  .comparison = engine::CompareFunction::Equal,
                                  .readMask = 1,
                                  .writeMask = 255,
                                  .colorWriteMask = engine::ColorWriteMask::None};
  EXPECT_EQ(material->stencil, want);
  ASSERT_EQ(g->PopMaterials().size(), 1u);
  EXPECT_EQ(g->PopMaterials()[0]->stencil.reference, 128);
  EXPECT_EQ(g->PopMaterials()[0]->stencil.readMask, 128);
  // Rebuilding swaps the variants rather than piling them up.
  g->SetMaterialDirty();
  g->MaterialForRendering();
  EXPECT_EQ(engine::StencilMaterial::Count(), 2);

  tutorial->UnMasked();
  EXPECT_EQ(engine::StencilMaterial::Count(), 0);
  EXPECT_FALSE(g->HasPopInstruction());
}

}  // namespace
}  // namespace game
