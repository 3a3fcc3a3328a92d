#pragma once

#include "engine/World.h"
#include "stage/StageLayout.h"
#include "stage/StageSceneInfo.h"
#include "stage/StageTemplates.h"

namespace game {

// Registers what each of the stage's templates (StageTemplates) builds.
void RegisterStageTemplates();

// Builds the floor of a stage from its layout into the current scene: camera, walk grid
// ("Col") and walls (layer "bg"), guests' start and exit, staff slots, tables or the
// drive-through counter, kitchen counters and menu stations. Fixtures are left to be set
// up by the stage manager.
StageSceneInfo* BuildStageFloor(engine::World& world, const StageLayout& layout);

}  // namespace game
