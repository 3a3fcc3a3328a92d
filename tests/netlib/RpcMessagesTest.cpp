#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

#include "netlib/app/CommandCatalogue.h"
#include "netlib/app/Version.h"
#include "netlib/common/CustomJson.h"

using AppSync::Messages::SyncFlag;
using Pallomir::Common::CustomJson;
using Pallomir::Common::JsonReadError;

namespace {

engine::DateTime At(int h, int m, int s) {
  return engine::DateTime(2026, 3, 4, h, m, s);
}

AppSync::Messages::SyncMessage Entry(int64_t id, AppSync::Messages::SyncType type,
                                     std::string json) {
  AppSync::Messages::SyncMessage m;
  m.Id = id;
  m.Type = type;
  m.loginKey = 3;
  m.Json = std::move(json);
  return m;
}

}  // namespace

TEST(RpcSyncRequest, GoldenJson) {
  // A first sync of a new account: no server number yet, only the platform and
  // version of the login record, no last sync time, and the protocol's save-text
  // member never set.
  App::SyncRequest first;
  first.UniqueId = "g-1001";
  first.UID = 0;
  first.SyncFlag.AddFlag(SyncFlag::Login);
  first.SyncFlag.AddFlag(SyncFlag::Create);
  first.Messages.push_back(Entry(7, AppSync::Messages::SyncType::InGameSync, R"({"Data":"{}"})"));
  first.Login.OS = "Android";
  first.Login.Version = "1.4.2";
  first.TableVersionTop = 12;
  first.TableVersionTopCount = 2;
  first.SyncTime = At(10, 0, 5);
  EXPECT_EQ(CustomJson::SerializeObject(first),
            R"({"U":"g-1001","SF":{"_FS":17},)"
            R"("SL":[{"Id":7,"Type":103,"K":3,"Json":"{\"Data\":\"{}\"}"}],)"
            R"("LD":{"OS":"Android","Version":"1.4.2"},"TVT":12,"TVTC":2,)"
            R"("STIME":"2026-03-04 10:00:05"})");

  // A known account with the full login record, an empty journal and a last sync.
  App::SyncRequest later;
  later.UniqueId = "g-1001";
  later.UID = 42;
  later.SyncFlag.AddFlag(SyncFlag::Force);
  later.LastSyncDateTime = At(9, 30, 0);
  later.Login = {"Android", "1.4.2", "Pixel 8", "Korean", "Kim", std::nullopt};
  EXPECT_EQ(CustomJson::SerializeObject(later),
            R"({"U":"g-1001","I":42,"SF":{"_FS":4},"SL":[],"L":"2026-03-04 09:30:00",)"
            R"("LD":{"OS":"Android","Version":"1.4.2","Device":"Pixel 8","Region":"Korean",)"
            R"("NickName":"Kim"}})");
}

