#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "netlib/app/Messages/SyncCommandMessages.h"
#include "server/CommandRouter.h"
#include "server/IStorage.h"
#include "server/ServerTables.h"

namespace server {

// The Sync command: a client's journal of changes applied to its account on the server,
// once each, and the account's state sent back.
//
// Who may sync: a request carrying the bearer of a live session of the account, or one
// whose login the options' verifier accepts (an identity token for that unique id), which
// makes a new session and sends its token. Then, in one storage transaction with the account:
// - a unique id without an account gets one (a new server user number), answered Create;
// - a client that does not name the account's user number (a new install asking to
//   create, or the copy of another incarnation of the account) is answered Force with the
//   stored data, and nothing of its journal is applied: the server's copy wins;
// - otherwise every entry is taken by its index once: applied through the user rules the
//   client shares, or refused with its code (answered SyncFail); an index taken before is
//   skipped (its refusal, if any, answered again), and a different entry under a taken
//   index is refused as another client's;
// - the reply names the highest index taken, the gifts waiting, whether the tables
//   changed, and the version and maintenance data of the options.
// A client below the options' lowest version is answered VersionUpdate, and one that
// syncs during maintenance CheckOut, before anything else is read or changed.
class SyncService {
 public:
  // Controllers of the user model the server keeps; the journal is not one of them.
  static constexpr const char* kDataNames[] = {"assets", "ads", "shops", "values", "ingames"};

  explicit SyncService(std::shared_ptr<IStorage> storage);

  App::SyncNotify Handle(const App::SyncRequest& request, const RequestContext& ctx);

  // Adds "Sync" to the router with the command's own limits.
  static void Register(CommandRouter& router, std::shared_ptr<IStorage> storage);

 private:
  // The stored configuration tables, read again whenever their top version moves.
  std::shared_ptr<const ServerTables> Tables(Deadline deadline, TableTop& top);
  bool HasSession(const RequestContext& ctx, const std::string& uniqueId,
                  engine::DateTime now) const;

  std::shared_ptr<IStorage> storage_;
  std::mutex tablesMutex_;
  std::shared_ptr<const ServerTables> tables_;
  TableTop tablesTop_;
};

}  // namespace server
