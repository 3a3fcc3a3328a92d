#include "stage/RewardEffect.h"

#include <functional>

#include "data/SoundManager.h"
#include "engine/GameObject.h"

namespace game {

void RewardEffect::Awake() {
  soundMgr = SoundManager::getInstance();
  engine::GameObject& self = GetGameObject();
  priceText = engine::Ref<engine::Text>(self.GetComponentInChildren<engine::Text>(true));
  orderGroup = engine::Ref<engine::SortingGroup>(self.GetComponent<engine::SortingGroup>());
  animator = engine::Ref<engine::Animator>(self.GetComponent<engine::Animator>());
}

void RewardEffect::SetOrderInLayer(int order) {
  if (engine::SortingGroup* group = orderGroup.Get()) group->SetSortingOrder(order);
}

void RewardEffect::SetText(const std::string& text) {
  if (engine::Text* label = priceText.Get()) label->SetText(text);
}

void RewardEffect::StartEffect() {
  StartCoroutine(Effect());
}

engine::Routine RewardEffect::Effect() {
  if (soundMgr != nullptr) soundMgr->PlaySound(EffectSoundType::effectBillTip);
  co_await engine::WaitForNormalizedTime(animator, 1.0f);
  GetGameObject().SetActive(false);
}

}  // namespace game
