#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/Extensions.h"
#include "data/DataManagerHarness.h"
#include "data/LanguageData.h"
#include "data/RBusinessTrip.h"
#include "data/RShopBag.h"
#include "data/SaveJson.h"
#include "data/UserSpecialShop.h"
#include "engine/Log.h"
#include "netlib/app/Sync.h"
#include "netlib/common/AES.h"
#include "stage/OrderManager.h"
#include "stage/StageManager.h"
#include "ui/ScreenHarness.h"

namespace game {
namespace {

using engine::DateTime;
using engine::DateTimeKind;
using engine::TimeSpan;
using testing::DataManagerHarness;

// A saved player on location 2, stage 3, whose day's bag picks and trip reward are used up
// and whose special-shop slots were made on the day it was last active.
All_Data SavedPlayer(DateTime lastActive, DateTime confirmed = DateTime(2026, 1, 5)) {
  auto user = std::make_shared<User_Data>();
  user->localNum = 2;
  user->stageNum = 3;
  user->tutorialStep = 20;
  user->currentMoney = std::make_shared<CustomNumeric>(Extensions::ToNumeric("12.5a"));
  user->currentGem = 40;
  auto food = std::make_shared<Food_Data>();
  food->stageNum = 3;
  food->foodNum = 7;
  user->listFoodData->push_back(food);
  auto bag = std::make_shared<RShopBag>();
  bag->freeCount = 0;
  bag->adCount = 0;
  auto trip = std::make_shared<RBusinessTrip>();
  trip->tripReward = true;
  auto shop = std::make_shared<UserSpecialShop>();
  shop->listSpecialShop = MakeSaveList<SpecialShop>();
  shop->listSpecialShop->push_back(std::make_shared<SpecialShop>());
  shop->dataTime = DateTime::SpecifyKind(lastActive.Date(), DateTimeKind::Utc);
  user->listDailyData->push_back(bag);
  user->listDailyData->push_back(trip);
  user->listDailyData->push_back(shop);
  user->lastActiveTime = lastActive;
  user->confirmTime = confirmed;
  user->currentVersion = "0.9.0";
  All_Data data;
  data.user = user;
  data.option = std::make_shared<Option_Data>();
  data.option->language = "fr";
  return data;
}

template <class T>
std::shared_ptr<T> Daily(const All_Data& data) {
  for (const auto& record : *data.user->listDailyData) {
    if (auto typed = std::dynamic_pointer_cast<T>(record)) return typed;
  }
  return nullptr;
}

class DataManagerTest : public ::testing::Test {
 protected:
  DataManagerHarness h;
};

TEST_F(DataManagerTest, NewPlayerOpensTheTermsAndIsWrittenOnlyByTheFirstAutoSave) {
  h.NewWorld().GetRandom().Script({0.49});
  DataManager* data = h.Boot();

  EXPECT_TRUE(h.TermsPopupShown());
  EXPECT_TRUE(h.Scenes()->_isStartLoad);  // no stage asked for before the terms
  EXPECT_EQ(data->location, 1);
  EXPECT_EQ(data->stage, 1);
  EXPECT_EQ(data->AbGroup, "A");
  EXPECT_EQ(h.settings->GetString("ABTestGroup"), "A");
  EXPECT_EQ(h.analytics->events,
            (std::vector<engine::FakeAnalytics::Entry>{{"ABGroupTest", "A", false}}));
  EXPECT_FALSE(data->_listStageData.empty());
  EXPECT_FALSE(data->_listLocalAreaData.empty());
  EXPECT_TRUE(data->xmlLoader->StageList.empty());
  EXPECT_EQ(data->_deviceResolution.width, 1080);

  h.world->Advance(9.9);
  EXPECT_EQ(h.SaveFileText(), "");
  h.world->Advance(0.2);
  ASSERT_NE(h.SaveFileText(), "");
  EXPECT_EQ(h.SavedJson(), data->GetSaveData());
  EXPECT_EQ(h.settings->GetString("authData"), R"({"OS":1,"KY":""})");

  data->TermsConfirm();
  EXPECT_EQ(data->all_data.user->confirmTime, h.world->GetClock().UtcNow());
  EXPECT_TRUE(h.Scenes()->_isStartLoad);
}

TEST_F(DataManagerTest, AbGroupIsDrawnOnceAndBelongsToTheInstallation) {
  struct Case {
    std::string stored;
    double draw;
    std::string group;
    int events;
  };
  for (const Case& c : std::vector<Case>{{"", 0.0, "A", 1},
                                         {"", 0.49, "A", 1},
                                         {"", 0.5, "B", 1},
                                         {"", 0.99, "B", 1},
                                         {"B", 0.0, "B", 0},
                                         {"A", 0.99, "A", 0}}) {
    SCOPED_TRACE(c.stored + "/" + std::to_string(c.draw));
    h.settings->DeleteAll();
    if (!c.stored.empty()) h.settings->SetString("ABTestGroup", c.stored);
    h.InstallServices();
    h.NewWorld().GetRandom().Script({c.draw});
    DataManager* data = h.Boot();
    EXPECT_EQ(data->AbGroup, c.group);
    EXPECT_EQ(h.analytics->Count("ABGroupTest"), c.events);
  }
}

TEST_F(DataManagerTest, SavedPlayerWithAcceptedTermsResumesItsStage) {
  h.WriteSave(SavedPlayer(DataManagerHarness::Morning() - TimeSpan::FromHours(2)));
  h.settings->SetString("authData", R"({"OS":1,"KY":"user-42"})");
  DataManager* data = h.Start();

  EXPECT_FALSE(h.TermsPopupShown());
  EXPECT_FALSE(h.Scenes()->_isStartLoad);
  EXPECT_EQ(data->location, 2);
  EXPECT_EQ(data->stage, 3);
  EXPECT_EQ(data->all_data.user->currentMoney->ToString(), "12.5a");
  EXPECT_EQ(data->authData.key, "user-42");
  EXPECT_EQ(data->all_data.user->currentVersion, "0.9.0");  // stamped only when empty
  EXPECT_EQ(data->all_data.option->language, "fr");
}

TEST_F(DataManagerTest, SavedPlayerWhoNeverAcceptedTheTermsSeesThemWithItsProgress) {
  h.WriteSave(SavedPlayer(DataManagerHarness::Morning(), DateTime::MinValue));
  DataManager* data = h.Start();
  EXPECT_TRUE(h.TermsPopupShown());
  EXPECT_TRUE(h.Scenes()->_isStartLoad);
  EXPECT_EQ(data->stage, 3);
}

TEST_F(DataManagerTest, DailyRecordsResetOnlyOnANewUtcDay) {
  struct Case {
    const char* name;
    DateTime lastActive;
    bool reset;
  };
  const DateTime morning = DataManagerHarness::Morning();
  for (const Case& c : {Case{"same day, just after midnight", morning.Date(), false},
                        Case{"one tick before midnight", morning.Date() - TimeSpan(1), true},
                        Case{"a week ago", morning - TimeSpan::FromDays(7), true}}) {
    SCOPED_TRACE(c.name);
    h.WriteSave(SavedPlayer(c.lastActive));
    DataManager* data = h.Start(morning);
    auto bag = Daily<RShopBag>(data->all_data);
    auto trip = Daily<RBusinessTrip>(data->all_data);
    auto shop = Daily<UserSpecialShop>(data->all_data);
    EXPECT_EQ(bag->freeCount, c.reset ? 1 : 0);
    EXPECT_EQ(bag->adCount, c.reset ? 3 : 0);
    EXPECT_EQ(trip->tripReward, !c.reset);
    EXPECT_EQ(shop->listSpecialShop == nullptr, c.reset);
  }
}

TEST_F(DataManagerTest, TheDayChangesAtThePlayersNextPauseNotAtMidnight) {
  h.WriteSave(SavedPlayer(DataManagerHarness::Morning()));
  DataManager* data = h.Start(DateTime(2026, 3, 10, 23, 59, 50, DateTimeKind::Utc));
  h.world->Advance(20.0);  // past midnight, one auto-save on the way
  EXPECT_TRUE(Daily<RBusinessTrip>(data->all_data)->tripReward);
  EXPECT_TRUE(Daily<RBusinessTrip>(h.SavedTree())->tripReward);

  data->SetPause();
  EXPECT_FALSE(Daily<RBusinessTrip>(data->all_data)->tripReward);
  EXPECT_EQ(data->GetLstActiveTime().Day(), 11);
  EXPECT_FALSE(Daily<RBusinessTrip>(h.SavedTree())->tripReward);
}

TEST_F(DataManagerTest, WakeRepairsAMissingTripRecordAndMissingOptions) {
  All_Data old = SavedPlayer(DataManagerHarness::Morning());
  old.user->listDailyData->erase(old.user->listDailyData->begin() + 1);
  old.option = nullptr;
  h.WriteSave(old);
  DataManager* data = h.Start();
  ASSERT_NE(Daily<RBusinessTrip>(data->all_data), nullptr);
  EXPECT_FALSE(Daily<RBusinessTrip>(data->all_data)->tripReward);
  EXPECT_EQ(data->all_data.user->listDailyData->size(), 3u);
  ASSERT_NE(data->all_data.option, nullptr);
  EXPECT_TRUE(data->all_data.option->push);
  EXPECT_EQ(data->all_data.option->language, "en");
  EXPECT_EQ(data->stage, 3);  // the progress stays
}

// Everything in the data folder but the save file itself.
std::vector<std::string> SetAside() {
  std::vector<std::string> names;
  for (const auto& name : engine::Services::GetData().List(DataManager::kSaveDirectory)) {
    if (name != "InGame") names.push_back(name);
  }
  return names;
}

TEST_F(DataManagerTest, AnUnreadableSaveIsKeptAsideAndANewPlayerStarts) {
  namespace AES = Pallomir::Common;
  const std::string good = DataManager::EncodeSave(SavedPlayer(DataManagerHarness::Morning()));
  struct Case {
    const char* name;
    std::string text;
  };
  for (const Case& c : std::vector<Case>{
           {"not Base64", "this is not a save"},
           {"cut short", good.substr(0, good.size() / 2)},
           {"empty file", ""},
           {"not JSON", AES::AES::Encrypt("{\"user\":")},
           {"bad money", AES::AES::Encrypt(R"({"user":{"LN":2,"CN":null},"option":null})")},
           {"no player record", AES::AES::Encrypt(R"({"user":null,"option":{}})")},
       }) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(h.dir.Path() / "GameData");
    h.dir.Write("GameData/InGame", c.text);
    engine::LogCapture log;
    DataManager* data = h.Start();

    EXPECT_TRUE(log.Contains("Save file could not be read", engine::LogLevel::Error));
    EXPECT_EQ(data->stage, 1);
    EXPECT_TRUE(h.TermsPopupShown());
    auto aside = SetAside();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(aside[0], "InGame.bad-20260310-080000");
    EXPECT_EQ(h.dir.Read("GameData/" + aside[0]), c.text);

    // The new player's first save goes beside it, never over it.
    EXPECT_TRUE(data->SaveGame());
    EXPECT_EQ(h.SavedTree().user->stageNum, 1);
    EXPECT_EQ(h.dir.Read("GameData/" + aside[0]), c.text);
  }
}

TEST_F(DataManagerTest, ASecondBadSaveInTheSameSecondDoesNotReplaceTheFirst) {
  h.dir.Write("GameData/InGame", "first");
  h.dir.Write("GameData/InGame.bad-20260310-080000", "earlier");
  h.Start();
  EXPECT_EQ(h.dir.Read("GameData/InGame.bad-20260310-080000"), "earlier");
  EXPECT_EQ(h.dir.Read("GameData/InGame.bad-20260310-080000-1"), "first");
}

TEST_F(DataManagerTest, ABadSaveKeepsTheStoredSignInSoTheCloudCopyCanBeFetched) {
  h.dir.Write("GameData/InGame", "garbage");
  h.settings->SetString("authData", R"({"OS":1,"KY":"user-42"})");
  DataManager* data = h.Start();
  EXPECT_EQ(data->authData.key, "user-42");
}

TEST_F(DataManagerTest, UnreadableSignInRecordStartsSignedOut) {
  for (const char* stored : {"{not json", R"({"OS":"one"})", "[]"}) {
    SCOPED_TRACE(stored);
    h.WriteSave(SavedPlayer(DataManagerHarness::Morning()));
    h.settings->SetString("authData", stored);
    engine::LogCapture log;
    DataManager* data = h.Start();
    EXPECT_EQ(data->authData.os, 0);
    EXPECT_EQ(data->authData.key, std::nullopt);
    EXPECT_TRUE(log.Contains("sign-in record is unreadable", engine::LogLevel::Error));
    EXPECT_FALSE(log.Contains(stored));
    EXPECT_FALSE(h.Scenes()->_isStartLoad);  // the start-up went on
  }
}

TEST_F(DataManagerTest, ACrashBetweenTempWriteAndRenameKeepsThePreviousSave) {
  DataManager* data = h.Start();
  ASSERT_TRUE(data->SaveGame());
  const std::string before = h.SaveFileText();

  data->all_data.user->currentGem = 999;
  engine::AtomicFile::SetFaultHookForTesting([](engine::AtomicFile::Step step, const auto&) {
    if (step == engine::AtomicFile::Step::BeforeRename) throw std::runtime_error("killed");
  });
  engine::LogCapture log;
  // The bytes are made at once; the disk's answer comes once the write has ended.
  EXPECT_TRUE(data->SaveGame());
  EXPECT_FALSE(data->_isSaving);
  EXPECT_EQ(h.SaveFileText(), before);
  h.world->Tick(1);
  EXPECT_TRUE(log.Contains("Saving failed", engine::LogLevel::Error));
  EXPECT_EQ(h.SavedTree().user->currentGem, 0);
  EXPECT_EQ(engine::Services::GetData().List("GameData"), std::vector<std::string>{"InGame"});

  // The auto-save keeps running after a failed write and gets through once the disk does.
  h.world->Advance(10.1);
  EXPECT_EQ(h.SaveFileText(), before);
  engine::AtomicFile::SetFaultHookForTesting({});
  h.world->Advance(10.0);
  EXPECT_EQ(h.SavedTree().user->currentGem, 999);
}

// The file is written off the frame; quitting and destroying the data manager wait for it,
// and a failure at quit is still logged.
TEST_F(DataManagerTest, QuitAndDestroyWaitForTheQueuedSave) {
  auto savedGems = [&] {
    return DataManager::DecodeSave(h.dir.Read("GameData/InGame")).user->currentGem;
  };
  DataManager* data = h.Start();
  ASSERT_TRUE(data->SaveGame());
  // A slow disk, so that a run that did not wait would read the file before the rename.
  engine::AtomicFile::SetFaultHookForTesting([](engine::AtomicFile::Step step, const auto&) {
    if (step == engine::AtomicFile::Step::BeforeRename) {
      std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
  });
  data->all_data.user->currentGem = 7;
  h.world->Quit();
  EXPECT_EQ(savedGems(), 7);
  data->all_data.user->currentGem = 8;
  ASSERT_TRUE(data->SaveGame());
  h.world.reset();
  EXPECT_EQ(savedGems(), 8);

  data = h.Start();
  engine::AtomicFile::SetFaultHookForTesting([](engine::AtomicFile::Step step, const auto&) {
    if (step == engine::AtomicFile::Step::BeforeRename) throw std::runtime_error("disk gone");
  });
  engine::LogCapture log;
  data->all_data.user->currentGem = 9;
  h.world->Quit();
  EXPECT_TRUE(log.Contains("Saving failed", engine::LogLevel::Error));
  EXPECT_TRUE(log.Contains("disk gone", engine::LogLevel::Error));
  EXPECT_EQ(savedGems(), 8);
}

TEST_F(DataManagerTest, SavingTakesTheMenuOnlyFromTheStageScenesOrderManager) {
  h.WriteSave(SavedPlayer(DataManagerHarness::Morning()));
  DataManager* data = h.Start();
  auto saved = data->all_data.user->listFoodData;

  // A stray order manager outside a stage scene, with its empty menu.
  h.world->CreateGameObject("stray")->AddComponent<OrderManager>();
  ASSERT_TRUE(data->SaveGame());
  EXPECT_EQ(data->all_data.user->listFoodData, saved);
  EXPECT_EQ(h.SavedTree().user->listFoodData->size(), 1u);

  auto menu = MakeSaveList<Food_Data>();
  menu->push_back(std::make_shared<Food_Data>());
  menu->push_back(std::make_shared<Food_Data>());
  h.world->RegisterScene("Stage_2_3", [menu](engine::World& w) {
    w.CreateGameObject("OrderManager")->AddComponent<OrderManager>()->currentFoodDataList = menu;
  });
  h.world->LoadScene("Stage_2_3");
  ASSERT_TRUE(data->SaveGame());
  EXPECT_EQ(data->all_data.user->listFoodData, menu);  // the very list object
  EXPECT_EQ(h.SavedTree().user->listFoodData->size(), 2u);
}

TEST_F(DataManagerTest, PauseAndQuitStampTheActiveTimeAndSave) {
  h.WriteSave(SavedPlayer(DataManagerHarness::Morning() - TimeSpan::FromHours(1)));
  h.Start();
  h.world->RegisterScene("Stage_2_3", [](engine::World& w) {
    w.CreateGameObject("StageManager")->AddComponent<StageManager>();
  });
  h.world->LoadScene("Stage_2_3");
  h.world->Advance(3.0);

  h.world->SetPaused(true);
  EXPECT_EQ(h.SavedTree().user->lastActiveTime, h.world->GetClock().UtcNow());

  h.world->SetPaused(false);
  h.world->Advance(4.0);
  h.world->Quit();
  EXPECT_EQ(h.SavedTree().user->lastActiveTime, h.world->GetClock().UtcNow());

  // The quality reload saves first as well, then reloads the stage without its notice.
  h.world->Advance(1.0);
  DataManager::CheckInstance()->ReLoadScene();
  EXPECT_EQ(h.SavedTree().user->lastActiveTime, h.world->GetClock().UtcNow());
  EXPECT_FALSE(h.Scenes()->_isStartLoad);
  EXPECT_FALSE(h.Scenes()->GetLoadPopup());
}

TEST_F(DataManagerTest, ALaterDataManagerLeavesWithoutTouchingThePlayer) {
  DataManager* data = h.Start();
  h.world->FindObjectOfType<PopupGameService>(true)->GameStart();
  data->all_data.user->currentGem = 7;

  engine::GameObject* again = h.world->CreateGameObject("DataManager");
  again->AddComponent<XmlLoader>();
  DataManager* duplicate = again->AddComponent<DataManager>();
  EXPECT_EQ(DataManager::getInstance(), data);
  EXPECT_FALSE(h.TermsPopupShown());
  EXPECT_EQ(duplicate->all_data.user, nullptr);
  h.world->Tick();
  EXPECT_EQ(h.world->FindObjectsOfType<DataManager>(true).size(), 1u);
  h.world->Quit();
  EXPECT_EQ(h.SavedTree().user->currentGem, 7);
}

TEST_F(DataManagerTest, CloudLoadTakesAValidCopyAndReloadsTheStage) {
  DataManager* data = h.Start();
  All_Data copy = SavedPlayer(DataManagerHarness::Morning() - TimeSpan::FromDays(1));
  copy.option = nullptr;
  std::string text = SaveJson::ToJson(copy);
  const std::string group = data->AbGroup;

  ASSERT_TRUE(data->LoadData(text));
  EXPECT_EQ(data->location, 2);
  EXPECT_EQ(data->stage, 3);
  EXPECT_EQ(data->all_data.user->currentGem, 40);
  ASSERT_NE(data->all_data.option, nullptr);  // a copy without options gets the defaults
  EXPECT_FALSE(Daily<RBusinessTrip>(data->all_data)->tripReward);  // a day later
  EXPECT_EQ(data->all_data.user->currentVersion, "1.0.0");
  EXPECT_EQ(data->AbGroup, group);
  EXPECT_TRUE(h.Scenes()->GetLoadPopup());
  EXPECT_FALSE(h.Scenes()->_isStartLoad);
  EXPECT_EQ(h.SaveFileText(), "");  // written by the next save, not now
}

TEST_F(DataManagerTest, CloudCopyThatIsNotASaveChangesNothingAndSaysWhy) {
  h.WriteSave(SavedPlayer(DataManagerHarness::Morning()));
  DataManager* data = h.Start();
  const std::string before = data->GetSaveData();
  struct Case {
    const char* name;
    std::optional<std::string> text;
    std::string message;
  };
  for (const Case& c : std::vector<Case>{
           {"absent", std::nullopt, "There is no saved data to load."},
           {"bad money", R"({"user":{"LN":5,"CN":null}})", "Input string cannot be null or empty."},
           {"no player record", R"({"user":null})", "The saved data holds no player record."},
           {"not JSON", "{\"user\":", ""},
           {"empty", "", ""},
       }) {
    SCOPED_TRACE(c.name);
    h.MessageBox()->CloseUI();
    engine::LogCapture log;
    EXPECT_FALSE(data->LoadData(c.text));
    EXPECT_EQ(data->GetSaveData(), before);
    EXPECT_EQ(data->stage, 3);
    EXPECT_TRUE(h.MessageBox()->IsShown());
    const testing::BoxView box{*h.MessageBox()};
    EXPECT_EQ(box.TitleImage(), "UI/Alert");
    EXPECT_TRUE(box.CloseShown());
    if (!c.message.empty()) {
      EXPECT_EQ(box.MainText(), c.message);
    }
    EXPECT_FALSE(box.MainText().empty());
    EXPECT_TRUE(log.Contains("Cloud load failed", engine::LogLevel::Error));
  }
  EXPECT_FALSE(h.Scenes()->GetLoadPopup());
}

TEST_F(DataManagerTest, CloudSaveHandsTheSaveTextToTheSyncComponent) {
  DataManager* data = h.Start();
  h.world->GetClock().JumpUtc(TimeSpan::FromMinutes(5));
  data->OnClickSave();
  App::Sync* sync = App::Sync::getInstance();
  ASSERT_TRUE(sync->OnSyncInGameData);
  EXPECT_EQ(sync->OnSyncInGameData(), data->GetSaveData());
  EXPECT_EQ(data->GetLstActiveTime(), h.world->GetClock().UtcNow());
  EXPECT_EQ(h.SaveFileText(), "");  // the local file is not written by a cloud save

  // The save notice needs an open stage; without one the hook does nothing.
  sync->OnSyncEnd();
  EXPECT_FALSE(h.MessageBox()->IsShown());
  h.world->CreateGameObject("StageManager")->AddComponent<StageManager>();
  sync->OnSyncEnd();
  EXPECT_TRUE(h.MessageBox()->IsShown());
  EXPECT_EQ(testing::BoxView{*h.MessageBox()}.MainText(), LanguageData::LoadStr("save_ment_3"));

  // No signed-in user: no cloud copy to load and no sync time.
  EXPECT_EQ(data->GetServerInGameData(), std::nullopt);
  EXPECT_EQ(data->GetLastSyncTime(), DateTime::MinValue);
  EXPECT_FALSE(data->LoadData(data->GetServerInGameData()));
}

}  // namespace
}  // namespace game
