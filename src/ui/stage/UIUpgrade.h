#pragma once

#include <vector>

#include "core/CustomNumeric.h"
#include "data/SaveList.h"
#include "data/Upgrade_Data.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Vector2.h"
#include "ui/common/UIScrollView.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace game {

class OrderManager;
class TutorialManager;
class UIMenuButton;
class UIUpgradeDP;
struct Stage_Data;

// The operation-upgrade list of the stage: every upgrade not bought yet, in table order,
// with its cost and buy button, and above them, from the third stage on, a gem offer of the
// first one when the money does not reach it. It shows the order manager's own list.
class UIUpgrade : public UIScrollView {
 public:
  static constexpr int kMaxCells = 50;
  static constexpr const char* kCellTemplate = "UI/ui_upgrade_pre";
  static constexpr engine::Vector2 kDoneSize{830, 813};
  // The gem offer starts on this stage of a location, once the tutorial reached this step.
  static constexpr int kQuickStage = 3;
  static constexpr int kQuickStep = 9;
  static constexpr float kQuickRevealTime = 0.9f;

  OrderManager* orderMgr = nullptr;
  TutorialManager* tutorialMgr = nullptr;
  engine::Ref<UIMenuButton> closeButton;
  engine::Ref<engine::GameObject> pn;
  engine::Ref<engine::GameObject> doneImg;
  engine::Ref<engine::Text> title;
  int focusCount = 0;
  engine::Ref<engine::GameObject> fastPanel;
  engine::Ref<engine::Text> dollar;
  engine::Ref<engine::Text> dia;
  const Stage_Data* _stageData = nullptr;
  SaveList<Upgrade_Data> _listUpgradeData;
  std::vector<engine::Ref<UIUpgradeDP>> _listDp;
  bool _isInit = false;
  engine::Vector2 _contentPos;
  CustomNumeric _currentDollar;
  int _currentDia = 0;

  UIUpgrade();

  void SetDP();
  // Fills the cells with the upgrades not bought yet; after every purchase too.
  virtual void ResetDP();
  // Redraws the money and the rows' buttons after a change of money.
  void UpdateOperationDP();
  engine::Routine OpenQuickDP();

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnEnable() override;

 private:
  void TutorialTrigger(int bought, int step);
  UIUpgradeDP* QuickRow() const;
};

}  // namespace game
