#pragma once

#include <string>

#include "engine/Canvas.h"
#include "engine/RectTransform.h"
#include "engine/World.h"

namespace game {

// Small pieces the scene recipes share.

// A root screen canvas; higher sorting orders draw (and take touches) above lower ones.
inline engine::Canvas* MakeCanvas(engine::World& world, std::string name, int sortingOrder) {
  engine::GameObject* go = world.CreateGameObjectWith<engine::RectTransform>(std::move(name));
  auto* canvas = go->AddComponent<engine::Canvas>();
  canvas->SetSortingOrder(sortingOrder);
  return canvas;
}

// A UI rectangle under `parent`; `stretch` makes it cover its parent.
inline engine::RectTransform* MakeRect(engine::World& world, std::string name,
                                       engine::Component* parent, bool stretch = false) {
  engine::GameObject* go =
      world.CreateGameObjectWith<engine::RectTransform>(std::move(name), &parent->GetTransform());
  auto* rect = static_cast<engine::RectTransform*>(&go->GetTransform());
  if (stretch) {
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetSizeDelta({0, 0});
  }
  return rect;
}

}  // namespace game
