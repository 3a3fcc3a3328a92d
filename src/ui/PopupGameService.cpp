/*
 * Confirming records the consent first, then hides the pop-up.
 */
#include "ui/PopupGameService.h"

#include "data/DataManager.h"

namespace game {

void PopupGameService::OnClickConfirm() {
  DataManager::getInstance()->TermsConfirm();
  GetGameObject().SetActive(false);
}

}  // namespace game
