#include "engine/ParticleSystem.h"

#include "engine/World.h"

namespace engine {

void ParticleSystem::Play(bool withChildren) {
  if (withChildren) {
    for (auto* p : GetComponentsInChildren<ParticleSystem>(true)) p->Play(false);
    return;
  }
  playing_ = true;
  time_ = 0;
}

void ParticleSystem::Stop(bool withChildren) {
  if (withChildren) {
    for (auto* p : GetComponentsInChildren<ParticleSystem>(true)) p->Stop(false);
    return;
  }
  playing_ = false;
}

ParticleSystemRenderer& ParticleSystem::GetRenderer() {
  if (auto* r = GetComponent<ParticleSystemRenderer>()) return *r;
  return *GetGameObject().AddComponent<ParticleSystemRenderer>();
}

void ParticleSystem::OnEnable() {
  if (playOnAwake_) Play(false);
}

void ParticleSystem::OnDisable() {
  playing_ = false;
}

void ParticleSystem::Update() {
  if (!playing_) return;
  time_ += GetWorld().GetClock().DeltaTime();
  // Frame times summed fall a hair short of round durations.
  if (!loop_ && time_ + 1e-9 >= duration_) playing_ = false;
}

}  // namespace engine
