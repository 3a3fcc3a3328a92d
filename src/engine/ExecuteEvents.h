#pragma once

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/TypeName.h"

namespace engine {

// Sends one pointer event to the handlers of one object, or of the first object up a
// hierarchy that has any. Handlers that are not live (disabled, inactive) are skipped; an
// exception in one is logged and the others still run.
class ExecuteEvents {
 public:
  template <typename Handler>
  static bool CanHandle(const GameObject& go) {
    for (Handler* h : go.GetComponents<Handler>()) {
      if (IsLive(h)) return true;
    }
    return false;
  }

  // Every live handler on this object alone; true when there was one.
  template <typename Handler, typename Call>
  static bool Execute(GameObject* go, Call&& call) {
    if (!go) return false;
    bool any = false;
    for (Handler* h : go->GetComponents<Handler>()) {
      if (!IsLive(h)) continue;
      any = true;
      try {
        call(*h);
      } catch (const std::exception& e) {
        Log::Error("Exception in pointer handler {} on '{}': {}", TypeName(typeid(*h)), go->Name(),
                   e.what());
      }
    }
    return any;
  }

  // The object itself or its nearest parent with a live handler; null when none.
  template <typename Handler>
  static GameObject* GetEventHandler(GameObject* go) {
    for (Transform* t = go ? &go->GetTransform() : nullptr; t; t = t->Parent()) {
      if (CanHandle<Handler>(t->GetGameObject())) return &t->GetGameObject();
    }
    return nullptr;
  }

  // Sends to GetEventHandler's object; returns it (null when nobody took it).
  template <typename Handler, typename Call>
  static GameObject* ExecuteHierarchy(GameObject* go, Call&& call) {
    GameObject* target = GetEventHandler<Handler>(go);
    if (target) Execute<Handler>(target, call);
    return target;
  }

 private:
  template <typename Handler>
  static bool IsLive(Handler* h) {
    auto* b = dynamic_cast<Behaviour*>(h);
    return !b || b->IsActiveAndEnabled();
  }
};

}  // namespace engine
