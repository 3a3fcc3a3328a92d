#pragma once

#include "engine/Behaviour.h"
#include "engine/Ref.h"

namespace engine {
class Text;
class Transform;
}  // namespace engine

namespace game {

class PopupButton;

// The terms-consent pop-up before the first play: both the terms of use and the privacy
// terms must be ticked (or the agree-to-all box) before confirm works; confirming records the
// acceptance and loads the play scene. It lies hidden under a persistent canvas until the
// data manager shows it.
class PopupGameService : public engine::Behaviour {
 public:
  // The pages' language.
  static constexpr const char* LangKr = "ko";

  engine::Ref<engine::Text> title;
  engine::Ref<PopupButton> btnAllCheck;
  engine::Ref<PopupButton> btnCheck1;
  engine::Ref<PopupButton> btnCheck2;
  engine::Ref<PopupButton> btnLink1;
  engine::Ref<PopupButton> btnLink2;
  engine::Ref<PopupButton> btnConfirm;
  bool _isAllCheck = false;
  bool _isCheck1 = false;
  bool _isCheck2 = false;

  void SetButton();
  void LoadStringData();
  // The marks follow the flags; confirm works exactly when both terms are ticked.
  void UpdateButton();
  // 0 agree-to-all, 1 terms of use, 2 privacy terms.
  void SetCheck(int idx);
  // 1 the terms-of-use page, 2 the privacy page, in Korean for a Korean player.
  void CallLink(int type);
  void GameStart();

 protected:
  void Awake() override { SetButton(); }
  void Start() override { LoadStringData(); }
};

// The pop-up's node tree under `parent`, hidden.
PopupGameService* BuildPopupGameService(engine::Transform& parent);

}  // namespace game
