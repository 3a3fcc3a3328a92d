#include "stage/ObjectEffect.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Random.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "ui/common/Palette.h"
#include "ui/common/UIBase.h"

namespace game {

void ObjectEffect::Fly(bool gems, engine::Transform* start, engine::Transform* target) {
  if (start == nullptr || target == nullptr) return;
  ui::Palette::RegisterAssets();
  UIBase::SetImageSprite(&GetGameObject(),
                         gems ? ui::Palette::kGemSprite : ui::Palette::kMoneySprite);
  const engine::Vector3 from = start->Position();
  const engine::Vector3 to = target->Position();
  engine::Random& random = GetWorld().GetRandom();
  // The bend: a point beside the middle of the way, to one side or the other.
  const engine::Vector3 middle = (from + to) * 0.5f;
  const engine::Vector3 across{-(to.y - from.y), to.x - from.x, 0};
  const float bend = random.Range(-0.4f, 0.4f);
  const engine::Vector3 control = middle + across * bend;
  target_ = target;
  GetTransform().SetPosition(from);
  GetGameObject().SetActive(true);
  StopCoroutine(flight_);
  flight_ = StartCoroutine(Flight(from, control, gems ? kGemSeconds : kMoneySeconds));
}

engine::Routine ObjectEffect::Flight(engine::Vector3 from, engine::Vector3 control, float seconds) {
  float elapsed = 0;
  while (true) {
    engine::Transform* target = target_.Get();
    if (target == nullptr) break;
    const engine::Vector3 to = target->Position();
    const float t = std::clamp(elapsed / seconds, 0.0f, 1.0f);
    const float u = 1 - t;
    GetTransform().SetPosition(from * (u * u) + control * (2 * u * t) + to * (t * t));
    if (t >= 1) break;
    co_await nullptr;
    elapsed += static_cast<float>(GetWorld().GetClock().DeltaTime());
  }
  GetGameObject().SetActive(false);
}

}  // namespace game
