// The tutorial spotlight as drawn: the screen dimmed, the hole over its target lit.
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "tutorial/CustomUnmask.h"
#include "tutorial/TutorialManager.h"
#include "tutorial/TutorialOverlay.h"
#include "ui/common/PopupTutorialText.h"
#include "ui/common/UIBuild.h"

namespace rendertest {
namespace {

using SpotlightLookTest = RenderTest;

int Brightness(render::Pixels::Rgba c) {
  return (c.r + c.g + c.b) / 3;
}

TEST_F(SpotlightLookTest, TheScreenIsDimmedAroundALitHoleOverTheTarget) {
  engine::Canvas* floor = AddCanvas(0);
  engine::Image* back = floor->GetGameObject().AddComponent<engine::Image>();
  back->SetColor({1, 1, 1, 1});
  engine::RectTransform* target = AddRect(*floor, {140, 60}, {40, 30});
  engine::Canvas* tutorialCanvas = AddCanvas(150);
  game::TutorialManager* tutorial =
      game::BuildTutorialOverlay(world, tutorialCanvas->GetTransform(),
                                 game::BuildPopupTutorialText(tutorialCanvas->GetTransform()));
  tutorial->customUnmask->FitToTargetStart(target, 1.5f, 0, true);
  for (int i = 0; i < 40; ++i) world.Tick();
  ASSERT_TRUE(tutorial->customUnmask->isMoveEnd);

  render::Pixels shot = Render();
  const int lit = Brightness(AtScreen(shot, 140, 60));
  // The hole is 60 x 45 around (140, 60); its rim fades in over a few pixels.
  EXPECT_GE(lit, 250);
  EXPECT_GE(Brightness(AtScreen(shot, 140 + 15, 60)), 250);
  // The rim, a pixel inside the edge, is lighter than the dim and darker than the middle.
  const int rim = Brightness(AtScreen(shot, 140 + 29, 60));
  EXPECT_GT(rim, 110);
  EXPECT_LT(rim, 240);
  // The rows of the hole's top and bottom edges, off to its side, are dimmed once, not twice.
  for (auto [x, y] :
       {std::pair{40.0f, 160.0f}, {140, 120}, {100, 60}, {190, 10}, {20, 37.5f}, {20, 82.5f}}) {
    SCOPED_TRACE(::testing::Message() << x << "," << y);
    EXPECT_NEAR(Brightness(AtScreen(shot, x, y)), 102, 3);  // white under 60 % black
  }

  // Unmasked, nothing is dimmed.
  tutorial->UnMasked();
  render::Pixels clear = Render();
  EXPECT_GE(Brightness(AtScreen(clear, 40, 160)), 250);
}

}  // namespace
}  // namespace rendertest
