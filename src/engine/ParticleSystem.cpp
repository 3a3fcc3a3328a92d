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
  if (!loop_ && time_ >= duration_) playing_ = false;
}

}  // namespace engine
