#pragma once

#include <functional>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/PointerHandlers.h"
#include "engine/Ref.h"

namespace engine {
class GameObject;
class Image;
}  // namespace engine

namespace game {

class SoundManager;

enum class ObjectButtonType { Special = 1 };

// A tap target on a scene object: a tap plays the click sound and runs its actions; a
// disabled one does nothing, silently. With an object to open, showing it is its first
// action.
class ObjectButton : public engine::Behaviour, public engine::PointerClickHandler {
 public:
  std::vector<std::function<void()>> _buttonAction;
  ObjectButtonType type{};
  bool isEnable = true;
  engine::Ref<engine::GameObject> openObject;
  engine::Ref<engine::Image> espImg;
  SoundManager* soundMgr = nullptr;

  void SetAction(std::function<void()> callData);
  void ClearAction();
  void PlayAction();
  void UpdateByType();
  void OnPointerClick(engine::PointerEventData& eventData) override;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;
};

}  // namespace game