TEST(RpcSyncNotify, FullReplyReadsEveryMember) {
  const char* text = R"({
    "_E": 3, "_M": "ok",
    "U": 42,
    "UD": {"UniqueId": "g-1001", "UID": 42, "NickName": "Kim", "Country": "KR",
           "LastSyncIndex": 9, "LastSyncDateTime": "2026-03-04 09:30:00", "LoginKey": 3},
    "SF": {"_FS": 785},
    "AD": {"UserData": {"UniqueId": "g-1001", "UID": 42}, "Datas": [{"Name": "assets", "Json": "[]"}]},
    "LS": 9,
    "INTP": true,
    "SFMS": [{"Id": 8, "Type": 101, "K": 3, "Json": "{}", "ErrorType": 103,
              "ErrorMessage": "no asset"}],
    "CU": {"DBData": {"os": "Android", "actived": 1, "start_date": "2026-03-05 00:00:00",
                      "end_date": "2026-03-05 02:00:00", "content": "upkeep",
                      "min_client_version": "1.5"},
           "MinClientVersion": "1.5.0"},
    "TK": "token-abc",
    "GL": [{"G": 18446744073709551615, "T": 2, "R": 7, "C": 50, "D": "2026-03-01 08:00:00",
            "A": true, "E": "2026-04-01 08:00:00", "O": "{\"k\":1}"}],
    "unknown": [1, 2]
  })";
  auto reply = CustomJson::DeserializeObject<App::SyncNotify>(text);
  EXPECT_EQ(reply.ErrorCode, 3);
  EXPECT_EQ(reply.ErrorMessage, "ok");
  EXPECT_EQ(reply.UID, 42);
  ASSERT_TRUE(reply.UserData);
  EXPECT_EQ(reply.UserData->UID, 42);
  EXPECT_EQ(reply.UserData->NickName, "Kim");
  EXPECT_EQ(reply.UserData->Country, "KR");
  EXPECT_EQ(reply.UserData->LastSyncDateTime, At(9, 30, 0));
  ASSERT_TRUE(reply.SyncFlag);
  for (auto flag :
       {SyncFlag::Create, SyncFlag::Login, SyncFlag::VersionUpdate, SyncFlag::CheckOut}) {
    EXPECT_TRUE(reply.SyncFlag->IsFlag(flag));
  }
  EXPECT_FALSE(reply.SyncFlag->IsFlag(SyncFlag::Force));
  ASSERT_TRUE(reply.AllData);
  ASSERT_TRUE(reply.AllData->UserData);
  EXPECT_EQ(reply.AllData->UserData->UID, 42);
  ASSERT_EQ(reply.AllData->Datas.size(), 1u);
  EXPECT_EQ(reply.AllData->Datas[0].Name, "assets");
  EXPECT_EQ(reply.LastSyncIndex, 9);
  EXPECT_TRUE(reply.IsNextTablePatch);
  ASSERT_EQ(reply.SyncFailMessages.size(), 1u);
  EXPECT_EQ(reply.SyncFailMessages[0].Id, 8);
  EXPECT_EQ(reply.SyncFailMessages[0].Type, AppSync::Messages::SyncType::UpdateAssetByClient);
  EXPECT_EQ(reply.SyncFailMessages[0].ErrorType, AppSync::ErrorType::NOT_FOUND_ASSET);
  EXPECT_EQ(reply.SyncFailMessages[0].ErrorMessage, "no asset");
  ASSERT_TRUE(reply.CheckUp);
  ASSERT_TRUE(reply.CheckUp->DBData);
  EXPECT_EQ(reply.CheckUp->DBData->os, "Android");
  EXPECT_EQ(reply.CheckUp->DBData->actived, 1);
  EXPECT_EQ(reply.CheckUp->DBData->start_date, engine::DateTime(2026, 3, 5, 0, 0, 0));
  EXPECT_EQ(reply.CheckUp->DBData->end_date, engine::DateTime(2026, 3, 5, 2, 0, 0));
  EXPECT_EQ(reply.CheckUp->DBData->content, "upkeep");
  EXPECT_EQ(reply.CheckUp->DBData->min_client_version, "1.5");
  EXPECT_EQ(reply.CheckUp->MinClientVersion, (App::Version{1, 5, 0, -1}));
  EXPECT_EQ(reply.AuthToken, "token-abc");
  ASSERT_EQ(reply.Gifts.size(), 1u);
  const auto& gift = reply.Gifts[0];
  EXPECT_EQ(gift.gift_id, 18446744073709551615ull);
  EXPECT_EQ(gift.reward_type, 2);
  EXPECT_EQ(gift.reward_id, 7);
  EXPECT_EQ(gift.reward_count, 50);
  EXPECT_EQ(gift.create_date, engine::DateTime(2026, 3, 1, 8, 0, 0));
  EXPECT_TRUE(gift.auto_recv);
  EXPECT_EQ(gift.expiry_date, engine::DateTime(2026, 4, 1, 8, 0, 0));
  EXPECT_EQ(gift.options, R"({"k":1})");

  // Written back, the reply says the same, key for key (the unknown key aside).
  auto written = nlohmann::json::parse(CustomJson::SerializeObject(reply));
  auto expected = nlohmann::json::parse(text);
  expected.erase("unknown");
  EXPECT_EQ(written, expected);
}

