#include "stage/Cover_Button.h"

#include <functional>

#include "data/DataManager.h"
#include "data/SoundManager.h"
#include "engine/Animator.h"
#include "engine/ParticleSystem.h"
#include "engine/World.h"
#include "stage/Direct_Table.h"
#include "stage/StageManager.h"
#include "tutorial/TutorialManager.h"

namespace game {
namespace {

int Trunc(float v) {
  return static_cast<int>(v);
}

SoundManager* Sound() {
  return SoundManager::CheckInstance();
}

}  // namespace

void Cover_Button::Awake() {
  sprites.clear();
  for (engine::SpriteRenderer* r : GetComponentsInChildren<engine::SpriteRenderer>(true)) {
    sprites.emplace_back(r);
  }
  benchNum = 0;
}

void Cover_Button::Start() {
  TutorialManager* tutorial = TutorialManager::CheckInstance();
  DataManager* data = DataManager::CheckInstance();
  if (tutorial == nullptr || data == nullptr || !tutorial->IsRunningTutorial()) return;
  if (data->GetTutorialStep() != kTutorialGuideStep || data->AbGroup != "A") return;
  engine::Transform& self = GetTransform();
  if (self.ChildCount() > 3) tutorial->targets[kTutorialGuideSlot] = self.GetChild(3);
}

int Cover_Button::SortingOrder() const {
  auto* group = GetGameObject().GetComponent<engine::SortingGroup>();
  return group != nullptr ? group->SortingOrder() : 0;
}

void Cover_Button::PlaceOver(engine::Transform* target, float depthPerY, buttonType type) {
  if (target == nullptr) return;
  if (auto* group = GetGameObject().GetComponent<engine::SortingGroup>()) {
    group->SetSortingOrder(group->SortingOrder() + Trunc(depthPerY * target->Position().y));
  }
  bType = type;
  GetTransform().SetParent(target->Parent(), false);
}

void Cover_Button::SetTable(engine::Transform* table, std::int32_t count) {
  purpose = table;
  remainCount = count;
  PlaceOver(table, -1000.0f, buttonType::table);
}

void Cover_Button::OnPointerClick(engine::PointerEventData& /*eventData*/) {
  if (!isTouchEnabled) return;
  buttonAction.Invoke();
  // The action list may have opened or removed the cover already.
  if (!isTouchEnabled || IsDestroying()) return;
  if (SoundManager* sound = Sound()) sound->PlaySound(EffectSoundType::effectCoverBox);
  switch (bType) {
    case buttonType::server:
    case buttonType::chef:
      if (StageManager* stage = StageManager::CheckInstance()) {
        stage->CreateCharacterClick();
      } else {
        CreateStart();
      }
      return;
    case buttonType::table:
      PreTableSet();
      return;
    case buttonType::workBench:
    case buttonType::workBenchGem:
      // Bench covers are opened by their station.
      return;
  }
}

void Cover_Button::CreateStart() {
  if (!isTouchEnabled || !IsStaffCover()) return;
  opening_ = StartCoroutine(CreateCharacter());
}

void Cover_Button::PreTableSet() {
  if (!isTouchEnabled || bType != buttonType::table) return;
  opening_ = StartCoroutine(CreateTable());
}

void Cover_Button::BeginOpening() {
  isTouchEnabled = false;
  if (engine::GameObject* bubble = popup.Get()) bubble->SetActive(false);
  if (auto* box = GetComponentInChildren<engine::Animator>(true)) box->SetBool(kOpenFlag, true);
}

void Cover_Button::ShowParticles(bool drawAbove) {
  auto* particles = GetComponentInChildren<engine::ParticleSystem>(true);
  if (particles == nullptr) return;
  if (drawAbove) particles->GetRenderer().SetSortingOrder(SortingOrder() + 20);
  particles->GetGameObject().SetActive(true);
  particles->Play();
}

engine::Routine Cover_Button::CreateCharacter() {
  BeginOpening();
  ShowParticles(true);
  engine::Ref<engine::Animator> box(GetComponentInChildren<engine::Animator>(true));
  // Without a box animation there is nothing to wait for.
  std::function<bool()> opening = [box] {
    engine::Animator* a = box.Get();
    return a == nullptr || a->GetCurrentAnimatorStateInfo(0).IsName(kOpenState);
  };
  co_await engine::WaitUntil(opening);
  std::function<bool()> halfWay = [box] {
    engine::Animator* a = box.Get();
    return a == nullptr || a->GetCurrentAnimatorStateInfo(0).normalizedTime >= 0.5f;
  };
  co_await engine::WaitUntil(halfWay);
  if (StageManager* stage = StageManager::CheckInstance()) {
    stage->CreateCharacter(static_cast<int>(bType), &GetTransform());
  }
  characterMade_ = true;
  std::function<bool()> played = [box] {
    engine::Animator* a = box.Get();
    return a == nullptr || a->GetCurrentAnimatorStateInfo(0).normalizedTime >= 1.0f;
  };
  co_await engine::WaitUntil(played);
  co_await Fade(kStaffFadeSpeed);
}

engine::Routine Cover_Button::CreateTable() {
  BeginOpening();
  if (SoundManager* sound = Sound()) sound->VibeOnce();
  ShowParticles(false);
  StageManager* stage = StageManager::CheckInstance();
  int opened = 0;
  if (engine::Transform* table = purpose.Get()) {
    // A table opened meanwhile already registered its chairs; set up twice, it would seat two
    // guests on each.
    const bool wasOpen = table->GetGameObject().ActiveSelf();
    table->GetGameObject().SetActive(true);
    if (auto* fixture = table->GetGameObject().GetComponent<Direct_Table>()) {
      if (!wasOpen) fixture->TableSet();
      opened = fixture->NewChairSet(remainCount);
    }
  }
  if (stage != nullptr) {
    if (opened != remainCount) stage->Load_Tables(static_cast<float>(remainCount - opened));
    stage->Update_Customer_Count(opened);
  }
  co_await Fade(kTableFadeSpeed);
}

engine::Routine Cover_Button::Fade(float speed) {
  while (true) {
    // A cover without sprites has nothing to show fading.
    engine::SpriteRenderer* first = sprites.empty() ? nullptr : sprites.front().Get();
    if (first == nullptr || first->GetColor().a <= 0) break;
    const float step = speed * static_cast<float>(GetWorld().GetClock().DeltaTime());
    for (const auto& ref : sprites) {
      if (engine::SpriteRenderer* r = ref.Get()) {
        engine::Color c = r->GetColor();
        c.a = c.a - step > 0 ? c.a - step : 0;
        r->SetColor(c);
      }
    }
    co_await engine::NextFrame{};
  }
  GetWorld().Destroy(&GetGameObject());
}

}  // namespace game
