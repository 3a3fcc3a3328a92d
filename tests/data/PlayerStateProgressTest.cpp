/*
 * Follows a player's progress and settings through DataManager: tutorial step, stage position,
 * options, language and sign-in id. Most tests write the saved user data or an option, call one
 * method, then look at the effect on the saved tree or on fakes for analytics, audio,
 * notifications and settings. Options are toggled by index, and some indexes also act on music,
 * reminders or the stage.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/PlayerStateFixture.h"
#include "data/LanguageData.h"
#include "data/SoundManager.h"
#include "engine/AudioClip.h"
#include "engine/AudioSource.h"
#include "engine/FakeAudio.h"
#include "engine/Log.h"
#include "engine/Services.h"

namespace game {
namespace {

using testing::PlayerStateTest;

using PlayerStateProgressTest = PlayerStateTest;

TEST_F(PlayerStateProgressTest, TutorialStepIsLoggedWithTheGroupThenStored) {
  data->AbGroup = "B";
  // Booting may have logged events of its own, and the comparison below is on the whole list.
  h.analytics->events.clear();
  data->SetTutorialStep(12);
  EXPECT_EQ(data->GetTutorialStep(), 12);
  // Order counts: first the bare step, then the group and step joined by an underscore, so group B
  // at step 12 gives B_12.
  const std::vector<engine::FakeAnalytics::Entry> expected = {
      {"tutorial_progress", "12", false}, {"tutorial_progressAB", "B_12", false}};
  EXPECT_EQ(h.analytics->events, expected);
}

TEST_F(PlayerStateProgressTest, NextStageWalksTheLocationThenOpensTheNextOne) {
  // The sample tables hold seven stages on each of locations 1 and 2.
  struct Case {
    int location, stage, nextLocation, nextStage;
  };
  // Stage 7 is the last of a location, so 1-7 leads to 2-1. 2-7 leads to 3-1 even though the
  // sample tables have no rows for location 3.
  const std::vector<Case> cases = {
      {1, 1, 1, 2},
      {1, 6, 1, 7},
      {1, 7, 2, 1},
      {2, 6, 2, 7},
      {2, 7, 3, 1},
      // A location the table does not hold counts as played through.
      {9, 4, 10, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.location) + "-" + std::to_string(c.stage));
    User().localNum = c.location;
    User().stageNum = c.stage;
    // Shares the list and keeps it alive during the call, so a new list can't get the same address
    // and the comparison at the end means something.
    SaveList<Food_Data> oldMenu = User().listFoodData;
    oldMenu->push_back(std::make_shared<Food_Data>());
    User().listUpgradeData->push_back(std::make_shared<Upgrade_Data>());
    data->SetNextStageData();
    EXPECT_EQ(User().localNum, c.nextLocation);
    EXPECT_EQ(User().stageNum, c.nextStage);
    // The manager keeps its own copy of the position, which has to move together with the saved
    // one.
    EXPECT_EQ(data->location, c.nextLocation);
    EXPECT_EQ(data->stage, c.nextStage);
    ASSERT_TRUE(User().listFoodData && User().listUpgradeData);
    EXPECT_TRUE(User().listFoodData->empty());
    EXPECT_TRUE(User().listUpgradeData->empty());
    // The stage that was left may still hold the old list; it must not become the new one.
    EXPECT_NE(User().listFoodData, oldMenu);
  }
}

TEST_F(PlayerStateProgressTest, StageAndLocationRowsFollowTheSavedPosition) {
  User().localNum = 2;
  User().stageNum = 3;
  const Stage_Data* current = data->GetCurrentStageData();
  ASSERT_NE(current, nullptr);
  EXPECT_EQ(current->local_num, 2);
  EXPECT_EQ(current->stage_num, 3);
  // Stage 3 exists on both locations; the first matching row wins, whatever the saved position is,
  // so this is the one of location 1.
  EXPECT_EQ(data->GetStageData([](const Stage_Data& r) { return r.stage_num == 3; })->local_num, 1);

  std::vector<Stage_Data> rows = data->GetLocationData();
  ASSERT_EQ(rows.size(), 7u);
  EXPECT_EQ(rows.front().stage_num, 1);
  // The rows are a copy: emptying it leaves the table intact, as the next call shows.
  rows.clear();
  EXPECT_EQ(data->GetLocationData().size(), 7u);

  ASSERT_NE(data->GetLocalArea(0), nullptr);
  // 0 stands for the saved location, here 2, so both calls give the same row.
  EXPECT_EQ(data->GetLocalArea(0), data->GetLocalArea(2));
  EXPECT_EQ(data->GetLocalArea(1)->local_num, 1);

  // One past the seventh stage. A position or location without a row gives null, which callers
  // have to check.
  User().stageNum = 8;
  EXPECT_EQ(data->GetCurrentStageData(), nullptr);
  EXPECT_EQ(data->GetLocalArea(5), nullptr);
}

// SetOptionData inverts the stored flag and ignores the value passed in, so callers must know the
// current state to reach a wanted one.
TEST_F(PlayerStateProgressTest, OptionsFlipWhateverTheSecondArgumentSays) {
  struct Case {
    int index;
    bool Option_Data::*flag;
  };
  // Index 3 is left out because it also saves and asks for a stage reload; it has its own test
  // below.
  const std::vector<Case> cases = {{0, &Option_Data::vibrate},
                                   {1, &Option_Data::effect},
                                   {2, &Option_Data::sound},
                                   {4, &Option_Data::push}};
  Option_Data& option = *data->all_data.option;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    const bool before = option.*c.flag;
    EXPECT_EQ(data->GetOptionData(c.index), before);
    // Both calls pass the value that is already stored, and the flag flips all the same: before,
    // then !before, then before again.
    data->SetOptionData(c.index, before);
    EXPECT_EQ(option.*c.flag, !before);
    data->SetOptionData(c.index, !before);
    EXPECT_EQ(data->GetOptionData(c.index), before);
  }
  Option_Data untouched = option;
  // An index without an option reads as false and writes nothing.
  data->SetOptionData(7, true);
  EXPECT_FALSE(data->GetOptionData(7));
  EXPECT_FALSE(data->GetOptionData(-1));
  EXPECT_EQ(option.vibrate, untouched.vibrate);
  EXPECT_EQ(option.quality, untouched.quality);
}

TEST_F(PlayerStateProgressTest, MusicOptionStopsAndRestartsTheStageMusic) {
  auto audio = std::make_shared<engine::FakeAudio>();
  // The fake goes in before the source plays, so that playback runs on it.
  engine::Services::SetAudio(audio);
  auto* bg = h.world->CreateGameObject("MainCamera")->AddComponent<engine::AudioSource>("bg");
  bg->SetClip(std::make_shared<engine::AudioClip>(engine::AudioClip{"stage", 60}));
  bg->SetLoop(true);
  // Registers this source as the background music, the one the option stops and restarts.
  SoundManager::getInstance()->SetBg(bg);
  bg->Play();
  // The option has to start on, since the call below toggles it and would otherwise start the
  // music.
  ASSERT_TRUE(data->GetOptionData(2));

  data->SetOptionData(2, true);
  EXPECT_FALSE(data->GetOptionData(2));
  EXPECT_FALSE(bg->IsPlaying());
  data->SetOptionData(2, false);
  EXPECT_TRUE(bg->IsPlaying());
}

TEST_F(PlayerStateProgressTest, PushOptionCancelsOrReschedulesTheReminders) {
  ASSERT_TRUE(data->GetOptionData(4));
  // Fills the schedule first, so that emptying it is a visible effect of the option.
  data->SendTimeNotification();
  ASSERT_FALSE(h.notifications->scheduled.empty());

  data->SetOptionData(4, true);
  EXPECT_TRUE(h.notifications->scheduled.empty());
  const int cancels = h.notifications->cancelAllCount;
  EXPECT_GE(cancels, 1);

  // Switching the option back on schedules the reminders by itself; the test makes no second
  // SendTimeNotification call.
  data->SetOptionData(4, false);
  EXPECT_FALSE(h.notifications->scheduled.empty());
}

TEST_F(PlayerStateProgressTest, QualityOptionIsSavedBeforeTheStageReloads) {
  engine::LogCapture log;
  ASSERT_FALSE(data->GetOptionData(3));
  data->SetOptionData(3, true);
  EXPECT_TRUE(data->GetOptionData(3));
  // The test never calls SaveGame, so the new quality can only be in the saved tree because
  // SetOptionData saved it.
  ASSERT_TRUE(h.SavedTree().option);
  EXPECT_TRUE(h.SavedTree().option->quality);
  EXPECT_TRUE(log.Contains("Stage reload requested"));
  EXPECT_FALSE(h.Scenes()->GetLoadPopup());
}

TEST_F(PlayerStateProgressTest, LanguageCodeIsStoredAndTheTextsFollowIt) {
  // Starts from a known language, so the French text below shows a real switch and not the state
  // left by booting.
  data->SetUserLangData("en");
  EXPECT_EQ(LanguageData::LoadStr("cancel"), "Cancel");
  data->SetUserLangData("fr");
  EXPECT_EQ(data->GetUserLangData(), "fr");
  EXPECT_EQ(data->all_data.option->language, "fr");
  EXPECT_EQ(LanguageData::LoadStr("cancel"), "Annuler");
}

// Signing in and out changes the id in memory at once; SaveGame then carries it into the stored
// setting or removes it from there.
TEST_F(PlayerStateProgressTest, SignInIdGoesToTheStoredSettingAtTheNextSave) {
  EXPECT_EQ(data->GetUserId(), "");
  data->SetUserLoginId("player-7");
  EXPECT_EQ(data->GetUserId(), "player-7");
  ASSERT_TRUE(data->SaveGame());
  EXPECT_NE(h.settings->GetString(DataManager::kAuthDataKey).find("player-7"), std::string::npos);
  data->LogoutUserId();
  EXPECT_EQ(data->GetUserId(), "");
  ASSERT_TRUE(data->SaveGame());
  EXPECT_EQ(h.settings->GetString(DataManager::kAuthDataKey).find("player-7"), std::string::npos);
}

}  // namespace
}  // namespace game
