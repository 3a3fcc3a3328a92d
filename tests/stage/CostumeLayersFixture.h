#pragma once

#include <string>

#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/SpriteRenderer.h"
#include "engine/World.h"
#include "stage/characters/CharacterCostume.h"

namespace game::testing {

// A figure's costume component with all six world layers, each on a rectangle.
inline CharacterCostume* AddCostumeLayers(engine::World& world, engine::GameObject& figure) {
  auto* wardrobe = figure.AddComponent<CharacterCostume>();
  auto layer = [&](const char* name) {
    engine::GameObject* go =
        world.CreateGameObjectWith<engine::RectTransform>(name, &figure.GetTransform());
    return engine::Ref<engine::SpriteRenderer>(go->AddComponent<engine::SpriteRenderer>());
  };
  wardrobe->costumeSpHat = layer("Hat");
  wardrobe->costumeSpHatBack = layer("HatBack");
  wardrobe->costumeSpTunic = layer("Tunic");
  wardrobe->costumeSpTunicFront = layer("TunicFront");
  wardrobe->costumeSpTunicBack = layer("TunicBack");
  wardrobe->costumeSpAcc = layer("Acc");
  return wardrobe;
}

// The picture a layer shows: its sprite's path, empty without one.
inline std::string Picture(const engine::SpriteRenderer* layer) {
  if (layer == nullptr || !layer->GetSprite()) return "";
  return layer->GetSprite()->path;
}

}  // namespace game::testing
