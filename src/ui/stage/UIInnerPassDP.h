#pragma once

#include <memory>
#include <string>

#include "data/Pass.h"
#include "economy/Toy.h"
#include "engine/Color.h"
#include "engine/Ref.h"
#include "ui/common/UIBase.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class UIInnerPass;
class UIMenuButton;

// One stage of a pass track: the stage's picture between the free and the premium reward,
// each with its claim button, a lock while it cannot be claimed and a check once claimed.
class UIInnerPassDP : public UIBase {
 public:
  static constexpr engine::Color kGray{180 / 255.0f, 180 / 255.0f, 180 / 255.0f, 1};
  static constexpr engine::Color kWhite{1, 1, 1, 1};
  static constexpr float kStageIconScale = 0.75f;

  engine::Ref<engine::Text> freePrice;
  engine::Ref<engine::Image> freeLock;
  engine::Ref<engine::Image> freeCheck;
  engine::Ref<UIMenuButton> btnFreeGet;
  engine::Ref<engine::Image> stageIcon;
  engine::Ref<engine::Image> stageGrade;
  engine::Ref<engine::Image> stageEnergy;
  engine::Ref<engine::Text> premiumPrice;
  engine::Ref<engine::Image> premiumLock;
  engine::Ref<engine::Image> premiumCheck;
  engine::Ref<UIMenuButton> btnPremiumGet;
  // The track the row belongs to, which shows what a claim paid.
  engine::Ref<UIInnerPass> innerPass;

  void SetDP(const Pass_Data& row, const Pass& userData, bool isOpen);
  void ResetDP();
  void SetImageOn();
  void GetReward(int location, int stage, bool isPremium);
  void OpenInfoPopup(const std::string& text);
};

}  // namespace game
