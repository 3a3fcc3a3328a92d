#pragma once

#include <vector>

#include "core/CustomNumeric.h"
#include "economy/Toy.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Vector2.h"
#include "ui/common/UITabBase.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

class AddDataManager;
class TutorialManager;
class UIEfficientDP;
class UIMenuButton;

// The shop of timed boosts, shown by the HUD's boost-shop button: the boost items sold in
// its list with their gem price or free uses, and from the balloon's tutorial step on the
// balloon event with its ad start, its countdowns and the gauge toward the special balloon.
// The purchase rules are the economy's; the shop shows their state and calls them.
class UIEfficient : public UITabBase {
 public:
  static constexpr const char* kCellTemplate = "UI/ui_efficient_pre";
  static constexpr int kIncomeItem = 3;   // ten minutes of income at once
  static constexpr int kBalloonItem = 4;  // the balloon event
  // The balloon section shows from this tutorial step on.
  static constexpr int kBalloonStep = 19;
  // At this step the income item's free use is lit in this tutorial slot.
  static constexpr int kIncomeStep = 16;
  static constexpr int kIncomeSlot = 3;
  static constexpr int kIncomeIcons = 5;
  static constexpr engine::Vector2 kBalloonPanelSize{997, 1320};

  // The gauge toward the next special balloon after `count` balloon starts, 0 to 1: full
  // when the next start is the special one (every `period`-th).
  static float BalloonGauge(int count, int period);

  TutorialManager* tutorialMgr = nullptr;
  AddDataManager* addDataMgr = nullptr;
  std::vector<Efficient_Data> _listEfficientData;
  std::vector<engine::Ref<UIEfficientDP>> _listDp;
  engine::Ref<engine::Text> title;
  engine::Ref<engine::Text> subText;
  engine::Ref<engine::GameObject> mainPanel;
  engine::Ref<engine::GameObject> balloon;
  engine::Ref<UIMenuButton> buttonInfo;
  engine::Ref<UIMenuButton> buttonBalloon;
  engine::Ref<engine::Image> specialCount;
  engine::Ref<engine::Image> specialBalloon;
  engine::Ref<engine::Image> balloonImg;
  engine::Ref<engine::Text> remainTime;
  engine::Ref<engine::Text> remainTimeText;
  engine::Ref<engine::Text> coolTime;
  engine::Ref<engine::GameObject> subInfo;
  engine::Ref<engine::GameObject> balloonInfo;
  engine::Ref<engine::GameObject> InfoBg;
  engine::Ref<engine::Text> infoTitle;
  engine::Ref<engine::Text> infoSubText;
  engine::Ref<UIMenuButton> closeButton;
  engine::Ref<engine::Text> dollar;
  engine::Ref<engine::Text> dia;
  engine::Ref<engine::GameObject> subPanel;
  CustomNumeric _currentDollar;
  int _currentDia = 0;
  bool _isInit = false;
  // The balloon's countdown; stopped before it is started again.
  engine::RoutineHandle balloonTick;

  void Init();
  void LoadStringData();
  void SetDP();
  // Redraws the money and gems while the shop is shown (the HUD's refresh calls it).
  void UpdateEfficientGoods();
  void StartBalloon();
  void OpenBalloonInfo();
  void CloseBalloonInfo();
  engine::Routine BalloonTimeTick();

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;

 private:
  void SetBalloon();
};

}  // namespace game
