#include "stage/StageManager.h"

#include "data/DataManager.h"
#include "data/LanguageData.h"
#include "ui/CommonPopupBase.h"

namespace game {
namespace {

void CloseBox() {
  if (auto* box = CommonPopupBase::CheckInstance()) box->CloseUI();
}

}  // namespace

void StageManager::UpdateMainUI() {
  // No HUD registers itself yet.
}

void StageManager::SaveNoticePopup() {
  CommonPopupBase* box = CommonPopupBase::CheckInstance();
  if (box == nullptr) return;
  box->Create()
      ->Title(LanguageData::LoadStr("save"))
      ->MainText(LanguageData::LoadStr("save_ment_3"))
      ->OneButton(LanguageData::LoadStr("check"), CloseBox)
      ->Show();
}

void StageManager::InternetConnectAlert() {
  CommonPopupBase* box = CommonPopupBase::CheckInstance();
  if (box == nullptr) return;
  box->Create()
      ->TitleImg("UI/Wifi", 1.0f)
      ->MainText(LanguageData::LoadStr("internet_connection_ment"))
      ->CloseButton()
      ->OneButton(LanguageData::LoadStr("check"), CloseBox)
      ->Show();
}

void StageManager::Set_Empty_Chair(std::shared_ptr<Chair> chair) {
  Chairs.push_back(std::move(chair));
}

void StageManager::Set_KitchenFood(std::shared_ptr<KitchenFood> plate) {
  Plates.push_back(std::move(plate));
}

void StageManager::Set_Drive_Table(std::shared_ptr<DriveTable> table) {
  DTable = std::move(table);
}

void StageManager::OnApplicationPause(bool paused) {
  if (!paused) return;
  DataManager* data = DataManager::CheckInstance();
  if (data == nullptr) return;
  data->UpdateLastActiveTime(true);
  data->SaveGame();
}

}  // namespace game
