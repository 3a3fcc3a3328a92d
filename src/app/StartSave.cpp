#include "app/StartSave.h"

#include <stdexcept>
#include <string>

#include "data/DataManager.h"
#include "data/SaveJson.h"
#include "engine/Assets.h"
#include "engine/DataDirectory.h"
#include "engine/Log.h"
#include "engine/Services.h"

namespace game {

All_Data StartSave::Load() {
  std::optional<std::string> text = engine::Assets::LoadText(kAsset);
  if (!text) throw std::runtime_error("start save: no asset " + std::string(kAsset));
  All_Data data;
  try {
    data = SaveJson::FromJson<All_Data>(*text);
  } catch (const std::exception& e) {
    throw std::runtime_error("start save: " + std::string(kAsset) + " is not a save: " + e.what());
  }
  if (!data.user) throw std::runtime_error("start save: " + std::string(kAsset) + " has no user");
  return data;
}

bool StartSave::WriteIfNoSave(const engine::DateTime& utcNow) {
  const engine::DataDirectory& dir = engine::Services::GetData();
  // A save that is there, readable or not, is the player's: the data manager deals with it.
  if (dir.Exists(DataManager::kSaveFile)) return false;
  All_Data data = Load();
  // Last seen now, so the first visit neither counts as a new day nor earns offline.
  data.user->lastActiveTime = utcNow;
  try {
    dir.CreateDirectories(DataManager::kSaveDirectory);
    dir.WriteText(DataManager::kSaveFile, DataManager::EncodeSave(data));
  } catch (const std::exception& e) {
    // A read-only or full data directory: the game plays from it all the same, and its
    // saves keep trying to write it.
    engine::Log::Warning("The start save could not be written ({}); playing from it unsaved",
                         e.what());
    DataManager::StartFromIfNoSave(std::move(data));
  }
  return true;
}

}  // namespace game
