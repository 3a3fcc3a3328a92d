#include "stage/TouchToWorldRaycaster.h"

#include "engine/EventSystem.h"
#include "engine/ExecuteEvents.h"
#include "engine/GameObject.h"
#include "engine/Log.h"

namespace game {

void TouchToWorldRaycaster::OnPointerClick(engine::PointerEventData& eventData) {
  engine::Log::Info("Clicked on: {}", GetGameObject().Name());
  PassEventToNextTarget(eventData);
}

void TouchToWorldRaycaster::PassEventToNextTarget(engine::PointerEventData& eventData) {
  for (const engine::RaycastResult& hit :
       engine::EventSystem::Current().RaycastAll(eventData.position)) {
    if (hit.gameObject == nullptr || hit.gameObject == &GetGameObject()) continue;
    engine::ExecuteEvents::Execute<engine::PointerClickHandler>(
        hit.gameObject,
        [&eventData](engine::PointerClickHandler& handler) { handler.OnPointerClick(eventData); });
    return;
  }
}

}  // namespace game
