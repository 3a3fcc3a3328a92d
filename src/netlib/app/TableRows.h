#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "netlib/common/CustomJson.h"
#include "netlib/common/EnumMembers.h"

// The rows of the configuration tables, one record per table; JSON keys are the
// member names. New rows start empty: "" texts, 0 numbers, false flags.
namespace App {

// How often a counted row is reset; travels as its name.
enum class RESET_TYPE : int32_t { NONE = 0, DAILY = 1, WEEKLY = 2, MONTHLY = 3 };

constexpr auto EnumMembers(RESET_TYPE) {
  using enum RESET_TYPE;
  return std::to_array<Pallomir::Common::EnumMember<RESET_TYPE>>(
      {{NONE, "NONE"}, {DAILY, "DAILY"}, {WEEKLY, "WEEKLY"}, {MONTHLY, "MONTHLY"}});
}

// "BT_INAPP_REGEXP"
struct BaseInappRegexp {
  std::string store;
  std::string regexp;
  template <class V>
  void Fields(V& v) {
    v("store", store);
    v("regexp", regexp);
  }
};

// "BT_CONFIG", keyed by key.
struct BaseConfig {
  std::string key;
  int32_t value = 0;
  template <class V>
  void Fields(V& v) {
    v("key", key);
    v("value", value);
  }
};

// "BT_AD", keyed by id.
struct BaseAd {
  int32_t id = 0;
  std::string name;
  RESET_TYPE reset_type = RESET_TYPE::NONE;
  int32_t reset_value = 0;
  int32_t cooltime_sec = 0;
  int32_t reward_id = 0;
  int64_t reward_count = 0;
  template <class V>
  void Fields(V& v) {
    v("id", id);
    v("name", name);
    v("reset_type", reset_type, Pallomir::Common::JsonOption::EnumName);
    v("reset_value", reset_value);
    v("cooltime_sec", cooltime_sec);
    v("reward_id", reward_id);
    v("reward_count", reward_count);
  }
};

// "BT_URL", keyed by id.
struct BaseUrl {
  int32_t id = 0;
  std::string name;
  std::string value;
  template <class V>
  void Fields(V& v) {
    v("id", id);
    v("name", name);
    v("value", value);
  }
};

// "BT_REWARD"
struct BaseReward {
  int32_t id = 0;
  int32_t reward_id = 0;
  int32_t reward_value = 0;
  template <class V>
  void Fields(V& v) {
    v("id", id);
    v("reward_id", reward_id);
    v("reward_value", reward_value);
  }
};

// "BT_ASSET", keyed by id.
struct BaseAsset {
  int32_t id = 0;
  std::string name;
  bool is_ingame = false;
  bool not_zero_remove = false;
  int64_t stack_limit = 0;
  RESET_TYPE reset_type = RESET_TYPE::NONE;
  int32_t reset_value = 0;
  template <class V>
  void Fields(V& v) {
    v("id", id);
    v("name", name);
    v("is_ingame", is_ingame);
    v("not_zero_remove", not_zero_remove);
    v("stack_limit", stack_limit);
    v("reset_type", reset_type, Pallomir::Common::JsonOption::EnumName);
    v("reset_value", reset_value);
  }
};

// "BT_SHOP", keyed by id.
struct BaseShop {
  int32_t id = 0;
  std::string name;
  RESET_TYPE reset_type = RESET_TYPE::NONE;
  int32_t category = 0;
  int32_t reset_value = 0;
  bool is_one_time_purchase = false;
  bool is_deprecated = false;
  bool is_iap = false;
  int32_t buy_asset = 0;
  int64_t buy_asset_price = 0;
  std::string iap_id;
  std::string apple_iap_id;
  double iap_price = 0;
  int32_t reward_id = 0;
  int64_t reward_count = 0;
  int32_t reward_value = 0;
  template <class V>
  void Fields(V& v) {
    v("id", id);
    v("name", name);
    v("reset_type", reset_type, Pallomir::Common::JsonOption::EnumName);
    v("category", category);
    v("reset_value", reset_value);
    v("is_one_time_purchase", is_one_time_purchase);
    v("is_deprecated", is_deprecated);
    v("is_iap", is_iap);
    v("buy_asset", buy_asset);
    v("buy_asset_price", buy_asset_price);
    v("iap_id", iap_id);
    v("apple_iap_id", apple_iap_id);
    v("iap_price", iap_price);
    v("reward_id", reward_id);
    v("reward_count", reward_count);
    v("reward_value", reward_value);
  }
};

// One stored table of a download: its 1-based position and the download's length.
struct TablePatchData {
  std::string tableName;
  int32_t curPos = 0;
  int32_t maxPos = 0;
};

}  // namespace App
