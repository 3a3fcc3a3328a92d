/*
 * Builds the bag-opening screen as a hidden tree of objects and wires its parts into a UIGacha
 * component. BuildUIGacha first registers the bag pictures and the costume cell's template,
 * because the bags and the later grid cells refer to them by name. It then adds the parts from
 * back to front, from the background that takes the skip tap to the confirm button. What an
 * opening reveals starts inactive, and UIGacha is attached last, when there is something to point
 * each reference at.
 */
#include <memory>
#include <string>
#include <vector>

#include "data/LanguageData.h"
#include "engine/Animator.h"
#include "engine/AnimatorController.h"
#include "engine/Assets.h"
#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/ParticleSystem.h"
#include "engine/RectTransform.h"
#include "engine/ScrollRect.h"
#include "engine/Sprite.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "stage/StageTemplates.h"
#include "ui/common/UIBuild.h"
#include "ui/common/UIMenuButton.h"
#include "ui/costume/UICostumeBuilder.h"
#include "ui/costume/UICostumeList.h"
#include "ui/costume/UICostumeListDP.h"
#include "ui/package/UIGacha.h"
#include "ui/package/UIGachaBag.h"

namespace game {
namespace {

using engine::Vector2;
using Kind = engine::SpriteShape::Kind;
using ui::Look;
using ui::Place;
namespace Palette = ui::Palette;

// Bag types run from 1 to this count, while kBagColour and the bags handed to UIGacha are indexed
// by type - 1. Another type therefore needs another colour here.
constexpr int kBagTypes = 4;
constexpr Vector2 kBagSize{420, 420};
// The bag, its sparkle and the single result share the middle of the screen, a little high.
constexpr Vector2 kMiddle{0, 150};
// The single result is the wardrobe's cell, drawn twice its size before its own growth.
constexpr float kSingleScale = 2;
constexpr Vector2 kGridWindow{960, 780};
// UIGacha::kBagOpenedAt is 0.3, so the result may come out while this clip is still playing; a
// change of length needs a look at both.
constexpr float kBagOpenSeconds = 1.0f;
constexpr float kGrowSeconds = 0.6f;
const engine::Color kBagColour[kBagTypes] = {Palette::kButtonBlue, Palette::kButtonGreen,
                                             Palette::kButtonRed, Palette::kButtonYellow};

// The one source of the picture's name: BuildUIGacha registers under it and BuildBag draws by it,
// so the two can't drift apart. Type 2 gives "UI/gacha/bag_2".
std::string BagPicture(int type) {
  return "UI/gacha/bag_" + std::to_string(type);
}

// Makes a controller of a single state, so the animator has nothing to move on to when the state
// has run its time.
std::shared_ptr<const engine::AnimatorController> OneShot(const char* name, const char* state,
                                                          float seconds) {
  auto controller = std::make_shared<engine::AnimatorController>();
  controller->name = name;
  controller->states = {{state, seconds, false}};
  return controller;
}

// Image, UIGachaBag and animator share one object: UIGachaBag looks for the image on its own
// object when the clip's event reaches it.
engine::GameObject* BuildBag(engine::Transform& root, int type) {
  engine::Image* picture = ui::Icon(root, "bag_" + std::to_string(type), BagPicture(type),
                                    Place::Centre(kBagSize, kMiddle));
  // The bag lies over the background, so it must let taps through to the skip button there.
  picture->SetRaycastTarget(false);
  picture->GetGameObject().AddComponent<UIGachaBag>();
  auto* animator = picture->GetGameObject().AddComponent<engine::Animator>();
  auto controller = std::make_shared<engine::AnimatorController>();
  controller->name = "Gacha_Bag_Controller";
  // The event stands at 1, the end of a clip one second long; it makes UIGachaBag clear the
  // picture. Showing the object again brings the picture back through OnEnable.
  controller->states = {{"Open", kBagOpenSeconds, false, 1, {{1, UIGachaBag::kOpened}}}};
  animator->SetController(std::move(controller));
  picture->GetGameObject().SetActive(false);
  return &picture->GetGameObject();
}

// The scale of 2 sits on a holder, not on the cell, so the cell's own scale stays free for its
// growth. The holder's 170 units thus appear as 340.
UICostumeListDP* BuildSingle(engine::Transform& root) {
  engine::RectTransform* holder = ui::Node(root, "single", Place::Centre({170, 170}, kMiddle));
  holder->SetLocalScale({kSingleScale, kSingleScale, 1});
  engine::GameObject* go = BuildCostumeCell(root.GetGameObject().GetWorld(), holder);
  auto& rect = static_cast<engine::RectTransform&>(go->GetTransform());
  // Anchors and pivot all go to the middle, so that position 0 centres the cell in the holder and
  // it grows evenly to all sides.
  rect.SetAnchorMin({0.5f, 0.5f});
  rect.SetAnchorMax({0.5f, 0.5f});
  rect.SetPivot({0.5f, 0.5f});
  rect.SetAnchoredPosition({0, 0});
  auto* animator = go->AddComponent<engine::Animator>();
  animator->SetController(OneShot("Gacha_Costume_Controller", "Grow", kGrowSeconds));
  go->SetActive(false);
  return go->GetComponent<UICostumeListDP>();
}

}  // namespace

UIGacha* BuildUIGacha(engine::Transform& screens) {
  Palette::RegisterAssets();
  for (int type = 1; type <= kBagTypes; ++type) {
    Palette::RegisterMark(BagPicture(type), kBagSize, Kind::RoundedRect, kBagColour[type - 1],
                          "\u2709");
  }
  // The wardrobe uses the same template name, so it is registered here only if nobody has done so
  // yet.
  if (!engine::Assets::HasTemplate(UICostumeList::kCellTemplate)) {
    engine::Assets::RegisterTemplate<StageTemplates::Builder>(UICostumeList::kCellTemplate,
                                                              BuildCostumeCell);
  }
  engine::RectTransform* root = ui::Node(screens, "UIGacha");
  // Over every other screen of the HUD: the shop opens bags while it is shown.
  auto* layer = root->GetGameObject().AddComponent<engine::Canvas>();
  // The search includes inactive objects, so a hidden HUD still yields its order. With a root
  // order of 5 this screen gets 6; with no canvas above it gets 1.
  engine::Canvas* hud = screens.GetGameObject().GetComponentInParent<engine::Canvas>(true);
  layer->SetOverrideSorting(true);
  layer->SetSortingOrder((hud != nullptr ? hud->RootCanvas().SortingOrder() : 0) + 1);
  // Built hidden: it wakes at the first opening, its references set.
  root->GetGameObject().SetActive(false);

  engine::RectTransform* back = ui::Node(*root, "mainBg", Place::Fill());
  auto* background = back->GetGameObject().AddComponent<engine::Image>();
  background->SetColor({210 / 255.0f, 210 / 255.0f, 208 / 255.0f, 1});
  background->SetRaycastTarget(true);
  auto* skip = back->GetGameObject().AddComponent<UIMenuButton>();
  // The whole screen is the skip button: it must not pulse under the finger.
  skip->isClickEffect = false;

  std::vector<engine::Ref<engine::GameObject>> bags;
  // Pushed in order of type, so bag[0] is type 1, as UIGacha expects.
  for (int type = 1; type <= kBagTypes; ++type) bags.emplace_back(BuildBag(*root, type));
  engine::RectTransform* sparkle = ui::Node(*root, "particle", Place::Centre({700, 700}, kMiddle));
  auto* particle = sparkle->GetGameObject().AddComponent<engine::ParticleSystem>();
  sparkle->GetGameObject().SetActive(false);

  engine::Text* title = ui::Label(*root, "title", "", Place::Top({1000, 110}, 170),
                                  Palette::kTitleSize * 1.3f, Palette::kText, true);
  title->GetGameObject().SetActive(false);

  ui::List grid =
      ui::ListView(*root, "grid", Place{{0, UIGacha::kGridTop}, kGridWindow, {0.5f, 1}, {0.5f, 1}});
  // The window is only where the cells lie: clear, so that a short grid's move shows nothing.
  if (auto* window = grid.scroll->GetGameObject().GetComponent<engine::Image>()) {
    window->SetColor({1, 1, 1, 0});
  }
  // Cells are placed from the content's upper-left corner.
  grid.content->SetPivot({0, 1});
  // With the pivot in the upper-left corner, position 0 is the list's top.
  grid.content->SetAnchoredPosition({0, 0});
  grid.scroll->GetGameObject().SetActive(false);

  UICostumeListDP* single = BuildSingle(*root);
  UIMenuButton* confirm = ui::Button(*root, "buttonConfirm", LanguageData::LoadStr("check"),
                                     Place::Bottom({420, 130}, 220), Look::Green);
  confirm->GetGameObject().SetActive(false);

  auto* screen = root->GetGameObject().AddComponent<UIGacha>();
  screen->mainBg = background;
  screen->title = title;
  screen->DP = single;
  screen->particle = particle;
  screen->bag = std::move(bags);
  screen->confirm = confirm;
  return screen;
}

}  // namespace game
