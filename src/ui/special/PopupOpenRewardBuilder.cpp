#include "ui/special/PopupOpenRewardBuilder.h"

#include "data/LanguageData.h"
#include "engine/Assets.h"
#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "ui/common/UIBuild.h"
#include "ui/common/UIMenuButton.h"
#include "ui/special/PopupOpenReward.h"

namespace game {
namespace {

using engine::Vector2;
using ui::Look;
using ui::Place;
namespace Palette = ui::Palette;

// Above the HUD and its screens, below the tutorial's canvas and the message box.
constexpr int kOfferCanvasOrder = 120;
constexpr int kBubbleOrder = 6;
constexpr Vector2 kBubbleSize{130, 150};

}  // namespace

PopupOpenReward* BuildPopupOpenReward(engine::World& world) {
  engine::Canvas* canvas = ui::ScreenCanvas(world, "PopupOpenRewardCanvas", kOfferCanvasOrder);
  engine::RectTransform* root = ui::Node(canvas->GetTransform(), "PopupOpenReward");
  ui::Dim(*root);
  engine::Image* panel = ui::Panel(*root, "Panel", Place::Centre(PopupOpenReward::kPanelSize));
  engine::Transform& at = panel->GetTransform();
  engine::Text* title = ui::Header(at, "");
  engine::Image* imgTitle = ui::Icon(at, "imgTitle", "", Place::Top({200, 80}, 20));
  imgTitle->GetGameObject().SetActive(false);
  engine::Image* content = ui::Inset(at, "contentImg", Place::Top({611, 220}, 150));
  ui::GemIcon(content->GetTransform(), Place{{0, 20}, {110, 110}, {0.5f, 0.5f}, {0.5f, 0.5f}});
  ui::Label(content->GetTransform(), "count", "", Place::Bottom({611, 71}, 6), Palette::kTitleSize,
            Palette::kText, true);
  engine::RectTransform* gauge = ui::Node(at, "gauge", Place::Top({600, 70}, 400));
  ui::Gauge(*gauge, "fill", Place::Left({440, 40}, 0), 1);
  ui::Label(*gauge, "time", "", Place{{0, 0}, {150, 60}, {1, 0.5f}, {1, 0.5f}}, Palette::kBodySize,
            Palette::kText, true);
  engine::Image* sub = ui::Inset(at, "subTextPanel", Place::Top({700, 120}, 490));
  ui::Label(sub->GetTransform(), "text", "", Place::Fill(10), Palette::kSmallSize);
  engine::Text* main = ui::Label(at, "mainText", "", Place::Centre({700, 100}));
  main->GetGameObject().SetActive(false);
  UIMenuButton* giveUp =
      ui::Button(at, "button1", "", Place::Bottom({320, 110}, 40, -180), Look::Red);
  UIMenuButton* receive =
      ui::Button(at, "button2", "", Place::Bottom({320, 110}, 40, 180), Look::Green);
  UIMenuButton* close = ui::CloseButton(at);
  UIMenuButton* confirm = ui::Button(at, "buttonConfirm", "", Place::Bottom({320, 110}, 40));
  close->GetGameObject().SetActive(false);
  confirm->GetGameObject().SetActive(false);

  root->GetGameObject().SetActive(false);
  auto* popup = root->GetGameObject().AddComponent<PopupOpenReward>();
  popup->Panel = static_cast<engine::RectTransform*>(&panel->GetTransform());
  popup->Title = title;
  popup->imgTitle = imgTitle;
  popup->contentImg = content;
  popup->gauge = &gauge->GetGameObject();
  popup->subTextPanel = sub;
  popup->mainText = main;
  popup->button1 = giveUp;
  popup->button2 = receive;
  popup->buttonClose = close;
  popup->buttonConfirm = confirm;
  return popup;
}

engine::GameObject* BuildGemOffer(engine::World& /*world*/, engine::Transform* parent) {
  if (parent == nullptr) return nullptr;
  engine::Canvas* canvas = ui::WorldCanvas(*parent, "dia", kBubbleSize, {0, 0}, kBubbleOrder);
  engine::Transform& at = canvas->GetTransform();
  engine::Image* face = at.GetGameObject().AddComponent<engine::Image>();
  Palette::RegisterAssets();
  face->SetSprite(engine::Assets::LoadSprite(Palette::kInsetSprite));
  ui::GemIcon(at, Place::Top({90, 90}, 10));
  ui::Gauge(at, "gauge", Place::Bottom({110, 24}, 12), 1);
  at.GetGameObject().AddComponent<UIMenuButton>();
  return &at.GetGameObject();
}

}  // namespace game
