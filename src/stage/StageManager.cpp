#include "stage/StageManager.h"

#include <algorithm>

#include "data/DataManager.h"
#include "data/Efficient.h"
#include "data/LanguageData.h"
#include "stage/characters/Character.h"
#include "ui/CommonPopupBase.h"
#include "ui/UIMain.h"

namespace game {
namespace {

void CloseBox() {
  if (auto* box = CommonPopupBase::CheckInstance()) box->CloseUI();
}

}  // namespace

void StageManager::UpdateMainUI() {
  if (UIMain* hud = mainUI.Get()) hud->UpdateMainUI();
}

void StageManager::SetMainUI(UIMain* hud) {
  mainUI = engine::Ref<UIMain>(hud);
}

UIMain* StageManager::GetMainUI() const {
  return mainUI.Get();
}

void StageManager::UpdatePackageUI() {
  // The package shop is not built yet.
}

void StageManager::Start_Efficient(const std::shared_ptr<Efficient>& /*item*/) {
  // The boost effects on the floor are not built yet.
}

void StageManager::OpenUpdateRewardPopup() {
  CommonPopupBase* box = CommonPopupBase::CheckInstance();
  if (box == nullptr) return;
  // The gems were granted already; the box only tells the player.
  box->Create()
      ->Title("+10")
      ->TitleImg("UI/Dia", 1.5f)
      ->MainText(LanguageData::LoadStr("update_ment_3"))
      ->OneButton(LanguageData::LoadStr("check"), CloseBox)
      ->Show();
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

void StageManager::OperationUpgrade(const std::shared_ptr<Upgrade_Data>& upgrade) {
  operatedUpgrades.push_back(upgrade);
}

bool StageManager::IsOtherDriverAtNode(const Node& node, const Character* driver) const {
  return std::any_of(driverPositions.begin(), driverPositions.end(), [&](const DriverPosition& p) {
    return p.driver.Get() != driver && p.node == node;
  });
}

bool StageManager::UpdateDriverPosition(Character* driver, const Node& node) {
  if (IsOtherDriverAtNode(node, driver)) return false;
  for (DriverPosition& p : driverPositions) {
    if (p.driver.Get() == driver) {
      p.node = node;
      return true;
    }
  }
  driverPositions.push_back({engine::Ref<Character>(driver), node});
  return true;
}

bool StageManager::IsDriverAheadInPath(const Node& current, const std::vector<Node>& path,
                                       const Character* driver) const {
  auto at = std::find(path.begin(), path.end(), current);
  if (at == path.end()) return false;
  size_t i = static_cast<size_t>(at - path.begin());
  for (size_t k = i + 1; k <= i + 2 && k < path.size(); ++k) {
    if (IsOtherDriverAtNode(path[k], driver)) return true;
  }
  return false;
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
