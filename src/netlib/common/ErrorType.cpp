/*
 * Maps an error code to its enumerator's spelling through one switch, and any number the switch
 * doesn't list to its decimal text.
 */
#include "netlib/common/ErrorType.h"

namespace AppSync {

std::string ErrorTypeName(ErrorType type) {
  using enum AppSync::ErrorType;
  // There is no default label: an unlisted code leaves the switch and reaches the fallback, and
  // compilers that check enum switches can warn when a new enumerator lacks a case.
  switch (type) {
    case None:
      return "None";
    case TABLE_NOT_FOUND:
      return "TABLE_NOT_FOUND";
    case CLIENT_DATA_SYNC_PARAM_ERROR:
      return "CLIENT_DATA_SYNC_PARAM_ERROR";
    case DB_ERROR:
      return "DB_ERROR";
    case SERVER_ERROR:
      return "SERVER_ERROR";
    // CLIENT_SYNC_TIME_OVER shares the number.
    case TOKEN_EXPIRED:
      // A second label for the value 5 would not compile, so CLIENT_SYNC_TIME_OVER also comes out
      // as "TOKEN_EXPIRED".
      return "TOKEN_EXPIRED";
    case SERVER_SYNC_TIME_OVER:
      return "SERVER_SYNC_TIME_OVER";
    case NOT_GUEST:
      return "NOT_GUEST";
    case NICKNAME_USED:
      return "NICKNAME_USED";
    case ALREADY_DAILY_RESET:
      return "ALREADY_DAILY_RESET";
    case NICK_ALREADY_EXIST:
      return "NICK_ALREADY_EXIST";
    case ALREADY_RECEIVED:
      return "ALREADY_RECEIVED";
    case BLOCKED:
      return "BLOCKED";
    case TWO_CLIENT_CONNECTION:
      return "TWO_CLIENT_CONNECTION";
    case CLIENT_LOGIC_EXCEPTION:
      return "CLIENT_LOGIC_EXCEPTION";
    case NOT_ENOUGH:
      return "NOT_ENOUGH";
    case ALREADY_EXIST:
      return "ALREADY_EXIST";
    case OVER_COUNT:
      return "OVER_COUNT";
    case NOT_FOUND_ASSET:
      return "NOT_FOUND_ASSET";
    case SHOP_BUY_WRONG_ORDER_ID:
      return "SHOP_BUY_WRONG_ORDER_ID";
    case SHOP_BUY_ALREADY_USED_ORDER_ID:
      return "SHOP_BUY_ALREADY_USED_ORDER_ID";
    case SHOP_BUY_ONE_TIME_PURCHASED:
      return "SHOP_BUY_ONE_TIME_PURCHASED";
    case AD_NOT_ACTIVED:
      return "AD_NOT_ACTIVED";
    case NOT_EXIST_ASSET_OPTION:
      return "NOT_EXIST_ASSET_OPTION";
    case NETWORK_CONNECT_FAIL:
      return "NETWORK_CONNECT_FAIL";
  }
  // A scoped enum has no implicit conversion to a number, hence the cast; code 42 gives "42".
  return std::to_string(static_cast<int32_t>(type));
}

}  // namespace AppSync
