#pragma once

#include "engine/Transform.h"
#include "stage/StageManager.h"
#include "ui/UIMain.h"

namespace game {

// The special pop-ups' reward flights: `count` icons of T (int gems, CustomNumeric money)
// from `start` to the HUD's counter for T. Nothing without a stage.
template <typename T>
void FlyRewardToHud(StageManager* stage, T value, engine::Transform* start, int count) {
  if (stage == nullptr) return;
  UIMain* hud = stage->GetMainUI();
  engine::Transform* target = hud != nullptr ? hud->GetEffectTarget(value) : nullptr;
  stage->MakeVezierEffectUI(value, target, start, count);
}

}  // namespace game
