/*
 * On waking, shows the icon of the user's current location and stage and sets the loading line.
 * The two are independent: a missing image, user record or picture skips only the icon.
 */
#include "data/StageSceneLoad.h"

#include <fmt/format.h>

#include "data/DataManager.h"
#include "data/LanguageData.h"
#include "engine/Assets.h"

namespace game {

std::string StageSceneLoad::StageIconPath(int location, int stage) {
  return fmt::format("Map/stage_icon_{}_{}", location, stage);
}

void StageSceneLoad::Awake() {
  dataMgr = DataManager::getInstance();
  engine::Image* icon = stageIcon.Get();
  if (icon != nullptr && dataMgr->all_data.user) {
    const User_Data& user = *dataMgr->all_data.user;
    // A path that names no picture leaves the icon as it was.
    if (auto sprite = engine::Assets::LoadSprite(StageIconPath(user.localNum, user.stageNum))) {
      icon->SetSprite(std::move(sprite));
      // Must follow SetSprite, since the native size is taken from the sprite now set.
      icon->SetNativeSize();
    }
  }
  if (engine::Text* label = ment.Get()) label->SetText(LanguageData::LoadStr("loading_stage"));
}

}  // namespace game
