/*
 * Builds the toy screen's frame and registers the template its cells are made from. No cell is
 * made here: UIManagement instantiates the template by name, once for each toy row, when it is
 * first shown. BuildCell then lays out one row and hands its parts to a UIManagementDP, which is
 * filled with the toy afterwards. The toy pictures come from the add-data manager's rows, so that
 * manager has to exist with its rows loaded before the screen is built.
 */
#include "ui/shop/UIManagementBuilder.h"

#include <memory>
#include <string>

#include "data/LanguageData.h"
#include "economy/AddDataManager.h"
#include "engine/Animator.h"
#include "engine/AnimatorController.h"
#include "engine/Assets.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/ParticleSystem.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "stage/StageTemplates.h"
#include "ui/common/UIBuild.h"
#include "ui/common/UIMenuButton.h"
#include "ui/shop/UIManagement.h"
#include "ui/shop/UIManagementDP.h"

namespace game {
namespace {

using engine::Vector2;
using ui::Look;
using ui::Place;
namespace Palette = ui::Palette;
using Kind = engine::SpriteShape::Kind;

constexpr Vector2 kPanelSize{960, 1500};
constexpr Vector2 kRowSize{900, 230};
// Shared by the toy pictures, their holder and the sparkle, so that the three cover the same
// square.
constexpr Vector2 kIconSize{150, 150};
// The lock opening and the picture settling in, as the purchase waits on them.
constexpr float kUnlockSeconds = 0.6f;
constexpr float kSettleSeconds = 0.5f;

void RegisterPictures() {
  Palette::RegisterAssets();
  Palette::RegisterMark(UIManagementDP::kLockedSprite, {96, 96}, Kind::RoundedRect,
                        Palette::kButtonGray, "\u2716");
  Palette::RegisterMark(UIManagementDP::kMaxSprite, {96, 96}, Kind::RoundedRect,
                        Palette::kButtonYellow);
  Palette::RegisterMark("UI/Toy/lock", {90, 90}, Kind::Circle, Palette::kButtonGray, "\u2716");
  const AddDataManager* toys = AddDataManager::CheckInstance();
  // The fixed marks above are registered even without the manager; only the toy pictures are left
  // out.
  if (toys == nullptr) return;
  const engine::Color looks[] = {Palette::kButtonYellow, Palette::kGem,       Palette::kButtonRed,
                                 Palette::kButtonBlue,   Palette::kMoney,     Palette::kHeader,
                                 Palette::kButtonGreen,  Palette::kCheckMark, Palette::kAlert};
  for (const Toy& row : toys->listToyBase) {
    // Toy numbers count from 1, so toy 1 takes look 0 and, with nine looks, toy 10 takes look 0
    // again. Numbers of 0 or below are set to 0 before the cast, as a negative one would turn into
    // a huge unsigned value.
    const auto at = static_cast<std::size_t>(row.idx > 0 ? row.idx - 1 : 0) % std::size(looks);
    // The number in the mark tells apart toys that share a colour, such as 1 and 10.
    Palette::RegisterMark("UI/Toy/" + row.image, kIconSize, Kind::RoundedRect, looks[at],
                          "\u265E" + std::to_string(row.idx));
  }
}

// Gives the holder an animator whose controller has a single state of the given name and length.
// Each call makes its own controller, so no two cells share one.
engine::Animator* OneShot(engine::GameObject& holder, std::string state, float seconds) {
  auto* animator = holder.AddComponent<engine::Animator>();
  auto controller = std::make_shared<engine::AnimatorController>();
  // Has to come before the states are set, since the next line moves the name out of state.
  controller->name = state + "_Controller";
  controller->states = {{std::move(state), seconds, false}};
  animator->SetController(controller);
  // Switched on by the purchase that plays it.
  animator->SetEnabled(false);
  return animator;
}

// The world goes unused because the row is made through its parent; without a parent there is
// nothing to hang it on and the result is null.
engine::GameObject* BuildCell(engine::World& /*world*/, engine::Transform* parent) {
  if (parent == nullptr) return nullptr;
  engine::RectTransform* row = ui::Row(*parent, "ui_toy_pre", kRowSize);
  ui::Inset(*row, "back", Place::Fill())->SetRaycastTarget(false);

  // The picture's holder carries its animation; the lock lies over the picture.
  engine::RectTransform* holder = ui::Node(*row, "iconHolder", Place::Left(kIconSize, 24, 12));
  engine::Image* icon = ui::Icon(*holder, "icon", "", Place::Fill());
  icon->GetGameObject().SetActive(true);
  OneShot(holder->GetGameObject(), "ToyShow", kSettleSeconds);
  // The lock sits on the picture's lower corner, so the picture still tells the toys apart.
  engine::RectTransform* lock = ui::Node(*row, "iconLock", Place::Left({64, 64}, 134, -36));
  // The lock's node spans 134 to 198 across while the picture ends at 24 + 150 = 174, so it juts
  // out by 24 on the right.
  ui::Icon(*lock, "lock", "UI/Toy/lock", Place::Fill());
  OneShot(lock->GetGameObject(), "Unlock", kUnlockSeconds);
  // Pivoted on its middle at x 99, which is the picture's centre: 24 + 150 / 2.
  engine::Text* level = ui::Label(*row, "level", "", Place{{99, 12}, {150, 44}, {0, 0}, {0.5f, 0}},
                                  Palette::kSmallSize, Palette::kText, true);

  // Starts at 200, just past the lock's right edge at 198, and ends at 600. The button begins at
  // 900 - 24 - 250 = 626, so the texts stay clear of it.
  engine::Text* text = ui::Label(*row, "text", "", Place{{200, -36}, {400, 60}, {0, 1}, {0, 1}},
                                 Palette::kBodySize, Palette::kText, true);
  text->SetAlignment(engine::Text::Alignment::Left);
  engine::Text* increase = ui::Label(
      *row, "increase", "", Place{{200, 40}, {400, 56}, {0, 0}, {0, 0}}, Palette::kSmallSize);
  increase->SetAlignment(engine::Text::Alignment::Left);

  // The button's first image is its gem mark, its first label the price.
  UIMenuButton* button =
      ui::PriceButton(*row, "button", Place{{-24, 0}, {250, 110}, {1, 0.5f}, {1, 0.5f}}, true);
  // The price button makes its own label, so it is fetched from there instead of being built here.
  auto* cost = button->GetComponentInChildren<engine::Text>(true);

  engine::RectTransform* sparkle =
      ui::Node(*row, "upgradeParticle", Place::Left(kIconSize, 24, 12));
  // Sits on a node of its own at the picture's place, so it does not depend on the holder and its
  // animation.
  auto* particle = sparkle->GetGameObject().AddComponent<engine::ParticleSystem>();

  auto* dp = row->GetGameObject().AddComponent<UIManagementDP>();
  dp->text = text;
  dp->increase = increase;
  dp->cost = cost;
  dp->level = level;
  dp->button = button;
  dp->icon = icon;
  // Passed as the whole object, so the lock's picture and its Unlock animator go together.
  dp->iconLock = &lock->GetGameObject();
  dp->upgradeParticle = particle;
  return &row->GetGameObject();
}

}  // namespace

UIManagement* BuildUIManagement(engine::Transform& screens) {
  RegisterPictures();
  // Must be registered before the screen is first shown, as SetDP looks the cell up by this name.
  engine::Assets::RegisterTemplate<StageTemplates::Builder>(UIManagement::kCellTemplate, BuildCell);
  const ui::ScreenFrame frame =
      ui::FullScreen(screens, "UIManagement", kPanelSize, LanguageData::LoadStr("toy"));
  engine::RectTransform* root = frame.root;
  engine::Transform& at = frame.panel->GetTransform();
  engine::Text* title = frame.title;

  engine::Text* dia = ui::CounterBox(at, "diaPanel", "dia", Place::Top({400, 80}, 140), true);

  // 16 wider than a row. It starts 20 below the gem counter, which ends at 220, and ends at 1460
  // of the panel's 1500.
  ui::ListView(at, "list", Place::Top({kRowSize.x + 16, 1220}, 240));
  UIMenuButton* close = ui::CloseButton(at);
  // Hidden before the screen is made: it builds its cells when first shown.
  root->GetGameObject().SetActive(false);
  auto* screen = root->GetGameObject().AddComponent<UIManagement>();
  // Set while the root is still hidden, so the first OnEnable finds the title and the gem counter.
  // The cell list stays empty for the screen to fill.
  screen->closeButton = close;
  screen->title = title;
  screen->dia = dia;
  return screen;
}

}  // namespace game
