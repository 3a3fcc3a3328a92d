#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "netlib/app/Messages/ChatMessages.h"
#include "netlib/app/Messages/CheckLoginMessages.h"
#include "netlib/app/Messages/CoinApiMessages.h"
#include "netlib/app/Messages/CouponMessages.h"
#include "netlib/app/Messages/GachaApiMessages.h"
#include "netlib/app/Messages/GetDateTimeMessages.h"
#include "netlib/app/Messages/GiftMessages.h"
#include "netlib/app/Messages/GuestToAuthMessages.h"
#include "netlib/app/Messages/NickNameMessages.h"
#include "netlib/app/Messages/RankingMessages.h"
#include "netlib/app/Messages/ReferralMessages.h"
#include "netlib/app/Messages/SharedAssetMessages.h"
#include "netlib/app/Messages/SyncCommandMessages.h"
#include "netlib/app/Messages/TableVersionMessages.h"
#include "netlib/common/BaseRequest.h"

// The game-server protocol, one line a command: its name (also the last segment of
// the request URL and the name of its proxy method and stub event), its request
// type and its reply type. The proxy, the stub and the lookups below are all
// expanded from this one list, in this order.
#define APP_COMMAND_CATALOGUE(X)                                                                \
  X(Chat, ::App::ChatRequest, ::App::ChatListNotify)                                            \
  X(ChatList, ::App::ChatListRequest, ::App::ChatListNotify)                                    \
  X(GiftInsert, ::App::GiftInsertRequest, ::App::GiftListNotify)                                \
  X(GiftList, ::Pallomir::Common::BaseRequest, ::App::GiftListNotify)                           \
  X(GuestToAuth, ::App::GuestToAuthRequest, ::App::GuestToAuthNotify)                           \
  X(RankingBeforeRank, ::App::RankingBeforeRankRequest, ::App::RankingBeforeRankNotify)         \
  X(RankingMain, ::App::RankingMainReqeust, ::App::RankingMainNotify)                           \
  X(Ranking, ::App::RankingRequest, ::App::RankingNotify)                                       \
  X(SharedAssetUpdate, ::App::SharedAssetUpdateRequest, ::App::SharedAssetUpdateNotify)         \
  X(SharedAssetMain, ::Pallomir::Common::BaseRequest, ::App::SharedAssetMainNotify)             \
  X(Sync, ::App::SyncRequest, ::App::SyncNotify)                                                \
  X(TableVersionCheckFull, ::Pallomir::Common::BaseRequest, ::App::TableVersionCheckFullNotify) \
  X(TableVersionCheckSimple, ::App::TableVersionCheckSimpleRequest,                             \
    ::App::TableVersionCheckSimpleNotify)                                                       \
  X(TableVersionPatch, ::App::TableVersionPatchRequest, ::App::TableVersionPatchNotify)         \
  X(TableVersionPatchCache, ::App::TableVersionPatchRequest, ::App::TableVersionPatchNotify)    \
  X(ReferralCheck, ::App::ReferralCheckRequest, ::App::ReferralCheckNotify)                     \
  X(ReferralReward, ::Pallomir::Common::BaseRequest, ::App::ReferralRewardNotify)               \
  X(CoinApi, ::App::CoinApiRequest, ::App::CoinApiNotify)                                       \
  X(CoinApiGacha, ::App::CoinApiGachaRequest, ::App::CoinApiNotify)                             \
  X(Check, ::App::CheckRequest, ::App::CheckNotfy)                                              \
  X(Login, ::App::LoginRequest, ::App::LoginNotfy)                                              \
  X(GetDateTime, ::Pallomir::Common::BaseRequest, ::App::GetDateTimeNotify)                     \
  X(ChangeNickName, ::App::ChangeNickNameRequest, ::App::ChangeNickNameNotfy)                   \
  X(CheckNickName, ::App::CheckNickNameRequest, ::App::CheckNickNameNotfy)                      \
  X(Coupon, ::App::CouponRequest, ::App::CouponNotfy)                                           \
  X(FindNickName, ::App::FindNickNameRequest, ::App::FindNickNameNotify)                        \
  X(GachaApi, ::App::GachaApiRequest, ::App::GachaApiNotfy)

namespace App {

enum class CommandId : int {
#define APP_COMMAND_ID(name, request, reply) name,
  APP_COMMAND_CATALOGUE(APP_COMMAND_ID)
#undef APP_COMMAND_ID
};

inline constexpr std::array CommandNames = {
#define APP_COMMAND_NAME(name, request, reply) std::string_view(#name),
    APP_COMMAND_CATALOGUE(APP_COMMAND_NAME)
#undef APP_COMMAND_NAME
};

inline constexpr size_t CommandCount = CommandNames.size();

// The command's request and reply types: CommandTypes<CommandId::Sync>::Reply.
template <CommandId>
struct CommandTypes;

#define APP_COMMAND_TYPES(name, request, reply) \
  template <>                                   \
  struct CommandTypes<CommandId::name> {        \
    using Request = request;                    \
    using Reply = reply;                        \
  };
APP_COMMAND_CATALOGUE(APP_COMMAND_TYPES)
#undef APP_COMMAND_TYPES

constexpr std::string_view CommandName(CommandId id) {
  return CommandNames[static_cast<int>(id)];
}

// The command named exactly `name` (case-sensitive); none for any other text.
constexpr std::optional<CommandId> FindCommand(std::string_view name) {
  for (size_t i = 0; i < CommandCount; ++i) {
    if (CommandNames[i] == name) return static_cast<CommandId>(i);
  }
  return std::nullopt;
}

}  // namespace App
