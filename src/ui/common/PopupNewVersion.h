#pragma once

#include <string>

#include "engine/Ref.h"
#include "ui/common/UIBase.h"

namespace engine {
class Text;
class Transform;
}  // namespace engine

namespace game {

class PopupButton;

// The new-version prompt the connection manager shows when the store reports an update: it
// offers the store page or to go on playing.
class PopupNewVersion : public UIBase {
 public:
  engine::Ref<engine::Text> subText;
  engine::Ref<engine::Text> subText2;
  engine::Ref<PopupButton> buttonCancel;
  engine::Ref<PopupButton> buttonConfirm;
  // The app's store page (the store-page setting).
  std::string appUrl;

  PopupNewVersion();

  // Texts and actions, each time the prompt is shown. The actions are cleared first, so a
  // prompt shown again still opens the store page once a tap.
  void InitData();
  void GoToStore();

 protected:
  // Its manager references stay empty: the prompt needs none.
  void Awake() override {}
  void OnEnable() override { InitData(); }
};

// The prompt's node tree under `parent`, hidden.
PopupNewVersion* BuildPopupNewVersion(engine::Transform& parent);

}  // namespace game
