#include "data/StageSceneLoad.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "scenes/GameScenes.h"
#include "ui/common/CommonPopupBase.h"
#include "ui/common/UIBuild.h"

namespace game {

void BuildLoadingScene(engine::World& world) {
  using ui::Place;
  engine::Canvas* canvas = ui::ScreenCanvas(world, "Canvas", 0);
  engine::RectTransform* root = ui::Node(canvas->GetTransform(), "StageSceneLoad");
  root->GetGameObject().SetActive(false);
  engine::RectTransform* backdrop = ui::Node(*root, "backdrop");
  backdrop->GetGameObject().AddComponent<engine::Image>()->SetColor(ui::Palette::kBackdrop);

  engine::RectTransform* icon =
      ui::Node(*root, "stageIcon", Place{{0, 0}, {100, 100}, {0.5f, 0.55f}});
  engine::Text* label = ui::Label(*root, "ment", "", Place{{0, 0}, {900, 80}, {0.5f, 0.35f}},
                                  ui::Palette::kBodySize, ui::Palette::kText, /*bold=*/true);

  auto* loading = root->GetGameObject().AddComponent<StageSceneLoad>();
  loading->stageIcon = icon->GetGameObject().AddComponent<engine::Image>();
  loading->ment = label;
  root->GetGameObject().SetActive(true);
  BuildCommonPopupBase(world);
}

}  // namespace game
