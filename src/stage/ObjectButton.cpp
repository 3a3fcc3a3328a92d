#include "stage/ObjectButton.h"

#include <utility>

#include "core/Extensions.h"
#include "data/SoundManager.h"
#include "engine/GameObject.h"
#include "engine/Image.h"

namespace game {

void ObjectButton::Awake() {
  soundMgr = SoundManager::CheckInstance();
}

void ObjectButton::Start() {
  if (openObject.Get() == nullptr) return;
  engine::Ref<engine::GameObject> target = openObject;
  SetAction([target] {
    if (engine::GameObject* o = target.Get()) o->SetActive(true);
  });
}

void ObjectButton::OnDestroy() {
  _buttonAction.clear();
  soundMgr = nullptr;
}

void ObjectButton::SetAction(std::function<void()> callData) {
  if (callData) _buttonAction.push_back(std::move(callData));
}

void ObjectButton::ClearAction() {
  _buttonAction.clear();
}

void ObjectButton::PlayAction() {
  // A copy: an action may clear or add actions of this button.
  const std::vector<std::function<void()>> actions = _buttonAction;
  for (const auto& action : actions) action();
}

void ObjectButton::UpdateByType() {
  if (type != ObjectButtonType::Special) return;
  if (engine::Image* img = espImg.Get()) Extensions::SetImgSprite(*img, "", true);
}

void ObjectButton::OnPointerClick(engine::PointerEventData& /*eventData*/) {
  if (!isEnable) return;
  if (soundMgr == nullptr) soundMgr = SoundManager::CheckInstance();
  if (soundMgr != nullptr) soundMgr->PlaySound(ButtonSoundType::buttonClick);
  PlayAction();
}

}  // namespace game
