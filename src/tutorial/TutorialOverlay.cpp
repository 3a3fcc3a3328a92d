#include "tutorial/TutorialOverlay.h"

#include <array>
#include <string>

#include "engine/Canvas.h"
#include "engine/Image.h"
#include "engine/Mask.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "stage/Direct_Table.h"
#include "stage/MainCamera.h"
#include "stage/StageSceneInfo.h"
#include "tutorial/CustomUnmask.h"
#include "tutorial/CustomUnmaskRaycastFilter.h"
#include "tutorial/TutorialManager.h"
#include "ui/common/PopupTutorialText.h"
#include "ui/common/UIBuild.h"

namespace game {

namespace {

constexpr engine::Color kFinger{0.98f, 0.86f, 0.62f, 1};
// Over any screen from wherever the hole sits.
constexpr float kDimSpan = 20000;

engine::Image* Plain(engine::Transform& parent, const char* name, const ui::Place& place,
                     engine::Color color, bool takesTouches) {
  engine::RectTransform* node = ui::Node(parent, name, place);
  auto* image = node->GetGameObject().AddComponent<engine::Image>();
  image->SetColor(color);
  image->SetRaycastTarget(takesTouches);
  return image;
}

CustomUnmask* BuildSpotlight(engine::World& world, int sortingOrder) {
  engine::GameObject* root = world.CreateGameObjectWith<engine::RectTransform>("SpotlightCanvas");
  auto* canvas = root->AddComponent<engine::Canvas>();
  canvas->SetSortingOrder(sortingOrder);
  canvas->Refresh();

  // The mask's stencil marks the whole screen; the hole clears its rectangle, and the dim
  // (the hole's child) draws only where the mark is left.
  engine::Image* area =
      Plain(root->GetTransform(), "spotlight", ui::Place::Fill(), engine::Color::Clear(), false);
  area->GetGameObject().AddComponent<engine::Mask>()->SetShowMaskGraphic(false);
  engine::Image* hole = Plain(area->GetTransform(), "unmask", ui::Place::Centre({100, 100}),
                              engine::Color{1, 1, 1, 1}, false);
  auto* unmask = hole->GetGameObject().AddComponent<CustomUnmask>();
  unmask->m_OnlyForChildren = true;
  engine::Image* dim = Plain(hole->GetTransform(), "dim", ui::Place::Centre({kDimSpan, kDimSpan}),
                             ui::Palette::kDim, true);
  dim->GetGameObject().AddComponent<CustomUnmaskRaycastFilter>()->targetUnmask(unmask);
  hole->GetGameObject().SetActive(false);
  return unmask;
}

}  // namespace

TutorialManager* BuildTutorialOverlay(engine::World& world, engine::Transform& tutorialCanvas,
                                      PopupTutorialText* bubble, int tStep) {
  using ui::Place;
  const int order =
      tutorialCanvas.GetGameObject().GetComponent<engine::Canvas>() != nullptr
          ? tutorialCanvas.GetGameObject().GetComponent<engine::Canvas>()->SortingOrder() - 1
          : 0;
  CustomUnmask* unmask = BuildSpotlight(world, order);

  engine::Image* box = ui::Panel(tutorialCanvas, "tutorialPopup", Place::Centre({900, 200}));
  ui::Label(box->GetTransform(), "text", "", Place::Fill(24));
  box->SetRaycastTarget(false);
  box->GetGameObject().SetActive(false);

  // The finger is set at the top edge of what it points at: a hand above it, pointing down.
  engine::Image* finger =
      Plain(tutorialCanvas, "guideFinger", Place::Centre({90, 120}), engine::Color::Clear(), false);
  ui::Label(finger->GetTransform(), "hand", "\u261F", Place::Centre({170, 170}, {0, 80}), 150,
            kFinger);
  finger->GetGameObject().SetActive(false);

  // Just above the HUD's quick-upgrade panel: clear of the goal panel and the top strip,
  // of the menu row, and of the floor's stations. Steps hide it while they run.
  engine::Image* guide = ui::Panel(tutorialCanvas, "guide", Place::Bottom({900, 110}, 400));
  guide->SetRaycastTarget(false);
  ui::Icon(guide->GetTransform(), "icon", "", Place::Left({100, 100}, 20));
  ui::Label(guide->GetTransform(), "text", "", Place::Centre({700, 100}, {60, 0}));
  guide->GetGameObject().SetActive(false);

  engine::RectTransform* line =
      ui::Node(tutorialCanvas, "tutorialLine", Place::Top({900, 80}, 400));
  engine::Image* icon = ui::Icon(*line, "foodIcon", "", Place::Left({80, 80}, 0));
  engine::Text* text = ui::Label(*line, "tutorialText", "", Place::Centre({800, 80}, {50, 0}),
                                 ui::Palette::kBodySize, ui::Palette::kTextLight, true);
  icon->GetGameObject().SetActive(false);
  text->GetGameObject().SetActive(false);

  // Beside the HUD's ad-boost button, which stands on the right.
  engine::Image* note = ui::Panel(tutorialCanvas, "tutorialNote",
                                  Place{{-200, 420}, {420, 110}, {1, 0.5f}, {1, 0.5f}});
  note->SetRaycastTarget(false);
  ui::Label(note->GetTransform(), "text", "", Place::Fill(12));
  note->GetGameObject().SetActive(false);
  std::array<engine::GameObject*, 2> banners{};
  for (std::size_t i = 0; i < banners.size(); ++i) {
    engine::Image* banner = ui::Panel(tutorialCanvas, "tutorialBanner_" + std::to_string(i),
                                      Place::Top({860, 100}, 520 + 120 * static_cast<float>(i)));
    banner->SetRaycastTarget(false);
    ui::Label(banner->GetTransform(), "text", "", Place::Fill(12));
    banner->GetGameObject().SetActive(false);
    banners[i] = &banner->GetGameObject();
  }

  engine::GameObject* go = world.CreateGameObject("TutorialManager");
  go->SetActive(false);
  auto* tutorial = go->AddComponent<TutorialManager>();
  tutorial->customUnmask = unmask;
  tutorial->guideFinger = finger->GetRectTransform();
  tutorial->popup = &box->GetGameObject();
  tutorial->guide = &guide->GetGameObject();
  tutorial->foodIcon = icon;
  tutorial->tutorialText = text;
  tutorial->popupTutorialText = bubble;
  tutorial->note = &note->GetGameObject();
  for (std::size_t i = 0; i < banners.size(); ++i) tutorial->banners[i] = banners[i];
  tutorial->mainCamera = world.FindObjectOfType<MainCamera>(true);
  tutorial->tStep = tStep;
  // Wired first: its wake step catches the saved step up to tStep.
  go->SetActive(true);
  return tutorial;
}

bool SpotlightFirstTable(engine::World& world) {
  TutorialManager* tutorial = world.FindObjectOfType<TutorialManager>();
  StageSceneInfo* info = world.FindObjectOfType<StageSceneInfo>();
  CustomUnmask* mask = tutorial != nullptr ? tutorial->customUnmask.Get() : nullptr;
  engine::Transform* tables = info != nullptr ? info->Tables.Get() : nullptr;
  if (mask == nullptr || tables == nullptr) return false;
  for (engine::Transform* table : tables->Children()) {
    if (!table->GetGameObject().ActiveInHierarchy()) continue;
    for (engine::Transform* piece : table->Children()) {
      auto* rect = dynamic_cast<engine::RectTransform*>(piece);
      if (rect == nullptr || piece->GetGameObject().Name() != Direct_Table::kImg) continue;
      mask->FitToTargetStart(rect, 1.3f, 0, true);
      return true;
    }
  }
  return false;
}

}  // namespace game
