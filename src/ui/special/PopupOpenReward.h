#pragma once

#include "core/Singleton.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Vector2.h"

namespace engine {
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace game {

class DataManager;
class SoundManager;
class UIMenuButton;

// The new-menu reward offer: 10 gems for watching an ad, offered for the seconds the gem
// bubble over a new dish's bench has left. Giving up or accepting removes the bubble. It
// lives with its scene.
class PopupOpenReward : public Singleton<PopupOpenReward> {
 public:
  static constexpr int kRewardGems = 10;
  static constexpr engine::Vector2 kPanelSize{800, 787};

  engine::Ref<engine::RectTransform> Panel;
  engine::Ref<engine::Text> Title;
  engine::Ref<engine::Image> imgTitle;
  engine::Ref<engine::Image> contentImg;
  engine::Ref<engine::GameObject> gauge;
  engine::Ref<engine::Image> subTextPanel;
  engine::Ref<engine::Text> mainText;
  engine::Ref<UIMenuButton> button1;
  engine::Ref<UIMenuButton> button2;
  engine::Ref<UIMenuButton> buttonClose;
  engine::Ref<UIMenuButton> buttonConfirm;
  int remainTime = 0;
  int maxTime = 30;
  engine::RoutineHandle countdown;
  engine::Ref<DataManager> dataMgr;
  engine::Ref<SoundManager> soundMgr;

  // Shows the offer of `count` gems for `endT` seconds; `desObj` is the bubble it removes.
  void SetMenuReward(int endT, int count, engine::GameObject* desObj);
  void ResetButton();
  void ResetObject();
  void OnClose(engine::GameObject* desObj);
  void OnReceive(engine::GameObject* desObj);
  void StartReceive();
  engine::Routine StartGauge(bool direction);
  engine::Routine StartPopup(int sec);

 protected:
  // Scene-local: the base step is left out on purpose.
  void Awake() override;
};

}  // namespace game
