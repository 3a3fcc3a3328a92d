#pragma once

#include <string>

#include "data/Costume.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"
#include "ui/common/UIBase.h"

namespace engine {
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace game {

class CostumeDataManager;
enum class CostumeListUI_Type;

// The costume cell: every costume picture of the interface (the wardrobe's grid and worn
// slots, the costume pop-ups, the help-character screen and the bag-opening results with
// their reveal). It shows the grade's frame, the costume's icon at that grade, its slot, level
// and sub-grade, and the marks of the mode it is shown in.
class UICostumeListDP : public UIBase {
 public:
  static constexpr float kWaitSeconds = 0.1f;
  static constexpr float kRevealSeconds = 0.5f;
  static constexpr engine::Vector3 kRevealFrom{1.3f, 1.3f, 1};
  static constexpr engine::Vector3 kRevealTo{1.1f, 1.1f, 1};

  engine::Ref<engine::Image> costumeImg;
  // Its parent's image is the grade frame of the slot icon.
  engine::Ref<engine::Image> costumeType;
  engine::Ref<engine::Image> recommend;
  engine::Ref<engine::Text> level;
  engine::Ref<engine::Image> upgrade;
  engine::Ref<engine::Image> equip;
  engine::Ref<engine::Image> check;
  engine::Ref<engine::Image> redDot;
  std::shared_ptr<Costume> currentCostume;
  CostumeDataManager* costumeMgr = nullptr;
  bool isRewardBenefit = false;
  engine::Vector3 scale{0, 0, 0};

  UICostumeListDP() { awakeSet = true; }

  // The grid's and the worn slots' cell.
  void SetDP(std::shared_ptr<Costume> costume, bool isTouchEnable, CostumeListUI_Type type);
  // A material cell of the synthesis pop-up: no tap of its own.
  void SetDP(std::shared_ptr<Costume> costume, CostumeListUI_Type type);
  // A costume not owned (a preview), at level 1; DpNum is not read.
  void SetDP(int costumeNum, int grade, int subGrade, bool isTouch, int DpNum);
  // A result cell of the bag-opening screen.
  void SetRewardDP(std::shared_ptr<Costume> costume, bool isBenefit, int bagType);

  void ClickInfo();
  void ClickSynthesize();
  void StartReward();
  engine::Routine StartRewardEffect();
  void SkipEffect();
  static void SetPivot(engine::RectTransform& rect, engine::Vector2 newPivot);

 protected:
  void Awake() override;

 private:
  CostumeDataManager* Manager();
  void Look(int num, int grade, int subGrade, const std::string& levelText);
  void WornBadge(const Costume& costume, CostumeListUI_Type type);
  // Every image and text under the cell, hidden ones included, white at that alpha.
  void Fade(float alpha);
  void EndReveal();
};

}  // namespace game
