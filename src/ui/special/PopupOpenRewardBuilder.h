#pragma once

namespace engine {
class GameObject;
class Transform;
class World;
}  // namespace engine

namespace game {

class PopupOpenReward;

// The new-menu reward offer on a canvas of its own above the HUD, hidden until a gem bubble
// is tapped.
PopupOpenReward* BuildPopupOpenReward(engine::World& world);

// The gem bubble left over a new dish's first bench: a world button with its gauge, which
// the cover's opening starts.
engine::GameObject* BuildGemOffer(engine::World& world, engine::Transform* parent);

}  // namespace game
