#pragma once

#include <memory>
#include <string>

#include "data/Food_Data.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "stage/FoodUpData.h"
#include "stage/Food_Info.h"
#include "ui/common/UIBasePopup.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

class Interect_Object;
class WorkBenchButton;

// The small pop-up over a menu station: the new-dish kind offers the dish for its learn
// price; the level-up kind shows the dish's level, name, sale price, cooking time, its star
// row and the gauge to the next star, and its button levels the dish while pressed. A tap
// outside it closes it.
class PopupMenu : public UIBasePopup {
 public:
  enum class popupMenu { Recipe = 0, Upgrade = 1 };

  // The star row's place: centred for `maxStar` stars of this width, at this height.
  static constexpr float kStarStep = 27.5f;
  static constexpr float kStarRowY = 70;
  static constexpr int kStarSlots = 5;
  static constexpr double kMultiSeconds = 1.0;

  popupMenu popupState = popupMenu::Upgrade;
  engine::Ref<Interect_Object> interObj;
  engine::Ref<WorkBenchButton> button;
  engine::Ref<engine::Text> textLevel;
  engine::Ref<engine::Text> textName;
  engine::Ref<engine::Text> textPrice;
  engine::Ref<engine::Text> textTime;
  engine::Ref<engine::Image> slideImg;
  engine::Ref<engine::GameObject> stars;
  engine::Ref<engine::Image> rewardGem;
  engine::Ref<engine::GameObject> multiImg;
  Star_Grade starGrade;
  int maxStar = 0;
  std::shared_ptr<Food_Data> foodData;
  std::shared_ptr<FoodUpData> foodUpData;
  float multy = 1;
  bool isMax = false;
  engine::RoutineHandle multyCoroutine;

  // The cooking time as shown: seconds rounded up to the hundredth, in the shortest form.
  static std::string TimeText(int makeTime, float timeM);

  void SetPopupMenu(popupMenu kind);
  void UpdatePopup();
  void SetUpgradeMenu();
  void SetStar();
  void SetMax();
  void ViewMultiImg();
  void ClosePopupAni();
  void PopupClose();
  void MakeAbleCheck() {}

 protected:
  void Awake() override;
  void Start() override { UIBasePopup::Start(); }
  void Update() override;
  void OnEnable() override;
  void OnOutsideTap() override { ClosePopupAni(); }

 private:
  void FindParts();
  void ShowPrice();
  void PlaceStars();
  engine::Routine MultiPriceImg();
};

}  // namespace game
