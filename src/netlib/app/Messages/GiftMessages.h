#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/DateTime.h"
#include "netlib/common/BaseNotify.h"
#include "netlib/common/BaseRequest.h"
#include "netlib/common/CustomJson.h"

// Gifts waiting for a user (also carried by the Sync reply), and the gift
// commands GiftInsert and GiftList.
namespace App {

struct GiftData {
  uint64_t gift_id = 0;
  int32_t reward_type = 0;
  int32_t reward_id = 0;
  int32_t reward_count = 0;
  engine::DateTime create_date;  // zero: absent
  bool auto_recv = false;        // received without asking after a Sync reply
  engine::DateTime expiry_date;  // zero: absent
  std::optional<std::string> options;
  template <class V>
  void Fields(V& v) {
    v("G", gift_id);
    v("T", reward_type);
    v("R", reward_id);
    v("C", reward_count);
    v("D", create_date);
    v("A", auto_recv);
    v("E", expiry_date);
    v("O", options);
  }
};

struct GiftInsertRequest : Pallomir::Common::BaseRequest {
  std::vector<GiftData> Gifts;
  template <class V>
  void Fields(V& v) {
    v("Gifts", Gifts);
  }
};

// The reply of GiftInsert and GiftList.
struct GiftListNotify : Pallomir::Common::BaseNotify {
  std::vector<GiftData> Gifts;
  template <class V>
  void Fields(V& v) {
    BaseNotify::Fields(v);
    v("Gifts", Gifts);
  }
};

}  // namespace App
