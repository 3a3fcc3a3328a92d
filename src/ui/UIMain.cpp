#include "ui/UIMain.h"

#include "stage/StageManager.h"

namespace game {

void UIMain::Awake() {
  StageManager::getInstance()->SetMainUI(this);
}

}  // namespace game
