#pragma once

#include <memory>

#include "server/CommandRouter.h"
#include "server/IStorage.h"

namespace server {

// The commands the game server answers: the nickname look-ups, the configuration-table
// version checks and downloads, the server time, Sync (SyncService) and the chat
// (ChatCommands). Every other command name answers "not supported" through the router.
class GameCommands {
 public:
  static void Register(CommandRouter& router, std::shared_ptr<IStorage> storage);
};

}  // namespace server
