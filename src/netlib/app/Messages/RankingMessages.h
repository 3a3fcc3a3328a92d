#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/DateTime.h"
#include "netlib/common/BaseNotify.h"
#include "netlib/common/BaseRequest.h"
#include "netlib/common/CustomJson.h"
#include "netlib/common/EnumMembers.h"
#include "netlib/sync/Datas/RewardAssetData.h"

// The ranking commands: RankingBeforeRank, RankingMain, Ranking. Also the season
// record that the shared-asset replies carry.
namespace App {

enum class RankingStandardType : int32_t { None = 0, My = 1, Top = 2, Page = 3 };

constexpr auto EnumMembers(RankingStandardType) {
  using enum RankingStandardType;
  return std::to_array<Pallomir::Common::EnumMember<RankingStandardType>>(
      {{None, "None"}, {My, "My"}, {Top, "Top"}, {Page, "Page"}});
}

enum class RankingSeasonState : int32_t {
  None = 0,
  Settings = 1,
  Proceeding = 2,
  Ending = 3,
  Ended = 4,
  Stop = 5,
};

constexpr auto EnumMembers(RankingSeasonState) {
  using enum RankingSeasonState;
  return std::to_array<Pallomir::Common::EnumMember<RankingSeasonState>>(
      {{None, "None"},
       {Settings, "Settings"},
       {Proceeding, "Proceeding"},
       {Ending, "Ending"},
       {Ended, "Ended"},
       {Stop, "Stop"}});
}

struct RankingDBData {
  int32_t SeasonIndex = 0;
  int32_t Rank = 0;
  int64_t Score = 0;
  std::optional<std::string> CustomJsonData;
  template <class V>
  void Fields(V& v) {
    v("SeasonIndex", SeasonIndex);
    v("Rank", Rank);
    v("Score", Score);
    v("CustomJsonData", CustomJsonData);
  }
};

struct RankingSeasonData {
  int32_t ranking_id = 0;
  RankingSeasonState season_state = RankingSeasonState::None;
  int32_t season_index = 0;
  engine::DateTime start_time;  // zero: absent
  engine::DateTime end_time;    // zero: absent
  template <class V>
  void Fields(V& v) {
    v("ranking_id", ranking_id);
    v("season_state", season_state, Pallomir::Common::JsonOption::EnumName);
    v("season_index", season_index);
    v("start_time", start_time);
    v("end_time", end_time);
  }
};

// Rank is 64-bit and Score 32-bit here, the other way round from RankingDBData,
// as the server sends them.
struct RankingBeforeSeason {
  int32_t SeasonIndex = 0;
  int64_t Rank = 0;
  int32_t Score = 0;
  std::vector<AppSync::Datas::RewardAssetData> Rewards;
  template <class V>
  void Fields(V& v) {
    v("SeasonIndex", SeasonIndex);
    v("Rank", Rank);
    v("Score", Score);
    v("Rewards", Rewards);
  }
};

struct RankingBeforeRankRequest : Pallomir::Common::BaseRequest {
  int32_t RankingID = 0;
  int32_t SeasonIndex = 0;
  template <class V>
  void Fields(V& v) {
    v("I", RankingID);
    v("S", SeasonIndex);
  }
};

struct RankingBeforeRankNotify : Pallomir::Common::BaseNotify {
  int32_t RankingID = 0;
  std::shared_ptr<RankingDBData> Data;
  template <class V>
  void Fields(V& v) {
    BaseNotify::Fields(v);
    v("RI", RankingID);
    v("D", Data);
  }
};

struct RankingMainReqeust : Pallomir::Common::BaseRequest {};

struct RankingMainData {
  std::shared_ptr<RankingSeasonData> Info;
  std::shared_ptr<RankingDBData> PlayData;
  std::shared_ptr<RankingBeforeSeason> BeforeSeason;
  template <class V>
  void Fields(V& v) {
    v("I", Info);
    v("P", PlayData);
    v("B", BeforeSeason);
  }
};

struct RankingMainNotify : Pallomir::Common::BaseNotify {
  std::vector<RankingMainData> Datas;
  template <class V>
  void Fields(V& v) {
    BaseNotify::Fields(v);
    v("Datas", Datas);
  }
};

struct RankingRequest : Pallomir::Common::BaseRequest {
  RankingStandardType StandardType = RankingStandardType::None;
  int32_t RankingID = 0;
  int32_t PageStart = 0;
  int32_t PageEnd = 0;
  template <class V>
  void Fields(V& v) {
    v("ST", StandardType, Pallomir::Common::JsonOption::EnumName);
    v("RI", RankingID);
    v("PS", PageStart);
    v("PE", PageEnd);
  }
};

struct RankingData {
  bool IsMyRank = false;
  int32_t Rank = 0;
  std::optional<std::string> Country;
  std::optional<std::string> NickName;
  int64_t Score = 0;
  std::optional<std::string> CustomJsonData;
  template <class V>
  void Fields(V& v) {
    v("I", IsMyRank);
    v("R", Rank);
    v("C", Country);
    v("N", NickName);
    v("S", Score);
    v("CD", CustomJsonData);
  }
};

struct RankingNotify : Pallomir::Common::BaseNotify {
  int32_t RankingID = 0;
  std::vector<RankingData> Datas;
  template <class V>
  void Fields(V& v) {
    BaseNotify::Fields(v);
    v("RI", RankingID);
    v("D", Datas);
  }
};

}  // namespace App
