#include "stage/Cover_Button.h"

#include <functional>

#include "data/DataManager.h"
#include "data/SoundManager.h"
#include "data/Stage_Data.h"
#include "engine/Animator.h"
#include "engine/Assets.h"
#include "engine/Log.h"
#include "engine/ParticleSystem.h"
#include "engine/World.h"
#include "stage/Direct_Table.h"
#include "stage/Interect_Object.h"
#include "stage/StageManager.h"
#include "stage/StageTemplates.h"
#include "tutorial/TutorialManager.h"
#include "ui/common/UIMenuButton.h"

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

Cover_Button* Cover_Button::FromTemplate(engine::World& world, const char* path,
                                         engine::Transform* parent) {
  auto made = engine::Assets::Instantiate<StageTemplates::Builder>(path, world, parent);
  engine::GameObject* go = made ? *made : nullptr;
  if (go == nullptr) {
    engine::Log::Error("Stage: no template {}", path);
    return nullptr;
  }
  Cover_Button* cover = go->GetComponent<Cover_Button>();
  // A template without the cover still opens when tapped.
  if (cover == nullptr) cover = go->AddComponent<Cover_Button>();
  return cover;
}

int Cover_Button::StaffDepth(const engine::Transform* slot) {
  return slot != nullptr ? Trunc(-999.0f * slot->Position().y) : 0;
}

void Cover_Button::PlaceOver(engine::Transform* target, int depth, buttonType type) {
  if (target == nullptr) return;
  if (auto* group = GetGameObject().GetComponent<engine::SortingGroup>()) {
    group->SetSortingOrder(group->SortingOrder() + depth);
  }
  bType = type;
  GetTransform().SetParent(target->Parent(), false);
}

void Cover_Button::SetTable(engine::Transform* table, std::int32_t count) {
  purpose = table;
  remainCount = count;
  PlaceOver(table, table != nullptr ? Trunc(-1000.0f * table->Position().y) : 0, buttonType::table);
}

void Cover_Button::SetOpenTarget(engine::Transform* target, bool dia) {
  // A bench cover draws over the bench's own furniture.
  const int depth = target != nullptr ? 100 - Trunc(1000.0f * (target->Position().y - 1)) : 0;
  PlaceOver(target, depth, dia ? buttonType::workBenchGem : buttonType::workBench);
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
    case buttonType::workBenchGem: {
      engine::Transform* group = GetTransform().Parent();
      auto* station = group != nullptr
                          ? group->GetGameObject().GetComponentInChildren<Interect_Object>()
                          : nullptr;
      if (station != nullptr) {
        station->WorkBenchOpen();
      } else {
        engine::Log::Error("Bench cover: no station under its parent");
      }
      return;
    }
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

void Cover_Button::StartRemove() {
  if (!isTouchEnabled || !IsBenchCover()) return;
  opening_ = StartCoroutine(Remove());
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

void Cover_Button::LeaveGemOffer() {
  engine::Transform* parent = GetTransform().Parent();
  auto made = engine::Assets::Instantiate<StageTemplates::Builder>(StageTemplates::kGemOffer,
                                                                   GetWorld(), parent);
  engine::GameObject* offer = made ? *made : nullptr;
  if (offer == nullptr) {
    engine::Log::Error("Stage: no template {}", StageTemplates::kGemOffer);
    return;
  }
  const engine::Vector3 at = GetTransform().Position();
  offer->GetTransform().SetPosition({at.x, at.y + kGemOfferRise, 0});
  if (auto* bubble = offer->GetComponent<UIMenuButton>()) bubble->StartGaugeBar();
}

engine::Routine Cover_Button::Remove() {
  if (bType == buttonType::workBenchGem) LeaveGemOffer();
  BeginOpening();
  DataManager* data = DataManager::CheckInstance();
  TutorialManager* tutorial = TutorialManager::CheckInstance();
  const Stage_Data* stage = data != nullptr ? data->GetCurrentStageData() : nullptr;
  if (tutorial != nullptr && stage != nullptr && stage->stage_num == 2 &&
      data->GetTutorialStep() == kTutorialGuideStep) {
    if (data->AbGroup == "A") {
      tutorial->targets[kTutorialGuideSlot] = nullptr;
    } else {
      tutorial->PlayStep(kTutorialGuideStep);
    }
  }
  ShowParticles(false);
  co_await Fade(kBenchFadeSpeed);
}

engine::Routine Cover_Button::CreateCharacter() {
  BeginOpening();
  ShowParticles(true);
  engine::Ref<engine::Animator> box(GetComponentInChildren<engine::Animator>(true));
  // Without a box animation, or one without the open state, there is nothing to wait for.
  co_await engine::WaitForNormalizedTime(box, 0.5f, kOpenState);
  if (StageManager* stage = StageManager::CheckInstance()) {
    stage->CreateCharacter(static_cast<int>(bType), &GetTransform());
  }
  characterMade_ = true;
  co_await engine::WaitForNormalizedTime(box, 1.0f);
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
