#include "render/InputBridge.h"

#include <SDL.h>

#include "engine/Input.h"

namespace render {

void InputBridge::SetSizes(int windowWidth, int windowHeight, int outputWidth, int outputHeight) {
  scaleX_ = windowWidth > 0 ? static_cast<float>(outputWidth) / static_cast<float>(windowWidth) : 1;
  scaleY_ =
      windowHeight > 0 ? static_cast<float>(outputHeight) / static_cast<float>(windowHeight) : 1;
  outputWidth_ = static_cast<float>(outputWidth);
  outputHeight_ = static_cast<float>(outputHeight);
}

int InputBridge::FingerFor(int64_t touchFinger, bool create) {
  auto it = fingers_.find(touchFinger);
  if (it != fingers_.end()) return it->second;
  if (!create) return -1;
  int id = nextFinger_++;
  fingers_.emplace(touchFinger, id);
  return id;
}

bool InputBridge::Handle(const SDL_Event& event) {
  // Centre of the pixel the pointer is on, with y up from the bottom.
  auto mouse = [&](int x, int y) {
    return engine::Vector2{(static_cast<float>(x) + 0.5f) * scaleX_,
                           outputHeight_ - (static_cast<float>(y) + 0.5f) * scaleY_};
  };
  auto finger = [&](float nx, float ny) {
    return engine::Vector2{nx * outputWidth_, outputHeight_ - ny * outputHeight_};
  };
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
      // SDL also reports touches as mouse events; those come through the finger events.
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) {
        return false;
      }
      if (mouseDown_)
        engine::Input::ReportTouchUp(kMouseFinger, mouse(event.button.x, event.button.y));
      mouseDown_ = true;
      engine::Input::ReportTouchDown(kMouseFinger, mouse(event.button.x, event.button.y));
      return true;
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) return false;
      engine::Input::ReportTouchMove(kMouseFinger, mouse(event.motion.x, event.motion.y));
      return true;
    case SDL_MOUSEBUTTONUP:
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT ||
          !mouseDown_) {
        return false;
      }
      mouseDown_ = false;
      engine::Input::ReportTouchUp(kMouseFinger, mouse(event.button.x, event.button.y));
      return true;
    case SDL_FINGERDOWN:
      engine::Input::ReportTouchDown(FingerFor(event.tfinger.fingerId, true),
                                     finger(event.tfinger.x, event.tfinger.y));
      return true;
    case SDL_FINGERMOTION: {
      int id = FingerFor(event.tfinger.fingerId, false);
      if (id < 0) return false;
      engine::Input::ReportTouchMove(id, finger(event.tfinger.x, event.tfinger.y));
      return true;
    }
    case SDL_FINGERUP: {
      int id = FingerFor(event.tfinger.fingerId, false);
      if (id < 0) return false;
      fingers_.erase(event.tfinger.fingerId);
      engine::Input::ReportTouchUp(id, finger(event.tfinger.x, event.tfinger.y));
      return true;
    }
    case SDL_TEXTINPUT:
      engine::Input::ReportText(event.text.text);
      return true;
    case SDL_KEYDOWN:
      // Held, a backspace goes on deleting.
      if (event.key.keysym.sym == SDLK_BACKSPACE) {
        engine::Input::ReportText("\b");
        return true;
      }
      if (event.key.repeat) return false;
      if (event.key.keysym.sym == SDLK_RETURN || event.key.keysym.sym == SDLK_KP_ENTER) {
        engine::Input::ReportText("\n");
        return true;
      }
      if (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK) {
        engine::Input::ReportKeyDown(engine::KeyCode::Escape);
        return true;
      }
      return false;
    default:
      return false;
  }
}

void InputBridge::CancelAll() {
  if (mouseDown_) engine::Input::ReportTouchCancel(kMouseFinger);
  mouseDown_ = false;
  for (auto& [touch, id] : fingers_) engine::Input::ReportTouchCancel(id);
  fingers_.clear();
}

}  // namespace render
