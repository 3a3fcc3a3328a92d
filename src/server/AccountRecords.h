#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "engine/DateTime.h"

namespace server {

// One player account as storage keeps it: the record the Sync reply carries, how far its
// journal has been taken, and the user model's controllers as their JSON texts.
struct AccountRecord {
  int64_t uid = 0;  // the server user number, from 1
  std::string uniqueId;
  std::string country;
  std::string clientRegion;
  // The highest journal index taken (applied or refused) for the account.
  int64_t lastSyncIndex = 0;
  engine::DateTime lastSyncTime;
  engine::DateTime createTime;
  // Controller name ("assets", "ads", "shops", "values", "ingames") → its JSON.
  std::map<std::string, std::string> data;
};

// A journal entry the server has taken. Taking is once per account and index; the
// fingerprint of what was taken tells a re-sent entry from another one under the same
// index.
struct JournalRecord {
  int64_t index = 0;
  std::string fingerprint;
  // 0: applied; otherwise refused with this code and text.
  int32_t errorCode = 0;
  std::string errorMessage;
};

// A gift waiting for an account, or received by it.
struct GiftRecord {
  uint64_t giftId = 0;  // assigned by storage
  int32_t rewardType = 0;
  int32_t rewardId = 0;  // the asset it adds to
  int32_t rewardCount = 0;
  engine::DateTime createTime;
  engine::DateTime expiryTime;  // zero: never expires
  bool autoReceive = false;
  std::string options;
  bool received = false;
};

// A session of an account, found by the hash of its token.
struct SessionRecord {
  std::string uniqueId;
  engine::DateTime expiryTime;
};

}  // namespace server
