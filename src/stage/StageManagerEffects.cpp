#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "stage/ObjectEffect.h"
#include "stage/StageManager.h"
#include "ui/UIMain.h"

namespace game {
namespace {

// The camera that draws the HUD: the first one on the HUD's parent or below it; none on an
// overlay HUD, whose units are screen pixels.
const engine::Camera* HudCamera(const UIMain* hud) {
  if (hud == nullptr) return nullptr;
  const engine::Transform* parent = hud->GetTransform().Parent();
  const engine::GameObject& root =
      parent != nullptr ? parent->GetGameObject() : hud->GetGameObject();
  return root.GetComponentInChildren<engine::Camera>();
}

// The stage pool's loop with the HUD camera for the target, for one kind of mover.
template <typename Move>
void FlyOnStagePool(StageManager& stage, engine::Transform* target, engine::Transform* start,
                    int count, Move move) {
  if (start == nullptr || target == nullptr) return;
  const engine::Camera* camera = HudCamera(stage.GetMainUI());
  ObjectEffect::FlyFromPool(stage.effectPool, stage.effects.Get(), count,
                            [&](ObjectEffect& icon) { move(icon, camera); });
}

}  // namespace

template <typename T>
void StageManager::MakeVezierEffect(T rewardVal, engine::Transform* target,
                                    engine::Transform* start, int count) {
  FlyOnStagePool(*this, target, start, count, [&](ObjectEffect& icon, const engine::Camera* c) {
    icon.MoveToTarget(rewardVal, start, target, c);
  });
}

template <typename T>
void StageManager::MakeVezierEffectUI(T rewardVal, engine::Transform* target,
                                      engine::Transform* start, int count) {
  FlyOnStagePool(*this, target, start, count, [&](ObjectEffect& icon, const engine::Camera* c) {
    icon.MoveUIToSCTarget(rewardVal, start, target, c);
  });
}

template <typename T>
void StageManager::MakeVezierEffectSC(T rewardVal, engine::Transform* target,
                                      engine::Transform* start, int count) {
  if (start == nullptr || target == nullptr) return;
  if (UIMain* hud = GetMainUI()) {
    hud->MakeBezierEffect(UIMain::RewardOf(rewardVal), target, start, count);
  }
}

template <typename T>
void StageManager::MakeVezierEffectUIS(T rewardVal, engine::Transform* target,
                                       engine::Transform* start, int count) {
  FlyOnStagePool(*this, target, start, count, [&](ObjectEffect& icon, const engine::Camera* c) {
    icon.MoveUIToUITarget(rewardVal, start, target, c);
  });
}

template void StageManager::MakeVezierEffect<int>(int, engine::Transform*, engine::Transform*, int);
template void StageManager::MakeVezierEffect<CustomNumeric>(CustomNumeric, engine::Transform*,
                                                            engine::Transform*, int);
template void StageManager::MakeVezierEffectUI<int>(int, engine::Transform*, engine::Transform*,
                                                    int);
template void StageManager::MakeVezierEffectUI<CustomNumeric>(CustomNumeric, engine::Transform*,
                                                              engine::Transform*, int);
template void StageManager::MakeVezierEffectSC<int>(int, engine::Transform*, engine::Transform*,
                                                    int);
template void StageManager::MakeVezierEffectSC<CustomNumeric>(CustomNumeric, engine::Transform*,
                                                              engine::Transform*, int);
template void StageManager::MakeVezierEffectUIS<int>(int, engine::Transform*, engine::Transform*,
                                                     int);

}  // namespace game
