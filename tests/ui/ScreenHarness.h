#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "engine/UIDriver.h"
#include "ui/common/CommonPopupBase.h"
#include "ui/common/UIMenuButton.h"

// Reading screens as a player reads them, for tests that drive them with engine::UIDriver.
namespace game::testing {

// What the first label at or under `holder` shows; empty when it is hidden or has none.
inline std::string ShownText(const engine::Component* holder) {
  if (holder == nullptr || !holder->GetGameObject().ActiveInHierarchy()) return {};
  const auto* label = holder->GetGameObject().GetComponentInChildren<engine::Text>();
  return label != nullptr ? label->GetText() : std::string();
}

inline bool Shown(const engine::Component* part) {
  return part != nullptr && part->GetGameObject().ActiveInHierarchy();
}

// The message box's parts as shown now.
struct BoxView {
  const CommonPopupBase& box;

  std::string Title() const { return ShownText(box.title.Get()); }
  std::string MainText() const { return ShownText(box.mainTextPanel.Get()); }
  std::string SubText() const { return ShownText(box.subTextPanel.Get()); }
  std::string Confirm() const { return ShownText(box.buttonConfirm.Get()); }
  // The title picture's path; empty when none is shown.
  std::string TitleImage() const {
    const engine::Image* image = box.imgTitle.Get();
    return Shown(image) && image->GetSprite() ? image->GetSprite()->path : std::string();
  }
  bool CloseShown() const { return Shown(box.buttonClose.Get()); }
};

}  // namespace game::testing
