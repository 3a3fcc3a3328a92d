/*
 * Turns short calls into trees of UI nodes: a builder makes an object with a RectTransform,
 * usually under a given parent, and adds the image, label or widget it needs. Node turns a Place
 * into anchors, pivot, size and position; AddImage and ShapeNode put a picture on the result,
 * Label puts text on it, and the panels, buttons, icons, gauges and lists are assembled from
 * those. The functions keep no state between calls and hand back plain pointers to what they made.
 * Order matters: what lies behind is made before what lies over it, and a widget goes on after the
 * children it looks up.
 */
#include "ui/common/UIBuild.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/Assets.h"
#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Mask.h"
#include "engine/RectTransform.h"
#include "engine/ScrollRect.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "ui/common/PopupButton.h"
#include "ui/common/UIMenuButton.h"

namespace game::ui {

namespace {

using engine::Vector2;

// Kept free on all four sides of a button's label: a 300 x 100 button leaves its text 276 x 76.
constexpr float kButtonTextInset = 12;

// The return after the switch covers a value that matches none of the enumerators, so the caller
// still gets a usable path.
std::string_view ButtonSprite(Look look) {
  switch (look) {
    case Look::Green:
      return Palette::kButtonGreenSprite;
    case Look::Blue:
      return Palette::kButtonBlueSprite;
    case Look::Yellow:
      return Palette::kButtonYellowSprite;
    case Look::Red:
      return Palette::kButtonRedSprite;
    case Look::Gray:
      return Palette::kButtonGraySprite;
  }
  return Palette::kButtonGreenSprite;
}

// Registers the palette's assets before loading, so no builder has to do it first. An empty path
// leaves the image without a sprite, which is how Dim gets a plain coloured rectangle.
engine::Image* AddImage(engine::RectTransform& rect, std::string_view sprite) {
  Palette::RegisterAssets();
  auto* image = rect.GetGameObject().AddComponent<engine::Image>();
  if (!sprite.empty()) image->SetSprite(engine::Assets::LoadSprite(sprite));
  return image;
}

// Returns the image, not the rectangle; callers reach the node again through GetTransform or
// GetGameObject.
engine::Image* ShapeNode(engine::Transform& parent, std::string name, const Place& place,
                         std::string_view sprite) {
  return AddImage(*Node(parent, std::move(name), place), sprite);
}

// The button's picture and its white label, ready for its widget.
engine::RectTransform* ButtonBody(engine::Transform& parent, std::string name,
                                  std::string_view text, const Place& place, Look look) {
  engine::RectTransform* rect = Node(parent, std::move(name), place);
  AddImage(*rect, ButtonSprite(look));
  // PriceButton relies on this being the only text under the button when it looks the label up to
  // shift it.
  Label(*rect, "text", text, Place::Fill(kButtonTextInset), Palette::kBodySize,
        Palette::kTextOnButton, /*bold=*/true);
  return rect;
}

}  // namespace

// The braces in these factories fill pos, size, anchor and pivot in the order Place declares them,
// so reordering those fields would silently change the placements.
Place Place::Centre(Vector2 size, Vector2 pos) {
  return {pos, size, {0.5f, 0.5f}, {0.5f, 0.5f}};
}

// y grows upwards, hence the minus. The pivot is on the top edge, so the height doesn't move that
// edge: Top({400, 100}, 20) covers the band from 20 to 120 below the parent's top.
Place Place::Top(Vector2 size, float fromTop, float x) {
  return {{x, -fromTop}, size, {0.5f, 1}, {0.5f, 1}};
}

// The mirror of Top with the pivot on the bottom edge; the offset is positive because it leads up
// into the parent.
Place Place::Bottom(Vector2 size, float fromBottom, float x) {
  return {{x, fromBottom}, size, {0.5f, 0}, {0.5f, 0}};
}

// Pivoted on the middle of its left edge, so fromLeft is the gap before the node whatever its
// width.
Place Place::Left(Vector2 size, float fromLeft, float y) {
  return {{fromLeft, y}, size, {0, 0.5f}, {0, 0.5f}};
}

// Unlike the edge placements, the pivot is the node's centre, so at pos {0, 0} three quarters of
// the node hang outside the parent.
Place Place::TopRight(Vector2 size, Vector2 pos) {
  return {pos, size, {1, 1}, {0.5f, 0.5f}};
}

// Only stretch and inset count for Node here. The size stays at its default of 100 x 100, so
// builders that compute from place.size need a sized Place instead.
Place Place::Fill(float inset) {
  Place p;
  p.stretch = true;
  p.inset = inset;
  return p;
}

// Made without a parent, so it is a root object. The reference resolution and the sorting order
// are set before Refresh.
engine::Canvas* ScreenCanvas(engine::World& world, std::string name, int sortingOrder) {
  engine::GameObject* go = world.CreateGameObjectWith<engine::RectTransform>(std::move(name));
  auto* canvas = go->AddComponent<engine::Canvas>();
  canvas->SetReferenceResolution(Palette::kReference);
  canvas->SetSortingOrder(sortingOrder);
  canvas->Refresh();
  return canvas;
}

// Under an unscaled parent, a size of {300, 200} covers 3 x 2 world units. Only the canvas is
// scaled; its children are laid out in reference units as on a screen canvas.
engine::Canvas* WorldCanvas(engine::Transform& parent, std::string name, engine::Vector2 size,
                            engine::Vector2 local, int sortingOrder) {
  constexpr float kUnitsPerReference = 0.01f;
  engine::GameObject* go =
      parent.GetWorld().CreateGameObjectWith<engine::RectTransform>(std::move(name), &parent);
  auto* canvas = go->AddComponent<engine::Canvas>();
  canvas->SetRenderMode(engine::RenderMode::WorldSpace);
  canvas->SetSortingOrder(sortingOrder);
  // Placed after the canvas is made: a new canvas starts as a screen one, fitted to the screen.
  auto* rect = static_cast<engine::RectTransform*>(&go->GetTransform());
  rect->SetSizeDelta(size);
  rect->SetLocalPosition({local.x, local.y, 0});
  rect->SetLocalScale({kUnitsPerReference, kUnitsPerReference, 1});
  return canvas;
}

// The cast is sound because the object is created with a RectTransform as its transform. The other
// builders place their nodes through here.
engine::RectTransform* Node(engine::Transform& parent, std::string name, const Place& place) {
  engine::GameObject* go =
      parent.GetWorld().CreateGameObjectWith<engine::RectTransform>(std::move(name), &parent);
  auto* rect = static_cast<engine::RectTransform*>(&go->GetTransform());
  if (place.stretch) {
    rect->SetAnchors({0, 0}, {1, 1});
    // With the anchors on opposite corners, the size delta is the difference from the parent's
    // size, so an inset of 12 on both sides becomes -24 on each axis.
    rect->SetSizeDelta({-2 * place.inset, -2 * place.inset});
    rect->SetAnchoredPosition({0, 0});
  } else {
    // Both anchors on one point make the size delta the node's own size, independent of the
    // parent's.
    rect->SetAnchors(place.anchor, place.anchor);
    rect->SetPivot(place.pivot);
    rect->SetSizeDelta(place.size);
    rect->SetAnchoredPosition(place.pos);
  }
  return rect;
}

// The image is left as a touch target, unlike those of Inset and Icon; that is what blocks the
// layer below.
engine::Image* Dim(engine::Transform& parent) {
  engine::Image* dim = ShapeNode(parent, "Dim", Place::Fill(), {});
  dim->SetColor(Palette::kDim);
  return dim;
}

engine::Image* Panel(engine::Transform& parent, std::string name, const Place& place) {
  return ShapeNode(parent, std::move(name), place, Palette::kPanelSprite);
}

// Touches are off, so a box inside a button or panel doesn't take the taps meant for it. ListView
// turns them on again for its background.
engine::Image* Inset(engine::Transform& parent, std::string name, const Place& place) {
  engine::Image* inset = ShapeNode(parent, std::move(name), place, Palette::kInsetSprite);
  inset->SetRaycastTarget(false);
  return inset;
}

// The dim layer is made before the panel so that it lies behind it. Both hang under the root, so
// hiding or destroying the root takes the whole screen with it.
ScreenFrame FullScreen(engine::Transform& parent, std::string name, Vector2 panelSize,
                       std::string_view title, std::string panelName) {
  ScreenFrame frame;
  frame.root = Node(parent, std::move(name));
  Dim(*frame.root);
  frame.panel = Panel(*frame.root, std::move(panelName), Place::Centre(panelSize));
  frame.title = Header(frame.panel->GetTransform(), title);
  return frame;
}

// Node first places the strip with its pivot on the top edge; the calls after it only widen the
// anchors to the panel's full width and keep that pivot.
engine::Text* Header(engine::Transform& panel, std::string_view title, float height) {
  // Across the panel's top, inside its border.
  engine::RectTransform* rect = Node(panel, "header", Place::Top({0, height}, Palette::kBorder));
  rect->SetAnchors({0, 1}, {1, 1});
  // The negative width takes one border off each side, while the height is absolute because both
  // anchors have the same y.
  rect->SetSizeDelta({-2 * Palette::kBorder, height});
  rect->SetAnchoredPosition({0, -Palette::kBorder});
  AddImage(*rect, Palette::kHeaderSprite)->SetRaycastTarget(false);
  return Label(*rect, "title", title, Place::Fill(8), Palette::kTitleSize, Palette::kTextLight,
               /*bold=*/true);
}

// The text is copied into a string, so the view needs to live only for the call. Builders that
// want left alignment or touches set them on the returned label.
engine::Text* Label(engine::Transform& parent, std::string name, std::string_view text,
                    const Place& place, float size, engine::Color color, bool bold) {
  engine::RectTransform* rect = Node(parent, std::move(name), place);
  auto* label = rect->GetGameObject().AddComponent<engine::Text>();
  label->SetText(std::string(text));
  label->SetFontSize(size);
  label->SetColor(color);
  label->SetBold(bold);
  label->SetRaycastTarget(false);
  return label;
}

// Opens the file's own ButtonBody to other builders. The caller adds its widget to the returned
// node, when the label is already there.
engine::RectTransform* ButtonFace(engine::Transform& parent, std::string name,
                                  std::string_view text, const Place& place, Look look) {
  return ButtonBody(parent, std::move(name), text, place, look);
}

UIMenuButton* Button(engine::Transform& parent, std::string name, std::string_view text,
                     const Place& place, Look look) {
  engine::RectTransform* rect = ButtonBody(parent, std::move(name), text, place, look);
  return rect->GetGameObject().AddComponent<UIMenuButton>();
}

// The label starts empty for the caller to fill in. The mark is sized from place.size.y, so the
// place must carry a real size, not a Fill.
UIMenuButton* PriceButton(engine::Transform& parent, std::string name, const Place& place,
                          bool gems, Look look) {
  engine::RectTransform* rect = ButtonBody(parent, std::move(name), "", place, look);
  // Half the button's height, at most 60: a height of 100 gives a mark of 50, a height of 160
  // gives 60 rather than 80.
  const float side = std::min(place.size.y * 0.5f, 60.0f);
  const Place mark = Place::Left({side, side}, 14);
  if (gems) {
    GemIcon(*rect, mark);
  } else {
    MoneyIcon(*rect, mark);
  }
  // The price moves right of the mark.
  if (auto* label = rect->GetGameObject().GetComponentInChildren<engine::Text>(true)) {
    // Moves the whole label rectangle without resizing it; a mark of 50 shifts it by 29.
    static_cast<engine::RectTransform&>(label->GetTransform())
        .SetAnchoredPosition({side / 2 + 4, 0});
  }
  return rect->GetGameObject().AddComponent<UIMenuButton>();
}

// Needs a sized place, since the label's width is computed from it. The icon covers 12 to 68 from
// the left and the label starts at 80; in a box 300 wide the label ends at 280, leaving 20 free on
// the right.
engine::Text* CounterBox(engine::Transform& parent, std::string name, std::string labelName,
                         const Place& place, bool gems) {
  engine::Image* box = Inset(parent, std::move(name), place);
  const Place icon = Place::Left({56, 56}, 12);
  if (gems) {
    GemIcon(box->GetTransform(), icon);
  } else {
    MoneyIcon(box->GetTransform(), icon);
  }
  engine::Text* label = Label(box->GetTransform(), std::move(labelName), "0",
                              Place::Left({place.size.x - 100, place.size.y - 10}, 80),
                              Palette::kBodySize, Palette::kText, /*bold=*/true);
  label->SetAlignment(engine::Text::Alignment::Left);
  return label;
}

// Sizes come from place.size, so a stretched place won't do. On a 160 x 160 button with a caption,
// the icon is 88 wide and raised by 16, so it covers 52 to 140 from the bottom, and the caption
// covers 4 to 52 just below it. Without a caption the icon is 112 wide and centred.
UIMenuButton* IconButton(engine::Transform& parent, std::string name, std::string_view iconPath,
                         std::string_view text, const Place& place, Look look) {
  engine::RectTransform* rect = Node(parent, std::move(name), place);
  AddImage(*rect, ButtonSprite(look));
  const float side = std::min(place.size.x, place.size.y) * (text.empty() ? 0.7f : 0.55f);
  Icon(
      *rect, "icon", iconPath,
      Place{{0, text.empty() ? 0 : place.size.y * 0.1f}, {side, side}, {0.5f, 0.5f}, {0.5f, 0.5f}});
  if (!text.empty()) {
    Label(*rect, "text", text, Place::Bottom({place.size.x - 8, place.size.y * 0.3f}, 4),
          Palette::kSmallSize, Palette::kTextOnButton, /*bold=*/true);
  }
  return rect->GetGameObject().AddComponent<UIMenuButton>();
}

// Built green because that is the look the button shows once the gray is cleared.
UIMenuButton* GrayButton(engine::Transform& parent, std::string name, std::string_view text,
                         const Place& place) {
  UIMenuButton* button = Button(parent, std::move(name), text, place, Look::Green);
  // Its creation step records the label's colour first, so that clearing the gray gets it back.
  button->PreSetting();
  button->SetGray(true);
  return button;
}

PopupButton* LightButton(engine::Transform& parent, std::string name, std::string_view text,
                         const Place& place, Look look) {
  engine::RectTransform* rect = ButtonBody(parent, std::move(name), text, place, look);
  return rect->GetGameObject().AddComponent<PopupButton>();
}

// The box's height serves as its side, for the tick's inset and the label's height, so place
// should be a sized square.
PopupButton* CheckBox(engine::Transform& parent, std::string name, std::string_view text,
                      const Place& place, float labelWidth) {
  constexpr float kGap = 24;
  engine::RectTransform* box = Node(parent, std::move(name), place);
  AddImage(*box, Palette::kCheckBoxSprite);
  const float side = place.size.y;
  engine::Image* mark =
      ShapeNode(*box, "mark", Place::Fill(side * 0.16f), Palette::kCheckMarkSprite);
  mark->SetRaycastTarget(false);
  mark->GetGameObject().SetActive(false);
  // The label takes touches too: a tap on the words ticks the box they belong to.
  Place right{{kGap, 0}, {labelWidth, side}, {1, 0.5f}, {0, 0.5f}};
  // Anchored to the box's right edge and pivoted on its own left edge, so the label starts 24 to
  // the right of the box, outside its rectangle. The caller's layout must leave kGap + labelWidth
  // free there.
  engine::Text* label = Label(*box, "text", text, right, Palette::kBodySize, Palette::kText);
  label->SetAlignment(engine::Text::Alignment::Left);
  label->SetRaycastTarget(true);
  return box->GetGameObject().AddComponent<PopupButton>();
}

// Half of 88 less the 28 it is moved inwards leaves the button reaching 16 past the panel's top
// and right edges.
UIMenuButton* CloseButton(engine::Transform& panel, std::string name) {
  engine::RectTransform* rect = Node(panel, std::move(name), Place::TopRight({88, 88}, {-28, -28}));
  AddImage(*rect, Palette::kCloseSprite);
  return rect->GetGameObject().AddComponent<UIMenuButton>();
}

// pos counts from the parent's centre: the upper-right corner of a 160 x 160 button is {80, 80}.
// The number is written once and zero is shown like any other, so the caller decides whether a
// badge is due.
engine::Image* Badge(engine::Transform& parent, int count, Vector2 pos) {
  engine::Image* badge = ShapeNode(
      parent, "badge", Place{pos, {48, 48}, {0.5f, 0.5f}, {0.5f, 0.5f}}, Palette::kBadgeSprite);
  badge->SetRaycastTarget(false);
  Label(badge->GetTransform(), "count", std::to_string(count), Place::Fill(), Palette::kSmallSize,
        Palette::kTextOnButton, /*bold=*/true);
  return badge;
}

engine::Image* Gauge(engine::Transform& parent, std::string name, const Place& place, float fill) {
  // Two siblings, the track first: a gauge is found as the node whose first image is the
  // filled one.
  engine::Image* track = ShapeNode(parent, name + "_track", place, Palette::kGaugeTrackSprite);
  track->SetRaycastTarget(false);
  Place inner = place;
  // Both size and inset shrink by the border because Node reads just one of them: size for an
  // anchored place, inset for a stretched one.
  inner.size = place.size - engine::Vector2{2 * Palette::kBorder, 2 * Palette::kBorder};
  inner.inset = place.inset + Palette::kBorder;
  engine::Image* bar = ShapeNode(parent, std::move(name), inner, Palette::kGaugeFillSprite);
  bar->SetRaycastTarget(false);
  bar->SetType(engine::Image::Type::Filled);
  bar->SetFillMethod(engine::Image::FillMethod::Horizontal);
  bar->SetFillOrigin(0);
  // A fraction of the bar's width: 0.25 shows its left quarter.
  bar->SetFillAmount(fill);
  return bar;
}

engine::Image* Icon(engine::Transform& parent, std::string name, std::string_view path,
                    const Place& place) {
  engine::Image* icon = ShapeNode(parent, std::move(name), place, path);
  icon->SetRaycastTarget(false);
  // The node is still made and returned, so a caller never gets null and can set a sprite and show
  // it later.
  if (!icon->GetSprite()) icon->GetGameObject().SetActive(false);
  return icon;
}

engine::Image* MoneyIcon(engine::Transform& parent, const Place& place) {
  return Icon(parent, "money", Palette::kMoneySprite, place);
}

engine::Image* GemIcon(engine::Transform& parent, const Place& place) {
  return Icon(parent, "gem", Palette::kGemSprite, place);
}

// Builds background, viewport and content, each inside the one before. The scroll view sits on the
// background, the object that receives the drags.
List ListView(engine::Transform& parent, std::string name, const Place& place, bool vertical,
              const std::function<engine::ScrollRect*(engine::GameObject&)>& makeScroll) {
  engine::Image* back = Inset(parent, std::move(name), place);
  // The background takes the drags that scroll it.
  back->SetRaycastTarget(true);
  engine::RectTransform* viewport = Node(back->GetTransform(), "Viewport", Place::Fill(8));
  // Clips the rows to the viewport, 8 inside the background's edge.
  viewport->GetGameObject().AddComponent<engine::Mask>();
  engine::RectTransform* content = Node(*viewport, "Content", Place::Fill());
  // The content spans the viewport across the scroll direction and is pinned to the starting edge
  // along it, so it grows away from that edge as its length is set.
  if (vertical) {
    content->SetAnchors({0, 1}, {1, 1});
    content->SetPivot({0.5f, 1});
  } else {
    content->SetAnchors({0, 0}, {0, 1});
    content->SetPivot({0, 0.5f});
  }
  // Zero means the viewport's full extent across and no length along the scroll direction; whoever
  // fills the list must set that length.
  content->SetSizeDelta({0, 0});
  content->SetAnchoredPosition({0, 0});
  // An empty function means the standard scroll view. One that is given must return a scroll view,
  // not null, because the result is used at once.
  engine::ScrollRect* scroll = makeScroll
                                   ? makeScroll(back->GetGameObject())
                                   : back->GetGameObject().AddComponent<engine::ScrollRect>();
  scroll->SetViewport(viewport);
  scroll->SetContent(content);
  scroll->SetVertical(vertical);
  scroll->SetHorizontal(!vertical);
  return {scroll, content};
}

// The row is left at the edge or corner itself, and the caller moves it: a vertical row 120 high
// put at y -240 covers 240 to 360 below the content's top.
engine::RectTransform* Row(engine::Transform& parent, std::string name, Vector2 size,
                           RowKind kind) {
  Place place;
  place.size = size;
  switch (kind) {
    case RowKind::Vertical:
      place.anchor = place.pivot = {0.5f, 1};
      break;
    case RowKind::Horizontal:
      place.anchor = place.pivot = {0, 0.5f};
      break;
    case RowKind::Grid:
      place.anchor = place.pivot = {0, 1};
      break;
  }
  return Node(parent, std::move(name), place);
}

}  // namespace game::ui
