/*
 * Lays out rows, columns and grids inside a scroll view's content and moves that content. Each
 * placement call stores the cell's size and gap, and the sizing, reset and focus calls work from
 * these stored values, so cells are placed first and the content is sized after. The number of
 * shown children serves both as the next cell's index and as the length of the list. FocusIdx
 * turns a row index into a position and leaves the movement to the ContentMove routine.
 */
#include "ui/common/UIScrollView.h"

#include <algorithm>
#include <cmath>

#include "core/Extensions.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/ScrollRect.h"
#include "engine/World.h"
#include "tutorial/TutorialManager.h"

namespace game {

namespace {

// The enum values are the signs themselves, so TopToBottom and RightToLeft both give -1 and cannot
// be told apart here.
float Sign(ScrollDirection d) {
  return static_cast<float>(static_cast<int>(d));
}

engine::RectTransform* RectOf(engine::GameObject& go) {
  return dynamic_cast<engine::RectTransform*>(&go.GetTransform());
}

}  // namespace

void UIScrollView::Awake() {
  // The flag is set only at the end, once a content was found; until then each row or cell
  // placement call runs this step again.
  if (_isScrollInit) return;
  UIBase::Awake();
  scrollRect = GetComponentInChildren<engine::ScrollRect>(true);
  engine::RectTransform* content = Content();
  if (content == nullptr) return;
  const int n = content->ChildCount();
  if (n > 0) {
    auto* first = dynamic_cast<engine::RectTransform*>(content->GetChild(0));
    const bool vertical = IsVertical();
    if (first != nullptr) _dpSizeSingle = vertical ? first->Size().y : first->Size().x;
    // One row alone has no gap to measure: it is left for the placement calls to set.
    if (n > 1) {
      const float span = vertical ? content->Size().y : content->Size().x;
      // The gap is what the rows leave free, shared among the spaces between them: a content of
      // 430 with 4 rows of 100 gives (430 - 400) / 3 = 10.
      _dpGapSingle = (span - _dpSizeSingle * static_cast<float>(n)) / static_cast<float>(n - 1);
    }
  }
  _isScrollInit = true;
}

engine::RectTransform* UIScrollView::Content() const {
  engine::ScrollRect* scroll = scrollRect.Get();
  return scroll != nullptr ? scroll->Content() : nullptr;
}

// A missing scroll view counts as vertical.
bool UIScrollView::IsVertical() const {
  engine::ScrollRect* scroll = scrollRect.Get();
  return scroll == nullptr || scroll->Vertical();
}

int UIScrollView::ActiveRows() const {
  engine::RectTransform* content = Content();
  return content != nullptr ? Extensions::ActiveChildCount(*content) : 0;
}

void UIScrollView::Attach(engine::GameObject& row, engine::Vector2 local) {
  engine::RectTransform* content = Content();
  if (content == nullptr) return;
  // The parent is set first, since the position is meant in the content's own space.
  row.GetTransform().SetParent(content, false);
  row.GetTransform().SetLocalPosition({local.x, local.y, 0});
}

void UIScrollView::SetVerticalDP(engine::GameObject& row, ScrollDirection dir, float startGap,
                                 float gap) {
  if (!_isScrollInit) Awake();
  engine::RectTransform* rect = RectOf(row);
  if (rect == nullptr) return;
  _dpSizeSingle = rect->Size().y;
  _dpGapSingle = gap;
  // The rows are counted before this one is attached, so a new first row gets index 0. With a
  // height of 100, gap 10, start -20, top to bottom and two rows shown, y is 110 * -1 * 2 - 20 =
  // -240.
  const float y = (_dpSizeSingle + gap) * Sign(dir) * static_cast<float>(ActiveRows()) + startGap;
  Attach(row, {row.GetTransform().LocalPosition().x, y});
}

void UIScrollView::SetVerticalScroll(float startGapY) {
  if (engine::RectTransform* content = Content()) {
    // Each row counts with its gap, the last one too: three rows of 100 with gap 10 and a start of
    // 20 give 350.
    content->SetSizeDelta(
        {0, (_dpSizeSingle + _dpGapSingle) * static_cast<float>(ActiveRows()) + startGapY});
  }
}

void UIScrollView::SetHorizonDP(engine::GameObject& row, ScrollDirection dir, float startGap,
                                float gap) {
  if (!_isScrollInit) Awake();
  engine::RectTransform* rect = RectOf(row);
  if (rect == nullptr) return;
  _dpSizeSingle = rect->Size().x;
  _dpGapSingle = gap;
  // The same sum along x: a width of 80, gap 5, start 10, left to right and two cells shown give
  // 85 * 2 + 10 = 180.
  const float x = (_dpSizeSingle + gap) * Sign(dir) * static_cast<float>(ActiveRows()) + startGap;
  Attach(row, {x, row.GetTransform().LocalPosition().y});
}

void UIScrollView::SetHorizonScroll(float startGapX) {
  if (engine::RectTransform* content = Content()) {
    content->SetSizeDelta(
        {(_dpSizeSingle + _dpGapSingle) * static_cast<float>(ActiveRows()) + startGapX, 0});
  }
}

void UIScrollView::SetVerticalHorizonDP(engine::GameObject& cell, int dPCount, ScrollDirection dir,
                                        std::optional<engine::Vector2> startGap,
                                        std::optional<engine::Vector2> gap) {
  if (!_isScrollInit) Awake();
  engine::RectTransform* rect = RectOf(cell);
  if (rect == nullptr) return;
  // At least one column, as the count is a divisor below.
  const int columns = std::max(1, dPCount);
  _dpSize = rect->Size();
  scrollDirection = dir;
  const engine::Vector2 start = startGap.value_or(engine::Vector2{});
  _dpGap = gap.value_or(engine::Vector2{});
  const int k = ActiveRows();
  const float x = start.x + (_dpSize.x + _dpGap.x) * static_cast<float>(k % columns);
  const float y = start.y + (_dpSize.y + _dpGap.y) * Sign(dir) * static_cast<float>(k / columns);
  Attach(cell, {x, y});
}

void UIScrollView::SetVerticalHorizonScroll(int dPCount, float /*startGapX*/, float startGapY) {
  engine::RectTransform* content = Content();
  if (content == nullptr) return;
  const int columns = std::max(1, dPCount);
  // A line begun counts in full: 7 cells in 3 columns make 3 lines.
  const float lines = std::ceil(static_cast<float>(ActiveRows()) / static_cast<float>(columns));
  // The sign is that of the last grid placement, so a start of -20 used from top to bottom adds 20
  // to the height.
  content->SetSizeDelta({0, Sign(scrollDirection) * startGapY + lines * (_dpSize.y + _dpGap.y)});
}

void UIScrollView::ReSetScroll(ScrollDirection /*dir*/, int focusCount) {
  engine::RectTransform* content = Content();
  if (content == nullptr) return;
  const float step = _dpSizeSingle + _dpGapSingle;
  // Vertical lists only: focus 2 with a step of 110 moves the content to y 220.
  content->SetAnchoredPosition(focusCount == 0
                                   ? engine::Vector2{}
                                   : engine::Vector2{0, step * static_cast<float>(focusCount)});
  content->SetSizeDelta({0, step * static_cast<float>(ActiveRows())});
}

void UIScrollView::ReSetScroll(engine::Vector2 contentPos, bool resizing) {
  engine::RectTransform* content = Content();
  if (content == nullptr) return;
  content->SetAnchoredPosition(contentPos);
  if (resizing) {
    content->SetSizeDelta({0, (_dpSizeSingle + _dpGapSingle) * static_cast<float>(ActiveRows())});
  }
}

void UIScrollView::FocusIdx(int index, float dpStartGap, MoveDirection moveDirection,
                            bool isEnableMove) {
  engine::ScrollRect* scroll = scrollRect.Get();
  if (scroll == nullptr) return;
  // Hand scrolling is off only when isEnableMove is set, but the end of ContentMove switches it on
  // in either case.
  scroll->SetEnabled(!isEnableMove);
  const float target =
      (_dpSizeSingle + _dpGapSingle) * static_cast<float>(index * static_cast<int>(moveDirection)) +
      dpStartGap;
  StartCoroutine(
      ContentMove(IsVertical() ? engine::Vector2{0, target} : engine::Vector2{target, 0}));
}

engine::Routine UIScrollView::ContentMove(engine::Vector2 target) {
  engine::Ref<engine::RectTransform> content(Content());
  engine::Ref<engine::ScrollRect> scroll = scrollRect;
  if (!content || !scroll) co_return;
  const engine::Vector2 start = content->AnchoredPosition();
  float elapsed = 0;
  while (elapsed < kFocusSeconds) {
    elapsed += static_cast<float>(GetWorld().GetClock().DeltaTime());
    const float t = std::clamp(elapsed / kFocusSeconds, 0.0f, 1.0f);
    // Moves in a straight line from the start position: with kFocusSeconds at 0.5, a first frame
    // of 0.1 s covers a fifth of the way.
    content->SetAnchoredPosition(start + (target - start) * t);
    lastPosition = scroll->NormalizedPosition();
    co_await engine::NextFrame{};
    // The screen may have been destroyed during the wait, so both refs are tested again before
    // use.
    if (!content || !scroll) co_return;
  }
  content->SetAnchoredPosition(target);
  lastPosition = scroll->NormalizedPosition();
  scroll->SetEnabled(true);
}

// Looks at the tutorial once, at the call; it has to be called again when a tutorial step starts
// or ends.
void UIScrollView::TutorialScrollCheck() {
  engine::ScrollRect* scroll = scrollRect.Get();
  if (scroll == nullptr) return;
  const TutorialManager* tutorial = TutorialManager::CheckInstance();
  scroll->SetEnabled(tutorial == nullptr || !tutorial->IsRunningTutorial());
}

}  // namespace game
