#pragma once

#include "core/Singleton.h"

namespace game {

// The connection manager: the start-up check the title screen waits for, and the
// internet check. It lives for the whole run.
//
// Until sign-in and the store's update check land, the check completes before the first
// frame, as it does on a device without network.
class ServerManager : public Singleton<ServerManager> {
 public:
  // False until the start-up check is done; never cleared.
  bool CheckComplete = false;

  // False when the device reports no internet reachability, and then, with `alert`, the
  // stage manager's internet alert is shown.
  bool CheckInternetConnection(bool alert);

 protected:
  void Start() override;
};

}  // namespace game
