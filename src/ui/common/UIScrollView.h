#pragma once

#include <optional>

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Vector2.h"
#include "ui/common/UIBase.h"

namespace engine {
class GameObject;
class RectTransform;
class ScrollRect;
}  // namespace engine

namespace game {

// Sign of the rows' placement.
enum class ScrollDirection { TopToBottom = -1, BottomToTop = 1, LeftToRight = 1, RightToLeft = -1 };
// Sign of a focus move.
enum class MoveDirection { Top = 1, Bottom = -1, Left = -1, Right = 1 };

// Base of every list screen: owns the screen's scroll view, places the list's cells in its
// content by a fixed arithmetic (counting the rows shown at the moment of each call, so
// cells must be shown when placed and placed in order), sizes the content to them, resets or
// restores the scroll position and moves the content smoothly to a row.
//
// List cells follow one convention: a cell class is named after its screen with "DP"
// (UIUpgradeDP), derives from UIBase, runs ManagerCheck and is filled by SetDP(row); its
// buttons are rebound on every fill (ClearAction, then SetAction). The screen makes one
// cell a row when it is shown, fills, places and keeps it, then sizes the content once; a
// screen that reuses its cells hides the surplus ones and sizes the content again.
class UIScrollView : public UIBase {
 public:
  static constexpr float kFocusSeconds = 0.5f;

  engine::Ref<engine::ScrollRect> scrollRect;
  engine::Vector2 lastPosition;
  ScrollDirection scrollDirection = ScrollDirection::TopToBottom;
  MoveDirection direction = MoveDirection::Bottom;

  void SetVerticalDP(engine::GameObject& row, ScrollDirection dir, float startGap, float gap);
  void SetVerticalScroll(float startGapY);
  void SetHorizonDP(engine::GameObject& row, ScrollDirection dir, float startGap, float gap);
  void SetHorizonScroll(float startGapX);
  // A grid of dPCount columns (at least 1).
  void SetVerticalHorizonDP(engine::GameObject& cell, int dPCount, ScrollDirection dir,
                            std::optional<engine::Vector2> startGap = std::nullopt,
                            std::optional<engine::Vector2> gap = std::nullopt);
  void SetVerticalHorizonScroll(int dPCount, float startGapX, float startGapY);
  void ReSetScroll(ScrollDirection dir, int focusCount);
  void ReSetScroll(engine::Vector2 contentPos, bool resizing);
  // Moves the content to row `index` over 0.5 s; with isEnableMove the list cannot be
  // scrolled by hand until the move ends.
  void FocusIdx(int index, float dpStartGap, MoveDirection moveDirection, bool isEnableMove);
  engine::Routine ContentMove(engine::Vector2 target);
  // No scrolling by hand while a tutorial step runs.
  void TutorialScrollCheck();

  float RowSize() const { return _dpSizeSingle; }
  float RowGap() const { return _dpGapSingle; }

 protected:
  void Awake() override;

  float _dpSizeSingle = 0;
  float _dpGapSingle = 0;
  engine::Vector2 _dpSize;
  engine::Vector2 _dpGap;
  bool _isScrollInit = false;

 private:
  engine::RectTransform* Content() const;
  bool IsVertical() const;
  int ActiveRows() const;
  void Attach(engine::GameObject& row, engine::Vector2 local);
};

}  // namespace game
