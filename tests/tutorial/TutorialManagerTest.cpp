#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/DataManager.h"
#include "data/LanguageData.h"
#include "data/ShoppingBag.h"
#include "data/Toy_Data.h"
#include "engine/Camera.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Screen.h"
#include "engine/Text.h"
#include "stage/MainCamera.h"
#include "tutorial/CustomUnmask.h"
#include "tutorial/TutorialManager.h"
#include "tutorial/TutorialOverlay.h"
#include "ui/ScreenHarness.h"
#include "ui/common/PopupTutorialText.h"
#include "ui/common/UIBuild.h"

namespace game {
namespace {

class TutorialManagerTest : public testing::ScreenTest {
 protected:
  TutorialManagerTest() { StartData(); }
  User_Data& User() const { return *data->all_data.user; }
  // The stage's tutorial as the stage scene builds it, caught up to `tStep`.
  TutorialManager* Build(int tStep = 0) {
    engine::Canvas* canvas = ui::ScreenCanvas(*h.world, "TutorialCanvas", 150);
    tutorial = BuildTutorialOverlay(*h.world, canvas->GetTransform(),
                                    BuildPopupTutorialText(canvas->GetTransform()), tStep);
    return tutorial;
  }
  int Events(std::string_view name) const { return h.analytics->Count(name); }

