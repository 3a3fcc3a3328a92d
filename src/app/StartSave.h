#pragma once

#include <string_view>

#include "data/All_Data.h"
#include "engine/DateTime.h"

namespace game {

// The starting save kept with the sample data: a player on the first stage with the
// tutorial done, the first dish learned and a chef and a server hired, so that a run
// without a screen serves guests from its first minute.
class StartSave {
 public:
  // Under the assets root, as plain JSON of the save tree.
  static constexpr std::string_view kAsset = "saves/StartSave.json";

  // Throws std::runtime_error "start save: ..." when the asset is missing or not a save.
  static All_Data Load();
  // Writes the start save as the game's save file when the data directory holds none yet,
  // last active at utcNow; where the directory takes no file, the game starts from it in
  // memory. False, with nothing done, when a save file is there.
  static bool WriteIfNoSave(const engine::DateTime& utcNow);
};

}  // namespace game
