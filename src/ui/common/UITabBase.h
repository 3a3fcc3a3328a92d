#pragma once

#include <string>
#include <vector>

#include "engine/Ref.h"
#include "ui/common/UIBase.h"
#include "ui/common/UIScrollView.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace game {

class UIMenuButton;

// Base of a tabbed screen: one panel per tab, each with its own list, one tab button per
// panel and a caption per tab.
class UITabBase : public UIBase {
 public:
  std::vector<engine::Ref<engine::GameObject>> tabObject;
  std::vector<engine::Ref<UIMenuButton>> tabButton;
  std::vector<engine::Ref<engine::Text>> tabText;

  void InitButton();
  // Caption i shows the text of key i; every key needs its caption.
  void LoadString();
  // Read at the next showing.
  void SetStringKey(std::vector<std::string> keys) { _stringKeys = std::move(keys); }
  // Shows panel idx alone (none for an index beyond the panels).
  void OpenTab(int idx);
  void SetVerticalDP(int idx, engine::GameObject& row, ScrollDirection dir, float startGap,
                     float gap);
  void SetVerticalScroll(int idx);

  const std::vector<engine::Ref<UIScrollView>>& TabScrolls() const { return _listTabScroll; }

 protected:
  void Awake() override;
  void Start() override;
  void Update() override { UIBase::Update(); }
  void OnEnable() override { LoadString(); }

 private:
  UIScrollView* Scroll(int idx) const;

  std::vector<engine::Ref<UIScrollView>> _listTabScroll;
  std::vector<std::string> _stringKeys;
};

}  // namespace game
