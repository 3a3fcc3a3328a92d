#pragma once

#include <string>

#include "engine/Ref.h"
#include "ui/common/UIBase.h"

namespace engine {
class Text;
class Transform;
}  // namespace engine

namespace game {

class UIMenuButton;
class UISpecial;

// The video-channel invitation: subscribing opens the channel and, the first time, grants
// 300 gems; once they were taken only the "already" button shows, which opens the channel
// and grants nothing.
class UISubscribe : public UIBase {
 public:
  static constexpr int kIcons = 10;
  static constexpr int kIconValue = 300;

  engine::Ref<engine::Text> mainText;
  engine::Ref<engine::Text> subText;
  engine::Ref<UIMenuButton> buttonClose;
  engine::Ref<UIMenuButton> buttonConfirm;
  engine::Ref<UIMenuButton> buttonAlready;
  engine::Ref<UISpecial> _uiSpecial;
  // The video-channel setting.
  std::string _youtubeUrl;

  UISubscribe();

  void OpenYoutube();
  void ButtonCheck();

 protected:
  void Awake() override;
  void OnEnable() override;
};

UISubscribe* BuildUISubscribe(engine::Transform& parent);

}  // namespace game
