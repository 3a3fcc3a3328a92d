#pragma once

#include "netlib/sync/Messages/RewardMessage.h"

namespace AppSync::Messages {

// The reward for creating an account (CreateReward, 401).
struct CreateRewardMessage : RewardMessage {
  using RewardMessage::RewardMessage;
};

}  // namespace AppSync::Messages
