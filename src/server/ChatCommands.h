#pragma once

#include <cstddef>
#include <memory>

#include "server/CommandRouter.h"
#include "server/IStorage.h"

namespace server {

// The chat commands. ChatList answers a channel's newest messages above the index the
// client has seen, oldest first; Chat posts a message and answers the same list. Only a
// signed-in player (the bearer of a live session, which the Sync login gives) may post,
// and the server keeps who posted. A channel name is printable text of at most 64 bytes;
// a message is a JSON text of at most 1,024 bytes, stored as it came.
class ChatCommands {
 public:
  static constexpr size_t kMaxChannelBytes = 64;
  static constexpr size_t kMaxMessageBytes = 1024;
  // Most messages one reply carries.
  static constexpr size_t kPageSize = 50;

  static void Register(CommandRouter& router, std::shared_ptr<IStorage> storage);
};

}  // namespace server
