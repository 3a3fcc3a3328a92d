#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/DateTime.h"
#include "engine/Event.h"
#include "netlib/app/Messages/SyncCommandMessages.h"
#include "netlib/app/Version.h"
#include "netlib/sync/Messages/SyncFailMessage.h"

namespace App {

// The sync component: the one object through which the game stores its save text on the
// game server and reads it back. It lives for the whole run and is made on first look-up.
//
// Until the client builder and the sync flow land, it is never initialised: sync
// requests are skipped (as they are while the library's tables are not loaded) and
// there is no user record, so no sync time and no server copy. The hooks below are
// the ones the web client already listens to.
class Sync : public engine::Behaviour {
 public:
  using SyncInGameDataDelegate = std::function<std::string()>;

  // The registered instance, else one found among the scene objects (inactive ones
  // included), else a new object "Sync" with this component.
  static Sync* getInstance();

  bool IsInit() const { return isInit; }

  // A plain sync request; skipped while not initialised. `_checkAny` has no effect.
  void ManualSync(bool _isAsync, bool _checkAny);
  // A sync request in save mode, carrying the text of OnSyncInGameData; skipped while not
  // initialised.
  void ForceSync(bool _isAsync, bool _onEvent);

  // The user record's last completed sync (UTC); empty while there is no user record.
  std::optional<engine::DateTime> LastSyncDateTime() const;
  // The save text the in-game controller holds; empty while there is none.
  std::optional<std::string> InGameData() const;

  // Raised on the main thread at the end of the handling of every sync reply.
  engine::Event<> OnSyncEnd;
  // Asked for the game's save text when a save-mode request is built.
  SyncInGameDataDelegate OnSyncInGameData;
  // A sync reply announced newer configuration tables.
  engine::Event<> OnNextTablePatch;
  // A sync reply refused journal entries.
  engine::Event<const std::vector<AppSync::Messages::SyncFailMessage>&> OnSyncFailed;
  // A sync reply asks for a newer client (the lowest version the server accepts).
  engine::Event<const Version&> OnVersionUpdate;
  // A sync reply announced server maintenance.
  engine::Event<const CheckUpData&> OnCheckOut;
  // Never raised here: the host's server-event policy runs it to stop syncing.
  engine::Event<> OnStopSync;

 protected:
  void Awake() override;

 private:
  bool isInit = false;
};

}  // namespace App
