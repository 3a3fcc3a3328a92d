#pragma once

#include <vector>

#include "economy/Package_Data.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Vector2.h"
#include "ui/common/UIScrollView.h"

namespace engine {
class GameObject;
class ScrollRect;
class Text;
struct PointerEventData;
}  // namespace engine

namespace game {

class PackageDataManager;
class UISpecialPackageDP;

// The special packages of the shop: the main offer, and under it a carousel of banners that
// turns every 5 s and follows horizontal swipes; a vertical swipe on it scrolls the shop.
class UISpecialPackage : public UIScrollView {
 public:
  static constexpr double kTurnSeconds = 5;
  static constexpr double kDragWaitSeconds = 3;
  static constexpr float kBannerGap = 10;
  static constexpr const char* kBannerTemplate = "UI/package/special_banner_pre";

  engine::Ref<engine::Text> title;
  engine::Ref<engine::GameObject> dots;
  engine::Ref<UISpecialPackageDP> mainDP;
  engine::Ref<UISpecialPackageDP> preDP;
  std::vector<Package_Data> listMainPackage;
  int currentIndex = 0;
  PackageDataManager* packageMgr = nullptr;
  engine::Ref<engine::ScrollRect> parentScrollView;
  engine::Vector2 dragStartPosition;
  bool isVerticalDrag = false;
  bool isDragging = false;
  float dragDistance = 0;
  bool isOnlyScrollPackage = false;
  std::vector<engine::Ref<UISpecialPackageDP>> listDP;
  engine::RoutineHandle moveBannerCoroutine;

  UISpecialPackage();

  void SetData();
  void ChangeDotImg();
  engine::Routine MoveBannerItem();
  void OnDrag(engine::PointerEventData& eventData);
  void OnEndDrag(engine::PointerEventData& eventData);
  void DragContent(engine::Vector2 position);
  void MoveItem(bool moveRight);
  int ActiveBanners() const;

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  void Init();
  void SnapBack();
  float Threshold() const;
};

}  // namespace game
