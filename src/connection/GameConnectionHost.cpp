/*
 * Forwards what the connection code asks for to the data manager, the stage and the pop-ups that
 * exist at the moment of the call. Each method looks its receiver up again and keeps no pointer,
 * so a stage may open or close between two calls. State therefore lives in the receivers, and a
 * result reaches the caller only through GetUserId.
 */
#include "connection/IConnectionHost.h"

#include "data/DataManager.h"
#include "data/Stage_Data.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "stage/StageManager.h"
#include "ui/UIMain.h"
#include "ui/common/CommonPopupBase.h"
#include "ui/common/PopupNewVersion.h"
#include "ui/option/UIOption.h"

namespace game {

// A missing data manager gives the same empty id as a signed-out save, and ServerManager::Start
// then skips the silent sign-in.
std::string GameConnectionHost::GetUserId() {
  DataManager* data = DataManager::CheckInstance();
  return data != nullptr ? data->GetUserId() : std::string();
}

void GameConnectionHost::SetUserLoginId(const std::string& userId) {
  if (DataManager* data = DataManager::CheckInstance()) data->SetUserLoginId(userId);
}

void GameConnectionHost::LogoutUserId() {
  if (DataManager* data = DataManager::CheckInstance()) data->LogoutUserId();
}

void GameConnectionHost::GrantNewAccountGems(int gems) {
  DataManager* data = DataManager::CheckInstance();
  if (data == nullptr) return;
  // The gem data is written before the checks on stage and UI, so the returns below skip only the
  // effect.
  data->SetUserGemData(gems);
  const Stage_Data* current = data->GetCurrentStageData();
  StageManager* stage = StageManager::CheckInstance();
  if (current == nullptr || current->stage_num == 1 || stage == nullptr) return;
  UIMain* hud = stage->mainUI.Get();
  UIOption* option = stage->optionUI.Get();
  if (hud == nullptr || option == nullptr) return;
  stage->MakeVezierEffectUI<int>(gems, hud->GetEffectTarget<int>(gems), option->GetLoginButton(),
                                 gems);
}

void GameConnectionHost::SetThrobber(bool active) {
  if (StageManager* stage = StageManager::CheckInstance()) stage->SetThrobber(active);
}

void GameConnectionHost::InternetConnectAlert() {
  if (StageManager* stage = StageManager::CheckInstance()) stage->InternetConnectAlert();
}

void GameConnectionHost::UpdateOptionUI() {
  if (StageManager* stage = StageManager::CheckInstance()) stage->UpdateOptionUI();
}

void GameConnectionHost::ShowSignInFailed(const std::string& reason) {
  CommonPopupBase* box = CommonPopupBase::CheckInstance();
  if (box == nullptr) return;
  // The resets come before the chain below, so they cannot undo the text and close button it sets.
  box->ResetButton();
  box->ResetObject();
  box->MainText(reason)->CloseButton()->Show();
}

void GameConnectionHost::OpenNewClientVersion() {
  if (auto* popup = engine::World::Current().FindObjectOfType<PopupNewVersion>(true)) {
    popup->GetGameObject().SetActive(true);
  }
  // The version is stamped even when no popup was found.
  if (DataManager* data = DataManager::CheckInstance()) data->UpdateUserCurrentVersion();
}

}  // namespace game
