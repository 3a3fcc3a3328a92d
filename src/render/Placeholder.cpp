#include "render/Placeholder.h"

#include <cmath>
#include <cstdint>

namespace render {

namespace {

engine::Color FromHsv(float hueDegrees, float s, float v) {
  float c = v * s;
  float h = std::fmod(hueDegrees, 360.0f) / 60.0f;
  float x = c * (1 - std::fabs(std::fmod(h, 2.0f) - 1));
  float r = 0, g = 0, b = 0;
  switch (static_cast<int>(h)) {
    case 0:
      r = c, g = x;
      break;
    case 1:
      r = x, g = c;
      break;
    case 2:
      g = c, b = x;
      break;
    case 3:
      g = x, b = c;
      break;
    case 4:
      r = x, b = c;
      break;
    default:
      r = c, b = x;
      break;
  }
  float m = v - c;
  return {r + m, g + m, b + m, 1};
}

}  // namespace

engine::Color Placeholder::ColorFor(std::string_view spritePath) {
  // FNV-1a: stable across runs and platforms, unlike std::hash.
  uint32_t h = 2166136261u;
  for (unsigned char ch : spritePath) {
    h ^= ch;
    h *= 16777619u;
  }
  float hue = static_cast<float>(h % 360u);
  float saturation = 0.45f + static_cast<float>((h >> 9) % 30u) / 100.0f;
  float value = 0.78f + static_cast<float>((h >> 17) % 17u) / 100.0f;
  return FromHsv(hue, saturation, value);
}

std::string Placeholder::LabelFor(std::string_view spritePath) {
  size_t slash = spritePath.find_last_of("/\\");
  std::string_view name =
      slash == std::string_view::npos ? spritePath : spritePath.substr(slash + 1);
  size_t dot = name.find_last_of('.');
  if (dot != std::string_view::npos && dot > 0) name = name.substr(0, dot);
  if (name.size() <= kMaxLabel) return std::string(name);
  size_t cut = kMaxLabel;
  // Never split a UTF-8 sequence: back up over continuation bytes.
  while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
  return std::string(name.substr(0, cut));
}

Placeholder::Shape Placeholder::ShapeFor(engine::Vector2 size) {
  if (size.x <= 0 || size.y <= 0) return Shape::RoundedRect;
  float aspect = size.x / size.y;
  return aspect >= 0.8f && aspect <= 1.25f ? Shape::Circle : Shape::RoundedRect;
}

engine::Color Placeholder::LabelColorOn(engine::Color fill) {
  float luminance = 0.299f * fill.r + 0.587f * fill.g + 0.114f * fill.b;
  return luminance > 0.55f ? engine::Color{0.08f, 0.08f, 0.1f, 1} : engine::Color{1, 1, 1, 1};
}

}  // namespace render
