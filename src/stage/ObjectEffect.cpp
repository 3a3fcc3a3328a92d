#include "stage/ObjectEffect.h"

#include <algorithm>

#include "core/Extensions.h"
#include "data/SoundManager.h"
#include "engine/Assets.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Random.h"
#include "engine/RectTransform.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "stage/StageTemplates.h"
#include "ui/common/Palette.h"

namespace game {

void ObjectEffect::Awake() {
  soundMgr = SoundManager::CheckInstance();
}

engine::Vector3 ObjectEffect::CalculateBezierPoint(float t, engine::Vector3 p0, engine::Vector3 p1,
                                                   engine::Vector3 p2) {
  const float u = 1 - t;
  return p0 * (u * u) + p1 * (2 * u * t) + p2 * (t * t);
}

engine::Vector3 ObjectEffect::CalculateBezierRandomControlPoint(engine::Vector3 start,
                                                                engine::Vector3 end,
                                                                const Band& band) {
  engine::Random& random = GetWorld().GetRandom();
  const float h = random.Range(band.horizontalMin, band.horizontalMax);
  const float v = h < 0 ? random.Range(band.verticalMin1, band.verticalMax1)
                        : random.Range(band.verticalMin2, band.verticalMax2);
  const int k = random.Range(0, kBowSteps);
  return {start.x - h * static_cast<float>(k), start.y - (start.y - end.y) * v, 0};
}

void ObjectEffect::Start(bool gems, engine::Transform* start, engine::Transform* target,
                         Space startSpace, const engine::Camera* targetCamera, const Band& band) {
  if (start == nullptr || target == nullptr) return;
  if (auto* image = GetGameObject().GetComponent<engine::Image>()) {
    ui::Palette::RegisterAssets();
    Extensions::SetImgSprite(*image, gems ? ui::Palette::kGemSprite : ui::Palette::kMoneySprite,
                             true);
  }
  engine::Vector3 from = start->Position();
  if (startSpace == Space::MainCamera) {
    const engine::Camera* main = engine::Camera::Main();
    const engine::Vector2 screen = engine::RectTransform::WorldToScreenPoint(main, from);
    from = {screen.x, screen.y, from.z};
  }
  const engine::Vector3 targetWorld = target->Position();
  const engine::Vector2 targetScreen =
      engine::RectTransform::WorldToScreenPoint(targetCamera, targetWorld);
  const engine::Vector3 to{targetScreen.x, targetScreen.y, targetWorld.z};
  GetTransform().SetPosition({from.x, from.y, GetTransform().Position().z});
  GetGameObject().SetActive(true);
  const engine::Vector3 here = GetTransform().Position();
  const engine::Vector3 control = CalculateBezierRandomControlPoint(here, to, band);
  StopCoroutine(flight_);
  flight_ =
      StartCoroutine(MoveAlongBezierCurve(here, control, to, gems ? kGemSeconds : kMoneySeconds));
}

engine::Routine ObjectEffect::MoveAlongBezierCurve(engine::Vector3 start, engine::Vector3 control,
                                                   engine::Vector3 end, float duration) {
  float elapsed = 0;
  const float seconds =
      GetWorld().GetRandom().Range(duration - kSecondsSpread, duration + kSecondsSpread);
  const float originalZ = GetTransform().Position().z;
  if (soundMgr != nullptr) soundMgr->PlaySound(EffectSoundType::effectGoodsDrop);
  while (elapsed < seconds) {
    elapsed += static_cast<float>(GetWorld().GetClock().DeltaTime());
    const float t = std::clamp(elapsed / seconds, 0.0f, 1.0f);
    const engine::Vector3 at = CalculateBezierPoint(t, start, control, end);
    GetTransform().SetPosition({at.x, at.y, originalZ});
    co_await nullptr;
  }
  GetTransform().SetPosition({end.x, end.y, originalZ});
  GetGameObject().SetActive(false);
  if (soundMgr != nullptr) soundMgr->PlaySound(EffectSoundType::effectGoodsSum);
}

int ObjectEffect::FlyFromPool(std::vector<engine::Ref<engine::GameObject>>& pool,
                              engine::Transform* parent, int count,
                              const std::function<void(ObjectEffect&)>& fly) {
  int started = 0;
  if (count < 1) return 0;
  for (const engine::Ref<engine::GameObject>& held : pool) {
    engine::GameObject* icon = held.Get();
    if (icon == nullptr || icon->ActiveSelf()) continue;
    if (auto* flight = icon->GetComponent<ObjectEffect>()) {
      fly(*flight);
      if (++started >= count) return started;
    }
  }
  // Every icon of the pool is busy (those just started are shown now): the rest are new.
  while (started < count && parent != nullptr) {
    auto made = engine::Assets::Instantiate<StageTemplates::Builder>(StageTemplates::kGoods,
                                                                     parent->GetWorld(), parent);
    engine::GameObject* icon = made ? *made : nullptr;
    auto* flight = icon != nullptr ? icon->GetComponent<ObjectEffect>() : nullptr;
    if (flight == nullptr) break;
    fly(*flight);
    pool.emplace_back(icon);
    ++started;
  }
  return started;
}

}  // namespace game
