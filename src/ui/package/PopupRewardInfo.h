#pragma once

#include "engine/Ref.h"
#include "ui/common/UIBase.h"

namespace engine {
class GameObject;
class Image;
}  // namespace engine

namespace game {

class CostumeDataManager;
class PackageDataManager;
class UIMenuButton;

// What one reward of a package is: a short description of gems or of a shopping bag, or the
// costume's own info pop-up for a costume.
class PopupRewardInfo : public UIBase {
 public:
  CostumeDataManager* costumeMgr = nullptr;
  PackageDataManager* packageMgr = nullptr;
  engine::Ref<UIMenuButton> buttonClose;
  // Gems and bags: its first child holds the picture, whose subtree holds the name.
  engine::Ref<engine::GameObject> commonPanel;
  // The first label under its direct children is the description.
  engine::Ref<engine::Image> subPanel;
  // Carries the costume info pop-up.
  engine::Ref<engine::GameObject> equipPanel;
  int rewardType = 0;
  int rewardValue = 0;
  int costumelevel = 0;

  void Init();
  // Read at the next showing.
  void SetData(int type, int value, int level);
  void OpenPanel();

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  void HidePanels();
  bool initialised_ = false;
};

}  // namespace game
