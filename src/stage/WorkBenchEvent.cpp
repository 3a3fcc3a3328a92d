#include "stage/WorkBenchEvent.h"

#include "data/SoundManager.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "stage/Interect_Object.h"
#include "tutorial/TutorialManager.h"
#include "ui/common/UIButton.h"

namespace game {

void WorkBenchEvent::Awake() {
  soundMgr = SoundManager::CheckInstance();
  animator = GetComponent<engine::Animator>();
}

void WorkBenchEvent::ResetParameter() {
  if (engine::Animator* a = animator.Get()) a->SetBool(kClickFlag, false);
}

void WorkBenchEvent::OnPointerClick(engine::PointerEventData& /*eventData*/) {
  if (!UIButton::TutorialTouchEnabled()) return;
  engine::Transform* group = GetTransform().Parent();
  if (group == nullptr) return;
  for (WorkBenchEvent* piece : group->GetGameObject().GetComponentsInChildren<WorkBenchEvent>()) {
    if (engine::Animator* a = piece->animator.Get()) a->SetBool(kClickFlag, true);
  }
  if (!soundMgr) soundMgr = SoundManager::CheckInstance();
  if (SoundManager* sound = soundMgr.Get()) sound->PlaySound(ButtonSoundType::buttonToolTip);

  engine::Transform* root = group->Parent();
  if (root == nullptr) return;
  const TutorialManager* tutorial = TutorialManager::CheckInstance();
  const bool scripted = tutorial != nullptr && tutorial->IsRunningTutorial();
  for (Interect_Object* station :
       root->GetGameObject().GetComponentsInChildren<Interect_Object>()) {
    // The station component sits on its group, or on a child of it.
    engine::Transform& at = station->GetTransform();
    if (&at == group || at.Parent() == group) {
      station->OpenPopup();
    } else {
      if (scripted) return;
      station->ClosePopupAni();
    }
  }
}

}  // namespace game
