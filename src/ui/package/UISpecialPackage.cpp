/*
 * Runs the special package section: it picks the main offer, fills the banner carousel and its
 * dots, and moves the carousel by timer or by swipe. SetData rebuilds the contents on each enable,
 * then a routine advances currentIndex. CustomScrollRect hands its drag events to the section,
 * whose OnDrag picks the axis; scroll changes reach DragContent, which decides when a swipe has
 * gone far enough. The timer and the swipes share currentIndex, isDragging and lastPosition, so
 * each focus change is followed by a new reading of lastPosition.
 */
#include "ui/package/UISpecialPackage.h"

#include <algorithm>
#include <cmath>

#include "core/Extensions.h"
#include "data/DataManager.h"
#include "data/LanguageData.h"
#include "economy/PackageDataManager.h"
#include "engine/Assets.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/PointerEventData.h"
#include "engine/RectTransform.h"
#include "engine/ScrollRect.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "stage/StageTemplates.h"
#include "ui/package/CustomScrollRect.h"
#include "ui/package/UISpecialPackageDP.h"

namespace game {

void CustomScrollRect::OnDrag(engine::PointerEventData& eventData) {
  engine::ScrollRect::OnDrag(eventData);
  if (auto* section = GetComponentInParent<UISpecialPackage>()) section->OnDrag(eventData);
}

void CustomScrollRect::OnEndDrag(engine::PointerEventData& eventData) {
  if (auto* section = GetComponentInParent<UISpecialPackage>()) section->OnEndDrag(eventData);
}

UISpecialPackage::UISpecialPackage() {
  // Banners run left to right and the focus moves the content left.
  direction = MoveDirection::Left;
}

void UISpecialPackage::Awake() {
  UIScrollView::Awake();
  packageMgr = PackageDataManager::CheckInstance();
  if (engine::Transform* parent = GetTransform().Parent()) {
    // The search starts at the parent because the section has a carousel of its own, and the
    // scroll wanted here is the one around it.
    parentScrollView = parent->GetGameObject().GetComponentInParent<engine::ScrollRect>();
  }
  Init();
}

void UISpecialPackage::Init() {
  engine::ScrollRect* carousel = scrollRect.Get();
  if (carousel == nullptr) return;
  engine::Ref<UISpecialPackage> self(this);
  carousel->OnValueChanged += [self](engine::Vector2 position) {
    if (UISpecialPackage* section = self.Get()) section->DragContent(position);
  };
  lastPosition = carousel->NormalizedPosition();
  listDP.clear();
}

void UISpecialPackage::OnEnable() {
  SetData();
  // A routine left from an earlier enable is stopped first, since two loops would both advance
  // currentIndex. The content returns to its start to match the index SetData has just set to 0.
  if (moveBannerCoroutine) {
    StopCoroutine(moveBannerCoroutine);
    if (engine::ScrollRect* carousel = scrollRect.Get()) {
      if (engine::RectTransform* content = carousel->Content())
        content->SetAnchoredPosition({0, 0});
    }
  }
  moveBannerCoroutine = StartCoroutine(MoveBannerItem());
}

int UISpecialPackage::ActiveBanners() const {
  engine::ScrollRect* carousel = scrollRect.Get();
  engine::RectTransform* content = carousel != nullptr ? carousel->Content() : nullptr;
  return content != nullptr ? Extensions::ActiveChildCount(*content) : 0;
}

// The distance that counts as a swipe, in normalized scroll units, shrinks as banners are added:
// four banners give 0.2 / 4 = 0.05. The lower bound of 1 avoids a division by zero when none is
// active.
float UISpecialPackage::Threshold() const {
  return 0.2f / static_cast<float>(std::max(1, ActiveBanners()));
}

void UISpecialPackage::SetData() {
  ManagerCheck();
  if (packageMgr == nullptr) packageMgr = PackageDataManager::CheckInstance();
  if (engine::Text* t = title.Get()) t->SetText(LanguageData::LoadStr("special_package"));
  currentIndex = 0;
  if (packageMgr == nullptr) return;

  listMainPackage = packageMgr->GetPackageList(
      [](const Package_Data& p) { return p.eps_group_main == 1 && p.eps_group_sub == 0; });
  const Package_Data* mainOffer = nullptr;
  DataManager* data = dataMgr.Get();
  // The offer is the first package without a purchase record that has rewardCheck set. A record
  // lacking that flag does not retire it, and without a DataManager the first package in the list
  // is taken. mainOffer points into listMainPackage, so the list must not change before SetDP
  // below.
  for (const Package_Data& p : listMainPackage) {
    const bool granted =
        data != nullptr && data->GetUserData<Package_Buy_Data>([&](const Package_Buy_Data& b) {
          return b.packageNum == p.platform_share_num && b.rewardCheck;
        }) != nullptr;
    if (!granted) {
      mainOffer = &p;
      break;
    }
  }
  if (UISpecialPackageDP* main = mainDP.Get()) {
    main->GetGameObject().SetActive(mainOffer != nullptr);
    if (auto* parent = dynamic_cast<engine::RectTransform*>(main->GetTransform().Parent())) {
      parent->SetSizeDelta({0, mainOffer != nullptr ? 760.0f : 400.0f});
    }
    if (mainOffer != nullptr) main->SetDP(*mainOffer);
  }

  engine::ScrollRect* carousel = scrollRect.Get();
  engine::RectTransform* content = carousel != nullptr ? carousel->Content() : nullptr;
  engine::GameObject* dotRow = dots.Get();
  auto dotAt = [&](std::size_t i) -> engine::GameObject* {
    if (dotRow == nullptr || static_cast<int>(i) >= dotRow->GetTransform().ChildCount()) {
      return nullptr;
    }
    return &dotRow->GetTransform().GetChild(static_cast<int>(i))->GetGameObject();
  };
  const std::vector<Package_Data> banners = packageMgr->GetPackageListByEps(1, 1);
  for (std::size_t i = 0; i < banners.size() && content != nullptr; ++i) {
    // Cells from earlier calls are reused by index, and new ones are made only when the list has
    // grown.
    if (i < listDP.size() && listDP[i]) {
      listDP[i]->GetGameObject().SetActive(true);
      listDP[i]->SetDP(banners[i]);
    } else {
      auto made = engine::Assets::Instantiate<StageTemplates::Builder>(kBannerTemplate, GetWorld(),
                                                                       content);
      engine::GameObject* cell = made ? *made : nullptr;
      auto* dp = cell != nullptr ? cell->GetComponent<UISpecialPackageDP>() : nullptr;
      if (dp == nullptr) {
        engine::Log::Error("Special packages: no banner template {}", kBannerTemplate);
        break;
      }
      cell->SetActive(true);
      dp->SetDP(banners[i]);
      listDP.emplace_back(dp);
      SetHorizonDP(*cell, ScrollDirection::LeftToRight, 0, kBannerGap);
    }
    if (engine::GameObject* dot = dotAt(i)) dot->SetActive(true);
  }
  // Surplus cells are hidden and kept for reuse. ActiveBanners counts active children only, so
  // they drop out of the threshold, the wrap-around and the dot offset.
  for (std::size_t i = banners.size(); i < listDP.size(); ++i) {
    if (listDP[i]) listDP[i]->GetGameObject().SetActive(false);
    if (engine::GameObject* dot = dotAt(i)) dot->SetActive(false);
  }
  // Creation can stop early when the template fails, and a dot without a banner behind it must not
  // show.
  if (dotRow != nullptr && listDP.size() < banners.size()) {
    for (std::size_t i = listDP.size(); i < banners.size(); ++i) {
      if (engine::GameObject* dot = dotAt(i)) dot->SetActive(false);
    }
  }
  SetHorizonScroll(0);
  if (dotRow != nullptr) {
    if (auto* rect = dynamic_cast<engine::RectTransform*>(&dotRow->GetTransform())) {
      // The row shifts left by 19 for each active banner, so three banners put it at -57. This has
      // to follow the switching of cells above.
      rect->SetAnchoredPosition({-19.0f * static_cast<float>(ActiveBanners()), 14});
    }
  }
  ChangeDotImg();
}

void UISpecialPackage::ChangeDotImg() {
  engine::GameObject* dotRow = dots.Get();
  if (dotRow == nullptr) return;
  for (int i = 0; i < dotRow->GetTransform().ChildCount(); ++i) {
    engine::Transform* dot = dotRow->GetTransform().GetChild(i);
    if (auto* mark = Extensions::GetComponentInOnlyChildren<engine::Image>(*dot, true)) {
      mark->GetGameObject().SetActive(i == currentIndex);
    }
  }
}

engine::Routine UISpecialPackage::MoveBannerItem() {
  co_await engine::WaitForSeconds(kTurnSeconds);
  // A drag holds the turn back and is checked again every kDragWaitSeconds, so the carousel may
  // wait up to that long after the finger lifts. The index then wraps: with three banners, 2 is
  // followed by 0.
  while (true) {
    while (isDragging) co_await engine::WaitForSeconds(kDragWaitSeconds);
    const int banners = ActiveBanners();
    currentIndex = currentIndex + 1 >= banners ? 0 : currentIndex + 1;
    ChangeDotImg();
    FocusIdx(currentIndex, 0, MoveDirection::Left, false);
    if (engine::ScrollRect* carousel = scrollRect.Get())
      lastPosition = carousel->NormalizedPosition();
    co_await engine::WaitForSeconds(kTurnSeconds);
  }
}

void UISpecialPackage::OnDrag(engine::PointerEventData& eventData) {
  // The first event of a gesture fixes its axis, and a tie counts as horizontal. MoveItem clears
  // isDragging, so further movement of the same finger is judged afresh and can turn another
  // banner.
  if (!isDragging) {
    isDragging = true;
    dragDistance = 0;
    if (std::abs(eventData.delta.y) > std::abs(eventData.delta.x)) {
      isVerticalDrag = true;
      dragDistance = 0;
    } else {
      isVerticalDrag = false;
    }
  }
  if (!isVerticalDrag) return;
  engine::ScrollRect* shop = parentScrollView.Get();
  if (shop == nullptr) return;
  engine::RectTransform* content = shop->Content();
  engine::RectTransform* viewport = shop->Viewport();
  if (content == nullptr || viewport == nullptr) return;
  const float range = content->Size().y - viewport->Size().y;
  if (range <= 0) return;
  const engine::Vector2 at = shop->NormalizedPosition();
  // The drag is converted to a share of the hidden height: with a range of 2000, a delta of 100
  // lowers the normalized position by 0.05. A range of zero or less has returned already, as there
  // is nothing to scroll.
  shop->SetNormalizedPosition({at.x, std::clamp(at.y - eventData.delta.y / range, 0.0f, 1.0f)});
}

void UISpecialPackage::SnapBack() {
  ChangeDotImg();
  FocusIdx(currentIndex, 0, MoveDirection::Left, false);
  if (engine::ScrollRect* carousel = scrollRect.Get())
    lastPosition = carousel->NormalizedPosition();
}

void UISpecialPackage::DragContent(engine::Vector2 position) {
  // Timed turns move the content as well, and this check keeps them from being read as swipes.
  if (!isDragging) return;
  if (isVerticalDrag) {
    dragDistance = 0;
    return;
  }
  // A positive distance means the position fell, towards earlier banners. With four banners, going
  // from 0.33 to 0.27 gives 0.06, which passes 0.05 and selects the previous one.
  dragDistance = lastPosition.x - position.x;
  if (dragDistance > Threshold()) {
    MoveItem(true);
  } else if (dragDistance < -Threshold()) {
    MoveItem(false);
  }
}

void UISpecialPackage::MoveItem(bool moveRight) {
  // The drag state is cleared before FocusIdx so that DragContent ignores the movement it causes.
  // Unlike the timer, a swipe stops at the first and last banner.
  dragDistance = 0;
  isVerticalDrag = false;
  isDragging = false;
  if (moveRight) {
    currentIndex = std::max(0, currentIndex - 1);
  } else {
    currentIndex = std::min(currentIndex + 1, std::max(0, ActiveBanners() - 1));
  }
  ChangeDotImg();
  FocusIdx(currentIndex, 0, MoveDirection::Left, true);
  if (engine::ScrollRect* carousel = scrollRect.Get())
    lastPosition = carousel->NormalizedPosition();
}

void UISpecialPackage::OnEndDrag(engine::PointerEventData& eventData) {
  // The axis is copied before the flags are reset. After a completed swipe dragDistance is 0, so
  // SnapBack runs here too, but it settles on the banner MoveItem has already chosen.
  const bool vertical = isVerticalDrag;
  isVerticalDrag = false;
  isDragging = false;
  if (vertical || std::abs(dragDistance) < Threshold()) SnapBack();
  dragDistance = 0;
  if (engine::ScrollRect* shop = parentScrollView.Get()) shop->OnEndDrag(eventData);
}

}  // namespace game
