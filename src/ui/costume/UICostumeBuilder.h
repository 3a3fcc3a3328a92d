#pragma once

namespace engine {
class GameObject;
class Transform;
class World;
}  // namespace engine

namespace game {

class UICostume;

// The costume screen under the HUD's screens, hidden until the HUD's costume button shows
// it, with its pop-ups; the grid's cell and the pop-ups' ability row are registered as
// templates.
UICostume* BuildUICostume(engine::Transform& screens);

// One costume cell (UICostumeListDP) under `parent`, 170 x 170, anchored at its upper-left
// corner: for any screen that shows a costume.
engine::GameObject* BuildCostumeCell(engine::World& world, engine::Transform* parent);

// A costume's info pop-up, read-only (a PopupCostume of kind costume_info), hidden under
// `parent`, for screens outside the wardrobe; its close button is its first button.
engine::GameObject* BuildCostumeInfoPopup(engine::Transform& parent);

// One ability row (UIAbilityDP) under `parent`: for any screen that lists abilities.
engine::GameObject* BuildAbilityRow(engine::World& world, engine::Transform* parent);

}  // namespace game
