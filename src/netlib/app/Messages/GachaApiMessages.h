#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "netlib/common/BaseNotify.h"
#include "netlib/common/BaseRequest.h"
#include "netlib/common/CustomJson.h"
#include "netlib/sync/Datas/CountData.h"

// The gacha relay, GachaApi.
namespace App {

struct GachaApiRequest : Pallomir::Common::BaseRequest {
  bool ServerReward = false;
  std::optional<std::string> Desc;
  std::shared_ptr<AppSync::Datas::CountData> Gacha;
  float Scale = 0.0f;
  template <class V>
  void Fields(V& v) {
    v("ServerReward", ServerReward);
    v("Desc", Desc);
    v("Gacha", Gacha);
    v("Scale", Scale);
  }
};

struct GachaApiNotfy : Pallomir::Common::BaseNotify {
  std::shared_ptr<AppSync::Datas::CountData> Gacha;
  int64_t GachaUniqueId = 0;
  std::vector<AppSync::Datas::CountData> Rewards;
  bool ServerReward = false;
  template <class V>
  void Fields(V& v) {
    BaseNotify::Fields(v);
    v("Gacha", Gacha);
    v("GachaUniqueId", GachaUniqueId);
    v("Rewards", Rewards);
    v("ServerReward", ServerReward);
  }
};

}  // namespace App
