#include "connection/ServerManager.h"

#include "engine/Device.h"
#include "engine/Services.h"
#include "stage/StageManager.h"

namespace game {

void ServerManager::Start() {
  CheckComplete = true;
}

bool ServerManager::CheckInternetConnection(bool alert) {
  if (engine::Services::GetDevice().Reachability() != engine::NetworkReachability::NotReachable) {
    return true;
  }
  if (alert) {
    if (auto* stage = StageManager::CheckInstance()) stage->InternetConnectAlert();
  }
  return false;
}

}  // namespace game
