#pragma once

#include "economy/Package_Data.h"
#include "engine/Ref.h"
#include "ui/common/UIBase.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

struct Costume_Data;

// One reward line of a package: its picture in a frame and a caption; a costume also shows
// its grade, slot and sub-grade badges.
class UIPackageRewardDP : public UIBase {
 public:
  engine::Ref<engine::Image> bg;
  engine::Ref<engine::Image> icon;
  engine::Ref<engine::Text> explain;
  engine::Ref<engine::Image> equipType;
  engine::Ref<engine::Image> subGrade;

  void SetDP(const Package_list& rewardData);
  // A bare reward of the daily special shop; bgSet shows the cell's own background.
  void SetDP(int rewardType, int rewardValue, bool bgSet);
  void OpenRewardInfoPopup(int rewardType, int value);

 private:
  void BindInfoButton(int rewardType, int value);
  void CostumeLook(const Costume_Data& costume);
};

}  // namespace game
