#include "netlib/app/Sync.h"

#include <typeindex>

#include "engine/Log.h"
#include "engine/World.h"

namespace App {
namespace {

engine::Ref<engine::Object>& Slot(engine::World& world) {
  return world.InstanceSlot(std::type_index(typeid(Sync)));
}

}  // namespace

Sync* Sync::getInstance() {
  engine::World& world = engine::World::Current();
  engine::Ref<engine::Object>& slot = Slot(world);
  if (engine::Object* alive = slot.Get()) return static_cast<Sync*>(alive);
  Sync* found = world.FindObjectOfType<Sync>(true);
  if (found == nullptr) {
    engine::GameObject* go = world.CreateGameObject("Sync");
    found = go->AddComponent<Sync>();
  }
  slot = engine::Ref<engine::Object>(found);
  return found;
}

void Sync::Awake() {
  engine::Ref<engine::Object>& slot = Slot(GetWorld());
  engine::Object* current = slot.Get();
  if (current == nullptr) {
    slot = engine::Ref<engine::Object>(this);
    engine::DontDestroyOnLoad(&GetGameObject());
  } else if (current == static_cast<engine::Object*>(this)) {
    engine::DontDestroyOnLoad(&GetGameObject());
  } else {
    engine::Destroy(&GetGameObject());
  }
}

void Sync::ManualSync(bool /*_isAsync*/, bool /*_checkAny*/) {
  if (!isInit) {
    engine::Log::Info("Sync skipped: not connected");
    return;
  }
}

void Sync::ForceSync(bool /*_isAsync*/, bool /*_onEvent*/) {
  if (!isInit) {
    engine::Log::Info("Save sync skipped: not connected");
    return;
  }
}

std::optional<engine::DateTime> Sync::LastSyncDateTime() const {
  return std::nullopt;
}

std::optional<std::string> Sync::InGameData() const {
  return std::nullopt;
}

}  // namespace App
