#include "stage/BG_Scroll.h"

#include "engine/Log.h"
#include "engine/Screen.h"
#include "engine/World.h"

namespace game {

void BG_Scroll::Start() {
  engine::Log::Info("Screen width : {}", engine::Screen::Width());
  for (const auto& ref : backgrounds) {
    if (engine::RectTransform* tile = ref.Get()) totalSize += tile->GetRect().width;
  }
  if (engine::RectTransform* drifting = moveObject.Get()) {
    startPosition = drifting->LocalPosition();
  }
}

void BG_Scroll::Update() {
  const float width = static_cast<float>(engine::Screen::Width());
  const float height = static_cast<float>(engine::Screen::Height());
  for (const auto& ref : backgrounds) {
    engine::RectTransform* tile = ref.Get();
    if (tile == nullptr) continue;
    engine::Vector3 p = tile->LocalPosition();
    p.x -= speed;
    if (p.x + (width / 2 + tile->GetRect().width / 2) < 0) p.x += totalSize + diff;
    tile->SetLocalPosition(p);
  }
  engine::RectTransform* drifting = moveObject.Get();
  if (drifting == nullptr) return;
  engine::Vector3 p = drifting->LocalPosition();
  p.x -= speed;
  if (diff + width / 2 + p.x < 0) {
    p.x += width;
    p.y += static_cast<float>(GetWorld().GetRandom().Range(-150, 150));
    if (p.y < -(height / 2) || p.y < -350) p = startPosition;
  }
  drifting->SetLocalPosition(p);
}

}  // namespace game
