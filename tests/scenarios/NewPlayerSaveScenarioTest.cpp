#include <gtest/gtest.h>

#include <string>

#include "data/DataManagerHarness.h"
#include "engine/Settings.h"
#include "netlib/common/AES.h"

namespace game {
namespace {

using engine::TimeSpan;
using testing::DataManagerHarness;

// A new player made at 2026-03-10 08:00 UTC on an "en-US" device running app 1.0.0.
constexpr std::string_view kNewPlayerJson =
    R"({"user":{"LN":1,"SN":1,"TS":0,"CN":"0","CG":0,"FD":[],"AD":null,"TD":[],"CS":[],)"
    R"("UD":[],"SB":[],"PC":0,)"
    R"("HC":{"CI":0,"ET":"0001-01-01T00:00:00","CT":"0001-01-01T00:00:00","CS":null,"CO":0},)"
    R"("EF":[],"PB":[],"PS":[],)"
    R"("DR":[{"FC":1,"AC":3,"PT":"2026-03-10T07:45:00Z"},{"TR":false},)"
    R"({"LS":null,"DT":"2026-03-10T00:00:00Z","AD":false}],)"
    R"("AS":false,"RB":false,"LA":"2026-03-10T08:00:00Z","CT":"0001-01-01T00:00:00",)"
    R"("RG":0,"RT":"0001-01-01T00:00:00","YS":false,"VS":"1.0.0"},)"
    R"("option":{"VR":true,"EF":true,"SD":true,"QS":false,"PS":true,"LG":"en"}})";

std::string DecryptedSaveFile(const DataManagerHarness& h) {
  return Pallomir::Common::AES::Decrypt(h.SaveFileText());
}

// The game's own stored settings on disk, so a restart reads back what the last run wrote.
TEST(NewPlayerSaveScenario, FirstRunSavesTheGoldenPlayerAndLaterRunsContinueIt) {
  DataManagerHarness h(/*fakeSettings=*/false);

  // First run: a new player; nothing is on disk until the auto-save 10 s in.
  h.NewWorld().GetRandom().Script({0.7});
  DataManager* data = h.Boot();
  EXPECT_TRUE(h.TermsPopupShown());
  h.world->Advance(5.0);
  EXPECT_EQ(h.SaveFileText(), "");
  h.world->Advance(5.1);
  EXPECT_EQ(DecryptedSaveFile(h), kNewPlayerJson);
  EXPECT_EQ(engine::Services::GetSettings().GetString("authData"), R"({"OS":1,"KY":""})");
  EXPECT_EQ(data->AbGroup, "B");
  EXPECT_EQ(h.analytics->Count("ABGroupTest"), 1);

  // Second run, an hour later the same day, without having accepted the terms: the same
  // player, the terms again, the group kept.
  h.world.reset();
  h.InstallServices();
  h.NewWorld(DataManagerHarness::Morning() + TimeSpan::FromHours(1)).GetRandom().Script({0.1});
  data = h.Boot();
  EXPECT_EQ(data->GetSaveData(), kNewPlayerJson);
  EXPECT_EQ(data->authData.os, 1);
  EXPECT_EQ(data->authData.key, "");
  EXPECT_EQ(data->AbGroup, "B");
  EXPECT_EQ(h.analytics->Count("ABGroupTest"), 0);
  EXPECT_TRUE(h.TermsPopupShown());

  // The player accepts, earns a little and quits.
  h.TermsPopup()->GameStart();
  EXPECT_FALSE(h.TermsPopupShown());
  EXPECT_TRUE(h.Scenes()->_isStartLoad);
  h.world->Advance(30.0);
  data->all_data.user->currentGem = 5;
  h.world->Quit();

  // Third run, the next UTC day: the stage resumes and the day's records are new again.
  h.world.reset();
  h.InstallServices();
  data = h.Start(DataManagerHarness::Morning() + TimeSpan::FromDays(1));
  EXPECT_FALSE(h.TermsPopupShown());
  EXPECT_FALSE(h.Scenes()->_isStartLoad);
  EXPECT_EQ(data->all_data.user->currentGem, 5);
  EXPECT_EQ(data->all_data.user->lastActiveTime,
            DataManagerHarness::Morning() + TimeSpan::FromHours(1) + TimeSpan::FromSeconds(30));
  h.world->Advance(10.1);
  EXPECT_NE(DecryptedSaveFile(h).find(R"("DT":"2026-03-11T00:00:00Z")"), std::string::npos);
}

}  // namespace
}  // namespace game
