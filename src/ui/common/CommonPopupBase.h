#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "core/Singleton.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Vector2.h"

namespace engine {
class Image;
class RectTransform;
class Text;
class Transform;
class World;
}  // namespace engine

namespace game {

class UIMenuButton;

// The scene's one alert and confirm box. A message is built step by step (each step returns
// the box) and ended with Show; shown means its object is active. It lives with its scene.
//
//   box->Create()->TitleImg("UI/Alert", 1)->Title(quit)->MainText(askQuit)
//      ->TwoButton(cancel, ok, [box] { box->CloseUI(); }, quitGame)->Show();
class CommonPopupBase : public Singleton<CommonPopupBase> {
 public:
  static constexpr float kWidth = 800;
  static constexpr float kHeight = 440;
  static constexpr float kHeightWithSubText = 520;
  // Sorting order of the box's own canvas: above every screen of a scene.
  static constexpr int kCanvasOrder = 200;

  engine::Ref<engine::RectTransform> panel;
  engine::Ref<engine::Text> title;
  engine::Ref<engine::Image> imgTitle;
  engine::Ref<engine::Image> mainTextPanel;
  engine::Ref<engine::Image> contentImg;
  engine::Ref<engine::Image> subTextPanel;
  engine::Ref<UIMenuButton> button1;
  engine::Ref<UIMenuButton> button2;
  engine::Ref<UIMenuButton> buttonClose;
  engine::Ref<UIMenuButton> buttonConfirm;
  // Seconds until the box hides by itself; 0 for never.
  int remainTime = 0;

  // Starts a new message: every part hidden, every button's actions cleared, and an earlier
  // message's auto-close stopped.
  CommonPopupBase* Create();
  CommonPopupBase* Title(std::string_view text);
  // Shown only when the sprite exists; at the anchored position given, else (0, 0).
  CommonPopupBase* TitleImg(std::string_view path, float scale,
                            std::optional<engine::Vector2> pos = std::nullopt);
  CommonPopupBase* MainText(std::string_view text);
  CommonPopupBase* ContentImg(std::string_view path);
  CommonPopupBase* SubText(std::string_view text);
  // The close (X) button hides the box.
  CommonPopupBase* CloseButton();
  // One button: a tap runs `action`, then hides the box.
  CommonPopupBase* OneButton(std::string_view buttonText, std::function<void()> action);
  // Two buttons, each running its action; neither hides the box by itself (pass CloseUI).
  CommonPopupBase* TwoButton(std::string_view buttonText1, std::string_view buttonText2,
                             std::function<void()> action1, std::function<void()> action2);
  CommonPopupBase* SetTime(int time);

  // 800 x 520 with a sub-text, else 800 x 440; starts the auto-close when a time is set.
  void Show();
  // Closes the box from code, through the close button's actions.
  void CloseUI();
  void ResetButton();
  void ResetObject();

  bool IsShown() const;

 protected:
  // Scene-local: the base step is left out on purpose.
  void Awake() override {}

 private:
  engine::Routine StartPopup(int sec);
  void StopAutoClose();

  engine::RoutineHandle autoClose_;
};

// The box's node tree under `parent` (a canvas above the scene's screens), hidden.
CommonPopupBase* BuildCommonPopupBase(engine::Transform& parent);
// The box on a canvas of its own, above every other screen of the scene.
CommonPopupBase* BuildCommonPopupBase(engine::World& world);

}  // namespace game
