/*
 * Runs UserFileStore and BaseUser against a real temporary directory: saving, loading, damaged
 * files, unsafe names and taking over a server copy. The store handles the user file first, then
 * the controllers follow in a fixed order through the OnSave and OnLoad hooks that Attach
 * installs. Unreadable files are set aside and returned as a list of problems, while unsafe ids
 * and failing hooks or writes throw. The fixture's Plain and PutPlain go around the store to read
 * or plant the decrypted text of a file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/AtomicFile.h"
#include "engine/DataDirectory.h"
#include "engine/DateTime.h"
#include "engine/Log.h"
#include "engine/TempDir.h"
#include "netlib/common/AES.h"
#include "netlib/common/CustomJson.h"
#include "netlib/sync/BaseUser.h"
#include "netlib/sync/Messages/GiftRewardMessage.h"
#include "netlib/sync/SyncFileName.h"
#include "netlib/sync/UserFileStore.h"

using namespace AppSync;
using namespace AppSync::Messages;
using engine::DateTime;
using engine::DateTimeKind;
using Pallomir::Common::AES;
using Pallomir::Common::CustomJson;
namespace fs = std::filesystem;

namespace {

constexpr const char* kDir = "live/datas/sync";

struct UserFiles : ::testing::Test {
  // The members below are declared in the order they depend on each other: root needs the
  // directory's path, and store needs both root and clock.
  engine::testing::TempDir tmp;
  engine::DataDirectory root{tmp.Path()};
  DateTime now{2026, 3, 4, 10, 0, 0, DateTimeKind::Utc};
  UtcClock clock = [this] { return now; };
  UserFileStore store{root, kDir, clock};

  // The fault hook is static and would outlive the test. Clearing it here covers a test that stops
  // early, so that later tests do not fail on its account.
  void TearDown() override { engine::AtomicFile::SetFaultHookForTesting(nullptr); }

  // Attach connects the controllers to the files. Two users made with the same id share those
  // files, which is how a test saves with one and loads with the other.
  std::unique_ptr<BaseUser> NewUser(const std::string& id = "u1") {
    auto user = std::make_unique<BaseUser>(id, clock);
    store.Attach(*user);
    return user;
  }
  std::string Plain(const std::string& file) {
    // The read result is dereferenced directly, so the file has to exist by the time this is
    // called.
    return AES::Decrypt(*root.ReadText(std::string(kDir) + "/" + file));
  }
  void PutPlain(const std::string& file, const std::string& text) {
    root.WriteText(std::string(kDir) + "/" + file, AES::Encrypt(text));
  }
  std::vector<std::string> Files() { return root.List(kDir); }

  // A user with something in every file.
  void Fill(BaseUser& user) {
    user.Info().UID = 77;
    user.Info().LastSyncIndex = 2;
    user.SetNickName("KR", "Chef");
    // Matches the LastSyncIndex set above, so the entries added below are numbered from 3 and are
    // not taken as already confirmed.
    user.Sync->LoadCompleted(2);
    user.Asset->Update(1001, 50, SyncType::UpdateAssetByClient);
    user.Ad->View(3, now, 30);
    user.Shop->Update(20, 1, SyncType::ShopBuy);
    user.Value->AddOneTimePurchase(7);
    user.InGame->ChangeSyncData(R"({"user":{"lv":3}})", 5);
    user.AddGameSyncMessage(user.InGame->ToData());
    user.AddSyncMessage(SyncType::GiftReward, GiftRewardMessage(now));
  }
};

TEST_F(UserFiles, NoFilesGiveAFreshUser) {
  auto user = NewUser();
  EXPECT_TRUE(store.Load(*user).empty());
  EXPECT_EQ(user->UID(), 0);
  EXPECT_EQ(user->Info().LastSyncIndex, 0);
  EXPECT_EQ(user->Info().CreateDate, now);
  EXPECT_EQ(user->UniqueId(), "u1");
  EXPECT_FALSE(user->Asset->Any());
  EXPECT_FALSE(user->Value->Any());
  EXPECT_EQ(user->InGame->ToData(), "");
  EXPECT_EQ(user->InGame->Serialize(), "{}");
  EXPECT_EQ(user->Sync->NextSyncIndex(), 1);
}

TEST_F(UserFiles, ControllersGoInOneOrderAndTheUserFileFirst) {
  auto user = NewUser();
  std::vector<std::string> saved, loaded;
  // These replace the hooks set by Attach, so no controller reaches the disk and the user file,
  // which the store writes itself, is the only one left to find.
  user->OnSave = [&](Controllers::IBaseController& c) { saved.push_back(c.Name()); };
  user->OnLoad = [&](Controllers::IBaseController& c) { loaded.push_back(c.Name()); };
  const std::vector<std::string> order{"assets", "ads", "shops", "values", "ingames", "syncs"};
  store.Save(*user);
  EXPECT_EQ(Files(), std::vector<std::string>{"u1_user"});  // written before the controllers
  store.Load(*user);
  EXPECT_EQ(saved, order);
  EXPECT_EQ(loaded, order);
  std::vector<std::string> listed;
  for (auto* c : user->Controllers()) listed.push_back(c->Name());
  EXPECT_EQ(listed, order);
}

TEST_F(UserFiles, EveryFileRoundTrips) {
  auto user = NewUser();
  Fill(*user);
  store.Save(*user);
  // The listing is sorted by name, which is not the order of saving.
  EXPECT_EQ(Files(), (std::vector<std::string>{"u1_ads", "u1_assets", "u1_ingames", "u1_shops",
                                               "u1_syncs", "u1_user", "u1_values"}));
  EXPECT_EQ(Plain("u1_ingames"), R"({"user":{"lv":3}})");  // the save text itself
  EXPECT_EQ(Plain("u1_assets"), R"([{"Id":1001,"Count":50,"Options":"{}"}])");

  auto back = NewUser();
  // Moved on so that CreateDate can only match if it comes from the file and not from the clock.
  now = now.AddHours(1);
  EXPECT_TRUE(store.Load(*back).empty());
  EXPECT_EQ(back->UID(), 77);
  EXPECT_EQ(back->NickName(), "Chef");
  EXPECT_EQ(back->Info().Country, "KR");
  EXPECT_EQ(back->Info().CreateDate, user->Info().CreateDate);
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(back->Controllers()[i]->Serialize(), user->Controllers()[i]->Serialize())
        << back->Controllers()[i]->Name();
  }
  // The in-game file holds nothing but the save text, so loading has to work the hash out again.
  EXPECT_EQ(back->InGame->DataHash(), user->InGame->DataHash());
  EXPECT_EQ(back->Sync->NextSyncIndex(), user->Sync->NextSyncIndex());
}

TEST_F(UserFiles, UserFileLeavesOutNullZeroAndDefaultMembers) {
  auto user = NewUser();
  store.Save(*user);
  // UID and LastSyncIndex are zero here and get no key, so a reader has to take a missing key as
  // zero.
  EXPECT_EQ(Plain("u1_user"), R"({"UniqueId":"u1","CreateDate":"2026-03-04 10:00:00"})");
}

TEST_F(UserFiles, CorruptFilesAreSetAsideAndLoadingCompletes) {
  PutPlain("u1_user", R"({"UniqueId":"u1","UID":9,"LastSyncIndex":5})");
  // Written without encryption, so this file fails before there is any JSON to parse. The shop and
  // sync files below decrypt properly and fail on their content.
  root.WriteText(std::string(kDir) + "/u1_assets", "not base64 at all!");
  PutPlain("u1_shops", R"([{"Id":1,"Count":2},{"Id":1,"Count":3}])");  // duplicate id
  PutPlain("u1_values", R"([{"Id":"k","value":"3"}])");
  PutPlain("u1_syncs", R"([{"Id":4,"Type":101,"Json":"{}"})");  // cut short

  engine::LogCapture log;
  auto user = NewUser();
  auto problems = store.Load(*user);
  // Only the three damaged files are listed, in controller order. The ad and in-game files do not
  // exist, and that is no problem.
  ASSERT_EQ(problems.size(), 3u);
  EXPECT_EQ(problems[0].file, std::string(kDir) + "/u1_assets");
  // The suffix is the clock's time, 2026-03-04 10:00:00, as plain digits.
  EXPECT_EQ(problems[0].setAsideAs, std::string(kDir) + "/u1_assets.corrupt-20260304100000");
  EXPECT_EQ(problems[1].file, std::string(kDir) + "/u1_shops");
  EXPECT_EQ(problems[2].file, std::string(kDir) + "/u1_syncs");
  EXPECT_TRUE(log.Contains("u1_shops", engine::LogLevel::Error));

  // The readable parts loaded, and new entries continue after the confirmed index.
  EXPECT_EQ(user->UID(), 9);
  EXPECT_TRUE(user->Value->Exists("k"));
  // A repeated id rejects the whole file; the first of the two records is not kept either.
  EXPECT_FALSE(user->Shop->Any());
  // Entry 4 was lost with its file, so the number comes from the confirmed index: 5 + 1 = 6.
  EXPECT_EQ(user->Sync->NextSyncIndex(), 6);

  // Saving writes good files while the unreadable ones stay aside, untouched.
  store.Save(*user);
  auto files = Files();
  EXPECT_NE(std::find(files.begin(), files.end(), "u1_assets.corrupt-20260304100000"), files.end());
  EXPECT_EQ(*root.ReadText(std::string(kDir) + "/u1_assets.corrupt-20260304100000"),
            "not base64 at all!");
  EXPECT_EQ(Plain("u1_assets"), "[]");
}

TEST_F(UserFiles, CorruptUserFileGivesFreshRecordButControllersLoad) {
  PutPlain("u1_user", R"({"UID":"nine"})");
  PutPlain("u1_syncs", R"([{"Id":8,"Type":103,"Json":"{}"}])");
  auto user = NewUser();
  auto problems = store.Load(*user);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].file, std::string(kDir) + "/u1_user");
  EXPECT_EQ(user->UID(), 0);
  EXPECT_EQ(user->UniqueId(), "u1");
  EXPECT_EQ(user->Sync->Count(), 1u);
  // The reverse case: the confirmed index is lost with the record, so the loaded entry leads, 8 +
  // 1 = 9.
  EXPECT_EQ(user->Sync->NextSyncIndex(), 9);
}

TEST_F(UserFiles, AFailingLoadHookStillNumbersAfterTheConfirmedIndex) {
  auto user = NewUser();
  // shops is third in the order and the journal last. Numbering must still follow the confirmed 14
  // although the error reaches the caller: entries numbered from 1 would count as confirmed and be
  // dropped unsent by the next GetMessages.
  user->OnLoad = [](Controllers::IBaseController& c) {
    if (c.Name() == "shops") throw std::runtime_error("store offline");
  };
  Datas::UserData record(now);
  record.LastSyncIndex = 14;
  EXPECT_THROW(user->Load(record), std::runtime_error);
  EXPECT_EQ(user->Sync->NextSyncIndex(), 15);
}

TEST_F(UserFiles, SetAllDataKeepsLocalUniqueIdAndFileNames) {
  auto user = NewUser();
  store.Load(*user);
  user->Value->AddValue("keep", 1);

  Datas::UserAllData all;
  all.UserData = std::make_shared<Datas::UserData>();
  // File names are built from UniqueId, so the copy's value must not replace the local one; UID
  // and the sync index are taken over.
  all.UserData->UniqueId = "../../elsewhere";
  all.UserData->UID = 500;
  all.UserData->LastSyncIndex = 30;
  all.Datas = {{"assets", R"([{"Id":1,"Count":9,"Options":"{}"}])"},
               {"Assets", R"([{"Id":2,"Count":1}])"},  // names are case-sensitive
               {"ingames", "server save"}};
  engine::LogCapture log;
  user->SetAllData(all);
  EXPECT_EQ(user->UniqueId(), "u1");
  EXPECT_EQ(user->UID(), 500);
  EXPECT_EQ(user->Asset->GetCount(1), 9);
  EXPECT_FALSE(user->Asset->Exists(2));
  EXPECT_EQ(user->InGame->ToData(), "server save");
  EXPECT_TRUE(user->Value->Exists("keep"));  // not named: kept
  // The player's data and save text reach the log only at Debug level.
  EXPECT_TRUE(log.Contains("SetAllData[{\"Id\":1", engine::LogLevel::Debug));
  EXPECT_FALSE(log.Contains("SetAllData", engine::LogLevel::Info));
  EXPECT_FALSE(log.Contains("server save", engine::LogLevel::Info));

  store.Save(*user);
  EXPECT_EQ(Files().size(), 7u);
  EXPECT_EQ(Files().back(), "u1_values");
  // From live/datas/sync, two steps up lead to live, which is where this name would have put the
  // user file.
  EXPECT_FALSE(fs::exists(tmp.Path() / "live" / "elsewhere_user"));
}

TEST_F(UserFiles, SetAllDataWithoutRecordOrWithABadMember) {
  auto user = NewUser();
  store.Load(*user);
  user->Info().UID = 5;
  user->Asset->Update(1, 3, SyncType::None);

  Datas::UserAllData noRecord;
  noRecord.Datas = {{"shops", R"([{"Id":4,"Count":2}])"}};
  // With no record in the copy the user's own stays, and only the controllers it names are
  // replaced.
  user->SetAllData(noRecord);
  EXPECT_EQ(user->UID(), 5);
  EXPECT_EQ(user->Shop->GetCount(4), 2);

  Datas::UserAllData bad;
  bad.UserData = std::make_shared<Datas::UserData>();
  bad.UserData->UID = 600;
  // The good assets part stands before the bad shops part on purpose. Applying the parts one by
  // one would have changed the assets by the time shops fails; the checks below require that
  // nothing changes, the UID included.
  bad.Datas = {{"assets", R"([{"Id":2,"Count":1}])"}, {"shops", R"([{"Id":4,"Count":"x"}])"}};
  EXPECT_THROW(user->SetAllData(bad), std::runtime_error);
  EXPECT_EQ(user->UID(), 5);
  EXPECT_EQ(user->Asset->GetCount(1), 3);
  EXPECT_FALSE(user->Asset->Exists(2));
  EXPECT_EQ(user->Shop->GetCount(4), 2);
}

TEST(SyncFileNameTest, RefusesNamesThatCouldLeaveTheDirectory) {
  struct Case {
    std::string name;
    bool safe;
  };
  // Two dots in a row are refused anywhere in a name, while a single leading dot is fine.
  // Separators of both kinds and control characters are refused as well. The name with a zero byte
  // needs its length given, since the literal alone would end at that byte.
  for (const auto& c :
       {Case{"u1", true}, Case{"abc-DEF_12.x", true}, Case{".hidden", true}, Case{"", false},
        Case{"a/b", false}, Case{"a\\b", false}, Case{"..", false}, Case{"a..b", false},
        Case{"a\nb", false}, Case{std::string("a\0b", 3), false}, Case{"a\x7f", false},
        Case{"\x1b[31m", false}}) {
    // Printable keeps raw control characters out of the test output; the message checked below
    // shows a newline as \x0a in the same way.
    EXPECT_EQ(SyncFileName::IsSafe(c.name), c.safe) << SyncFileName::Printable(c.name);
  }
  try {
    SyncFileName::Check("a\nb");
    FAIL();
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "Unsafe file name: \"a\\x0ab\"");
  }
}

TEST_F(UserFiles, UnsafeUniqueIdWritesNothing) {
  for (const char* id : {"../u1", "a/b", "..", "x\ty"}) {
    // Building a user with such an id is allowed; the check comes in Save and Load.
    auto user = NewUser(id);
    EXPECT_THROW(store.Save(*user), std::invalid_argument) << id;
    EXPECT_THROW(store.Load(*user), std::invalid_argument) << id;
  }
  // Not even the data directory may appear, so the name has to be checked before any directory is
  // created.
  EXPECT_TRUE(fs::is_empty(tmp.Path()));
}

TEST_F(UserFiles, AFailedWriteLeavesThePreviousFileWhole) {
  auto user = NewUser();
  store.Load(*user);
  user->Asset->Update(1, 5, SyncType::None);
  store.Save(*user);

  user->Asset->Update(1, 5, SyncType::None);
  // Fails just before the finished temporary file takes the place of u1_assets. The name check
  // lets the user file, which is written earlier, go through.
  engine::AtomicFile::SetFaultHookForTesting([](engine::AtomicFile::Step step, const fs::path& p) {
    if (step == engine::AtomicFile::Step::BeforeRename && p.filename() == "u1_assets") {
      throw std::runtime_error("power cut");
    }
  });
  EXPECT_THROW(store.Save(*user), std::runtime_error);
  engine::AtomicFile::SetFaultHookForTesting(nullptr);

  // Still the count from the first save: the old file is replaced only by the rename, which never
  // took place.
  EXPECT_EQ(Plain("u1_assets"), R"([{"Id":1,"Count":5,"Options":"{}"}])");
  for (const auto& e : fs::directory_iterator(tmp.Path() / kDir)) {
    // The temporary file has to be removed when the write fails, or each failure would leave one
    // more behind.
    EXPECT_FALSE(engine::AtomicFile::IsTempName(e.path().filename().string()))
        << e.path().filename();
  }
}

}  // namespace