  TutorialManager* tutorial = nullptr;
};

TEST_F(TutorialManagerTest, APlayerWhoSkippedStepsIsCaughtUpWithWhatTheyHandOut) {
  User().tutorialStep = 3;
  const int before = Events("tutorial_progress");
  Build(10);
  EXPECT_EQ(data->GetTutorialStep(), 10);
  EXPECT_EQ(tutorial->tStep, 10);
  EXPECT_EQ(Events("tutorial_progress") - before, 7);  // steps 4 to 10
  EXPECT_EQ(Events("tutorial_progressAB") - before, 7);
  EXPECT_NE(data->GetUserAdData<AdBoostData>(), nullptr);
  auto toy = [&](Toy_Type type) {
    return data->GetUserData<Toy_Data>([type](const Toy_Data& t) { return t.type == type; });
  };
  ASSERT_NE(toy(Toy_Type::Tip_Percent), nullptr);
  EXPECT_FLOAT_EQ(toy(Toy_Type::Tip_Percent)->value, 12);
  ASSERT_NE(toy(Toy_Type::Ad_Gem), nullptr);
  EXPECT_FLOAT_EQ(toy(Toy_Type::Ad_Gem)->value, 11);
  std::shared_ptr<ShoppingBag> bag = data->GetShopBagByType(1);
  ASSERT_NE(bag, nullptr);
  EXPECT_EQ(bag->quantity, 0);

  // Ahead of the stage: nothing granted, the saved step stays and becomes the current one.
  Reset();
  StartData();
  User().tutorialStep = 12;
  const int toys = static_cast<int>(User().listToyData->size());
  Build(10);
  EXPECT_EQ(data->GetTutorialStep(), 12);
  EXPECT_EQ(tutorial->tStep, 12);
  EXPECT_EQ(static_cast<int>(User().listToyData->size()), toys);
}

TEST_F(TutorialManagerTest, AStepRunsUntilItsScriptEndsAndAStepAskedMeanwhileIsDropped) {
  struct Case {
    std::string group;
    int step;
    bool runs;
  };
  const std::vector<Case> cases{{"A", 1, true},   {"B", 1, true},   {"C", 2, true},
                                {"A", 13, false}, {"B", 14, false}, {"B", 19, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.group << " step " << c.step);
    Reset();
    StartData();
    data->AbGroup = c.group;
    User().tutorialStep = c.step;
    Build();
    tutorial->PlayStep(c.step);
    EXPECT_EQ(tutorial->IsRunningTutorial(), c.runs);
    if (!c.runs) continue;
    tutorial->PlayStep(c.step + 1);
    EXPECT_EQ(tutorial->playedSteps, std::vector<int>{c.step});
    // The step waits for what the scene never brings: it keeps the player.
    h.world->Advance(2);
    EXPECT_TRUE(tutorial->IsRunningTutorial());
  }
}

TEST_F(TutorialManagerTest, StepFifteenHandsOverToSixteenWhichKeepsTheRunningFlag) {
  for (std::string group : {"A", "B"}) {
    SCOPED_TRACE(group);
    Reset();
    StartData();
    data->AbGroup = group;
    User().tutorialStep = 15;
    Build();
    tutorial->PlayStep(15);
    EXPECT_EQ(data->GetTutorialStep(), 16);
    EXPECT_EQ(tutorial->playedSteps, (std::vector<int>{15, 16}));
    ASSERT_NE(data->GetUserEfficientData(3), nullptr);
    EXPECT_EQ(data->GetUserEfficientData(3)->count, 1);
    // Step 16's script is the one registered; nothing else may start meanwhile.
    EXPECT_TRUE(tutorial->IsRunningTutorial());
    tutorial->PlayStep(17);
    EXPECT_EQ(tutorial->playedSteps.size(), 2u);
  }
}

TEST_F(TutorialManagerTest, TheCameraWaitEndsOnItsHeightOrWhenTheCameraCannotGoFurther) {
  engine::Screen::SetResolution(1080, 1920, true);
  struct Case {
    int screenHeight;
    float expected;
  };
  // A free camera arrives; one fixed by a tall screen sits at its height, which stands for
  // one that can never get there.
  for (const Case& c : std::vector<Case>{{1920, -4.8f}, {2700, -2.0f}}) {
    SCOPED_TRACE(c.screenHeight);
    Reset();
    StartData();
    engine::Screen::SetResolution(1080, c.screenHeight, true);
    engine::GameObject* go = h.world->CreateGameObject("Main Camera");
    go->SetTag("MainCamera");
    go->GetTransform().SetPosition({0, 0, -10});
    go->AddComponent<engine::Camera>()->SetOrthographicSize(10);
    MainCamera* camera = go->AddComponent<MainCamera>();
    camera->FixedPosY = -2;
    h.device->screen = {1080, c.screenHeight, 60};
    data->_deviceResolution = h.device->screen;
    Build();
    h.world->Tick();
    engine::RoutineHandle wait = tutorial->StartCoroutine(tutorial->CameraTo(-4.8f));
    h.world->Tick(60);
    EXPECT_FALSE(wait.IsRunning());
    EXPECT_FLOAT_EQ(camera->Height(), c.expected);
  }
}

TEST_F(TutorialManagerTest, TheTextBoxAndTheFingerFollowTheSpotlight) {
  Build();
  CustomUnmask* mask = tutorial->customUnmask.Get();
  engine::RectTransform& hole = *mask->Rect();
  hole.SetAnchors({0, 0}, {0, 0});
  hole.SetSizeDelta({200, 300});
  hole.SetAnchoredPosition({400, 800});
  auto& box = static_cast<engine::RectTransform&>(tutorial->popup->GetTransform());
  box.SetSizeDelta({900, 200});
  const float scale = box.LossyScale().y;

  struct Case {
    bool isTop;
    float y;
  };
  // H is the larger height (the hole's 300): 25 + H below, 150 + H above the centre.
  for (const Case& c :
       std::vector<Case>{{false, 800 / scale - 25 - 300}, {true, 800 / scale + 150 + 300}}) {
    tutorial->SetPopupText("hello", true, c.isTop);
    EXPECT_NEAR(box.AnchoredPosition().y, c.y, 1e-3) << c.isTop;
    EXPECT_EQ(box.AnchorMin().y, 0);
    EXPECT_TRUE(tutorial->popup->ActiveSelf());
  }
  const engine::Vector2 kept = box.AnchoredPosition();
  tutorial->SetPopupText("again", false, false);
  EXPECT_EQ(box.AnchoredPosition().y, kept.y);
  EXPECT_EQ(tutorial->popup->GetComponentInChildren<engine::Text>()->GetText(), "again");

  tutorial->isTouchEnabled = false;
  tutorial->SetGuideFinger(&hole);
  engine::RectTransform* finger = tutorial->guideFinger.Get();
  EXPECT_TRUE(finger->GetGameObject().ActiveSelf());
  EXPECT_TRUE(tutorial->isTouchEnabled);
  EXPECT_NEAR(finger->Position().x, hole.Position().x, 1e-3);
  EXPECT_NEAR(finger->Position().y, hole.Position().y + 150, 1e-3);
  tutorial->UnMasked();
  EXPECT_FALSE(finger->GetGameObject().ActiveSelf());
  EXPECT_FALSE(tutorial->popup->ActiveSelf());
  EXPECT_FALSE(mask->GetGameObject().ActiveSelf());
}

TEST_F(TutorialManagerTest, TheGroupTestLogsItsEventAndOutsideGroupBShowsTheBanner) {
  for (std::string group : {"A", "B"}) {
    SCOPED_TRACE(group);
    Reset();
    StartData();
    data->AbGroup = group;
    Build();
    engine::Image* banner = ui::Panel(Root(), "banner", ui::Place::Centre({400, 100}));
    ui::Label(banner->GetTransform(), "text", "", ui::Place::Fill());
    banner->GetGameObject().SetActive(false);
    tutorial->targets[15] = &banner->GetTransform();
    tutorial->StartAbGroupTest(1);
    ASSERT_FALSE(h.analytics->events.empty());
    EXPECT_EQ(h.analytics->events.back().name, "ABGroupTest");
    EXPECT_EQ(h.analytics->events.back().itemName, group + "_1");
    EXPECT_EQ(banner->GetGameObject().ActiveSelf(), group != "B");
    if (group != "B") {
      EXPECT_EQ(testing::ShownText(banner), LanguageData::LoadStr("tutorial_20"));
    }
  }
}

TEST_F(TutorialManagerTest, TheGuideBarShowsTheCurrentStepsTaskOnlyOutsideGroupB) {
  struct Case {
    std::string group;
    int step;
    std::string key;  // empty: hidden
  };
  const std::vector<Case> cases{{"A", 2, "tutorial_guide_102"},
                                {"A", 5, "tutorial_guide_105"},
                                {"A", 19, "tutorial_share_103"},
                                {"A", 0, ""},
                                {"B", 2, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.group << " " << c.step);
    Reset();
    StartData();
    data->AbGroup = c.group;
    User().tutorialStep = c.step;
    Build(c.step);
    tutorial->StartGuideNotice();
    engine::GameObject* bar = tutorial->guide.Get();
    EXPECT_EQ(bar->ActiveSelf(), !c.key.empty());
    if (!c.key.empty()) {
      EXPECT_EQ(bar->GetComponentInChildren<engine::Text>(true)->GetText(),
                LanguageData::LoadStr(c.key));
    }
  }
}

TEST_F(TutorialManagerTest, TheStepsThatTeachNothingOnlyMoveTheStepOnAndSetTheGuideBar) {
  struct Case {
    std::string group;
    int step;
    int saved;        // the step saved afterwards
    std::string key;  // the guide bar's text; empty: hidden
  };
  const std::vector<Case> cases{{"A", 11, 12, "tutorial_guide_111"},
                                {"B", 11, 12, ""},
                                {"A", 7, 8, "tutorial_guide_108"},
                                {"A", 13, 13, ""},
                                {"A", 14, 14, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.group << " step " << c.step);
    Reset();
    StartData();
    data->AbGroup = c.group;
    User().tutorialStep = c.step;
    Build(c.step);
    // A bar left up by the step before.
    tutorial->SetTutorialGuide("tutorial_guide_105", "", true);
    tutorial->isTouchEnabled = false;
    tutorial->PlayStep(c.step);
    EXPECT_FALSE(tutorial->IsRunningTutorial());
    EXPECT_EQ(data->GetTutorialStep(), c.saved);
    EXPECT_EQ(tutorial->tStep, c.saved);
    const bool empty = c.step == 13 || c.step == 14;
    EXPECT_EQ(tutorial->isTouchEnabled, !empty);
    engine::GameObject* bar = tutorial->guide.Get();
    // Script B leaves the bar alone; script A hides it first and shows the step's own.
    if (c.group == "B") continue;
    EXPECT_EQ(bar->ActiveSelf(), !c.key.empty());
    if (!c.key.empty()) {
      EXPECT_EQ(bar->GetComponentInChildren<engine::Text>(true)->GetText(),
                LanguageData::LoadStr(c.key));
    }
  }
}

TEST_F(TutorialManagerTest, WithTheAdGemToyOwnedStepEightGoesStraightToTheRoamingReward) {
  for (std::string group : {"A", "B"}) {
    SCOPED_TRACE(group);
    Reset();
    StartData();
    data->AbGroup = group;
    data->AddUserData<Toy_Data>(std::make_shared<Toy_Data>(Toy_Data{Toy_Type::Ad_Gem, 1, 11}));
    User().tutorialStep = 8;
    Build(8);
    engine::Image* toyButton = ui::Panel(Root(), "toy", ui::Place::Centre({100, 100}));
    tutorial->targets[2] = &toyButton->GetTransform();
    tutorial->PlayStep(8);
    h.world->Advance(1);
    // No spotlight on the toy button: the step waits for the roaming reward's character.
    EXPECT_EQ(tutorial->spotTarget.Get(), nullptr);
    EXPECT_TRUE(tutorial->IsRunningTutorial());
    engine::Image* character = ui::Panel(Root(), "character", ui::Place::Centre({90, 90}));
    tutorial->targets[6] = &character->GetTransform();
    h.world->Advance(1);
    EXPECT_EQ(tutorial->LitTarget(), &character->GetTransform());
    // Its reward taken, the step saves 9 and lets go.
    tutorial->targets[6] = nullptr;
    h.world->Advance(0.5);
    EXPECT_EQ(data->GetTutorialStep(), 9);
    EXPECT_FALSE(tutorial->IsRunningTutorial());
    EXPECT_FALSE(tutorial->customUnmask->GetGameObject().ActiveSelf());
  }
}

}  // namespace
}  // namespace game
