#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "stage/ObjectButton.h"
#include "stage/TouchToWorldRaycaster.h"
#include "ui/ScreenHarness.h"
#include "ui/common/UIBuild.h"

namespace game {
namespace {

class WorldTouchTest : public testing::ScreenTest {
 protected:
  // A tappable picture on the test canvas with a scene button on it.
  ObjectButton* Target(const char* name, ui::Place place) {
    engine::Image* image = ui::Icon(Root(), name, ui::Palette::kPanelSprite, place);
    image->SetRaycastTarget(true);
    return image->GetGameObject().AddComponent<ObjectButton>();
  }
};

TEST_F(WorldTouchTest, ASceneButtonRunsItsActionsWithTheClickSoundAndADisabledOneStaysSilent) {
  ObjectButton* button = Target("button", ui::Place::Centre({300, 300}));
  engine::RectTransform* opened = ui::Node(Root(), "opened");
  opened->GetGameObject().SetActive(false);
  button->openObject = &opened->GetGameObject();
  int runs = 0;
  button->SetAction([&] { ++runs; });
  h.world->Tick(1);

  Driver().Tap(button->GetGameObject());
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(opened->GetGameObject().ActiveSelf());
  EXPECT_EQ(Sounds("buttonClick"), 1);

  button->isEnable = false;
  Driver().Tap(button->GetGameObject());
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(Sounds("buttonClick"), 1);

  button->isEnable = true;
  button->ClearAction();
  Driver().Tap(button->GetGameObject());
  EXPECT_EQ(Sounds("buttonClick"), 2);
  EXPECT_EQ(runs, 1);
}

TEST_F(WorldTouchTest, ATapOnAPassThroughLayerReachesOnlyTheObjectBeneath) {
  ObjectButton* beneath = Target("beneath", ui::Place::Centre({300, 300}, {-200, 0}));
  int beneathRuns = 0;
  beneath->SetAction([&] { ++beneathRuns; });
  // The beneath picture's parent would take the click too if the layer bubbled it up.
  auto* parentButton = Root().GetGameObject().AddComponent<ObjectButton>();
  int parentRuns = 0;
  parentButton->SetAction([&] { ++parentRuns; });
  engine::Image* layer = ui::Icon(Root(), "layer", ui::Palette::kPanelSprite, ui::Place::Fill());
  layer->SetRaycastTarget(true);
  layer->GetGameObject().AddComponent<TouchToWorldRaycaster>();
  h.world->Tick(1);

  // Over the picture: the click goes on to it.
  engine::UIDriver driver = Driver();
  driver.TapAt({540 - 200, 960});
  h.world->Tick(2);
  EXPECT_EQ(beneathRuns, 1);
  EXPECT_EQ(parentRuns, 0);
  // Over nothing else: nothing happens.
  driver.TapAt({540 + 300, 960});
  h.world->Tick(2);
  EXPECT_EQ(beneathRuns, 1);
  EXPECT_EQ(parentRuns, 0);
}

}  // namespace
}  // namespace game
