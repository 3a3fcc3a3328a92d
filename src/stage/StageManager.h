#pragma once

#include "core/Singleton.h"

namespace game {

// The hub of the play scene; it lives with the stage scene. Code outside the stage scene
// reaches it with CheckInstance, so that nothing happens when no stage is open.
class StageManager : public Singleton<StageManager> {
 public:
  // Redraws the HUD when one is registered.
  void UpdateMainUI();
  // The notice at the end of a cloud save.
  void SaveNoticePopup();
  // The alert shown when the device has no internet.
  void InternetConnectAlert();

 protected:
  // Scene-local: the base step is left out on purpose.
  void Awake() override {}
  void OnApplicationPause(bool paused) override;
};

}  // namespace game
