#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/Canvas.h"
#include "engine/Color.h"
#include "engine/RectTransform.h"
#include "engine/Vector2.h"
#include "ui/common/Palette.h"

namespace engine {
class GameObject;
class Image;
class ScrollRect;
class Text;
class Transform;
class World;
}  // namespace engine

namespace game {
class PopupButton;
class UIMenuButton;
}  // namespace game

// The one set of helpers every screen builder makes its node tree with. Each helper makes a
// named node under a parent, placed by a Place, in the look of the Palette; what the Parts
// find by name or position is what these name and place. Sizes and positions are in the
// reference canvas's units (1080 x 1920).
//
// Nodes that carry a widget (buttons, lists) get their widget last, after their children,
// since a widget finds its label and images when it wakes.
namespace game::ui {

// Where a node sits in its parent: an anchor point (0..1 of the parent), the node's own
// pivot, the pivot's offset from the anchor point and its size; or stretched over the whole
// parent less an inset on every side.
struct Place {
  engine::Vector2 pos{};
  engine::Vector2 size{100, 100};
  engine::Vector2 anchor{0.5f, 0.5f};
  engine::Vector2 pivot{0.5f, 0.5f};
  bool stretch = false;
  float inset = 0;

  // Centred on the parent's centre, moved by pos.
  static Place Centre(engine::Vector2 size, engine::Vector2 pos = {});
  // Its top edge `fromTop` below the parent's top, centred across, moved across by x.
  static Place Top(engine::Vector2 size, float fromTop, float x = 0);
  static Place Bottom(engine::Vector2 size, float fromBottom, float x = 0);
  static Place Left(engine::Vector2 size, float fromLeft, float y = 0);
  // Its centre on the parent's upper-right corner, moved by pos.
  static Place TopRight(engine::Vector2 size, engine::Vector2 pos = {});
  static Place Fill(float inset = 0);
};

enum class Look { Green, Blue, Yellow, Red, Gray };

// A root canvas laid out for the reference size (aspect kept on any screen).
engine::Canvas* ScreenCanvas(engine::World& world, std::string name, int sortingOrder);
// A canvas standing in the world under `parent` (a menu station, a cover): one reference
// unit is one hundredth of a world unit, which is one screen pixel at the reference size.
// `size` is in reference units, `local` in world units.
engine::Canvas* WorldCanvas(engine::Transform& parent, std::string name, engine::Vector2 size,
                            engine::Vector2 local, int sortingOrder);
// A bare rectangle.
engine::RectTransform* Node(engine::Transform& parent, std::string name,
                            const Place& place = Place::Fill());
// The layer under a pop-up or full screen: black at 60 % over the whole parent, taking the
// touches that would reach what lies under it.
engine::Image* Dim(engine::Transform& parent);
// A full screen's frame: its root rectangle `name` with the dim layer, and the panel in its
// middle with the header strip and its title.
struct ScreenFrame {
  engine::RectTransform* root = nullptr;
  engine::Image* panel = nullptr;
  engine::Text* title = nullptr;
};
ScreenFrame FullScreen(engine::Transform& parent, std::string name, engine::Vector2 panelSize,
                       std::string_view title, std::string panelName = "panel");
// A light panel with a darker border and round corners.
engine::Image* Panel(engine::Transform& parent, std::string name, const Place& place);
// A recessed area inside a panel (a text box, a list's background).
engine::Image* Inset(engine::Transform& parent, std::string name, const Place& place);
// The coloured strip along the top of a panel, with a bold title label named "title".
engine::Text* Header(engine::Transform& panel, std::string_view title, float height = 120);
// A text label; it takes no touches, so a tap on it reaches what lies beneath.
engine::Text* Label(engine::Transform& parent, std::string name, std::string_view text,
                    const Place& place, float size = Palette::kBodySize,
                    engine::Color color = Palette::kText, bool bold = false);
// A saturated button with a white label (its first label) named "text".
UIMenuButton* Button(engine::Transform& parent, std::string name, std::string_view text,
                     const Place& place, Look look = Look::Green);
// A button's picture and white label "text" without its widget, for a widget of its own.
engine::RectTransform* ButtonFace(engine::Transform& parent, std::string name,
                                  std::string_view text, const Place& place,
                                  Look look = Look::Green);
// A price button: a currency mark (its first child image) at its left and the price (its
// label "text") beside it.
UIMenuButton* PriceButton(engine::Transform& parent, std::string name, const Place& place,
                          bool gems, Look look = Look::Green);
// A counter of the screens: a recessed box with its currency icon and a bold left-aligned
// label `labelName` beside it, which is returned.
engine::Text* CounterBox(engine::Transform& parent, std::string name, std::string labelName,
                         const Place& place, bool gems);
// A button showing a picture (its first child image, "icon") and, when `text` is not empty,
// a small caption "text" under it: the HUD's and the shops' icon buttons.
UIMenuButton* IconButton(engine::Transform& parent, std::string name, std::string_view iconPath,
                         std::string_view text, const Place& place, Look look = Look::Yellow);
// A button made gray: desaturated, its label dimmed, taps ignored until SetGray(false).
UIMenuButton* GrayButton(engine::Transform& parent, std::string name, std::string_view text,
                         const Place& place);
// The light button of the start-up pop-ups, in a button's look.
PopupButton* LightButton(engine::Transform& parent, std::string name, std::string_view text,
                         const Place& place, Look look = Look::Green);
// A light button that is a check box: its first child image "mark" is the tick (hidden until
// ticked), its label "text" stands to the right of the box, `labelWidth` wide. `place` is
// the box's.
PopupButton* CheckBox(engine::Transform& parent, std::string name, std::string_view text,
                      const Place& place, float labelWidth = 560);
// The round close (X) button on a panel's upper-right corner.
UIMenuButton* CloseButton(engine::Transform& panel, std::string name = "buttonClose");
// A red dot with a number, centred at pos (usually a button's corner); its label is "count".
engine::Image* Badge(engine::Transform& parent, int count, engine::Vector2 pos);
// A gauge: its track ("<name>_track") and over it the fill (`name`, returned), filled from
// the left by `fill`.
engine::Image* Gauge(engine::Transform& parent, std::string name, const Place& place,
                     float fill = 1);
// A picture by its path; an icon whose sprite is missing is made hidden.
engine::Image* Icon(engine::Transform& parent, std::string name, std::string_view path,
                    const Place& place);
engine::Image* MoneyIcon(engine::Transform& parent, const Place& place);
engine::Image* GemIcon(engine::Transform& parent, const Place& place);

// A scroll view: a viewport that clips, holding the content the list's rows are placed in.
// A vertical list's content is anchored along the viewport's top (its rows' y runs down
// from 0), a horizontal one's along its left edge.
struct List {
  engine::ScrollRect* scroll = nullptr;
  engine::RectTransform* content = nullptr;
};
// `makeScroll` adds a scroll view of a derived kind instead of the toolkit's own.
List ListView(engine::Transform& parent, std::string name, const Place& place, bool vertical = true,
              const std::function<engine::ScrollRect*(engine::GameObject&)>& makeScroll = {});
// A list row (or grid cell) ready for UIScrollView's placements: anchored and pivoted at
// the content's top (vertical) or left (horizontal) edge, or its upper-left corner (grid).
enum class RowKind { Vertical, Horizontal, Grid };
engine::RectTransform* Row(engine::Transform& parent, std::string name, engine::Vector2 size,
                           RowKind kind = RowKind::Vertical);

}  // namespace game::ui
