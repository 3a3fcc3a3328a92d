#pragma once

#include <cstdint>
#include <typeinfo>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/TypeName.h"
#include "engine/World.h"

namespace game {

// Base of every manager: one reachable instance per manager type, found or
// made on demand. Whether an instance lives for the whole run is decided by
// its wake step: managers whose Awake runs this one's first become persistent,
// the others live with their scene.
//
// The instance is kept per world (a static slot keyed by the world), so that a
// fresh world starts with no managers.
template <typename T>
class Singleton : public engine::Behaviour {
 public:
  // The registered instance, else the first one found in the loaded scene or
  // the persistent set (inactive objects included), else a new one on a new
  // object named after the type. Never empty.
  static T* getInstance() {
    if (T* found = CheckInstance()) return found;
    engine::World& world = engine::World::Current();
    engine::GameObject* go = world.CreateGameObject(engine::TypeName<T>());
    // Its wake step runs here; a persistent kind registers itself in it.
    T* created = go->template AddComponent<T>();
    Slot(world) = engine::Ref<engine::Object>(created);
    return created;
  }

  // Like getInstance, but never makes one: empty when no scene holds a T.
  static T* CheckInstance() {
    engine::World& world = engine::World::Current();
    engine::Ref<engine::Object>& slot = Slot(world);
    if (engine::Object* alive = slot.Get()) return static_cast<T*>(alive);
    // A manager that the scene lacks may be asked for every frame: the search over every
    // object runs again only once objects or components were made or moved since it found
    // none.
    static uint64_t missingWorld = 0;
    static uint64_t missingAt = 0;
    if (missingWorld == world.Id() && missingAt == world.PopulationRevision()) return nullptr;
    T* found = world.FindObjectOfType<T>(true);
    if (found) {
      slot = engine::Ref<engine::Object>(found);
    } else {
      missingWorld = world.Id();
      missingAt = world.PopulationRevision();
    }
    return found;
  }

 protected:
  // The base wake step: the first instance registers and becomes persistent; a
  // later one takes its whole object with it at the end of the frame (its own
  // wake step still runs on); the registered instance waking late (it was found
  // by a look-up first) stays with its scene.
  void Awake() override {
    engine::Ref<engine::Object>& slot = Slot(GetWorld());
    T* self = static_cast<T*>(this);
    engine::Object* current = slot.Get();
    if (!current) {
      slot = engine::Ref<engine::Object>(self);
      engine::DontDestroyOnLoad(&GetGameObject());
    } else if (current != static_cast<engine::Object*>(self)) {
      engine::Destroy(&GetGameObject());
    }
  }

 private:
  static engine::Ref<engine::Object>& Slot(engine::World& world) {
    // The map look-up is done once per world; managers are asked for often.
    static uint64_t cachedWorld = 0;
    static engine::Ref<engine::Object>* cached = nullptr;
    if (cachedWorld != world.Id()) {
      cached = &world.InstanceSlot(typeid(T));
      cachedWorld = world.Id();
    }
    return *cached;
  }
};

}  // namespace game
