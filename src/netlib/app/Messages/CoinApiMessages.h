#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "netlib/common/BaseNotify.h"
#include "netlib/common/BaseRequest.h"
#include "netlib/common/CustomJson.h"
#include "netlib/common/EnumMembers.h"

// The coin relay commands, CoinApi and CoinApiGacha.
namespace App {

enum class CoinApiRequestType : int32_t { GET = 0, POST = 1 };

constexpr auto EnumMembers(CoinApiRequestType) {
  using enum CoinApiRequestType;
  return std::to_array<Pallomir::Common::EnumMember<CoinApiRequestType>>(
      {{GET, "GET"}, {POST, "POST"}});
}

struct CoinApiRequest : Pallomir::Common::BaseRequest {
  std::optional<std::string> AccessToken;
  std::optional<std::string> Url;
  std::optional<std::string> Body;
  CoinApiRequestType Type = CoinApiRequestType::GET;
  template <class V>
  void Fields(V& v) {
    v("AccessToken", AccessToken);
    v("Url", Url);
    v("Body", Body);
    v("Type", Type, Pallomir::Common::JsonOption::EnumName);
  }
};

struct CoinApiGachaRequest : CoinApiRequest {
  int64_t GachaUniqueId = 0;
  template <class V>
  void Fields(V& v) {
    CoinApiRequest::Fields(v);
    v("GachaUniqueId", GachaUniqueId);
  }
};

// The reply of CoinApi and CoinApiGacha.
struct CoinApiNotify : Pallomir::Common::BaseNotify {
  std::optional<std::string> Result;
  template <class V>
  void Fields(V& v) {
    BaseNotify::Fields(v);
    v("Result", Result);
  }
};

}  // namespace App
