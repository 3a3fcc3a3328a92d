/*
 * Switches between the panels of a tabbed screen and passes list calls on to the panel's own
 * scroll view. The panel, its button, its caption and its scroll view share one index across the
 * vectors. Captions are loaded at every showing, buttons are bound in Start.
 */
#include "ui/common/UITabBase.h"

#include "data/LanguageData.h"
#include "engine/GameObject.h"
#include "engine/Text.h"
#include "ui/common/UIMenuButton.h"

namespace game {

void UITabBase::Awake() {
  UIBase::Awake();
  _listTabScroll.clear();
  for (const auto& panel : tabObject) {
    engine::GameObject* go = panel.Get();
    // A panel without a list still gets an empty entry, so that the indexes stay aligned with
    // tabObject.
    _listTabScroll.emplace_back(go != nullptr ? go->GetComponentInChildren<UIScrollView>(true)
                                              : nullptr);
  }
}

void UITabBase::Start() {
  UIBase::Start();
  InitButton();
}

void UITabBase::InitButton() {
  for (size_t i = 0; i < tabButton.size(); ++i) {
    UIMenuButton* b = tabButton[i].Get();
    if (b == nullptr) continue;
    // Actions add up, so a repeated call must drop the earlier one first.
    b->ClearAction();
    engine::Ref<UITabBase> self(this);
    const int idx = static_cast<int>(i);
    b->SetAction([self, idx] {
      if (UITabBase* tabs = self.Get()) tabs->OpenTab(idx);
    });
  }
}

void UITabBase::LoadString() {
  for (size_t i = 0; i < _stringKeys.size() && i < tabText.size(); ++i) {
    if (engine::Text* caption = tabText[i].Get())
      caption->SetText(LanguageData::LoadStr(_stringKeys[i]));
  }
}

void UITabBase::OpenTab(int idx) {
  for (size_t i = 0; i < tabObject.size(); ++i) {
    if (engine::GameObject* panel = tabObject[i].Get())
      panel->SetActive(static_cast<int>(i) == idx);
  }
}

// Null for an index out of range or a tab without a list; the callers then do nothing.
UIScrollView* UITabBase::Scroll(int idx) const {
  if (idx < 0 || static_cast<size_t>(idx) >= _listTabScroll.size()) return nullptr;
  return _listTabScroll[static_cast<size_t>(idx)].Get();
}

void UITabBase::SetVerticalDP(int idx, engine::GameObject& row, ScrollDirection dir, float startGap,
                              float gap) {
  if (UIScrollView* scroll = Scroll(idx)) scroll->SetVerticalDP(row, dir, startGap, gap);
}

void UITabBase::SetVerticalScroll(int idx) {
  if (UIScrollView* scroll = Scroll(idx)) scroll->SetVerticalScroll(0);
}

}  // namespace game
