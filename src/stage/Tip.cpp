#include "stage/Tip.h"

#include "data/DataManager.h"
#include "data/SoundManager.h"
#include "engine/GameObject.h"
#include "engine/SortingGroup.h"
#include "tutorial/TutorialManager.h"

namespace game {
namespace {

void SetChildActive(engine::Transform& parent, int index, bool active) {
  if (index < parent.ChildCount()) parent.GetChild(index)->GetGameObject().SetActive(active);
}

bool ChildActive(engine::Transform& parent, int index) {
  return index < parent.ChildCount() && parent.GetChild(index)->GetGameObject().ActiveSelf();
}

engine::Text* AnimationLabel(engine::Animator& animation) {
  return animation.GetGameObject().GetComponentInChildren<engine::Text>(true);
}

}  // namespace

void Tip::Awake() {
  soundMgr = SoundManager::getInstance();
}

void Tip::SetTipPrice(const CustomNumeric& tipPri, engine::Transform* tipPos, int sortingOrder,
                      bool isSpecial) {
  // A tip being collected is interrupted and shows again with only what is new.
  if (tipCoroutine) {
    StopCoroutine(tipCoroutine);
    if (engine::Animator* animation = animator.Get()) animation->GetGameObject().SetActive(false);
  }
  engine::Transform& self = GetTransform();
  if (tipPos != nullptr) {
    self.SetPosition(tipPos->Position());
    self.SetParent(tipPos->Parent(), true);
  }
  tipPosition = engine::Ref<engine::Transform>(tipPos);
  tipPrice = tipPrice + tipPri;
  if (auto* group = GetGameObject().GetComponent<engine::SortingGroup>()) {
    group->SetSortingOrder(sortingOrder + 100);
  }
  if (engine::Text* label = tipText.Get()) {
    label->SetText(tipPrice.ToString());
    label->GetGameObject().SetActive(true);
  }
  if (isSpecial) {
    SetChildActive(self, 0, false);
    SetChildActive(self, 1, true);
  } else if (!ChildActive(self, 1)) {
    // A special tip stays special while it grows.
    SetChildActive(self, 0, true);
  }
}

void Tip::OnPointerClick(engine::PointerEventData& /*eventData*/) {
  DataManager::getInstance()->PlusDollar(tipPrice);
  tipPrice = CustomNumeric();
  tipCoroutine = StartCoroutine(TouchEffect());
  if (soundMgr != nullptr) {
    soundMgr->PlaySound(EffectSoundType::effectBillTip);
    soundMgr->VibeOnce();
  }
}

engine::Routine Tip::TouchEffect() {
  if (DataManager::getInstance()->GetTutorialStep() == kTutorialTipStep) {
    TutorialManager* tutorial = TutorialManager::CheckInstance();
    if (tutorial != nullptr && tutorial->IsRunningTutorial()) {
      tutorial->targets[kTutorialTipSlot] = engine::Ref<engine::Transform>();
    }
  }
  engine::Transform& self = GetTransform();
  SetChildActive(self, 0, false);
  SetChildActive(self, 1, false);
  std::string amount;
  if (engine::Text* label = tipText.Get()) {
    amount = label->GetText();
    label->GetGameObject().SetActive(false);
  }
  engine::Animator* animation = animator.Get();
  if (animation != nullptr) {
    if (engine::Text* label = AnimationLabel(*animation)) label->SetText(amount);
    animation->GetGameObject().SetActive(true);
    co_await engine::WaitForNormalizedTime(animation, 1.0f);
  }
  GetGameObject().SetActive(false);
  if (engine::Animator* a = animator.Get()) a->GetGameObject().SetActive(false);
}

}  // namespace game
