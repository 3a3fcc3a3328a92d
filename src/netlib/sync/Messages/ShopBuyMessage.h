#pragma once

#include "netlib/sync/Messages/BaseMessage.h"

namespace AppSync::Messages {

// A purchase of a server shop item (ShopBuy, 301); this client never records one, so it
// carries nothing beyond its time.
struct ShopBuyMessage : BaseMessage {
  using BaseMessage::BaseMessage;
};

}  // namespace AppSync::Messages