TEST(RpcSyncNotify, EmptyReplyKeepsTheConstructedValues) {
  auto reply = CustomJson::DeserializeObject<App::SyncNotify>("{}");
  EXPECT_EQ(reply.ErrorCode, 0);
  EXPECT_EQ(reply.ErrorMessage, "Successed!");
  EXPECT_FALSE(reply.UserData || reply.SyncFlag || reply.AllData || reply.CheckUp);
  EXPECT_FALSE(reply.AuthToken.has_value());
  EXPECT_TRUE(reply.Gifts.empty());
  EXPECT_TRUE(reply.SyncFailMessages.empty());
}

TEST(RpcMessages, WrittenForms) {
  // Requests of the other commands, written as the server expects them.
  App::RankingRequest my;
  my.StandardType = App::RankingStandardType::My;
  my.RankingID = 3;
  App::RankingRequest none;
  none.PageEnd = 20;
  App::CoinApiRequest get;
  get.Url = "https://coin/api";
  App::CoinApiRequest post;
  post.Type = App::CoinApiRequestType::POST;
  App::CoinApiGachaRequest gacha;
  gacha.AccessToken = "t";
  gacha.Url = "u";
  gacha.Body = "b";
  gacha.Type = App::CoinApiRequestType::POST;
  gacha.GachaUniqueId = 99;
  App::ChatRequest chat;
  chat.Country = "KR";
  chat.LastIndex = 5;
  chat.Chat = R"({"m":"hi"})";
  App::TableVersionPatchRequest patch;
  patch.table_names = {"ct_items", "ct_shop"};
  App::SharedAssetUpdateRequest shared;
  shared.SeasonIndex = 1;
  shared.ShardAssetId = 2;
  shared.IsJackpot = true;
  shared.Update = -5;
  App::GachaApiRequest gachaApi;
  gachaApi.Gacha = std::make_shared<AppSync::Datas::CountData>();
  gachaApi.Gacha->Id = 4;
  gachaApi.Gacha->Count = 2;
  gachaApi.Scale = 1.1f;

  const std::pair<std::string, std::string> cases[] = {
      {CustomJson::SerializeObject(my), R"({"ST":"My","RI":3})"},
      {CustomJson::SerializeObject(none), R"({"PE":20})"},
      {CustomJson::SerializeObject(get), R"({"Url":"https://coin/api"})"},
      {CustomJson::SerializeObject(post), R"({"Type":"POST"})"},
      {CustomJson::SerializeObject(gacha),
       R"({"AccessToken":"t","Url":"u","Body":"b","Type":"POST","GachaUniqueId":99})"},
      {CustomJson::SerializeObject(chat), R"({"C":"KR","I":5,"D":"{\"m\":\"hi\"}"})"},
      {CustomJson::SerializeObject(patch), R"({"NS":["ct_items","ct_shop"]})"},
      {CustomJson::SerializeObject(shared), R"({"SI":1,"AI":2,"IG":true,"PS":-5})"},
      {CustomJson::SerializeObject(gachaApi), R"({"Gacha":{"Id":4,"Count":2},"Scale":1.1})"},
      {CustomJson::SerializeObject(App::TableVersionCheckSimpleRequest{}), "{}"},
      {CustomJson::SerializeObject(App::RankingMainReqeust{}), "{}"},
  };
  for (const auto& [written, expected] : cases) EXPECT_EQ(written, expected);
}

TEST(RpcMessages, ReadForms) {
  // An unknown season state leaves None and the rest of the record still reads.
  auto season = CustomJson::DeserializeObject<App::RankingSeasonData>(
      R"({"ranking_id":4,"season_state":"Paused","season_index":2,)"
      R"("start_time":"2026-03-01 00:00:00"})");
  EXPECT_EQ(season.season_state, App::RankingSeasonState::None);
  EXPECT_EQ(season.ranking_id, 4);
  EXPECT_EQ(season.season_index, 2);
  EXPECT_EQ(season.start_time, engine::DateTime(2026, 3, 1));
  EXPECT_EQ(CustomJson::DeserializeObject<App::RankingSeasonData>(R"({"season_state":"Ending"})")
                .season_state,
            App::RankingSeasonState::Ending);

  auto main = CustomJson::DeserializeObject<App::RankingMainNotify>(
      R"({"Datas":[{"I":{"ranking_id":1},"P":{"Rank":3,"Score":9000000000},)"
      R"("B":{"Rank":9000000000,"Score":7,"Rewards":[{"Type":"Gacha","Id":5,"Count":1}]}}]})");
  ASSERT_EQ(main.Datas.size(), 1u);
  ASSERT_TRUE(main.Datas[0].Info && main.Datas[0].PlayData && main.Datas[0].BeforeSeason);
  EXPECT_EQ(main.Datas[0].PlayData->Score, 9000000000);
  EXPECT_EQ(main.Datas[0].BeforeSeason->Rank, 9000000000);
  ASSERT_EQ(main.Datas[0].BeforeSeason->Rewards.size(), 1u);
  EXPECT_EQ(main.Datas[0].BeforeSeason->Rewards[0].Type, AppSync::Datas::RewardAssetType::Gacha);
  // The season's Score is 32-bit: a larger number is refused, not cut.
  EXPECT_THROW(CustomJson::DeserializeObject<App::RankingBeforeSeason>(R"({"Score":9000000000})"),
               JsonReadError);

  auto chat = CustomJson::DeserializeObject<App::ChatListNotify>(
      R"({"C":"KR","DS":[{"C":"KR","I":11,"D":"hello"}]})");
  EXPECT_EQ(chat.Country, "KR");
  ASSERT_EQ(chat.Datas.size(), 1u);
  EXPECT_EQ(chat.Datas[0].Index, 11);
  EXPECT_EQ(chat.Datas[0].Chat, "hello");

  auto tables = CustomJson::DeserializeObject<App::TableVersionPatchNotify>(
      R"({"DS":[{"N":"ct_items","V":3,"S":10,"D":"[]","U":true}]})");
  ASSERT_EQ(tables.tables.size(), 1u);
  EXPECT_EQ(tables.tables[0].name, "ct_items");
  EXPECT_EQ(tables.tables[0].json_data, "[]");
  EXPECT_TRUE(tables.tables[0].is_update);
}

TEST(RpcVersion, ParsesTwoToFourDecimalParts) {
  const std::pair<const char*, std::optional<App::Version>> cases[] = {
      {"1.4", App::Version{1, 4, -1, -1}},
      {"1.4.2", App::Version{1, 4, 2, -1}},
      {"10.0.3.7", App::Version{10, 0, 3, 7}},
      {"1", std::nullopt},
      {"1.2.3.4.5", std::nullopt},
      {"1..2", std::nullopt},
      {"1.2.", std::nullopt},
      {"1.-2", std::nullopt},
      {"1.x", std::nullopt},
      {" 1.2", std::nullopt},
      {"1.99999999999", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& [text, expected] : cases) {
    auto v = App::Version::TryParse(text);
    EXPECT_EQ(v, expected) << text;
    if (v) {
      EXPECT_EQ(v->ToString(), text);
    }
  }
  EXPECT_LT(App::Version::TryParse("1.4"), App::Version::TryParse("1.4.0"));
  EXPECT_LT(App::Version::TryParse("1.9.9"), App::Version::TryParse("1.10"));
  // A check-up whose version is no version is a broken reply, not a version 0.
  EXPECT_THROW(CustomJson::DeserializeObject<App::CheckUpData>(R"({"MinClientVersion":"new"})"),
               JsonReadError);
}
