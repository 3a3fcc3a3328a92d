#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "netlib/sync/Datas/ChangeAsset.h"
#include "netlib/sync/Datas/RewardAssetData.h"
#include "netlib/sync/Messages/BaseMessage.h"

namespace AppSync::Messages {

// A ranked play (RankingGamePlay, 201); part of the protocol, not recorded here.
struct RankingGamePlayMessage : BaseMessage {
  using BaseMessage::BaseMessage;
  int32_t RankingID = 0;
  int32_t SeasonIndex = 0;
  Datas::ChangeAsset Currency;
  int64_t Score = 0;
  std::vector<Datas::RewardAssetData> Rewards;
  std::optional<std::string> CustomJsonData;

  template <class V>
  void Fields(V& v) {
    BaseMessage::Fields(v);
    v("RankingID", RankingID);
    v("SeasonIndex", SeasonIndex);
    v("Currency", Currency);
    v("Score", Score);
    v("Rewards", Rewards);
    v("CustomJsonData", CustomJsonData);
  }
};

}  // namespace AppSync::Messages
