#include <gtest/gtest.h>

#include "scenarios/BootScenario.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "connection/ServerManager.h"
#include "data/DataManagerHarness.h"
#include "data/GameSceneLoad.h"
#include "data/LanguageData.h"
#include "data/RBusinessTrip.h"
#include "data/SceneLoad.h"
#include "data/StageSceneLoad.h"
#include "engine/FakeAudio.h"
#include "engine/InputDriver.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Screen.h"
#include "engine/UIDriver.h"
#include "scenes/GameScenes.h"
#include "scenes/HeadlessPlayer.h"
#include "stage/StageManager.h"

namespace game {
namespace {

using engine::DateTime;
using engine::TimeSpan;
using testing::BootScenario;
using testing::DataManagerHarness;
using testing::SceneVisit;

TEST_F(BootScenario, NewPlayerGoesThroughTheTermsAndTheTitleIntoTheFirstStage) {
  Boot();
  EXPECT_EQ(Scene(), "Start");
  EXPECT_TRUE(h.TermsPopupShown());

  // The title comes after 1 s, and the terms pop-up comes along with it.
  h.world->Advance(0.95);
  EXPECT_EQ(Scene(), "Start");
  ASSERT_TRUE(RunUntil([&] { return Scene() == "GameLoading"; }, 0.2));
  EXPECT_GE(visits.back().at, SceneLoad::kTitleDelaySeconds);
  EXPECT_TRUE(h.TermsPopupShown());
  EXPECT_EQ(Title()->ment->GetText(), "Touch anywhere to start");

  // The server check is long complete, but there is no stage behind the title yet.
  h.world->Advance(5.0);
  EXPECT_TRUE(ServerManager::getInstance()->CheckComplete);
  EXPECT_FALSE(PromptShown());
  EXPECT_FALSE(Flow()->IsLoading());

  // Confirm stays gray and does nothing until both terms are ticked; the agree-to-all box
  // keeps its own mark apart.
  engine::UIDriver ui(*h.world);
  PopupGameService* terms = h.TermsPopup();
  const std::string ok = LanguageData::LoadStr("check");
  ui.TapText(ok);
  ui.TapText(LanguageData::LoadStr("terms_of_use"));
  ui.TapText(ok);
  EXPECT_TRUE(h.TermsPopupShown());
  ui.TapText(LanguageData::LoadStr("the_personal_info"));
  EXPECT_FALSE(terms->_isAllCheck);
  ui.TapText(ok);
  EXPECT_FALSE(h.TermsPopupShown());
  EXPECT_NE(h.world->FindObjectOfType<DataManager>()->all_data.user->confirmTime,
            DateTime::MinValue);
  const double accepted = Now();
  ASSERT_TRUE(RunUntil([&] { return PromptShown(); }, 2.0));
  EXPECT_GE(Now() - accepted, SceneLoad::kPlaySceneDelaySeconds);
  EXPECT_EQ(Scene(), "GameLoading");

  // The touch is kept until the touch wait, which starts 0.5 s after the stage is ready.
  TapScreen();
  ASSERT_TRUE(RunUntil([&] { return Scene() == "Stage_1_1"; }, 0.6));
  EXPECT_EQ(SceneNames(), (std::vector<std::string>{"Start", "GameLoading", "Stage_1_1"}));
  // Entered as a new stage, but the first stage never counts as one.
  EXPECT_TRUE(Flow()->_isStartLoad);
  EXPECT_FALSE(Flow()->GetStageLoad());
  EXPECT_FALSE(Flow()->IsReadyToStart());
  EXPECT_NE(StageManager::CheckInstance(), nullptr);
  EXPECT_FALSE(Flow()->IsLoading());
}

TEST_F(BootScenario, SavedPlayerGoesStraightToItsStageWhichLoadsHeldBehindTheTitle) {
  WriteSavedPlayer(/*termsAccepted=*/true);
  Boot();
  EXPECT_FALSE(h.TermsPopupShown());

  // The stage is held at 90 % before the title loads, and does not keep it from loading.
  ASSERT_TRUE(RunUntil([&] { return Flow()->IsReadyToStart(); }, 1.0));
  EXPECT_EQ(Scene(), "Start");
  ASSERT_TRUE(RunUntil([&] { return Scene() == "GameLoading"; }, 1.0));
  EXPECT_TRUE(Flow()->IsReadyToStart());
  ASSERT_TRUE(RunUntil([&] { return PromptShown(); }, 1.0));

  // Nothing enters the stage but the touch.
  h.world->Advance(3.0);
  EXPECT_EQ(Scene(), "GameLoading");
  EXPECT_EQ(audio->StartCount("buttonClick"), 0);
  TapScreen();
  EXPECT_EQ(audio->StartCount("buttonClick"), 1);
  ASSERT_TRUE(RunUntil([&] { return Scene() == "Stage_2_3"; }, 0.2));
  EXPECT_EQ(SceneNames(), (std::vector<std::string>{"Start", "GameLoading", "Stage_2_3"}));
  EXPECT_FALSE(Flow()->GetStageLoad());
  EXPECT_FALSE(Flow()->GetLoadPopup());
}

TEST_F(BootScenario, SavedPlayerWhoNeverAcceptedTheTermsEntersItsStageAsANewStage) {
  WriteSavedPlayer(/*termsAccepted=*/false);
  Boot();
  EXPECT_TRUE(h.TermsPopupShown());
  h.world->Advance(2.0);
  AcceptTerms();
  ASSERT_TRUE(RunUntil([&] { return PromptShown(); }, 2.0));
  TapScreen();
  ASSERT_TRUE(RunUntil([&] { return Scene() == "Stage_2_3"; }, 0.6));
  EXPECT_TRUE(Flow()->GetStageLoad());
}

// The saved language is the one the title speaks; a code without texts falls back to
// English, and the save then says so.
TEST_F(BootScenario, TheTitleSpeaksTheSavedLanguage) {
  struct Case {
    const char* saved;
    const char* prompt;
    const char* stored;
  } cases[] = {
      {"fr", "Touchez l'écran pour commencer", "fr"},
      {"zz", "Touch anywhere to start", "en"},
      {"en", "Touch anywhere to start", "en"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.saved);
    WriteSavedPlayer(/*termsAccepted=*/true);
    All_Data data = h.SavedTree();
    data.option->language = c.saved;
    h.WriteSave(data);
    Boot();
    ASSERT_TRUE(RunUntil([&] { return PromptShown(); }, 3.0));
    EXPECT_EQ(Title()->ment->GetText(), c.prompt);
    EXPECT_EQ(h.world->FindObjectOfType<DataManager>()->GetUserLangData(), c.stored);
    h.world.reset();
    h.InstallServices();
    engine::Services::SetAudio(audio);
  }
}

TEST_F(BootScenario, ThePromptWaitsForTheServerCheckAndAnEarlyTouchIsNotKept) {
  WriteSavedPlayer(/*termsAccepted=*/true);
  Boot();
  // The update check has not answered yet.
  ServerManager* server = ServerManager::CheckInstance();
  ASSERT_NE(server, nullptr);
  server->SetEnabled(false);

  ASSERT_TRUE(RunUntil([&] { return Scene() == "GameLoading"; }, 2.0));
  h.world->Advance(3.0);
  EXPECT_TRUE(Flow()->IsReadyToStart());
  EXPECT_FALSE(server->CheckComplete);
  EXPECT_FALSE(PromptShown());
  TapScreen();

  server->SetEnabled(true);
  ASSERT_TRUE(RunUntil([&] { return PromptShown(); }, 0.2));
  h.world->Advance(2.0);
  EXPECT_EQ(Scene(), "GameLoading");
  TapScreen();
  ASSERT_TRUE(RunUntil([&] { return Scene() == "Stage_2_3"; }, 0.2));
}

TEST_F(BootScenario, ASecondRequestWhileALoadRunsIsIgnored) {
  WriteSavedPlayer(/*termsAccepted=*/true);
  Boot();
  ASSERT_TRUE(RunUntil([&] { return PromptShown(); }, 3.0));

  engine::LogCapture log;
  Flow()->LoadPlayScene(true);
  Flow()->LoadNextScene();
  h.world->FindObjectOfType<DataManager>()->TermsConfirm();
  EXPECT_TRUE(log.Contains("ignored", engine::LogLevel::Warning));
  EXPECT_FALSE(Flow()->_isStartLoad);

  TapScreen();
  h.world->Advance(6.0);
  EXPECT_EQ(SceneNames(), (std::vector<std::string>{"Start", "GameLoading", "Stage_2_3"}));
  EXPECT_FALSE(Flow()->IsLoading());
}

TEST_F(BootScenario, NextStageShowsTheLoadingSceneForFourSecondsAndIgnoresASecondRequest) {
  engine::Assets::RegisterSprite("Map/stage_icon_2_4", 160, 120);
  WriteSavedPlayer(/*termsAccepted=*/true);
  Boot();
  ASSERT_TRUE(RunUntil([&] { return PromptShown(); }, 3.0));
  TapScreen();
  ASSERT_TRUE(RunUntil([&] { return Scene() == "Stage_2_3"; }, 0.2));

  // The stage-clear banner advances the saved stage, then asks for the move.
  h.world->FindObjectOfType<DataManager>()->all_data.user->stageNum = 4;
  const double asked = Now();
  Flow()->LoadNextScene();
  EXPECT_TRUE(Flow()->GetStageLoad());
  h.world->Advance(0.5);
  {
    engine::LogCapture log;
    Flow()->LoadNextScene();
    EXPECT_TRUE(log.Contains("ignored", engine::LogLevel::Warning));
  }

  ASSERT_TRUE(RunUntil([&] { return Scene() == "StageLoading"; }, 1.0));
  EXPECT_GE(Now() - asked, SceneLoad::kNextStageDelaySeconds);
  auto* loading = h.world->FindObjectOfType<StageSceneLoad>();
  ASSERT_NE(loading, nullptr);
  EXPECT_EQ(loading->ment->GetText(), "Heading to the next restaurant...");
  ASSERT_NE(loading->stageIcon->GetSprite(), nullptr);
  EXPECT_EQ(loading->stageIcon->GetSprite()->path, "Map/stage_icon_2_4");
  EXPECT_EQ(static_cast<engine::RectTransform&>(loading->stageIcon->GetTransform()).Size(),
            (engine::Vector2{160, 120}));

  ASSERT_TRUE(RunUntil([&] { return Scene() == "Stage_2_4"; }, 4.0));
  EXPECT_GE(Now() - asked, SceneLoad::kNextStageDelaySeconds + SceneLoad::kLoadingSceneSeconds);
  h.world->Advance(6.0);
  EXPECT_EQ(SceneNames(), (std::vector<std::string>{"Start", "GameLoading", "Stage_2_3",
                                                    "StageLoading", "Stage_2_4"}));
  EXPECT_TRUE(Flow()->GetStageLoad());
  EXPECT_FALSE(Flow()->IsLoading());
}

TEST_F(BootScenario, ReloadGoesThroughTheLoadingSceneBackIntoTheSameStage) {
  WriteSavedPlayer(/*termsAccepted=*/true);
  Boot();
  ASSERT_TRUE(RunUntil([&] { return PromptShown(); }, 3.0));
  TapScreen();
  ASSERT_TRUE(RunUntil([&] { return Scene() == "Stage_2_3"; }, 0.2));

  for (bool loadPopup : {true, false}) {
    SCOPED_TRACE(loadPopup);
    visits.clear();
    Flow()->SetStageLoad();
    Flow()->ReloadScene(loadPopup);
    ASSERT_TRUE(RunUntil([&] { return !Flow()->IsLoading(); }, 1.0));
    EXPECT_EQ(SceneNames(), (std::vector<std::string>{"StageLoading", "Stage_2_3"}));
    EXPECT_EQ(Flow()->GetLoadPopup(), loadPopup);
    EXPECT_FALSE(Flow()->GetStageLoad());
  }
}

// A save naming a stage the tables do not hold goes on at the first stage of its location,
// or of location 1, with the rest of the player as it was.
TEST_F(BootScenario, AStageMissingFromTheTableContinuesAtTheFirstStageOfItsLocation) {
  struct Case {
    int location;
    int stage;
    const char* scene;
    const char* logged;
  } cases[] = {
      {2, 99, "Stage_2_1", "stage 99 of location 2 is not in the stage table"},
      {-5, 99999, "Stage_1_1", "stage 99999 of location -5 is not in the stage table"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    WriteSavedPlayer(/*termsAccepted=*/true);
    All_Data data = h.SavedTree();
    data.user->localNum = c.location;
    data.user->stageNum = c.stage;
    data.user->currentGem = 77;
    h.WriteSave(data);
    engine::LogCapture log;
    Boot();
    ASSERT_TRUE(RunUntil([&] { return PromptShown(); }, 3.0));
    TapScreen();
    ASSERT_TRUE(RunUntil([&] { return Scene() == c.scene; }, 1.0));
    EXPECT_TRUE(log.Contains(c.logged, engine::LogLevel::Error));
    DataManager* manager = h.world->FindObjectOfType<DataManager>();
    EXPECT_EQ(manager->GetCurrentGem(), 77);
    EXPECT_EQ(manager->all_data.user->tutorialStep, 20);
    h.world.reset();
    h.InstallServices();
    engine::Services::SetAudio(audio);
    visits.clear();
  }
}

// Time played is not time away: after a kill, the next start pays offline earnings only for
// the time since the last auto-save, not since the last pause or quit.
TEST_F(BootScenario, AfterAKillOnlyTheTimeSinceTheLastSaveCountsAsOffline) {
  WriteSavedPlayer(/*termsAccepted=*/true);
  All_Data data = h.SavedTree();
  auto trip = std::make_shared<RBusinessTrip>();
  trip->tripReward = true;  // today's trip taken: the stage reckons the time away at once
  data.user->listDailyData->push_back(trip);
  data.user->listFoodData->front()->foodLevel = 2;  // a stage that has sold earns offline
  h.WriteSave(data);
  auto enterStage = [&](double onTheTitle) {
    EXPECT_TRUE(RunUntil([&] { return PromptShown(); }, 3.0));
    h.world->Advance(onTheTitle);
    TapScreen();
    EXPECT_TRUE(RunUntil([&] { return Scene() == "Stage_2_3"; }, 1.0));
    return StageManager::CheckInstance();
  };

  Boot();
  // The saves made while the title waits leave the time away to the stage.
  StageManager* stage = enterStage(30.0);
  ASSERT_NE(stage, nullptr);
  EXPECT_TRUE(stage->offlineEarnings.shown);
  EXPECT_GE(stage->offlineEarnings.seconds, 3630);  // an hour away, and the title's wait
  h.world->Advance(600.0);
  const DateTime killedAt = h.world->GetClock().UtcNow();
  h.world.reset();  // killed: no pause, no quit

  h.InstallServices();
  engine::Services::SetAudio(audio);
  Boot(killedAt + TimeSpan::FromSeconds(30));
  stage = enterStage(0.0);
  ASSERT_NE(stage, nullptr);
  // At most 10 s since the last auto-save and 30 s down: below the offline minimum.
  EXPECT_FALSE(stage->offlineEarnings.shown);
  EXPECT_GE(h.world->FindObjectOfType<DataManager>()->GetLstActiveTime(),
            killedAt - TimeSpan::FromSeconds(10));
}

// The saves stamp the active time, so the day's reset must come with them: a run that
// plays past UTC midnight and is then killed starts the next day with the day's records new.
TEST_F(BootScenario, PlayingPastMidnightResetsTheDayEvenAfterAKill) {
  WriteSavedPlayer(/*termsAccepted=*/true);
  All_Data data = h.SavedTree();
  auto trip = std::make_shared<RBusinessTrip>();
  trip->tripReward = true;
  data.user->listDailyData->push_back(trip);
  data.user->lastActiveTime = DateTime(2026, 3, 10, 23, 0, 0, engine::DateTimeKind::Utc);
  h.WriteSave(data);
  Boot(DateTime(2026, 3, 10, 23, 59, 0, engine::DateTimeKind::Utc));
  ASSERT_TRUE(RunUntil([&] { return PromptShown(); }, 3.0));
  TapScreen();
  ASSERT_TRUE(RunUntil([&] { return Scene() == "Stage_2_3"; }, 1.0));
  h.world->Advance(120.0);
  h.world.reset();

  h.InstallServices();
  engine::Services::SetAudio(audio);
  Boot(DateTime(2026, 3, 11, 0, 2, 0, engine::DateTimeKind::Utc));
  auto* manager = h.world->FindObjectOfType<DataManager>();
  ASSERT_NE(manager->GetDailyData<RBusinessTrip>(), nullptr);
  EXPECT_FALSE(manager->GetDailyData<RBusinessTrip>()->tripReward);
}

// What scripts/run prints: a first run accepts the terms, the next one resumes the save.
TEST_F(BootScenario, HeadlessRunsPlayTheBootAndTheSecondRunResumes) {
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    std::vector<std::string> lines;
    Boot();
    {
      HeadlessPlayer player(*h.world, [&](std::string_view line) { lines.emplace_back(line); });
      h.world->Advance(3.0);
    }
    h.world->Quit();
    std::vector<std::string> events;
    for (const auto& line : lines) events.push_back(line.substr(line.find(']') + 2));
    std::vector<std::string> expected{
        "stage scene \"Stage_1_1\" held at 90 %", "scene \"GameLoading\" loaded",
        "touch prompt \"Touch anywhere to start\" shown; touching", "scene \"Stage_1_1\" loaded"};
    if (run == 0) expected.insert(expected.begin(), "terms pop-up shown; accepting");
    EXPECT_EQ(events, expected);
    EXPECT_EQ(Scene(), "Stage_1_1");
    h.world.reset();
    h.InstallServices();
    engine::Services::SetAudio(std::make_shared<engine::FakeAudio>());
  }
}

}  // namespace
}  // namespace game
