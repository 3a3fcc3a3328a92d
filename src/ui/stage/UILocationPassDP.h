#pragma once

#include <string>

#include "economy/Toy.h"
#include "engine/Ref.h"
#include "ui/common/UIBase.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

class UILocationPass;

// One location of the pass list: its name, the stage reached out of seven with a gauge, the
// gems claimable now on the free and on the premium track, or a lock when the location is
// not reached yet. A tap opens the location's track, or says what unlocks it.
class UILocationPassDP : public UIBase {
 public:
  static constexpr int kStages = 7;
  // Where the title's box stands across: centred on a locked cell, left of the summary
  // otherwise.
  static constexpr float kTitleLockedX = 0;
  static constexpr float kTitleOpenX = -50;

  engine::Ref<engine::Text> title;
  engine::Ref<engine::Text> priceFree;
  engine::Ref<engine::Text> pricePremium;
  engine::Ref<engine::Text> stageGrade;
  // The cell's picture; the cell's button is on it.
  engine::Ref<engine::Image> mainBg;
  engine::Ref<engine::Image> gauge;
  engine::Ref<engine::Image> iconLock;
  engine::Ref<engine::Image> premiumLock;
  // The reward summary: the stage text, the gauge and the two price boxes.
  engine::Ref<engine::GameObject> infoData;
  // The list the cell belongs to, whose track a tap opens.
  engine::Ref<UILocationPass> list;

  void SetDP(const Pass_Data& row, int currentLocation);
  void OpenInfoPopup(const std::string& text);
};

}  // namespace game
