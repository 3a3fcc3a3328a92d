#pragma once

#include <string>
#include <string_view>

#include "engine/Color.h"
#include "engine/Sprite.h"
#include "engine/Vector2.h"

namespace game::ui {

// The one look of every screen, on the tree side: the fixed colours, text sizes and shapes
// that the builder helpers give the nodes they make, and the shape sprites and gray
// materials the screens load by name. The renderer draws them from the sprites' shape
// records and the materials' gray flag; nothing here is per screen.
namespace Palette {

// Reference canvas of every screen (portrait); the Parts' sizes are in its units.
inline constexpr engine::Vector2 kReference{1080, 1920};

// Panels: light, a darker border, round corners.
inline constexpr engine::Color kPanel{0.99f, 0.96f, 0.89f, 1};
inline constexpr engine::Color kPanelInset{0.95f, 0.90f, 0.80f, 1};
inline constexpr engine::Color kHeader{0.96f, 0.58f, 0.27f, 1};
inline constexpr float kCornerRadius = 24;
inline constexpr float kBorder = 4;

// Buttons: saturated with white text; pressed ones draw darker, gray ones desaturated.
inline constexpr engine::Color kButtonGreen{0.30f, 0.72f, 0.36f, 1};
inline constexpr engine::Color kButtonBlue{0.23f, 0.56f, 0.88f, 1};
inline constexpr engine::Color kButtonYellow{0.98f, 0.76f, 0.18f, 1};
inline constexpr engine::Color kButtonRed{0.89f, 0.32f, 0.30f, 1};
inline constexpr engine::Color kButtonGray{0.62f, 0.62f, 0.62f, 1};

// Texts.
inline constexpr engine::Color kText{0.29f, 0.20f, 0.13f, 1};
inline constexpr engine::Color kTextOnButton{1, 1, 1, 1};
inline constexpr engine::Color kTextLight{1, 0.98f, 0.94f, 1};
inline constexpr float kTitleSize = 44;
inline constexpr float kBodySize = 36;
inline constexpr float kSmallSize = 28;

// The layer under a pop-up or full screen that blocks the world.
inline constexpr engine::Color kDim{0, 0, 0, 0.6f};
// The title and loading scenes' backdrop.
inline constexpr engine::Color kBackdrop{0.98f, 0.80f, 0.52f, 1};

inline constexpr engine::Color kBadge{0.91f, 0.20f, 0.20f, 1};
inline constexpr engine::Color kGaugeTrack{0.35f, 0.27f, 0.22f, 1};
inline constexpr engine::Color kGaugeFill{0.45f, 0.83f, 0.31f, 1};
inline constexpr engine::Color kCheckMark{0.30f, 0.72f, 0.36f, 1};

// Currency marks, the same wherever money and gems show.
inline constexpr engine::Color kMoney{0.98f, 0.78f, 0.16f, 1};
inline constexpr engine::Color kGem{0.25f, 0.60f, 0.98f, 1};
inline constexpr engine::Color kAlert{0.98f, 0.70f, 0.15f, 1};

// Shape sprites by path. The button pictures and the currency icons are the names the
// screens load; the others are the helpers' own.
inline constexpr std::string_view kPanelSprite = "UI/Shape/panel";
inline constexpr std::string_view kInsetSprite = "UI/Shape/inset";
inline constexpr std::string_view kHeaderSprite = "UI/Shape/header";
inline constexpr std::string_view kBadgeSprite = "UI/Shape/badge";
inline constexpr std::string_view kGaugeTrackSprite = "UI/Shape/gauge_track";
inline constexpr std::string_view kGaugeFillSprite = "UI/Shape/gauge_fill";
inline constexpr std::string_view kCheckBoxSprite = "UI/Shape/check_box";
inline constexpr std::string_view kCheckMarkSprite = "UI/Shape/check_mark";
inline constexpr std::string_view kBubbleSprite = "UI/Shape/bubble";
inline constexpr std::string_view kGuideSprite = "UI/Shape/guide";
inline constexpr std::string_view kButtonGreenSprite = "UI/ui_btn_base_green";
inline constexpr std::string_view kButtonGraySprite = "UI/ui_btn_base_gray";
inline constexpr std::string_view kButtonYellowSprite = "UI/ui_btn_base_yellow";
inline constexpr std::string_view kButtonBlueSprite = "UI/ui_btn_base_blue";
inline constexpr std::string_view kButtonRedSprite = "UI/ui_btn_base_red";
inline constexpr std::string_view kCloseSprite = "UI/ui_btn_close";
inline constexpr std::string_view kMoneySprite = "UI/Dollar";
inline constexpr std::string_view kGemSprite = "UI/Dia";
inline constexpr std::string_view kShopGemSprite = "UI/shopDia";
inline constexpr std::string_view kAlertSprite = "UI/Alert";
// The review's star (drawn lit; an unlit star is the same shape in gray) and the video
// channel's mark.
inline constexpr std::string_view kStarSprite = "UI/special/star";
inline constexpr std::string_view kStarOffSprite = "UI/special/star_off";
inline constexpr std::string_view kVideoSprite = "UI/special/video";

// Gray materials the buttons' gray looks load by name.
inline constexpr std::string_view kGrayMaterial = "Popup/CustomGray";
inline constexpr std::string_view kGrayUIMaterial = "Popup/CustomGrayUI";
inline constexpr std::string_view kGrayFontMaterial = "Popup/Maplestory_Bold_SDF_Gray";
inline constexpr std::string_view kGrayFontMaterialSpaced = "Popup/Maplestory Bold SDF Gray";

// Registers the shape sprites and gray materials with the assets once per asset set (a
// reset of the assets clears them; the next call registers them again). Every builder
// helper calls it.
void RegisterAssets();
// A placeholder picture for a path the screens load (a star, an icon): a shape in a colour
// with a mark, made once; a path already registered keeps its picture.
void RegisterMark(std::string_view path, engine::Vector2 size, engine::SpriteShape::Kind kind,
                  engine::Color fill, std::string glyph = {});

}  // namespace Palette
}  // namespace game::ui
