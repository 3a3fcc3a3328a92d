#pragma once

#include <string_view>

#include "engine/World.h"

namespace game {

// The scene the game starts in: the persistent managers, in the order their wake steps
// read one another, and the terms pop-up under a persistent object.
inline constexpr std::string_view kFirstScene = "Start";

// Registers the first scene, the title, the loading scene and one stage scene for every
// row of the stage table.
void RegisterGameScenes(engine::World& world);

void BuildFirstScene(engine::World& world);
// The first scene's sound manager with one source a sound, named after its sound.
void BuildSoundManager(engine::World& world);
// "GameLoading": the touch prompt.
void BuildTitleScene(engine::World& world);
// "StageLoading": the icon and line shown between two stages.
void BuildLoadingScene(engine::World& world);
// "Stage_{location}_{stage}".
void BuildStageScene(engine::World& world, int location, int stage);

}  // namespace game
