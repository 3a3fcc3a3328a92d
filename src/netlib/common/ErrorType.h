#pragma once

#include <cstdint>
#include <string>

namespace AppSync {

// Shared with the server: the numbers are fixed. A code outside this list (a
// newer server) is carried unchanged as its number.
enum class ErrorType : int32_t {
  None = 0,
  TABLE_NOT_FOUND = 1,
  CLIENT_DATA_SYNC_PARAM_ERROR = 2,
  DB_ERROR = 3,
  SERVER_ERROR = 4,
  TOKEN_EXPIRED = 5,
  CLIENT_SYNC_TIME_OVER = 5,
  SERVER_SYNC_TIME_OVER = 6,
  NOT_GUEST = 7,
  NICKNAME_USED = 8,
  ALREADY_DAILY_RESET = 9,
  NICK_ALREADY_EXIST = 50,
  ALREADY_RECEIVED = 55,
  BLOCKED = 60,
  TWO_CLIENT_CONNECTION = 65,
  CLIENT_LOGIC_EXCEPTION = 75,
  NOT_ENOUGH = 100,
  ALREADY_EXIST = 101,
  OVER_COUNT = 102,
  NOT_FOUND_ASSET = 103,
  SHOP_BUY_WRONG_ORDER_ID = 301,
  SHOP_BUY_ALREADY_USED_ORDER_ID = 302,
  SHOP_BUY_ONE_TIME_PURCHASED = 303,
  AD_NOT_ACTIVED = 700,
  NOT_EXIST_ASSET_OPTION = 10000,
  NETWORK_CONNECT_FAIL = 10001,
};

// The member's name; a code this client does not know is written as its number.
std::string ErrorTypeName(ErrorType type);

}  // namespace AppSync
