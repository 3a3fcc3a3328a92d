#include "data/StageSceneLoad.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "scenes/GameScenes.h"
#include "scenes/SceneParts.h"

namespace game {

void BuildLoadingScene(engine::World& world) {
  engine::Canvas* canvas = MakeCanvas(world, "Canvas", 0);
  engine::RectTransform* root = MakeRect(world, "StageSceneLoad", canvas, /*stretch=*/true);
  root->GetGameObject().SetActive(false);

  engine::RectTransform* icon = MakeRect(world, "stageIcon", root);
  icon->SetAnchors({0.5f, 0.55f}, {0.5f, 0.55f});
  engine::RectTransform* label = MakeRect(world, "ment", root);
  label->SetAnchors({0.5f, 0.35f}, {0.5f, 0.35f});
  label->SetSizeDelta({900, 80});

  auto* loading = root->GetGameObject().AddComponent<StageSceneLoad>();
  loading->stageIcon = icon->GetGameObject().AddComponent<engine::Image>();
  loading->ment = label->GetGameObject().AddComponent<engine::Text>();
  root->GetGameObject().SetActive(true);
}

}  // namespace game
