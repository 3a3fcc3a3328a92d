#pragma once

#include <string>
#include <string_view>

#include "stage/StageLayout.h"

namespace game {

// Reads stage layouts (JSON) and checks them before a scene is built on them, so that a
// broken file is reported by name and field instead of leaving a floor that fails later.
class StageLayoutReader {
 public:
  // "stages/Stage_{location}_{stage}.json" under the assets.
  static std::string AssetPath(int location, int stage);
  // The layout of that stage; the file must say the same location and stage.
  static StageLayout Load(int location, int stage);
  // Any layout asset by path (tests use a small one of their own).
  static StageLayout LoadAsset(const std::string& assetPath);
  // `file` only names the source in messages.
  static StageLayout Parse(std::string_view text, const std::string& file);
};

}  // namespace game
