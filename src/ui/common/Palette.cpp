#include "ui/common/Palette.h"

#include <string>
#include <utility>

#include "engine/Assets.h"
#include "engine/Material.h"
#include "engine/Sprite.h"

namespace game::ui::Palette {

namespace {

using Kind = engine::SpriteShape::Kind;

void Shape(std::string_view path, int w, int h, Kind kind, engine::Color fill, float radius,
           float outline, std::string glyph = {}) {
  engine::Sprite sprite;
  sprite.path = std::string(path);
  sprite.width = w;
  sprite.height = h;
  sprite.shape.kind = kind;
  sprite.shape.fill = fill;
  sprite.shape.cornerRadius = radius;
  sprite.shape.outline = outline;
  sprite.shape.glyph = std::move(glyph);
  engine::Assets::RegisterSprite(std::move(sprite));
}

void Gray(std::string_view path) {
  engine::Material m;
  m.name = std::string(path);
  m.grayscale = true;
  engine::Assets::RegisterMaterial(std::string(path), std::move(m));
}

}  // namespace

void RegisterMark(std::string_view path, engine::Vector2 size, Kind kind, engine::Color fill,
                  std::string glyph) {
  if (engine::Assets::LoadSprite(path)) return;
  Shape(path, static_cast<int>(size.x), static_cast<int>(size.y), kind, fill,
        kind == Kind::RoundedRect ? kCornerRadius : 0, kBorder, std::move(glyph));
}

void RegisterAssets() {
  // The last one registered stands for the whole set.
  if (engine::Assets::LoadMaterial(kGrayFontMaterialSpaced)) return;
  const engine::Color white = engine::Color::White();
  Shape(kPanelSprite, 96, 96, Kind::RoundedRect, kPanel, kCornerRadius, kBorder);
  Shape(kInsetSprite, 96, 96, Kind::RoundedRect, kPanelInset, 16, 0);
  Shape(kHeaderSprite, 96, 96, Kind::RoundedRect, kHeader, 20, 0);
  Shape(kBadgeSprite, 40, 40, Kind::Circle, kBadge, 0, 2);
  Shape(kGaugeTrackSprite, 96, 24, Kind::RoundedRect, kGaugeTrack, 12, 0);
  Shape(kGaugeFillSprite, 96, 24, Kind::RoundedRect, kGaugeFill, 12, 0);
  Shape(kCheckBoxSprite, 64, 64, Kind::RoundedRect, white, 12, kBorder);
  Shape(kCheckMarkSprite, 40, 40, Kind::RoundedRect, kCheckMark, 8, 0, "\u2713");
  Shape(kBubbleSprite, 96, 96, Kind::RoundedRect, white, 36, kBorder);
  Shape(kGuideSprite, 96, 96, Kind::Circle, kHeader, 0, kBorder, "\u263A");
  Shape(kButtonGreenSprite, 240, 96, Kind::RoundedRect, kButtonGreen, 24, kBorder);
  Shape(kButtonGraySprite, 240, 96, Kind::RoundedRect, kButtonGray, 24, kBorder);
  Shape(kButtonYellowSprite, 240, 96, Kind::RoundedRect, kButtonYellow, 24, kBorder);
  Shape(kButtonBlueSprite, 240, 96, Kind::RoundedRect, kButtonBlue, 24, kBorder);
  Shape(kButtonRedSprite, 240, 96, Kind::RoundedRect, kButtonRed, 24, kBorder);
  Shape(kCloseSprite, 80, 80, Kind::Circle, kButtonRed, 0, kBorder, "\u2715");
  Shape(kMoneySprite, 64, 64, Kind::Circle, kMoney, 0, kBorder, "$");
  Shape(kGemSprite, 64, 64, Kind::Diamond, kGem, 0, kBorder);
  Shape(kShopGemSprite, 64, 64, Kind::Diamond, kGem, 0, kBorder);
  Shape(kAlertSprite, 96, 96, Kind::Circle, kAlert, 0, kBorder, "!");
  Shape(kStarSprite, 110, 110, Kind::Circle, kButtonYellow, 0, kBorder, "\u2605");
  Shape(kStarOffSprite, 110, 110, Kind::Circle, kButtonGray, 0, kBorder, "\u2605");
  Shape(kVideoSprite, 160, 112, Kind::RoundedRect, kButtonRed, 28, kBorder, "\u25B6");
  Gray(kGrayMaterial);
  Gray(kGrayUIMaterial);
  Gray(kGrayFontMaterial);
  Gray(kGrayFontMaterialSpaced);
}

}  // namespace game::ui::Palette
