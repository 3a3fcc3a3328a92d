#pragma once

#include "data/Stage_Data.h"
#include "engine/Color.h"
#include "engine/Ref.h"
#include "ui/common/UIBase.h"

namespace engine {
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace engine

namespace game {

class OrderManager;
class UIMenuButton;
class UIStage;

// One stage's card on the stage map: cleared (a check mark), current (its goal progress,
// its clear reward and, once the goal is reached, the button that clears it) or later
// (locked).
class UIStageDP : public UIBase {
 public:
  // The reward-less notice's colours: brown beside a reached goal, gray on a locked card.
  static constexpr engine::Color kNoticeBrown{0.772549f, 0.466667f, 0.192157f, 1};
  static constexpr engine::Color kNoticeGray{0.501961f, 0.501961f, 0.501961f, 1};

  engine::Ref<engine::Text> title;
  engine::Ref<engine::Text> text;
  engine::Ref<UIMenuButton> button;
  engine::Ref<engine::Image> dia;
  engine::Ref<engine::Image> check;
  engine::Ref<engine::Text> qty;
  engine::Ref<engine::Image> locationImg;
  engine::Ref<engine::Image> stageIcon;
  engine::Ref<engine::Image> gauge;
  engine::Ref<engine::GameObject> lockIcon;
  Stage_Data sData;
  float amount = 0;
  OrderManager* orderMgr = nullptr;
  // The map that holds the card: its guide finger points at a clear button.
  engine::Ref<UIStage> map;

  void SetDP(const Stage_Data& row);
  void ResetDP();
  void SetDia(const Stage_Data& data, float scale);

  // Where the card's stage stands against the player's.
  enum class Standing { Earlier, Current, Later };
  Standing GetStanding() const;

 private:
  // The goal ratio of the current stage, and the goal-open text.
  float GoalRatio();
  void GoalOpenText();
  void LockedLook();
  void PointFinger();
};

// A card's node tree: the left card for even rows, the right one for odd rows.
UIStageDP* BuildUIStageDP(engine::Transform& parent, bool right);

}  // namespace game
